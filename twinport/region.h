// Image region and buffer: width, height, offsets, format, line geometry, fill level, overflow.
#pragma once

#include <cstdint>

#include "../framework/params/port.h"

namespace orca::acquisition {

class AcquisitionPort;

using params::ParamSpec;
using params::PortBase;
using params::Value;

void setWidth(PortBase& port, const ParamSpec& parameter, Value value);
void setHeight(PortBase& port, const ParamSpec& parameter, Value value);
void setXOffset(PortBase& port, const ParamSpec& parameter, Value value);
void setYOffset(PortBase& port, const ParamSpec& parameter, Value value);
void setFormat(PortBase& port, const ParamSpec& parameter, Value value);

void getPixelDepth(PortBase& port, const ParamSpec& parameter, void* buffer);
void getLinePayloadSize(PortBase& port, const ParamSpec& parameter, void* buffer);

// Where a line's region lies in board memory: first and last byte of the region within
// the line, and the line length (a multiple of 32 bytes, at least 64).
struct LineGeometry {
  std::uint32_t from, to, length;
};
// Throws -7080 when the region does not start and end on a byte, -2031 for an unknown format.
LineGeometry lineGeometry(std::uint32_t xOffset, std::uint32_t width, std::uint32_t format);

// The port's buffer fill level: 100 during an overflow, else the design's fill level.
std::uint32_t fillLevel(const AcquisitionPort& port);

}  // namespace orca::acquisition
