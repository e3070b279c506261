// Low-level hardware access stand-in: raw register write and read by byte address on
// the simulated board that the board handle designates. Applets import the two
// operations by ordinal on Windows (see orca_hw.def).
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define ORCA_HW_API __declspec(dllexport)
#else
#define ORCA_HW_API __attribute__((visibility("default")))
#endif

extern "C" {
// 0 on success; a negative code for a bad board handle or an injected fault.
ORCA_HW_API int hwWriteRegister(void* board, int address, std::uint64_t value);  // ordinal 12
ORCA_HW_API int hwReadRegister(void* board, int address, std::uint64_t* value);  // ordinal 13
}
