// The applet's view of the hardware applet runtime and the raw register access.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orca::host {

// The version and mode constants the runtime expects for every open.
constexpr int kRuntimeVersion = 1874;
constexpr int kRuntimeMode = 1;

// Opens the design: from the file `hapFileName` (a bare name, located by the runtime)
// when "__ORCA_FORCE_EXTERNAL_HAP" is set, also to an empty value, otherwise from the
// embedded image. Null when the runtime cannot open it.
void* openDesign(const char* hapFileName, const void* image, std::size_t imageLength);
void closeDesign(void* hap);

int registerCount(void* hap);
const char* registerName(void* hap, int index);  // index 1 .. registerCount
int registerAddress(void* hap, const char* name);
int registerWidth(void* hap, int address);
bool registerWritable(void* hap, int address);

// Item j of the design (from 0): false past the last item.
struct Item {
  const char* name;
  int kind;  // 1 marks an event
};
bool item(void* hap, int index, Item* out);

// Raw register access by address with the width rule: a register wider than 32 bits
// carries the caller's 8-byte value, a narrower one its 4-byte value zero-extended; a
// read stores 8 or 4 bytes and leaves the buffer untouched on failure.
int rawWrite(void* board, void* hap, int address, const void* value);
int rawRead(void* board, void* hap, int address, void* value);

}  // namespace orca::host
