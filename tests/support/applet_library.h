// Tests load applets with the tools' loader.
#pragma once

#include "../../tools/loader/applet_library.h"

namespace orca::test {
using loader::AppletExports;
using loader::AppletLibrary;
using loader::binaryDirectory;
using loader::joinPath;
using loader::Ref;
}  // namespace orca::test
