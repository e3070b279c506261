/*
 * Holds one applet instance: Std_entry opens it on the board, every call passes ref(), the address
 * of the instance pointer, and free() hands that address to Fg_FreeGrabber.
 */
#include "instance.h"

#include <cstring>

namespace orca::test {

Instance::Instance(const AppletLibrary& library, const Board& board, int flags) : lib(library) {
  // A null pointer means start-up failed; ok() reports it, and error keeps the code Std_entry
  // wrote.
  pointer = lib->Std_entry(board, &error, flags);
}

Instance::~Instance() { free(); }

// Without an instance nothing is freed and 0 is returned.
int Instance::free() { return pointer ? lib->Fg_FreeGrabber(&pointer) : 0; }

int Instance::set(int id, std::uint32_t value, unsigned port, int type) {
  return lib->Fg_setParameterWithType(ref(), id, &value, port, type);
}

int Instance::setDouble(int id, double value, unsigned port) {
  return lib->Fg_setParameterWithType(ref(), id, &value, port, 5);
}

std::uint32_t Instance::getInt(int id, unsigned port, int* result) {
  std::uint32_t value = 0;
  int r = lib->Fg_getParameterWithType(ref(), id, &value, port, 2);
  if (result) *result = r;
  return value;
}

double Instance::getDouble(int id, unsigned port, int* result) {
  double value = 0;
  int r = lib->Fg_getParameterWithType(ref(), id, &value, port, 5);
  if (result) *result = r;
  return value;
}

std::uint64_t Instance::get64(int id, unsigned port, int* result) {
  std::uint64_t value = 0;
  int r = lib->Fg_getParameterWithType(ref(), id, &value, port, 4);
  if (result) *result = r;
  return value;
}

std::string Instance::getString(int id, unsigned port, int* result) {
  // The zeroed buffer supplies a terminator when the applet writes less, and the returned text
  // ends at the first NUL.
  char buffer[4096] = {};
  int r = lib->Fg_getParameterWithType(ref(), id, buffer, port, 6);
  if (result) *result = r;
  return buffer;
}

std::string answers(Instance& instance, unsigned ports, bool withValues) {
  std::string out;
  const auto& lib = instance.exports();
  const int count = lib.Fg_getNrOfParameter(instance.ref());
  for (int i = 0; i < count; ++i) {
    const int id = lib.Fg_getParameterId(instance.ref(), i);
    for (unsigned port = 0; port < ports; ++port) {
      char buffer[4096] = {};
      // Each parameter is read with the same type code into a zeroed buffer, and its result is
      // logged as "id/port: result" whether or not it succeeded.
      const int result = lib.Fg_getParameterWithType(instance.ref(), id, buffer, port, 4);
      out += std::to_string(id) + "/" + std::to_string(port) + ": " + std::to_string(result);
      if (result == 0 && withValues) {
        std::uint64_t bits;
        std::memcpy(&bits, buffer, sizeof bits);
        // The text part stops at the first NUL or after 64 bytes, whichever comes first.
        out += " = " + std::to_string(bits) + " '" + std::string(buffer, strnlen(buffer, 64)) + "'";
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace orca::test
