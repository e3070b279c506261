// The parameter declarations shared by Twinport and Widelane.
#pragma once

#include "../framework/config/config_keys.h"
#include "../framework/params/parameter.h"

namespace orca::acquisition {

Span<params::ParamSpec> acquisitionParameters();
// The per-port keys of configuration files.
Span<config::ConfigKey> acquisitionConfigKeys();

}  // namespace orca::acquisition
