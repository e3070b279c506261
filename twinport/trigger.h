// Area trigger: input, mode and state machine, generator, queue, software trigger, input statistics.
#pragma once

#include "../framework/params/port.h"

namespace orca::acquisition {

}  // namespace orca::acquisition
