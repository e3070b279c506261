// An applet instance on a simulated board, opened through Std_entry and freed
// through Fg_FreeGrabber, with typed set and get helpers.
#pragma once

#include <cstdint>
#include <string>

#include "applet_library.h"
#include "sim_board.h"

namespace orca::test {

class Instance {
 public:
  Instance(const AppletLibrary& library, const Board& board, int flags = 0);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  bool ok() const { return pointer != nullptr; }
  int startError() const { return error; }
  Ref ref() { return &pointer; }
  const AppletExports& exports() const { return *lib; }

  int set(int id, std::uint32_t value, unsigned port = 0, int type = 2);
  int setDouble(int id, double value, unsigned port = 0);
  // Gets that return the value; `result` receives the call's result when given.
  std::uint32_t getInt(int id, unsigned port = 0, int* result = nullptr);
  double getDouble(int id, unsigned port = 0, int* result = nullptr);
  std::uint64_t get64(int id, unsigned port = 0, int* result = nullptr);
  std::string getString(int id, unsigned port = 0, int* result = nullptr);
  int lastError() { return lib->Fg_getLastErrorNumber(ref()); }
  int free();

 private:
  const AppletLibrary& lib;
  void* pointer = nullptr;
  int error = 0;
};

// One line per enumerated parameter and port 0 .. ports - 1: the get's result and,
// with values, what it filled in (the first 8 bytes as a number, and as text).
std::string answers(Instance& instance, unsigned ports, bool withValues = true);

}  // namespace orca::test
