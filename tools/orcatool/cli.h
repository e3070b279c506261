// The command line of orcatool, as a function of its arguments and output streams, so
// that tests run the tool in-process.
#pragma once

#include <iosfwd>

namespace orca::tool {

// Exit status: 0 when every command succeeded, 1 when one failed (each failure is
// reported on `err` with its command, code and meaning), 2 for a usage error.
int runTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace orca::tool
