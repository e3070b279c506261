// Camera simulator: geometry, pattern, speed modes and the limits they publish.
#pragma once

#include "../framework/params/port.h"

namespace orca::acquisition {

}  // namespace orca::acquisition
