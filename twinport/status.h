// Board status, applet identity, camera status and the image selector.
#pragma once

#include "../framework/params/port.h"

namespace orca::acquisition {

using params::ParamSpec;
using params::PortBase;
using params::Value;

void getAppletVersion(PortBase& port, const ParamSpec& parameter, void* buffer);
void getAppletRevision(PortBase& port, const ParamSpec& parameter, void* buffer);
// Applet properties and board monitor values: the process 0 register of the parameter,
// read with its own value type into the caller's buffer on behalf of the asking port.
void getBoardValue(PortBase& port, const ParamSpec& parameter, void* buffer);
void getHapFile(PortBase& port, const ParamSpec& parameter, void* buffer);
void getDmaStatus(PortBase& port, const ParamSpec& parameter, void* buffer);
void getBoardDetection(PortBase& port, const ParamSpec& parameter, void* buffer);
void getCameraStatus(PortBase& port, const ParamSpec& parameter, void* buffer);
void getCameraStatusExtended(PortBase& port, const ParamSpec& parameter, void* buffer);

void setImageSelectPeriod(PortBase& port, const ParamSpec& parameter, Value value);
void setImageSelect(PortBase& port, const ParamSpec& parameter, Value value);

}  // namespace orca::acquisition
