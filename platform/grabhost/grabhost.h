// Host acquisition library stand-in. It offers the functions an applet looks up by
// name, over the simulated board of orca_hw. Build variants leave functions out
// (GRABHOST_WITHOUT_* definitions) so that applets can be tested against hosts that
// lack them. See README.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../orca_hw/simboard.h"

#if defined(_WIN32)
#define GRABHOST_API __declspec(dllexport)
#else
#define GRABHOST_API __attribute__((visibility("default")))
#endif

// Error codes of this host. Acquisition functions return -1 and leave the specific
// code in the last error; parameter functions return the code itself.
enum {
  HOST_ERR_UNKNOWN_PARAMETER = -4001,
  HOST_ERR_INVALID_PORT = -4002,
  HOST_ERR_READ_ONLY = -4003,
  HOST_ERR_INVALID_DMA = -4004,
  HOST_ERR_NOT_RUNNING = -4005,
  HOST_ERR_INVALID_VALUE = -4006,
  HOST_ERR_INVALID_HANDLE = -4007,
  HOST_ERR_TIMEOUT = -4008,
  HOST_ERR_BUSY = -4009,
  HOST_ERR_NO_DESIGN = -4010,
  HOST_ERR_FAILED = -1
};

// Identifier ranges of the host: design registers and design items get identifiers
// far above the host's own parameter numbers, so the two never collide.
enum {
  HOST_REGISTER_ID_BASE = 0x20000000,  // + register index (1-based)
  HOST_ITEM_ID_BASE = 0x30000000       // + item index (0-based)
};

extern "C" {
GRABHOST_API void* Fg_InitHandleSlaveAware(const char* hapFileName, void* board, void* hap, int flags);
GRABHOST_API void* Fg_InitHandle(const char* hapFileName, void* board, void* hap);
GRABHOST_API int Fg_getLastErrorNumber(void* host);
GRABHOST_API int Fg_getParameterIdByName(void* host, const char* name);
GRABHOST_API int Fg_setParameterWithType(void* host, int id, const void* value, unsigned port, int type);
GRABHOST_API int Fg_getParameterWithType(void* host, int id, void* value, unsigned port, int type);
GRABHOST_API void* Fg_getParameterInfo(void* host, int port);
GRABHOST_API int Fg_getAppletId(void* host, void* argument);
GRABHOST_API int Fg_AcquireEx(void* host, unsigned dma, std::int64_t count, int flags, void* memory);
GRABHOST_API int Fg_stopAcquireEx(void* host, unsigned dma, void* memory, int flags);
GRABHOST_API std::int64_t Fg_getLastPicNumberEx(void* host, unsigned dma, void* memory);
GRABHOST_API std::int64_t Fg_getLastPicNumberBlockingEx(void* host, std::int64_t picture, unsigned dma, int timeout,
                                                        void* memory);
GRABHOST_API std::int64_t Fg_getStatusEx(void* host, int parameter, std::int64_t data, unsigned dma, void* memory);
GRABHOST_API int Fg_FreeGrabber(void* host);

// Extras of this stand-in: memory for the frames of an acquisition, handed to
// Fg_AcquireEx as its memory argument, and the frames in it (README.md).
// `frames` frames of `frameBytes` bytes in pixel format 3 (8-bit gray), 50 (raw, 8 bits)
// or 1 (16-bit gray); 0, or SIM_ERR_FORMAT, SIM_ERR_BAD_VALUE.
GRABHOST_API int Fg_simAllocMem(unsigned frames, std::size_t frameBytes, int format, void** memory);
// 0, or SIM_ERR_BUSY while an acquisition writes into it.
GRABHOST_API int Fg_simFreeMem(void* memory);
// Copies picture `picture` of the memory's acquisition into `buffer` (null: only `info`).
// SIM_ERR_NO_FRAME when the picture is not there (not yet delivered, or overwritten by
// a later one), SIM_ERR_FRAME_SIZE when it is larger than `size` or than the memory's
// frames (then it was lost).
GRABHOST_API int Fg_simCopyFrame(void* memory, std::int64_t picture, void* buffer, std::size_t size,
                                 SimFrameInfo* info);
}
