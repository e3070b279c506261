/*
 * Validates and applies the settings of an acquisition port's four pulse form generators and of
 * its camera, GPO and front GPO outputs, and reads its missing-frame flag. Each setter checks its
 * value with require before anything is written, then runs the register writes through storeThen.
 * The tests show that a refused write or a failed fit leaves the earlier value readable. Delay and
 * width live in registers as 8 ns ticks, downscale and phase in cached values, and fits ties all
 * four to the trigger period.
 */
#include "pulse_outputs.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "../framework/instance/errors.h"
#include "acquisition_port.h"
#include "param_ids.h"
#include "trigger.h"

namespace orca::acquisition {

using params::raise;
using params::RegisterRef;

namespace {

constexpr int kPulseIdStride = 4;  // generator k's identifiers are generator 0's plus 4·k
constexpr std::uint32_t kMaxDownscale = 7;
constexpr double kMaxDelay = 34000000.0;  // µs
constexpr double kMinWidth = 1.0;
// Wider than the 32-bit register can hold, so setPulseWidth's tick check is the real upper limit:
// 34359738.36 µs is 4294967295 ticks.
constexpr double kMaxWidth = 68000000.0;
// setPulseMessage writes 1 to the pulse-width enable only for this message value, and 0 for any
// other accepted one.
constexpr std::uint32_t kPulseWidth = 23;
constexpr int kMissingFrameBit = 2;  // of the queue status word, channel 0

AcquisitionPort& acquisition(PortBase& port) { return static_cast<AcquisitionPort&>(port); }

// Trigger clock ticks (8 ns) as microseconds.
double microseconds(std::uint32_t ticks) { return static_cast<double>(ticks) * 8 / 1000; }
// Computes µs × 125 plus 0.5, so the caller's truncating cast rounds to nearest: 100 µs gives
// 12500.5, stored as 12500.
double ticksOf(double us) { return us * 1000 * 0.125 + 0.5; }

double periodMicroseconds(double framesPerSecond) { return 1e6 / framesPerSecond; }

// A pulse of this delay and width, taking every `downscale`-th trigger, ends within the period.
bool fits(double delay, double width, double downscale, double period) {
  // Example: width 200000 µs at downscale 2 against a 125000 µs period gives 100000 and fits; at
  // downscale 1 it does not.
  double widthShare = width / downscale;
  // A NaN share, as from 0/0, or a negative one counts as 0, so only the delay share decides.
  if (!(widthShare > 0)) widthShare = 0;
  return std::max(widthShare, delay / downscale) < period;
}

// Delay and width are read live from generator k's registers; downscale and phase come from the
// port's cached values.
struct Generator {
  AcquisitionPort& port;
  int k;
  const PulseGeneratorRegisters& registers() const { return port.pulse[k]; }
  double delay() const { return microseconds(port.read(registers().delay)); }
  double width() const { return microseconds(port.read(registers().width)); }
  std::uint32_t downscale() const { return port.u32(kPfgDownscale0 + k); }
  std::uint32_t phase() const { return port.u32(kPfgPhase0 + k); }
  double period() const { return periodMicroseconds(framesPerSecond(port)); }
};

Generator generator(PortBase& port, const ParamSpec& parameter) { return {acquisition(port), parameter.arg}; }

void putMicroseconds(void* buffer, double value) { std::memcpy(buffer, &value, sizeof value); }

// Output routing: the port's source list decides what is accepted; the select register
// is written before the polarity.
void route(AcquisitionPort& port, const ParamSpec& parameter, Value value, RegisterRef select, RegisterRef invert) {
  require(port.layout.outputSources->contains(value.i32));
  storeThen(port, parameter, value, [&] {
    const OutputRouting r = outputRouting(value.i32, port.layout.channel);
    port.write(select, static_cast<std::uint32_t>(r.select));
    // If this write fails, the cached source is kept but the select written just before stays in
    // the hardware.
    port.write(invert, static_cast<std::uint32_t>(r.invert));
  });
}

// The range is half-open: first 4 and count 4 accept outputs 4 to 7.
bool drives(int n, int first, int count) { return n >= first && n < first + count; }

}  // namespace

bool pulseFormsFit(AcquisitionPort& port, double framesPerSecond) {
  const double period = periodMicroseconds(framesPerSecond);
  for (int k = 0; k < 4; ++k) {
    const Generator g{port, k};
    const double delay = g.delay();  // read before the width
    if (!fits(delay, g.width(), g.downscale(), period)) return false;
  }
  return true;
}

void setPulseDownscale(PortBase& port, const ParamSpec& parameter, Value value) {
  const Generator g = generator(port, parameter);
  const std::uint32_t d = value.u32;
  // Phase 3 needs a downscale of at least 4; 0 never passes, since phase + 1 is at least 1.
  require(d >= g.phase() + 1 && d <= kMaxDownscale);
  storeThen(port, parameter, value, [&] {
    const double delay = g.delay();  // read before the width
    if (!fits(delay, g.width(), d, g.period())) raise(errors::kDownscaleDoesNotFit);
    port.write(g.registers().downscale, d);
  });
  // Reached only after storeThen returns, so a refused downscale leaves the phase record's maximum
  // as it was; downscale 4 allows phases 0 to 3.
  port.setRecordMaximum(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE + kPulseIdStride * g.k,
                        static_cast<std::int32_t>(d - 1));
}

void setPulsePhase(PortBase& port, const ParamSpec& parameter, Value value) {
  const Generator g = generator(port, parameter);
  require(value.u32 <= g.downscale() - 1);
  // The selected-pulse register counts from 1, so phase 3 is written as 4.
  storeThen(port, parameter, value, [&] { port.write(g.registers().selectedPulse, value.u32 + 1); });
  port.setRecordMinimum(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE + kPulseIdStride * g.k,
                        static_cast<std::int32_t>(value.u32 + 1));
}

void setPulseDelay(PortBase& port, const ParamSpec& parameter, Value value) {
  const Generator g = generator(port, parameter);
  const double delay = value.f64;
  require(delay >= 0 && delay <= kMaxDelay);  // false for NaN too
  // The largest delay is 4250000000 ticks: an unsigned 32-bit count; 0 is one tick.
  std::uint32_t ticks = static_cast<std::uint32_t>(ticksOf(delay));
  if (ticks == 0) ticks = 1;
  storeThen(port, parameter, value, [&] {
    // Uses the requested delay rather than the rounded ticks, together with the width as read from
    // its register.
    if (!fits(delay, g.width(), g.downscale(), g.period())) raise(errors::kPeriodDoesNotFit);
    port.write(g.registers().delay, ticks);
  });
}

void getPulseDelay(PortBase& port, const ParamSpec& parameter, void* buffer) {
  putMicroseconds(buffer, generator(port, parameter).delay());
}

void setPulseWidth(PortBase& port, const ParamSpec& parameter, Value value) {
  const Generator g = generator(port, parameter);
  const double width = value.f64;
  require(width >= kMinWidth && width <= kMaxWidth);
  // The width register has 32 bits: a width it cannot hold is refused, not truncated.
  const auto ticks = static_cast<std::uint64_t>(ticksOf(width));
  // 34359738.37 µs becomes 4294967296 ticks and is refused; 34359738.36 µs becomes 4294967295 and
  // passes.
  require(ticks <= std::numeric_limits<std::uint32_t>::max());
  storeThen(port, parameter, value, [&] {
    if (!fits(g.delay(), width, g.downscale(), g.period())) raise(errors::kPeriodDoesNotFit);
    port.write(g.registers().width, static_cast<std::uint32_t>(ticks));
  });
}

void getPulseWidth(PortBase& port, const ParamSpec& parameter, void* buffer) {
  putMicroseconds(buffer, generator(port, parameter).width());
}

void setCameraOutput(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  route(port, parameter, value, port.outputs.cameraSelect, port.outputs.cameraInvert);
}

void setPulseMessage(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  require(kPulseMessageList.contains(value.i32));
  storeThen(port, parameter, value, [&] {
    port.write(port.outputs.clhsPulseWidth, value.u32 == kPulseWidth ? 1 : 0);
  });
}

void setGpoOutput(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const int n = parameter.arg;
  // n is the absolute output number; once it is inside this port's range, it indexes the select
  // and invert arrays directly.
  if (!drives(n, port.layout.firstGpo, port.layout.gpoCount)) raise(errors::kInvalidParameter);
  route(port, parameter, value, port.outputs.gpoSelect[n], port.outputs.gpoInvert[n]);
}

void setFrontOutput(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const int n = parameter.arg;
  if (!drives(n, port.layout.firstFront, port.layout.frontCount)) raise(errors::kInvalidParameter);
  route(port, parameter, value, port.outputs.frontSelect[n], port.outputs.frontInvert[n]);
}

void getMissingFrameResponse(PortBase& base, const ParamSpec&, void* buffer) {
  const auto missing = static_cast<std::uint32_t>(queueStatusBit(acquisition(base), kMissingFrameBit));
  std::memcpy(buffer, &missing, sizeof missing);
}

}  // namespace orca::acquisition
