/*
 * Thin wrappers over the design runtime's imports for opening and closing a design and for listing
 * its registers and items. They also move register values between caller buffers and the board, at
 * 32 or 64 bits depending on the register's width.
 */
#include "runtime.h"

#include <cstring>

#include "os.h"
#include "runtime_imports.h"

namespace orca::host {

namespace os = orca::templates::platform::os;

void* openDesign(const char* hapFileName, const void* image, std::size_t imageLength) {
  // If this variable is set, the design opens from its file; otherwise it opens from the in-memory
  // image.
  if (os::getEnvironment("__ORCA_FORCE_EXTERNAL_HAP", nullptr))
    return hapOpenFile(hapFileName, kRuntimeVersion, kRuntimeMode);
  return hapOpenMemory(image, imageLength, kRuntimeMode);
}

void closeDesign(void* hap) {
  if (hap) hapClose(hap);
}

int registerCount(void* hap) { return hapRegisterCount(hap); }
const char* registerName(void* hap, int index) { return hapRegisterName(hap, index); }
int registerAddress(void* hap, const char* name) { return hapRegisterAddress(hap, name); }
int registerWidth(void* hap, int address) { return hapRegisterWidth(hap, address); }
bool registerWritable(void* hap, int address) { return hapRegisterWritable(hap, address) != 0; }

bool item(void* hap, int index, Item* out) {
  const auto* record = static_cast<const unsigned char*>(hapItem(hap, index));
  if (!record) return false;
  // The runtime's item record: the name pointer at offset 8, the kind at offset 20.
  std::memcpy(&out->name, record + 8, sizeof out->name);
  std::int32_t kind;
  std::memcpy(&kind, record + 20, sizeof kind);
  out->kind = kind;
  return true;
}

int rawWrite(void* board, void* hap, int address, const void* value) {
  std::uint64_t word = 0;
  // Registers wider than 32 bits take 8 bytes from value. Narrower ones take 4 bytes,
  // zero-extended, so a 16-bit register given 0xFFFF writes 0x000000000000FFFF.
  if (hapRegisterWidth(hap, address) > 32) {
    std::memcpy(&word, value, sizeof word);
  } else {
    std::uint32_t narrow;
    std::memcpy(&narrow, value, sizeof narrow);
    word = narrow;
  }
  return hwWriteRegister(board, address, word);
}

int rawRead(void* board, void* hap, int address, void* value) {
  std::uint64_t word = 0;
  int result = hwReadRegister(board, address, &word);
  // A failed read returns the runtime's code and leaves value untouched.
  if (result != 0) return result;
  if (hapRegisterWidth(hap, address) > 32) {
    std::memcpy(value, &word, sizeof word);
  } else {
    // Narrow registers keep only the low 32 bits, and only 4 bytes are written to value.
    auto narrow = static_cast<std::uint32_t>(word);
    std::memcpy(value, &narrow, sizeof narrow);
  }
  return 0;
}

}  // namespace orca::host
