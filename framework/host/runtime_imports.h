// What the applet imports from the hardware applet runtime (bitrun) and the hardware
// access library (orca_hw): by ordinal on Windows (ordinals in the comments), by name
// on Linux. The applet never looks inside a HAP item record beyond the two fields it
// reads by offset (runtime.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
void* hapOpenFile(const char* name, int version, int mode);            // 37
void* hapOpenMemory(const void* image, std::size_t length, int mode);  // 143
void hapClose(void* hap);                                              // 38
int hapRegisterCount(void* hap);                                       // 42
const char* hapRegisterName(void* hap, int index);                     // 43
int hapRegisterAddress(void* hap, const char* name);                   // 45
int hapRegisterWidth(void* hap, int address);                          // 46
int hapRegisterWritable(void* hap, int address);                       // 49
const void* hapItem(void* hap, int index);                             // 150

int hwWriteRegister(void* board, int address, std::uint64_t value);  // 12
int hwReadRegister(void* board, int address, std::uint64_t* value);  // 13
}
