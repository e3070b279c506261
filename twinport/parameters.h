// The parameter declarations shared by Twinport and Widelane.
#pragma once

#include "../framework/params/parameter.h"

namespace orca::acquisition {

Span<params::ParamSpec> acquisitionParameters();

}  // namespace orca::acquisition
