// Handlers every applet shares: the cached-value getter and the image timeout, which
// the host keeps as its own parameter 600 per port.
#pragma once

#include "port.h"

namespace orca::params {

// Copies the parameter's cached value into the caller's buffer in the parameter's form.
void getCached(PortBase& port, const ParamSpec& parameter, void* buffer);
// FG_TIMEOUT: 2 to 2147483646, cached, and handed to the host with this port's index.
void setTimeout(PortBase& port, const ParamSpec& parameter, Value value);

constexpr int kHostTimeoutParameter = 600;

}  // namespace orca::params
