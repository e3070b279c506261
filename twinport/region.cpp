/*
 * Validates and writes a port's region of interest. Width, x offset and pixel format together
 * decide a byte range and a line length through lineGeometry, while height and y offset each write
 * one register. Every setter bounds-checks first, then stores, writes and commits under
 * CacheRestore. It then lowers its partner's record maximum, keeping x offset + width within 32768
 * and y offset + height within 65535. The getters report a fixed pixel depth, the line payload and
 * the fill level.
 */
#include "region.h"

#include <cstring>

#include "../framework/instance/errors.h"
#include "acquisition_port.h"
#include "param_ids.h"

namespace orca::acquisition {

using params::CacheRestore;
using params::raise;

namespace {

constexpr std::uint32_t kMaxLineEnd = 32768;  // x offset + width, pixels
constexpr std::uint32_t kMaxLines = 65535;    // y offset + height, lines
constexpr std::uint32_t kMinWidth = 8;

AcquisitionPort& acquisition(PortBase& port) { return static_cast<AcquisitionPort&>(port); }

// Looks the format up in kPixelFormatBits; -1 marks a format that is not in the table.
int bitsPerPixel(std::uint32_t format) {
  for (const PixelFormat& f : kPixelFormatBits)
    if (static_cast<std::uint32_t>(f.entry.value) == format) return f.bits;
  return -1;
}

bool isRgbx(std::uint32_t format) { return format >= 408 && format <= 416; }

void put(void* buffer, std::uint32_t value) { std::memcpy(buffer, &value, sizeof value); }

// Stores the new value of `slot`, writes the line geometry of the resulting region and
// keeps the value only when the geometry holds and every write succeeded.
template <class Writes>
void storeRegion(AcquisitionPort& port, int slot, Value value, Writes writes) {
  CacheRestore restore(port.cached(slot));
  port.cached(slot) = value;
  // Reads the cached values after the store above, so the geometry already uses the new value of
  // slot.
  writes(lineGeometry(port.u32(kXOffset), port.u32(kWidth), port.u32(kFormat)));
  restore.commit();
}

}  // namespace

LineGeometry lineGeometry(std::uint32_t xOffset, std::uint32_t width, std::uint32_t format) {
  const int bits = bitsPerPixel(format);
  if (bits < 0) raise(errors::kNotSupported);
  const std::uint32_t xBits = xOffset * static_cast<std::uint32_t>(bits);
  const std::uint32_t widthBits = width * static_cast<std::uint32_t>(bits);
  // With 12 bits per pixel, an x offset of 1 is 12 bits and raises kNotByteAligned, while an
  // offset of 2 is 3 bytes.
  if (xBits % 8 != 0 || widthBits % 8 != 0) raise(errors::kNotByteAligned);
  const std::uint32_t start = xBits / 8;
  const std::uint32_t bytes = widthBits / 8;
  // Rounds up to a multiple of 32 bytes: x offset 4 and width 100 at 8 bits give start 4, end 103
  // and length 128.
  std::uint32_t length = (start + bytes + 31) / 32 * 32;
  // Width 8 at 8 bits would round to 32, but the line length is never below 64.
  if (length < 64) length = 64;
  return {start, start + bytes - 1, length};
}

void setWidth(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const std::uint32_t width = value.u32;
  // Width must be at least 8, and the upper bound keeps x offset + width within 32768.
  if (width < kMinWidth || width > kMaxLineEnd - port.u32(kXOffset)) raise(errors::kOutOfRange);
  storeRegion(port, parameter.slot, value, [&](const LineGeometry& g) {
    port.write(port.region.roiFrom, g.from);
    port.write(port.region.roiTo, g.to);
    port.write(port.region.xLength, g.length);
  });
  port.setRecordMaximum(FG_XOFFSET, static_cast<std::int32_t>(kMaxLineEnd - width));
}

void setXOffset(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const std::uint32_t x = value.u32;
  if (x > kMaxLineEnd - port.u32(kWidth)) raise(errors::kOutOfRange);
  storeRegion(port, parameter.slot, value, [&](const LineGeometry& g) {
    port.write(port.region.xLength, g.length);
    port.write(port.region.roiFrom, g.from);
    port.write(port.region.roiTo, g.to);
    // The hardware x offset register stays 0; the offset is carried by roiFrom as a byte start.
    port.write(port.region.xOffset, 0);
  });
  port.setRecordMaximum(FG_WIDTH, static_cast<std::int32_t>(kMaxLineEnd - x));
}

void setFormat(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  // An unknown format is refused here as out of range. lineGeometry can still refuse a known
  // format as not byte aligned, and then the old format is kept.
  if (bitsPerPixel(value.u32) < 0) raise(errors::kOutOfRange);
  storeRegion(port, parameter.slot, value, [&](const LineGeometry& g) {
    port.write(port.region.xOffset, 0);
    port.write(port.region.xLength, g.length);
    port.write(port.region.roiFrom, g.from);
    port.write(port.region.roiTo, g.to);
  });
}

void setHeight(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const std::uint32_t height = value.u32;
  // Height 0 is refused, and y offset + height stays within 65535.
  if (height == 0 || height > kMaxLines - port.u32(kYOffset)) raise(errors::kOutOfRange);
  CacheRestore restore(port.cached(parameter.slot));
  port.cached(parameter.slot) = value;
  port.write(port.region.yLength, height);
  restore.commit();
  port.setRecordMaximum(FG_YOFFSET, static_cast<std::int32_t>(kMaxLines - height));
}

void setYOffset(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const std::uint32_t y = value.u32;
  if (y > kMaxLines - port.u32(kHeight)) raise(errors::kOutOfRange);
  CacheRestore restore(port.cached(parameter.slot));
  port.cached(parameter.slot) = value;
  port.write(port.region.yOffset, y);
  restore.commit();
  port.setRecordMaximum(FG_HEIGHT, static_cast<std::int32_t>(kMaxLines - y));
}

void getPixelDepth(PortBase&, const ParamSpec&, void* buffer) { put(buffer, 8); }

void getLinePayloadSize(PortBase& base, const ParamSpec&, void* buffer) {
  AcquisitionPort& port = acquisition(base);
  const std::uint32_t format = port.u32(kFormat);
  const int bits = bitsPerPixel(format);
  if (bits < 0 || isRgbx(format)) raise(errors::kNotSupported);
  // Multiplies width by bits per pixel: 1024 pixels at 8 bits give 8192.
  put(buffer, port.u32(kWidth) * static_cast<std::uint32_t>(bits));
}

std::uint32_t fillLevel(const AcquisitionPort& port) {
  // An overflow flag of 1 reports 100 regardless of the fill-level register.
  if (port.read(port.region.overflow) == 1) return 100;
  return port.read(port.region.fillLevel);
}

}  // namespace orca::acquisition
