// Control interface of the simulated board, exported by orca_hw. Tests and tools
// create boards, preset what registers read, inject faults and read the ordered log
// of every register access. The host stand-in reaches the same register store
// through the simHost* functions, so a value written by name through the host reads
// back by address and the other way round. See README.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orca_hw.h"

extern "C" {

typedef struct SimBoard SimBoard;

// Error codes of the simulated hardware and host.
enum {
  SIM_ERR_BAD_BOARD = -3001,    // null or destroyed board handle
  SIM_ERR_READ_ONLY = -3002,    // write to a register the design marks read-only
  SIM_ERR_BAD_TYPE = -3003,     // value type code other than 2, 3, 4, 5, 6
  SIM_ERR_NO_REGISTER = -3004,  // no register or design parameter of that name or address
  SIM_ERR_NULL_VALUE = -3005    // null value pointer
};

// Kinds of logged accesses.
enum {
  SIM_ACCESS_REGISTER = 1,        // typed access through the host (Fg_set/getParameterWithType)
  SIM_ACCESS_RAW = 2,             // raw access through hwWriteRegister / hwReadRegister
  SIM_ACCESS_HOST_PARAMETER = 3,  // one of the host's own parameters (600, 2050, 24092, ...)
  SIM_ACCESS_DESIGN_PARAMETER = 4 // a design parameter item
};

typedef struct SimAccess {
  int kind;
  int write;       // 1 write, 0 read
  int address;     // register address, -1 when none
  int id;          // host parameter identifier or item identifier, 0 otherwise
  unsigned port;   // port index of the host call, 0 for raw accesses
  int type;        // value type code of the host call, 0 for raw accesses
  int result;      // 0 or the error code returned
  std::uint64_t value;  // integer view; the bit pattern for doubles
  double real;          // the value for type 5
  char name[128];       // register or design parameter name, empty when unknown
  char text[64];        // the value for type 6
} SimAccess;

// Boards. A board learns its design's registers when the host creates a handle for it
// (or when simBoardBindDesign is called); presets made before that are kept by name.
ORCA_HW_API SimBoard* simBoardCreate(void);
ORCA_HW_API void simBoardDestroy(SimBoard* board);
ORCA_HW_API int simBoardBindDesign(SimBoard* board, void* hap);
ORCA_HW_API int simBoardAddress(SimBoard* board, const char* registerName);  // -1 unknown

// What a register (or design parameter) reads. 0 on success, SIM_ERR_NO_REGISTER when
// the board knows no such name; presets before binding always succeed.
ORCA_HW_API int simPresetInteger(SimBoard* board, const char* name, std::uint64_t value);
ORCA_HW_API int simPresetReal(SimBoard* board, const char* name, double value);
ORCA_HW_API int simPresetText(SimBoard* board, const char* name, const char* text);
ORCA_HW_API int simPeekInteger(SimBoard* board, const char* name, std::uint64_t* value);
ORCA_HW_API int simPeekReal(SimBoard* board, const char* name, double* value);
ORCA_HW_API int simPeekText(SimBoard* board, const char* name, char* buffer, std::size_t size);
ORCA_HW_API int simPeekAddress(SimBoard* board, int address, std::uint64_t* value);

// Faults. directions: 1 writes, 2 reads, 3 both; code 0 removes the fault. The host's
// own parameters are named "#" and their identifier ("#600" is the timeout).
ORCA_HW_API void simFailRegister(SimBoard* board, const char* name, int directions, int code);
// The n-th logged access from now (1 = the next one) fails with code, once. Every
// access the log shows counts: registers, raw, design parameters and the host's own
// parameters, also one that fails by itself (it then keeps its own code).
ORCA_HW_API void simFailAccessNumber(SimBoard* board, long n, int code);
ORCA_HW_API void simFailAllWrites(SimBoard* board, int code);
// The next host handle creation for this board returns null; the host's last error is
// code, whatever its value (also 0 or positive, as a careless host might report).
ORCA_HW_API void simFailHandleCreation(SimBoard* board, int code);
// The host's name lookup answers 0 for this name.
ORCA_HW_API void simHideName(SimBoard* board, const char* name);
ORCA_HW_API void simClearFaults(SimBoard* board);

// The host's own parameters as the host answers them, per port.
ORCA_HW_API void simSetHostParameter(SimBoard* board, int id, unsigned port, std::int64_t value);
ORCA_HW_API int simGetHostParameter(SimBoard* board, int id, unsigned port, std::int64_t* value);

// The ordered access log.
ORCA_HW_API int simLogCount(SimBoard* board);
ORCA_HW_API int simLogEntry(SimBoard* board, int index, SimAccess* entry);
ORCA_HW_API void simLogClear(SimBoard* board);

// Host handles seen for this board.
ORCA_HW_API int simHandleFlags(SimBoard* board);  // flags of the last creation, -1 when none were passed
ORCA_HW_API int simHandleCount(SimBoard* board);  // live host handles
ORCA_HW_API int simHandleCreations(SimBoard* board);

// --- used by the host stand-in only ---
ORCA_HW_API int simHostRegisterWrite(SimBoard* board, int address, const void* value, int type, unsigned port);
ORCA_HW_API int simHostRegisterRead(SimBoard* board, int address, void* value, int type, unsigned port);
ORCA_HW_API int simHostNamedWrite(SimBoard* board, const char* name, int id, const void* value, int type, unsigned port);
ORCA_HW_API int simHostNamedRead(SimBoard* board, const char* name, int id, void* value, int type, unsigned port);
ORCA_HW_API void simHostRecord(SimBoard* board, const SimAccess* entry);
ORCA_HW_API int simHostTakeHandleFailure(SimBoard* board, int* code);  // 1 and the code when one is pending
ORCA_HW_API void simHostNoteHandle(SimBoard* board, int flags, int delta);
ORCA_HW_API int simHostIsHidden(SimBoard* board, const char* name);
ORCA_HW_API int simHostIsBoard(SimBoard* board);
// The injected fault for one logged access of the host's own parameter "#<id>", 0
// when none; steps the access countdown, so call it once for every such access.
ORCA_HW_API int simHostFault(SimBoard* board, const char* name, int write);
}
