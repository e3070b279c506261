// Area trigger: input, mode and state machine, generator, queue, software trigger, input statistics.
#pragma once

#include <cstdint>

#include "../framework/instance/errors.h"
#include "../framework/params/port.h"
#include "acquisition_port.h"

namespace orca::acquisition {

using params::ParamSpec;
using params::PortBase;
using params::RegisterRef;
using params::Value;

enum TriggerMode : std::uint32_t { ATM_GENERATOR = 1, ATM_EXTERNAL = 2, ATM_SYNCHRONIZED = 3, ATM_SOFTWARE = 4 };
enum TriggerState : std::uint32_t { TS_ACTIVE = 0, TS_ASYNC_STOP = 1, TS_SYNC_STOP = 2 };
constexpr std::uint32_t kApplyValue = 1;  // FG_APPLY, the one value of the clear parameters

// Refuses a value outside its range or list.
inline void require(bool valid) {
  if (!valid) params::raise(errors::kOutOfRange);
}

void setTriggerMode(PortBase& port, const ParamSpec& parameter, Value value);
void setTriggerState(PortBase& port, const ParamSpec& parameter, Value value);
void setFramesPerSecond(PortBase& port, const ParamSpec& parameter, Value value);
void getFramesPerSecond(PortBase& port, const ParamSpec& parameter, void* buffer);
void getExceededPeriodLimits(PortBase& port, const ParamSpec& parameter, void* buffer);
void setDebounce(PortBase& port, const ParamSpec& parameter, Value value);
void getDebounce(PortBase& port, const ParamSpec& parameter, void* buffer);
void setInputDownscale(PortBase& port, const ParamSpec& parameter, Value value);
void setInputDownscalePhase(PortBase& port, const ParamSpec& parameter, Value value);
void sendSoftwareTrigger(PortBase& port, const ParamSpec& parameter, Value value);
void getSoftwareTriggerBusy(PortBase& port, const ParamSpec& parameter, void* buffer);
void getSoftwareQueueFillLevel(PortBase& port, const ParamSpec& parameter, void* buffer);
void setMinMaxClear(PortBase& port, const ParamSpec& parameter, Value value);
void setMultiplyPulses(PortBase& port, const ParamSpec& parameter, Value value);
void setQueueMode(PortBase& port, const ParamSpec& parameter, Value value);
void getQueueFillLevel(PortBase& port, const ParamSpec& parameter, void* buffer);

// The frame rate in effect, as its get reports it (the stored rate through whole-tick
// arithmetic in doubles).
double framesPerSecond(const AcquisitionPort& port);

// A bit of the queue status word that both channels share; `bit` is channel 0's number,
// every further channel's bits follow three places higher.
bool queueStatusBit(AcquisitionPort& port, int bit);

// Handlers over one register of the port, named by its field in the port's register
// groups (&TriggerRegisters::inputStatus, &OutputRegisters::statsClear, ...).
inline const RegionRegisters& group(const AcquisitionPort& p, RegisterRef RegionRegisters::*) { return p.region; }
inline const TriggerRegisters& group(const AcquisitionPort& p, RegisterRef TriggerRegisters::*) { return p.trigger; }
inline const OutputRegisters& group(const AcquisitionPort& p, RegisterRef OutputRegisters::*) { return p.outputs; }
template <auto Field>
RegisterRef registerOf(const AcquisitionPort& port) {
  return group(port, Field).*Field;
}

void storeListed(AcquisitionPort& port, const ParamSpec& parameter, Value value, const params::EnumList& list,
                 RegisterRef target);
void storeBounded(AcquisitionPort& port, const ParamSpec& parameter, Value value, std::uint32_t min, std::uint32_t max,
                  RegisterRef target);
void storeInputSource(AcquisitionPort& port, const ParamSpec& parameter, Value value, RegisterRef target);
void putFrequency(AcquisitionPort& port, RegisterRef ticks, void* buffer);

// The register as read.
template <auto Field>
void getRegister(PortBase& port, const ParamSpec&, void* buffer) {
  auto& p = static_cast<AcquisitionPort&>(port);
  p.readValue(registerOf<Field>(p), buffer, errors::kTypeUInt32);
}
// A value of `List`, written as it is.
template <const params::EnumList* List, auto Field>
void setListed(PortBase& port, const ParamSpec& parameter, Value value) {
  auto& p = static_cast<AcquisitionPort&>(port);
  storeListed(p, parameter, value, *List, registerOf<Field>(p));
}
// A value from Min to Max, written as it is.
template <std::uint32_t Min, std::uint32_t Max, auto Field>
void setBounded(PortBase& port, const ParamSpec& parameter, Value value) {
  auto& p = static_cast<AcquisitionPort&>(port);
  storeBounded(p, parameter, value, Min, Max, registerOf<Field>(p));
}
// An input source, written as its register value.
template <auto Field>
void setInputSourceOf(PortBase& port, const ParamSpec& parameter, Value value) {
  auto& p = static_cast<AcquisitionPort&>(port);
  storeInputSource(p, parameter, value, registerOf<Field>(p));
}
// FG_APPLY only: stored, then 2 written to the clear register.
template <auto Field>
void setClear(PortBase& port, const ParamSpec& parameter, Value value) {
  auto& p = static_cast<AcquisitionPort&>(port);
  applyClear(p, parameter, value, registerOf<Field>(p));
}
// A frequency from a period register counted in trigger clock ticks; 0 Hz before the
// first pulse is measured.
template <auto Field>
void getFrequency(PortBase& port, const ParamSpec&, void* buffer) {
  auto& p = static_cast<AcquisitionPort&>(port);
  putFrequency(p, registerOf<Field>(p), buffer);
}

// Stores `value` in the parameter's slot, runs `writes` and keeps the value only when
// they all succeed (a throw restores the previous value).
template <class Writes>
void storeThen(PortBase& port, const ParamSpec& parameter, Value value, Writes writes) {
  params::CacheRestore restore(port.cached(parameter.slot));
  port.cached(parameter.slot) = value;
  writes();
  restore.commit();
}

void applyClear(AcquisitionPort& port, const ParamSpec& parameter, Value value, RegisterRef clear);

// Busy-waits on the performance counter for the whole microseconds of `nanoseconds`
// plus `seconds`; sleeps in milliseconds where the platform has no counter.
void pauseFor(std::uint32_t seconds, std::uint32_t nanoseconds);

}  // namespace orca::acquisition
