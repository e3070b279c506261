// Pulse form generators, camera and general purpose outputs, output statistics, missing-frame monitor.
#pragma once

#include "../framework/params/port.h"

namespace orca::acquisition {

class AcquisitionPort;

using params::ParamSpec;
using params::PortBase;
using params::Value;

// Generator k is the row's argument.
void setPulseDownscale(PortBase& port, const ParamSpec& parameter, Value value);
void setPulsePhase(PortBase& port, const ParamSpec& parameter, Value value);
void setPulseDelay(PortBase& port, const ParamSpec& parameter, Value value);
void getPulseDelay(PortBase& port, const ParamSpec& parameter, void* buffer);
void setPulseWidth(PortBase& port, const ParamSpec& parameter, Value value);
void getPulseWidth(PortBase& port, const ParamSpec& parameter, void* buffer);

void setCameraOutput(PortBase& port, const ParamSpec& parameter, Value value);
void setPulseMessage(PortBase& port, const ParamSpec& parameter, Value value);
// GPO n and front GPO n are the row's argument.
void setGpoOutput(PortBase& port, const ParamSpec& parameter, Value value);
void setFrontOutput(PortBase& port, const ParamSpec& parameter, Value value);

void getMissingFrameResponse(PortBase& port, const ParamSpec& parameter, void* buffer);

// Whether the delay and width of every pulse form generator, each divided by its
// downscale, stay below the trigger period of `framesPerSecond`.
bool pulseFormsFit(AcquisitionPort& port, double framesPerSecond);

}  // namespace orca::acquisition
