// Pulse form generators, camera and general purpose outputs, output statistics, missing-frame monitor.
#pragma once

#include "../framework/params/port.h"

namespace orca::acquisition {

}  // namespace orca::acquisition
