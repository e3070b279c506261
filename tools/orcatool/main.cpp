// orcatool: opens the applet libraries the way the host does, on the simulated board,
// and drives them through their exports. "orcatool --help" lists the commands.
#include <cstdio>
#include <iostream>

#include "cli.h"

int main(int argc, char** argv) {
  // Line by line, so that results and failures keep their order in a log.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return orca::tool::runTool(argc, argv, std::cout, std::cerr);
}
