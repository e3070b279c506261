/*
 * Parameter handlers of the camera simulator in one of three speed modes: pixel frequency, line
 * rate or frame rate. Each setter checks its value against the current limits, then storeAndWrite
 * puts it into the port's cache slot and runs the register writes, putting the old slot value back
 * if a write throws. Line and frame geometry go through writeLineGeometry and writeFrameGeometry,
 * which also keep the port's sim width, line, height and frame, the values the rate formulas and
 * limits read. After a change the setters recompute the partners' limits and publish them as
 * record maxima; the select mode re-applies geometry and speed and then switches the access flags.
 * The getters derive rates from registers and sim state instead of returning the cached values.
 */
#include "simulator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "../framework/instance/errors.h"
#include "acquisition_port.h"
#include "param_ids.h"

namespace orca::acquisition {
namespace {

using params::CacheRestore;
using params::raise;

// The simulator runs on an 8 ns clock and moves 32 pixels per clock; a pixel
// frequency enables N of every 2000 clocks, line and frame rates count a line period.
constexpr double kClock = 8e-9;
constexpr std::uint64_t kGranularity = 32;
constexpr std::uint32_t kRepeatClocks = 2000;
constexpr std::uint64_t kMaxLine = 65536;  // limit of width plus gap, and of height plus gap
constexpr double kMaxPixelFrequency = 4000.0;
constexpr double kMinRate = 0.1;
// The pixel frequency reported outside pixel frequency mode, MHz.
constexpr double kFixedPixelFrequency = 3999.9999999999995;

enum SpeedMode : std::uint32_t { kPixelFrequencyMode = 0, kLineRateMode = 1, kFrameRateMode = 2 };

// Every handler here takes the port as an AcquisitionPort, so the port passed in must be one.
AcquisitionPort& acquisition(PortBase& port) { return static_cast<AcquisitionPort&>(port); }

std::uint32_t mode(const AcquisitionPort& p) { return p.u32(kSimSelectMode); }
// The pixel budget the line and frame rate limits divide: e.g. the widest line times the line rate
// may not exceed it.
double rate(const AcquisitionPort& p) { return p.sim.maxPixelRate; }

// memcpy writes sizeof(T) bytes into a buffer of any alignment, so the argument's type decides the
// size written and must match the parameter.
template <class T>
void store(void* buffer, T value) {
  std::memcpy(buffer, &value, sizeof value);
}

// A division whose zero divisor (a register that reads 0) gives 0 instead of infinity.
double quotient(double numerator, double denominator) { return denominator == 0 ? 0.0 : numerator / denominator; }

// Truncation toward zero, clamped to the 32-bit range so that no conversion overflows.
std::int64_t truncated(double v) {
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  // Written as !(v > low) so that NaN also lands on the low bound.
  if (!(v > low)) return static_cast<std::int64_t>(low);
  if (v > high) return static_cast<std::int64_t>(high);
  return static_cast<std::int64_t>(v);
}

// Narrows a 64-bit limit for the record; a negative limit stays negative rather than wrapping.
std::int32_t recordLimit(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Rounds up to the 32-pixel granularity: 100 gives 128, 32 stays 32, 0 stays 0.
std::uint64_t roundedUp(std::uint64_t v) { return (v + kGranularity - 1) / kGranularity * kGranularity; }

// The height slot as last set, which can differ from sim.height until the frame geometry is
// written.
double cachedHeight(const AcquisitionPort& p) { return p.u32(kSimHeight); }
// The rates count the line and frame the design holds (W' + G', H' + F').
double linePixels(const AcquisitionPort& p) { return p.sim.line; }
double frameLines(const AcquisitionPort& p) { return p.sim.frame; }
// One granule more than the rounded width, the widest line the line and frame rate maxima allow
// for.
double widestLine(const AcquisitionPort& p) { return static_cast<double>(p.sim.width) + kGranularity; }

// --- the rates each speed mode produces ---

double pixelFrequency(const AcquisitionPort& p, std::uint32_t m) {
  switch (m) {
    case kPixelFrequencyMode:
      // N active clocks of 2000 at 32 pixels a clock: N = 1000 gives 16 pixels every 8 ns, 2000
      // MHz; N = 2000 gives 4000 MHz.
      return static_cast<double>(p.read(p.simulator.activePixel)) * 32 / 2000 / kClock / 1e6;
    case kLineRateMode:
    case kFrameRateMode:
      return kFixedPixelFrequency;
    default:
      // raise throws, so no value is returned after it.
      raise(errors::kNoParameterInfo);
  }
}

double lineRate(const AcquisitionPort& p, std::uint32_t m) {
  switch (m) {
    case kPixelFrequencyMode:
      // Pixels per second over the pixels in a line, gap included; a line of 0 gives 0.
      return quotient(pixelFrequency(p, m) * 1e6, linePixels(p));
    case kLineRateMode:
      // One line every sequenceLength clocks: 125000 clocks give 1000 Hz.
      return quotient(1.0, static_cast<double>(p.read(p.simulator.sequenceLength)) * kClock);
    case kFrameRateMode:
      // 32 pixels a clock over the rounded width: width 1024 gives 3.90625 MHz.
      return quotient(32.0, static_cast<double>(p.sim.width) * kClock);
    default:
      raise(errors::kNoParameterInfo);
  }
}

double frameRate(const AcquisitionPort& p, std::uint32_t m) {
  switch (m) {
    case kPixelFrequencyMode:
      return quotient(pixelFrequency(p, m) * 1e6, linePixels(p) * frameLines(p));
    case kLineRateMode:
      return quotient(lineRate(p, m), frameLines(p));
    case kFrameRateMode:
      // applyFrameRate sets sequenceLength per line, so a frame takes height times that many
      // clocks.
      return quotient(1.0, static_cast<double>(p.sim.height) * static_cast<double>(p.read(p.simulator.sequenceLength)) * kClock);
    default:
      raise(errors::kNoParameterInfo);
  }
}

// --- limits; a rate of 0 adds no rate-dependent limit ---

std::int64_t widthLimit(const AcquisitionPort& p) {
  const std::uint32_t m = mode(p);
  // Only pixel frequency mode keeps a line gap; the other modes write the line with gap 0.
  const std::int64_t d = m == kPixelFrequencyMode ? p.sim.gap() : 0;
  std::int64_t limit = static_cast<std::int64_t>(kMaxLine) - d;
  if (m == kLineRateMode) {
    const double line = lineRate(p, m);
    // The widest line allowed at this line rate, less the gap and one granule; e.g. 4e9 pixels/s
    // at 1 MHz gives 4000 - 32 = 3968 with no gap.
    if (line > 0) limit = std::min(limit, truncated(rate(p) / line - static_cast<double>(d) - 32));
  } else if (m == kFrameRateMode) {
    const double frame = frameRate(p, m);
    if (frame > 0)
      limit = std::min(limit, truncated(rate(p) / (cachedHeight(p) * frame) - static_cast<double>(d) - 32));
  }
  return limit;
}

std::int64_t lineGapLimit(const AcquisitionPort& p) {
  const std::uint32_t m = mode(p);
  // Frame rate mode writes no line gap, so its limit is 0.
  if (m == kFrameRateMode) return 0;
  std::int64_t limit = static_cast<std::int64_t>(kMaxLine) - p.sim.width;
  if (m == kLineRateMode) {
    const double line = lineRate(p, m);
    if (line > 0) limit = std::min(limit, truncated(rate(p) / line - static_cast<double>(p.sim.width) - 32));
  }
  return limit;
}

// In frame rate mode the frame rate is that of the cached height before a change.
std::int64_t heightLimit(const AcquisitionPort& p) {
  const std::uint32_t m = mode(p);
  // Frame rate mode writes the frame with gap 0, so no gap is subtracted there.
  const std::int64_t d = m == kFrameRateMode ? 0 : p.sim.frameGap();
  std::int64_t limit = static_cast<std::int64_t>(kMaxLine) - d;
  if (m == kFrameRateMode) {
    const double frame = frameRate(p, m);
    // The number of widest lines the pixel budget allows at this frame rate.
    if (frame > 0) limit = std::min(limit, truncated(rate(p) / (widestLine(p) * frame)));
  }
  return limit;
}

std::int64_t frameGapLimit(const AcquisitionPort& p) {
  // Only pixel frequency mode accepts a frame gap; it may fill the 65536 lines the cached height
  // leaves.
  return mode(p) == kPixelFrequencyMode ? static_cast<std::int64_t>(kMaxLine) - p.u32(kSimHeight) : 0;
}

void publishWidthLimit(const AcquisitionPort& p) {
  p.setRecordMaximum(FG_CAMERASIMULATOR_WIDTH, recordLimit(widthLimit(p)));
}
void publishLineGapLimit(const AcquisitionPort& p) {
  p.setRecordMaximum(FG_CAMERASIMULATOR_LINE_GAP, recordLimit(lineGapLimit(p)));
}
void publishHeightLimit(const AcquisitionPort& p) {
  p.setRecordMaximum(FG_CAMERASIMULATOR_HEIGHT, recordLimit(heightLimit(p)));
}
void publishFrameGapLimit(const AcquisitionPort& p) {
  p.setRecordMaximum(FG_CAMERASIMULATOR_FRAME_GAP, recordLimit(frameGapLimit(p)));
}
void publishLineRateLimit(const AcquisitionPort& p) {
  // The smallest positive double keeps the maximum above 0 when the budget is 0.
  p.setRecordDoubleMaximum(FG_CAMERASIMULATOR_LINERATE,
                           std::max(rate(p) / widestLine(p), std::numeric_limits<double>::min()));
}
void publishFrameRateLimit(const AcquisitionPort& p) {
  p.setRecordDoubleMaximum(FG_CAMERASIMULATOR_FRAMERATE, std::max(quotient(rate(p), cachedHeight(p) * widestLine(p)),
                                                                  std::numeric_limits<double>::min()));
}

// --- the two geometry write steps; sums are formed in 64 bits ---

void requireLineFits(std::uint64_t width, std::uint64_t gap) {
  // Both parts are rounded before they are summed: width 100 and gap 1 need 128 + 32 = 160.
  if (roundedUp(width) + roundedUp(gap) > kMaxLine) raise(errors::kOutOfRange);
}

void requireFrameFits(std::uint64_t height, std::uint64_t gap) {
  if (height + gap > kMaxLine) raise(errors::kOutOfRange);
}

void writeLineGeometry(AcquisitionPort& p, std::uint64_t width, std::uint64_t gap) {
  requireLineFits(width, gap);
  const std::uint64_t w = roundedUp(width), g = roundedUp(gap);
  p.write(p.simulator.imageWidth, static_cast<std::uint32_t>((w + g) / kGranularity));
  // Each sim field follows its own write, so a throw from the second write leaves sim.line new and
  // sim.width old.
  p.sim.line = static_cast<std::uint32_t>(w + g);
  p.write(p.simulator.lineGap, static_cast<std::uint32_t>(w / kGranularity));
  p.sim.width = static_cast<std::uint32_t>(w);
}

void writeFrameGeometry(AcquisitionPort& p, std::uint64_t height, std::uint64_t gap) {
  requireFrameFits(height, gap);
  // Lines are not rounded: imageHeight takes height plus gap and frameGap takes the height.
  p.write(p.simulator.imageHeight, static_cast<std::uint32_t>(height + gap));
  p.sim.frame = static_cast<std::uint32_t>(height + gap);
  p.write(p.simulator.frameGap, static_cast<std::uint32_t>(height));
  p.sim.height = static_cast<std::uint32_t>(height);
}

// Stores the value in its slot and runs the writes; the slot is restored when they throw.
template <class Writes>
void storeAndWrite(AcquisitionPort& p, int slot, Value value, Writes writes) {
  // Restores the slot on destruction unless commit runs, so any throw from writes puts the old
  // value back; register writes already done stay.
  CacheRestore restore(p.cached(slot));
  p.cached(slot) = value;
  writes();
  restore.commit();
}

// The two register values an enumeration value selects; other values are refused.
struct RegisterPair {
  std::int32_t value;
  std::uint32_t first, second;
};
// Horizontal, vertical, diagonal: EnableX_Enable_Value, Y_Divisor.
constexpr RegisterPair kPatternRegisters[] = {{1, 1, 1}, {2, 0, 256}, {3, 1, 256}};
// Free run, line trigger, frame trigger: TriggerValve_FreeRun_Select, TriggerValve_TriggerValve_Mode.
constexpr RegisterPair kTriggerModeRegisters[] = {{0, 1, 2}, {8, 0, 1}, {9, 0, 2}};

template <std::size_t N>
void writePair(AcquisitionPort& p, int slot, Value value, const RegisterPair (&table)[N], params::RegisterRef first,
               params::RegisterRef second) {
  // The first row whose value matches is written; a value in no row is refused before anything is
  // cached or written.
  for (const RegisterPair& r : table)
    if (r.value == value.i32)
      return storeAndWrite(p, slot, value, [&] {
        p.write(first, r.first);
        p.write(second, r.second);
      });
  raise(errors::kOutOfRange);
}

void requireListed(const params::EnumList& list, Value value) {
  if (!list.contains(value.i32)) raise(errors::kOutOfRange);
}

// --- the speed setters, also re-applied by the select mode and the height ---

void requirePixelFrequency(double x) {
  // Also refuses NaN, since both comparisons fail for it.
  if (!(x >= 0 && x <= kMaxPixelFrequency)) raise(errors::kOutOfRange);
}

void requireLineRate(const AcquisitionPort& p, double x) {
  // The same maximum publishLineRateLimit reports, rate over the widest line.
  if (!(x >= kMinRate && x <= rate(p) / widestLine(p))) raise(errors::kOutOfRange);
}

void requireFrameRate(const AcquisitionPort& p, double x) {
  // With a cached height of 0 the maximum is 0 and every frame rate is refused.
  if (!(x >= kMinRate && x <= quotient(rate(p), cachedHeight(p) * widestLine(p)))) raise(errors::kOutOfRange);
}

void applyPixelFrequency(AcquisitionPort& p, double x) {
  requirePixelFrequency(x);
  storeAndWrite(p, kSimPixelFrequency, Value(x), [&] {
    // N = x / 2 rounded half up; below 1 MHz the slowest setting N = 1 (2 MHz) keeps the divisor defined.
    const auto n = std::max(static_cast<std::uint32_t>(x * 1000000 * 2000 * kClock * 0.03125 + 0.5), 1u);
    p.write(p.simulator.activePixel, n);
    // 2000 / N in integer division: N = 500 gives 4, N = 3 gives 666.
    p.write(p.simulator.repeatDivisor, kRepeatClocks / n);
    p.write(p.simulator.sequenceLength, kRepeatClocks);
    // Kept so that switching to frame rate mode can carry this frame rate over.
    p.sim.currentFrameRate = frameRate(p, mode(p));
  });
}

void applyLineRate(AcquisitionPort& p, double x) {
  requireLineRate(p, x);
  storeAndWrite(p, kSimLineRate, Value(x), [&] {
    // Clocks per line, rounded: 1000 Hz gives 1 / 8 us = 125000.
    p.write(p.simulator.sequenceLength, static_cast<std::uint32_t>(1 / (x * kClock) + 0.5));
    p.write(p.simulator.activePixel, 1);
    // Line rate mode keeps the width and drops the gap.
    writeLineGeometry(p, p.sim.width, 0);
    p.sim.currentFrameRate = frameRate(p, mode(p));
    publishWidthLimit(p);
    publishLineGapLimit(p);
  });
}

void applyFrameRate(AcquisitionPort& p, double x) {
  // Read before the new rate is stored; when called from setSimulatorHeight the slot already holds
  // the new height.
  const double height = cachedHeight(p);
  requireFrameRate(p, x);
  storeAndWrite(p, kSimFrameRate, Value(x), [&] {
    // Clocks per line for the frame: 100 Hz at height 1000 gives 1250000 / 1000 = 1250.
    p.write(p.simulator.sequenceLength, static_cast<std::uint32_t>(1 / (x * kClock) / height + 0.5));
    p.write(p.simulator.activePixel, 1);
    writeLineGeometry(p, p.sim.width, 0);
    writeFrameGeometry(p, p.u32(kSimHeight), 0);
    publishWidthLimit(p);
    publishHeightLimit(p);
  });
}

// Access flags of pixel frequency, line rate, frame rate, line gap and frame gap per mode.
constexpr int kSpeedParameters[] = {FG_CAMERASIMULATOR_PIXEL_FREQUENCY, FG_CAMERASIMULATOR_LINERATE,
                                    FG_CAMERASIMULATOR_FRAMERATE, FG_CAMERASIMULATOR_LINE_GAP,
                                    FG_CAMERASIMULATOR_FRAME_GAP};
constexpr int kReadWrite = 7, kRead = 1;
// Rows follow the speed modes 0 to 2, columns the order of kSpeedParameters.
constexpr int kSpeedAccess[3][5] = {
    {kReadWrite, kRead, kRead, kReadWrite, kReadWrite},
    {kRead, kReadWrite, kRead, kRead, kReadWrite},
    {kRead, kRead, kReadWrite, kRead, kRead},
};

}  // namespace

void setSimulatorEnable(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  // The listed value itself is written as the source selection.
  requireListed(kCameraSourceList, value);
  storeAndWrite(p, kSimEnable, value, [&] { p.write(p.simulator.selectSource, value.u32); });
}

void setSimulatorPattern(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  writePair(p, kSimPattern, value, kPatternRegisters, p.simulator.enableX, p.simulator.yDivisor);
}

void setSimulatorPatternOffset(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  // Offsets 0 to 255 are taken, larger ones refused.
  if (value.u32 >= 256) raise(errors::kOutOfRange);
  storeAndWrite(p, kSimPatternOffset, value, [&] { p.write(p.simulator.offset, value.u32); });
}

void setSimulatorRoll(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  requireListed(kOnOffList, value);
  // Roll on writes 256 to the frame divisor, off writes 1.
  storeAndWrite(p, kSimRoll, value, [&] { p.write(p.simulator.frameDivisor, value.u32 == 1 ? 256 : 1); });
}

void setSimulatorTriggerMode(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  writePair(p, kSimTriggerMode, value, kTriggerModeRegisters, p.simulator.freeRunSelect, p.simulator.valveMode);
}

void setSimulatorPixelFrequency(PortBase& port, const ParamSpec&, Value value) {
  applyPixelFrequency(acquisition(port), value.f64);
}

void setSimulatorLineRate(PortBase& port, const ParamSpec&, Value value) {
  applyLineRate(acquisition(port), value.f64);
}

void setSimulatorFrameRate(PortBase& port, const ParamSpec&, Value value) {
  applyFrameRate(acquisition(port), value.f64);
}

void setSimulatorWidth(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  // The 32-bit value is widened to compare against the 64-bit limit, so a negative limit refuses
  // every width.
  if (value.u32 == 0 || value.u32 > widthLimit(p)) raise(errors::kOutOfRange);
  // The current gap is kept only in pixel frequency mode; the other modes write the line without
  // one.
  const std::uint32_t gap = mode(p) == kPixelFrequencyMode ? p.sim.gap() : 0;
  storeAndWrite(p, kSimWidth, value, [&] {
    writeLineGeometry(p, value.u32, gap);
    // The new width shifts the gap, height and both rate maxima, so all four are published again.
    publishLineGapLimit(p);
    publishHeightLimit(p);
    publishLineRateLimit(p);
    publishFrameRateLimit(p);
  });
}

void setSimulatorLineGap(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  if (value.u32 > lineGapLimit(p)) raise(errors::kOutOfRange);
  storeAndWrite(p, kSimLineGap, value, [&] {
    writeLineGeometry(p, p.sim.width, value.u32);
    publishWidthLimit(p);
  });
}

void setSimulatorHeight(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  // Height 0 is refused as well as anything above the mode's limit.
  if (value.u32 == 0 || value.u32 > heightLimit(p)) raise(errors::kOutOfRange);
  const bool frameRateMode = mode(p) == kFrameRateMode;
  const std::uint32_t gap = frameRateMode ? 0 : p.sim.frameGap();
  storeAndWrite(p, kSimHeight, value, [&] {
    writeFrameGeometry(p, value.u32, gap);
    // Re-applied so sequenceLength matches the new height; if the stored frame rate no longer
    // fits, the throw also restores the height slot.
    if (frameRateMode) applyFrameRate(p, p.f64(kSimFrameRate));
    publishWidthLimit(p);
    publishFrameGapLimit(p);
    publishFrameRateLimit(p);
  });
}

void setSimulatorFrameGap(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  // Outside pixel frequency mode the limit is 0, so only gap 0 passes.
  if (value.u32 > frameGapLimit(p)) raise(errors::kOutOfRange);
  storeAndWrite(p, kSimFrameGap, value, [&] {
    writeFrameGeometry(p, p.u32(kSimHeight), value.u32);
    publishHeightLimit(p);
  });
}

void setSimulatorSelectMode(PortBase& port, const ParamSpec&, Value value) {
  auto& p = acquisition(port);
  requireListed(kSpeedModeList, value);
  const std::uint32_t m = value.u32;
  // The new mode's speed: the frame rate mode keeps the frame rate in effect.
  const double speed = m == kPixelFrequencyMode ? p.f64(kSimPixelFrequency)
                       : m == kLineRateMode     ? std::min(p.f64(kSimLineRate), rate(p) / widestLine(p))
                                                : p.sim.currentFrameRate;
  // Every value is checked before the first write, so that a mode refused for a value
  // (one a loaded file brought, say) leaves the design as it was.
  requireLineFits(p.sim.width, p.u32(kSimLineGap));
  requireFrameFits(p.u32(kSimHeight), p.u32(kSimFrameGap));
  if (m == kPixelFrequencyMode) requirePixelFrequency(speed);
  else if (m == kLineRateMode) requireLineRate(p, speed);
  else requireFrameRate(p, speed);
  storeAndWrite(p, kSimSelectMode, value, [&] {
    // 0 for pixel frequency mode, 1 for the rate modes.
    p.write(p.simulator.pixelClockMode, m == kPixelFrequencyMode ? 0 : 1);
    writeLineGeometry(p, p.sim.width, p.u32(kSimLineGap));
    p.markApplied(kSimLineGap);
    writeFrameGeometry(p, p.u32(kSimHeight), p.u32(kSimFrameGap));
    p.markApplied(kSimHeight);
    p.markApplied(kSimFrameGap);
    // Each apply writes the line geometry again with gap 0 in the rate modes, after the full line
    // above.
    if (m == kPixelFrequencyMode) applyPixelFrequency(p, speed);
    else if (m == kLineRateMode) applyLineRate(p, speed);
    else applyFrameRate(p, speed);
    p.markApplied(m == kPixelFrequencyMode ? kSimPixelFrequency : m == kLineRateMode ? kSimLineRate : kSimFrameRate);
    publishWidthLimit(p);
    publishLineGapLimit(p);
    publishHeightLimit(p);
    publishFrameGapLimit(p);
    // The access flags follow the mode once it is in effect.
    for (int i = 0; i < 5; ++i) p.setRecordAccess(kSpeedParameters[i], kSpeedAccess[m][i]);
  });
}

void getSimulatorWidth(PortBase& port, const ParamSpec&, void* buffer) {
  // Reports the rounded width, e.g. 1024 after a set of 1000.
  store(buffer, acquisition(port).sim.width);
}

void getSimulatorLineGap(PortBase& port, const ParamSpec&, void* buffer) {
  const auto& p = acquisition(port);
  // Outside pixel frequency mode no gap is written, so 0 is reported.
  store(buffer, mode(p) == kPixelFrequencyMode ? p.sim.gap() : 0u);
}

void getSimulatorFrameGap(PortBase& port, const ParamSpec&, void* buffer) {
  const auto& p = acquisition(port);
  store(buffer, mode(p) == kFrameRateMode ? 0u : p.sim.frameGap());
}

void getSimulatorPixelFrequency(PortBase& port, const ParamSpec&, void* buffer) {
  const auto& p = acquisition(port);
  store(buffer, pixelFrequency(p, mode(p)));
}

void getSimulatorLineRate(PortBase& port, const ParamSpec&, void* buffer) {
  const auto& p = acquisition(port);
  store(buffer, lineRate(p, mode(p)));
}

void getSimulatorFrameRate(PortBase& port, const ParamSpec&, void* buffer) {
  const auto& p = acquisition(port);
  store(buffer, frameRate(p, mode(p)));
}

void getSimulatorActive(PortBase& port, const ParamSpec&, void* buffer) {
  const auto& p = acquisition(port);
  // Outside pixel frequency mode nothing is stored and the buffer keeps its contents.
  if (mode(p) == kPixelFrequencyMode) store(buffer, p.read(p.simulator.activePixel));
}

void getSimulatorPassive(PortBase& port, const ParamSpec&, void* buffer) {
  const auto& p = acquisition(port);
  // Clocks of the 2000 that are not active: N = 500 gives 1500.
  if (mode(p) == kPixelFrequencyMode) store(buffer, kRepeatClocks - p.read(p.simulator.activePixel));
}

}  // namespace orca::acquisition
