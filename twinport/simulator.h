// Camera simulator: geometry, pattern, speed modes and the limits they publish.
#pragma once

#include "../framework/params/port.h"

namespace orca::acquisition {

using params::ParamSpec;
using params::PortBase;
using params::Value;

void setSimulatorEnable(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorWidth(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorLineGap(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorHeight(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorFrameGap(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorPattern(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorPatternOffset(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorRoll(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorSelectMode(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorPixelFrequency(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorLineRate(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorFrameRate(PortBase& port, const ParamSpec& parameter, Value value);
void setSimulatorTriggerMode(PortBase& port, const ParamSpec& parameter, Value value);

// Width and gaps in effect (rounded, and the gaps as the speed mode uses them).
void getSimulatorWidth(PortBase& port, const ParamSpec& parameter, void* buffer);
void getSimulatorLineGap(PortBase& port, const ParamSpec& parameter, void* buffer);
void getSimulatorFrameGap(PortBase& port, const ParamSpec& parameter, void* buffer);
// Rates computed for the selected speed mode.
void getSimulatorPixelFrequency(PortBase& port, const ParamSpec& parameter, void* buffer);
void getSimulatorLineRate(PortBase& port, const ParamSpec& parameter, void* buffer);
void getSimulatorFrameRate(PortBase& port, const ParamSpec& parameter, void* buffer);
// Active and passive clocks of every 2000; outside pixel frequency mode the buffer is left as it is.
void getSimulatorActive(PortBase& port, const ParamSpec& parameter, void* buffer);
void getSimulatorPassive(PortBase& port, const ParamSpec& parameter, void* buffer);

}  // namespace orca::acquisition
