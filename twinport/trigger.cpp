/*
 * Implements the trigger parameters of an acquisition port: the generator's frame rate, trigger
 * mode and state, the software trigger and its queue, input debounce and downscale, pulse
 * multiplication and input statistics. Most setters first check the value with require, then store
 * it in the port's cache slot and write registers; CacheRestore puts the old cached value back
 * unless commit is reached, so a raise or a failing write leaves the cached value unchanged. Mode
 * and state changes share one path: changeTrigger stores the new value, looks up the step list
 * from the old (mode, state) pair to the new one and runs each step as register writes. Starting
 * the generator and switching the queue on both re-run the frame rate setter, so the minimum
 * period register and the pulse form fit follow the cached rate.
 */
#include "trigger.h"

#include <cstring>

#include "../framework/instance/errors.h"
#include "../framework/templates/os.h"
#include "acquisition_port.h"
#include "param_ids.h"
#include "pulse_outputs.h"

namespace orca::acquisition {

namespace os = templates::platform::os;
using params::CacheRestore;
using params::raise;

namespace {

// periodTicks at this rate comes to about 2^32 ticks of 8 ns, the longest period the register can
// hold.
constexpr double kMinFramesPerSecond = 0.0291038304567337;  // 125 MHz / 2^32
// At 12.5 MHz periodTicks gives 10 ticks, so the register holds 10 - 9 = 1.
constexpr double kMaxFramesPerSecond = 12500000.0;
constexpr std::uint32_t kMinimumPeriodOffset = 9;  // the register holds the period less 9 ticks
constexpr std::uint32_t kQueueCapacity = 2040;     // pulses a channel queues with the queue on
// Value written to the pulse-style clear and trigger registers throughout this file.
constexpr std::uint32_t kClearPulse = 2;

// Bits of the shared queue status word, for channel 0.
constexpr int kExceededBit = 0;
// Channel c uses bits 3c and 3c+1 of the word, as queueStatusBit shifts by three per channel.
constexpr int kQueueFullBit = 1;

// Static cast with no check; only valid for ports that are AcquisitionPort objects.
AcquisitionPort& acquisition(PortBase& port) { return static_cast<AcquisitionPort&>(port); }

// Copies exactly sizeof(T) bytes, so the type of the argument decides what the caller's buffer
// receives.
template <class T>
void put(void* buffer, T value) {
  std::memcpy(buffer, &value, sizeof value);
}

// Number of 8 ns ticks in one frame period, e.g. 1000 frames per second gives 125000 ticks.
double periodTicks(double framesPerSecond) { return 1 / (framesPerSecond * 8 * 1e-9); }

// With queue mode 1 one software trigger set may send up to 2040 pulses; otherwise only 1.
std::uint32_t queueCapacity(const AcquisitionPort& port) {
  return port.u32(kQueueMode) == 1 ? kQueueCapacity : 1;
}

// --- frame rate ---

bool acceptedRate(double rate) { return rate >= kMinFramesPerSecond && rate <= kMaxFramesPerSecond; }  // false for NaN

// The new rate sits in the cache while the pulse forms are checked and the register is written; if
// either raises, restore puts the previous rate back. Example: 1000 frames per second gives 125000
// ticks, written as 124991.
void applyFrameRate(AcquisitionPort& port, double rate) {
  require(acceptedRate(rate));
  CacheRestore restore(port.cached(kFramesPerSecond));
  port.cached(kFramesPerSecond) = Value(rate);
  if (!pulseFormsFit(port, rate)) raise(errors::kPeriodDoesNotFit);
  // Truncates toward zero, so a fractional tick count is dropped before the offset is taken off.
  const auto ticks = static_cast<std::uint64_t>(periodTicks(rate));
  port.write(port.trigger.minimumPeriod, static_cast<std::uint32_t>(ticks - kMinimumPeriodOffset));
  restore.commit();
}

// Runs the frame rate setter again with the rate its get reports, so that the
// generator's period register and the pulse forms' fit are checked anew. At the lowest
// rate the reported value falls one rounding step below the accepted range; the
// stored rate is re-applied then instead of refusing a rate that was accepted.
void reapplyFrameRate(AcquisitionPort& port) {
  // framesPerSecond converts the cached rate to ticks and back, so the reported value can differ
  // from the cached one by rounding.
  const double reported = framesPerSecond(port);
  applyFrameRate(port, acceptedRate(reported) ? reported : port.f64(kFramesPerSecond));
}

// --- mode and state machine ---

enum class Step : std::uint8_t { Hold, Release, ExtOn, ExtOff, StopGen, StartGen, Strobe, Rearm, SlaveOn, SlaveOff, PfgOn, PfgOff };

// Only the first count entries of step are used; six is the longest sequence in the tables.
struct Steps {
  std::uint8_t count;
  Step step[6];
};

using S = Step;
// An empty sequence; transition returns it for unchanged or unknown modes and states.
constexpr Steps kNoWrites{0, {}};

// Modes by table index.
enum ModeIndex { kGen, kExt, kSw, kSync, kModes };
// Stopped states by table index.
enum StopIndex { kAsyncStop, kSyncStop, kStops };

// Unknown modes give -1, which makes transition return no writes.
int modeIndex(std::uint32_t mode) {
  switch (mode) {
    case ATM_GENERATOR: return kGen;
    case ATM_EXTERNAL: return kExt;
    case ATM_SOFTWARE: return kSw;
    case ATM_SYNCHRONIZED: return kSync;
    default: return -1;
  }
}

int stopIndex(std::uint32_t state) {
  switch (state) {
    case TS_ASYNC_STOP: return kAsyncStop;
    case TS_SYNC_STOP: return kSyncStop;
    default: return -1;
  }
}

// Start: [mode][from asynchronous stop, from synchronous stop].
constexpr Steps kStart[kModes][kStops] = {
    {{3, {S::Strobe, S::Release, S::StartGen}}, {2, {S::Strobe, S::StartGen}}},
    {{3, {S::Rearm, S::Release, S::ExtOn}}, {4, {S::Hold, S::Rearm, S::Release, S::ExtOn}}},
    {{2, {S::Rearm, S::Release}}, {3, {S::Hold, S::Rearm, S::Release}}},
    {{3, {S::Strobe, S::Release, S::PfgOn}}, {4, {S::Hold, S::Strobe, S::Release, S::PfgOn}}},
};

// Stop from active: [mode][to asynchronous stop, to synchronous stop].
constexpr Steps kStop[kModes][kStops] = {
    {{2, {S::Hold, S::StopGen}}, {1, {S::StopGen}}},
    {{2, {S::Hold, S::ExtOff}}, {1, {S::ExtOff}}},
    {{1, {S::Hold}}, kNoWrites},
    {{2, {S::Hold, S::PfgOff}}, {1, {S::PfgOff}}},
};

// Between the stopped states: [from][to]; only the synchronous stop is left with a hold.
constexpr Steps kStoppedToStopped[kStops][kStops] = {
    {kNoWrites, kNoWrites},
    {{1, {S::Hold}}, kNoWrites},
};

// Mode change while active: [old mode][new mode].
constexpr Steps kActiveChange[kModes][kModes] = {
    {kNoWrites,
     {4, {S::Hold, S::Rearm, S::Release, S::ExtOn}},
     {3, {S::Hold, S::Rearm, S::Release}},
     {5, {S::Hold, S::SlaveOn, S::Strobe, S::Release, S::PfgOn}}},
    {{5, {S::ExtOff, S::Hold, S::Strobe, S::Release, S::StartGen}},
     kNoWrites,
     {4, {S::ExtOff, S::Hold, S::Rearm, S::Release}},
     {6, {S::ExtOff, S::Hold, S::SlaveOn, S::Strobe, S::Release, S::PfgOn}}},
    {{4, {S::Hold, S::Strobe, S::Release, S::StartGen}},
     {4, {S::Hold, S::Rearm, S::Release, S::ExtOn}},
     kNoWrites,
     {5, {S::Hold, S::SlaveOn, S::Strobe, S::Release, S::PfgOn}}},
    {{5, {S::Hold, S::SlaveOff, S::Strobe, S::Release, S::StartGen}},
     {5, {S::Hold, S::SlaveOff, S::Rearm, S::Release, S::ExtOn}},
     {4, {S::Hold, S::SlaveOff, S::Rearm, S::Release}},
     kNoWrites},
};

// Mode change while stopped: [old mode][new mode][asynchronous stop, synchronous stop].
// The new mode's start sequence runs when the trigger is next started.
constexpr Steps kToGenerator[kStops] = {{1, {S::StopGen}}, {1, {S::StopGen}}};
// From the synchronous stop a Hold comes first, matching the rule that only that stop is left with
// a hold.
constexpr Steps kToSynchronized[kStops] = {{2, {S::SlaveOn, S::PfgOff}}, {3, {S::Hold, S::SlaveOn, S::PfgOff}}};
constexpr Steps kFromSynchronized[kStops] = {{1, {S::SlaveOff}}, {1, {S::SlaveOff}}};
constexpr Steps kQuiet[kStops] = {kNoWrites, kNoWrites};
// Indexed [old mode][new mode], each entry a pair for asynchronous and synchronous stop; entering
// synchronized mode turns the slave mode on, leaving it turns it off, and the generator is stopped
// when entered from external or software mode.
constexpr const Steps* kStoppedChange[kModes][kModes] = {
    {kQuiet, kQuiet, kQuiet, kToSynchronized},
    {kToGenerator, kQuiet, kQuiet, kToSynchronized},
    {kToGenerator, kQuiet, kQuiet, kToSynchronized},
    {kFromSynchronized, kFromSynchronized, kFromSynchronized, kQuiet},
};

// The steps from (old mode, old state) to (new mode, new state); one of them is unchanged.
const Steps& transition(std::uint32_t oldMode, std::uint32_t oldState, std::uint32_t newMode,
                        std::uint32_t newState) {
  // changeTrigger alters one slot at a time, so either the modes or the states match.
  const int from = modeIndex(oldMode), to = modeIndex(newMode);
  if (from < 0 || to < 0) return kNoWrites;
  // Same state: a mode change, chosen from the active table or from the stopped table of that
  // stop.
  if (oldState == newState) {
    if (from == to) return kNoWrites;
    if (oldState == TS_ACTIVE) return kActiveChange[from][to];
    const int stop = stopIndex(oldState);
    return stop < 0 ? kNoWrites : kStoppedChange[from][to][stop];
  }
  // Mode and state both changed has no sequence and writes nothing.
  if (from != to) return kNoWrites;
  // Start: the stop index of the old state picks the column, e.g. external mode from synchronous
  // stop runs Hold, Rearm, Release, ExtOn.
  if (newState == TS_ACTIVE) {
    const int stop = stopIndex(oldState);
    return stop < 0 ? kNoWrites : kStart[to][stop];
  }
  // Stop from active: the target stop picks the column; software mode to synchronous stop writes
  // nothing.
  if (oldState == TS_ACTIVE) {
    const int stop = stopIndex(newState);
    return stop < 0 ? kNoWrites : kStop[to][stop];
  }
  // Between stops: only synchronous to asynchronous stop writes, with a single Hold.
  const int a = stopIndex(oldState), b = stopIndex(newState);
  return a < 0 || b < 0 ? kNoWrites : kStoppedToStopped[a][b];
}

// Pulses the missing-frame reset and writes 2 to the pulse form clear register, after which a Hold
// or Release sets it again.
void strobe(AcquisitionPort& port) {
  port.write(port.trigger.resetMissing, kClearPulse);
  port.write(port.trigger.pfgClear, 2);
}

// The queue clear stays at 1 while the queue enable and the frame rate are written and the pulse
// form generator is enabled, and is released to 0 last.
void startGenerator(AcquisitionPort& port, std::uint32_t queue) {
  const TriggerRegisters& t = port.trigger;
  port.write(t.clearQueuePulse, 1);
  port.write(t.enableQueue, queue);
  reapplyFrameRate(port);
  port.write(t.pfgEnable, 1);
  port.write(t.clearQueuePulse, 0);
}

void run(AcquisitionPort& port, Step step) {
  const TriggerRegisters& t = port.trigger;
  switch (step) {
    // Hold and Release write 1 and 0 to the same pulse form clear register.
    case Step::Hold: port.write(t.pfgClear, 1); break;
    case Step::Release: port.write(t.pfgClear, 0); break;
    case Step::ExtOn: port.write(t.selectExternal, 1); break;
    case Step::ExtOff: port.write(t.selectExternal, 0); break;
    case Step::StopGen: port.write(t.clearQueuePulse, 1); break;
    case Step::StartGen: startGenerator(port, 0); break;
    case Step::Strobe: strobe(port); break;
    // Pulses the downscale clear, starts the generator with the queue enabled, pulses the
    // downscale clear again and strobes.
    case Step::Rearm:
      port.write(t.downscaleClear, kClearPulse);
      startGenerator(port, 1);
      port.write(t.clearDownscale, kClearPulse);
      strobe(port);
      break;
    // Only ports that can follow the other channel reach these (ATM_SYNCHRONIZED).
    case Step::SlaveOn: port.write(t.slaveMode, 1); break;
    case Step::SlaveOff: port.write(t.slaveMode, 0); break;
    case Step::PfgOn: port.write(t.pfgEnable, 1); break;
    case Step::PfgOff: port.write(t.pfgEnable, 0); break;
  }
}

// The records whose access flags every mode or state change sets again.
constexpr int kTriggerRecords[] = {
    FG_AREATRIGGERMODE, FG_TRIGGERSTATE, FG_TRIGGER_FRAMESPERSECOND, FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR,
    FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD,
    FG_TRIGGER_OUTPUT_EVENT_SELECT, FG_TRIGGERIN_DEBOUNCE, FG_TRIGGERIN_SRC, FG_TRIGGERIN_POLARITY,
    FG_SENDSOFTWARETRIGGER, FG_TRIGGERIN_DOWNSCALE, FG_TRIGGERIN_DOWNSCALE_PHASE, FG_TRIGGER_MULTIPLY_PULSES,
    FG_TRIGGERQUEUE_MODE, FG_TRIGGERCAMERA_OUT_SELECT, FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR};

// Runs after each successful mode or state change; every trigger record, including all ids between
// the first and last pulse form generator records, gets access 7, then external mode sets the
// software trigger's access to 1.
void updateAccess(const AcquisitionPort& port) {
  for (int id : kTriggerRecords) port.setRecordAccess(id, 7);
  for (int id = FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE; id <= FG_TRIGGER_PULSEFORMGEN3_WIDTH; ++id)
    port.setRecordAccess(id, 7);
  if (port.u32(kTriggerMode) == ATM_EXTERNAL) port.setRecordAccess(FG_SENDSOFTWARETRIGGER, 1);
}

// Stores the new mode or state in `slot`, runs the transition from the old pair to the
// new one and keeps the value only when every step succeeded.
void changeTrigger(AcquisitionPort& port, int slot, Value value) {
  // Read before the store so the transition starts from the previous pair.
  const std::uint32_t oldMode = port.u32(kTriggerMode), oldState = port.u32(kTriggerState);
  CacheRestore restore(port.cached(slot));
  port.cached(slot) = value;
  // Read after the store, so exactly the changed slot holds its new value.
  const Steps& steps = transition(oldMode, oldState, port.u32(kTriggerMode), port.u32(kTriggerState));
  // A step that raises skips commit and the cached value is restored; writes of earlier steps are
  // not undone.
  for (std::uint8_t i = 0; i < steps.count; ++i) run(port, steps.step[i]);
  restore.commit();
  // Access flags are set only after every step succeeded.
  updateAccess(port);
}

// --- queue and software trigger ---

bool softwareTriggerBusy(AcquisitionPort& port) {
  // Outside software mode never busy; inside, busy while the maximum-reached register reads 0 or
  // pulses are still queued.
  if (port.u32(kTriggerMode) != ATM_SOFTWARE) return false;
  const std::uint32_t maximumReached = port.read(port.trigger.maximumReached);
  const std::uint32_t queued = port.read(port.trigger.queueValue);
  return maximumReached == 0 || queued != 0;
}

// Generator and synchronized modes and the asynchronous stop report 0 without reading registers; a
// set full bit reports 2040, otherwise the queued count, and with nothing queued 1 while the
// maximum has not been reached.
std::uint32_t queueFillLevel(AcquisitionPort& port) {
  const std::uint32_t mode = port.u32(kTriggerMode);
  if (mode == ATM_GENERATOR || mode == ATM_SYNCHRONIZED || port.u32(kTriggerState) == TS_ASYNC_STOP) return 0;
  if (queueStatusBit(port, kQueueFullBit)) return kQueueCapacity;
  const std::uint32_t queued = port.read(port.trigger.queueValue);
  if (queued != 0) return queued;
  return port.read(port.trigger.maximumReached) != 0 ? 0 : 1;
}

// --- input statistics ---

// A pulse period counted in ticks as a frequency; no pulse measured yet (0) reports 0 Hz.
double frequencyOf(std::uint32_t ticks) {
  if (ticks == 0) return 0.0;
  // Example: 125000 ticks gives 1 / (125000 * 8 ns) = 1000 Hz.
  return 1 / (static_cast<double>(static_cast<std::uint64_t>(ticks)) * 8 * 1e-9);
}

}  // namespace

// Converts the cached rate to ticks and back, so 1000 frames per second reports 1000 up to
// floating rounding.
double framesPerSecond(const AcquisitionPort& port) {
  return 1 / (periodTicks(port.f64(kFramesPerSecond)) * 8 * 1e-9);
}

// The queue status word is read on every call; e.g. channel 1's full bit is bit 1 + 3 = 4.
bool queueStatusBit(AcquisitionPort& port, int bit) {
  return (port.read(port.trigger.queueStatus) >> (bit + 3 * port.layout.channel)) & 1u;
}

// The register receives the listed value unchanged.
void storeListed(AcquisitionPort& port, const ParamSpec& parameter, Value value, const params::EnumList& list,
                 RegisterRef target) {
  require(list.contains(value.i32));
  storeThen(port, parameter, value, [&] { port.write(target, value.u32); });
}

// Both limits are inclusive and compared unsigned, so a negative value reads as a large one and is
// refused.
void storeBounded(AcquisitionPort& port, const ParamSpec& parameter, Value value, std::uint32_t min, std::uint32_t max,
                  RegisterRef target) {
  require(value.u32 >= min && value.u32 <= max);
  storeThen(port, parameter, value, [&] { port.write(target, value.u32); });
}

// The register gets the code from inputSourceRegister, not the listed value itself.
void storeInputSource(AcquisitionPort& port, const ParamSpec& parameter, Value value, RegisterRef target) {
  require(kInputSourceList.contains(value.i32));
  storeThen(port, parameter, value,
            [&] { port.write(target, static_cast<std::uint32_t>(inputSourceRegister(value.i32))); });
}

void putFrequency(AcquisitionPort& port, RegisterRef ticks, void* buffer) {
  put(buffer, frequencyOf(port.read(ticks)));
}

// Only kApplyValue is accepted; the clear register is pulsed with 2.
void applyClear(AcquisitionPort& port, const ParamSpec& parameter, Value value, RegisterRef clear) {
  require(value.u32 == kApplyValue);
  storeThen(port, parameter, value, [&] { port.write(clear, kClearPulse); });
}

// Busy-waits on the performance counter; when it is unavailable or reports no positive frequency
// it sleeps whole milliseconds instead, so anything below 1 ms sleeps 0.
void pauseFor(std::uint32_t seconds, std::uint32_t nanoseconds) {
  std::int64_t frequency = 0, start = 0;
  if (!os::performanceFrequency(&frequency) || frequency <= 0 || !os::performanceCounter(&start)) {
    os::sleepMilliseconds(seconds * 1000 + nanoseconds / 1000000);
    return;
  }
  // Nanoseconds count in whole microseconds, so pauseFor(0, 80) gives 0 counts and the loop ends
  // at once.
  const std::int64_t counts = frequency * (nanoseconds / 1000) / 1000000 + frequency * seconds;
  std::int64_t now = start;
  // The wait also ends as soon as a counter read fails.
  while (now - start < counts && os::performanceCounter(&now)) {
  }
}

// The mode must be in the port's own list, and ATM_SYNCHRONIZED only on layouts that allow it.
void setTriggerMode(PortBase& base, const ParamSpec&, Value value) {
  AcquisitionPort& port = acquisition(base);
  require(port.layout.triggerModes->contains(value.i32) &&
          (value.u32 != ATM_SYNCHRONIZED || port.layout.synchronizedMode));
  changeTrigger(port, kTriggerMode, value);
}

void setTriggerState(PortBase& base, const ParamSpec&, Value value) {
  require(kTriggerStateList.contains(value.i32));
  changeTrigger(acquisition(base), kTriggerState, value);
}

void setFramesPerSecond(PortBase& port, const ParamSpec&, Value value) { applyFrameRate(acquisition(port), value.f64); }

void getFramesPerSecond(PortBase& port, const ParamSpec&, void* buffer) { put(buffer, framesPerSecond(acquisition(port))); }

// Generator and synchronized modes report 0 without reading the queue status word.
void getExceededPeriodLimits(PortBase& base, const ParamSpec&, void* buffer) {
  AcquisitionPort& port = acquisition(base);
  const std::uint32_t mode = port.u32(kTriggerMode);
  const bool exceeded = mode != ATM_GENERATOR && mode != ATM_SYNCHRONIZED && queueStatusBit(port, kExceededBit);
  put(buffer, static_cast<std::uint32_t>(exceeded));
}

// Example: 0.5 us gives 500 / 24 + 0.5 = 21.33, stored as 21 units; the limits give 2 to 63 units.
void setDebounce(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const double microseconds = value.f64;
  require(microseconds >= 0.048 && microseconds <= 1.512);
  // The register counts units of 24 ns.
  const auto units = static_cast<std::int64_t>(microseconds * 1000 / 24 + 0.5);
  storeThen(port, parameter, value, [&] { port.write(port.trigger.debounce, static_cast<std::uint32_t>(units)); });
}

void getDebounce(PortBase& base, const ParamSpec&, void* buffer) {
  AcquisitionPort& port = acquisition(base);
  // Reads back units times 24 ns, so 21 units report 0.504 us rather than the 0.5 set.
  put(buffer, static_cast<double>(port.read(port.trigger.debounce)) * 8.0 * 3 / 1000);
}

void setInputDownscale(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  // The downscale must stay above the phase; on success the phase's maximum becomes downscale - 1.
  require(value.i32 >= 0 && value.u32 >= port.u32(kInputDownscalePhase) + 1);
  storeThen(port, parameter, value, [&] { port.write(port.trigger.downscale, value.u32); });
  port.setRecordMaximum(FG_TRIGGERIN_DOWNSCALE_PHASE, value.i32 - 1);
}

void setInputDownscalePhase(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  require(value.u32 <= port.u32(kInputDownscale) - 1);
  // The register holds the phase plus one; with downscale 4, phase 2 writes 3 and the downscale's
  // minimum becomes 3.
  storeThen(port, parameter, value, [&] { port.write(port.trigger.downscalePulse, value.u32 + 1); });
  port.setRecordMinimum(FG_TRIGGERIN_DOWNSCALE, static_cast<std::int32_t>(value.u32 + 1));
}

void sendSoftwareTrigger(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const std::uint32_t count = value.u32;
  // Count checks come before the store; mode, state and busy checks run inside the store's write
  // step.
  require(count != 0 && count <= queueCapacity(port));
  storeThen(port, parameter, value, [&] {
    if (port.u32(kTriggerMode) != ATM_SOFTWARE) raise(errors::kNotSoftwareMode);
    if (port.u32(kTriggerState) != TS_ACTIVE) raise(errors::kTriggerNotActive);
    // The busy check applies only with the queue off; with it on pulses are queued.
    if (port.u32(kQueueMode) == 0 && softwareTriggerBusy(port)) raise(errors::kSoftwareTriggerBusy);
    // One pulse per requested trigger, each followed by a pause.
    for (std::uint32_t i = 0; i < count; ++i) {
      port.write(port.trigger.softwareTrigger, kClearPulse);
      pauseFor(0, 80);
    }
  });
}

void getSoftwareTriggerBusy(PortBase& port, const ParamSpec&, void* buffer) {
  put(buffer, static_cast<std::uint32_t>(softwareTriggerBusy(acquisition(port))));
}

void getSoftwareQueueFillLevel(PortBase& base, const ParamSpec&, void* buffer) {
  AcquisitionPort& port = acquisition(base);
  // Scaled by the pulse multiplication, e.g. 3 queued with multiply 2 reports 6; other modes
  // report 0.
  const std::uint32_t level =
      port.u32(kTriggerMode) == ATM_SOFTWARE ? port.u32(kMultiplyPulses) * queueFillLevel(port) : 0;
  put(buffer, level);
}

void setMinMaxClear(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  require(value.u32 == kApplyValue);
  // Toggles the register between 0 and 1 from its current value rather than writing a fixed pulse.
  storeThen(port, parameter, value, [&] {
    const std::uint32_t current = port.read(port.trigger.clearMinMax);
    port.write(port.trigger.clearMinMax, current == 0 ? 1 : 0);
  });
}

void setMultiplyPulses(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const std::uint32_t n = value.u32;
  require(n >= 1 && n <= 65535);
  const std::uint32_t old = port.u32(parameter.slot);
  const TriggerRegisters& t = port.trigger;
  // The selected pulse never exceeds the downscale on the way: grow the downscale
  // first, shrink it last.
  storeThen(port, parameter, value, [&] {
    if (old < n) {
      port.write(t.sequenceDownscale, n);
      port.write(t.sequencePulse, n);
    } else {
      port.write(t.sequencePulse, n);
      port.write(t.sequenceDownscale, n);
    }
    // The downscale counter is cleared after both writes, whichever order they took.
    port.write(t.clearDownscale, kClearPulse);
  });
}

void setQueueMode(PortBase& base, const ParamSpec& parameter, Value value) {
  AcquisitionPort& port = acquisition(base);
  const bool on = value.u32 == 1;
  const TriggerRegisters& t = port.trigger;
  require(kOnOffList.contains(value.i32));
  storeThen(port, parameter, value, [&] {
    // In generator mode the value is stored but no register is written.
    if (port.u32(kTriggerMode) == ATM_GENERATOR) return;
    if (on) {
      reapplyFrameRate(port);
      port.write(t.queueFullValue, kQueueCapacity);
      port.write(t.queueEnabled, 1);
    } else {
      // With the queue off the minimum period register gets a fixed 10 and the queue full value 1.
      port.write(t.minimumPeriod, 10);
      port.write(t.queueFullValue, 1);
      port.write(t.queueEnabled, 0);
    }
  });
  // The software trigger's maximum follows the new capacity: 2040 with the queue on, 1 off.
  port.setRecordMaximum(FG_SENDSOFTWARETRIGGER, static_cast<std::int32_t>(queueCapacity(port)));
}

void getQueueFillLevel(PortBase& port, const ParamSpec&, void* buffer) { put(buffer, queueFillLevel(acquisition(port))); }

}  // namespace orca::acquisition
