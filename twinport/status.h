// Board status, applet identity, camera status and the image selector.
#pragma once

#include "../framework/params/port.h"

namespace orca::acquisition {

}  // namespace orca::acquisition
