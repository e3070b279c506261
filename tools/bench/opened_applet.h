// For the benchmarks: an applet instance on a simulated board, opened once and freed at
// the end of the program.
#pragma once

#include "../loader/applet_library.h"
#include "simboard.h"

namespace orca::bench {

struct OpenedApplet {
  loader::AppletLibrary library{"Twinport"};
  SimBoard* board = simBoardCreate();
  void* instance = library->Std_entry(board, nullptr, 0);
  ~OpenedApplet() {
    library->Fg_FreeGrabber(&instance);
    simBoardDestroy(board);
  }
};

inline OpenedApplet& opened() {
  static OpenedApplet o;
  return o;
}

}  // namespace orca::bench
