// Image region and buffer: width, height, offsets, format, line geometry, fill level, overflow.
#pragma once

#include "../framework/params/port.h"

namespace orca::acquisition {

}  // namespace orca::acquisition
