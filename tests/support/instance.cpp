#include "instance.h"

#include <cstring>

namespace orca::test {

Instance::Instance(const AppletLibrary& library, const Board& board, int flags) : lib(library) {
  pointer = lib->Std_entry(board, &error, flags);
}

Instance::~Instance() { free(); }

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
  char buffer[4096] = {};
  int r = lib->Fg_getParameterWithType(ref(), id, buffer, port, 6);
  if (result) *result = r;
  return buffer;
}

}  // namespace orca::test
