// Start-up pieces of the acquisition applets that are not parameters: the
// post-initialisation of simulator and trigger generators, and the event aliases.
#pragma once

#include "../framework/params/events.h"

namespace orca::instance {
class FgDsWrapperImpl;
}

namespace orca::acquisition {

// Simulator working values and trigger generator reset of every port.
void postInitialise(instance::FgDsWrapperImpl& instance);

// Twinport's 40 public event names; Widelane binds the first 32 of them.
extern const params::EventAlias kTwinportEventAliases[40];

}  // namespace orca::acquisition
