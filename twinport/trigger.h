// Area trigger: input, mode and state machine, generator, queue, software trigger, input statistics.
#pragma once

#include <cstdint>

#include "../framework/params/port.h"

namespace orca::acquisition {

class AcquisitionPort;

using params::ParamSpec;
using params::PortBase;
using params::RegisterRef;
using params::Value;

enum TriggerMode : std::uint32_t { ATM_GENERATOR = 1, ATM_EXTERNAL = 2, ATM_SYNCHRONIZED = 3, ATM_SOFTWARE = 4 };
enum TriggerState : std::uint32_t { TS_ACTIVE = 0, TS_ASYNC_STOP = 1, TS_SYNC_STOP = 2 };
constexpr std::uint32_t kApplyValue = 1;  // FG_APPLY, the one value of the clear parameters

void setTriggerMode(PortBase& port, const ParamSpec& spec, Value value);
void setTriggerState(PortBase& port, const ParamSpec& spec, Value value);
void setFramesPerSecond(PortBase& port, const ParamSpec& spec, Value value);
void getFramesPerSecond(PortBase& port, const ParamSpec& spec, void* buffer);
void getExceededPeriodLimits(PortBase& port, const ParamSpec& spec, void* buffer);
void setExceededPeriodLimitsClear(PortBase& port, const ParamSpec& spec, Value value);
void setDebounce(PortBase& port, const ParamSpec& spec, Value value);
void getDebounce(PortBase& port, const ParamSpec& spec, void* buffer);
void getInputStatus(PortBase& port, const ParamSpec& spec, void* buffer);
void getFrontInputStatus(PortBase& port, const ParamSpec& spec, void* buffer);
void setInputSource(PortBase& port, const ParamSpec& spec, Value value);
void setInputPolarity(PortBase& port, const ParamSpec& spec, Value value);
void setInputDownscale(PortBase& port, const ParamSpec& spec, Value value);
void setInputDownscalePhase(PortBase& port, const ParamSpec& spec, Value value);
void sendSoftwareTrigger(PortBase& port, const ParamSpec& spec, Value value);
void getSoftwareTriggerBusy(PortBase& port, const ParamSpec& spec, void* buffer);
void getSoftwareQueueFillLevel(PortBase& port, const ParamSpec& spec, void* buffer);
void setStatisticsSource(PortBase& port, const ParamSpec& spec, Value value);
void setStatisticsPolarity(PortBase& port, const ParamSpec& spec, Value value);
void getInputPulseCount(PortBase& port, const ParamSpec& spec, void* buffer);
void setInputPulseCountClear(PortBase& port, const ParamSpec& spec, Value value);
void getInputFrequency(PortBase& port, const ParamSpec& spec, void* buffer);
void getInputMinFrequency(PortBase& port, const ParamSpec& spec, void* buffer);
void getInputMaxFrequency(PortBase& port, const ParamSpec& spec, void* buffer);
void setMinMaxClear(PortBase& port, const ParamSpec& spec, Value value);
void setMultiplyPulses(PortBase& port, const ParamSpec& spec, Value value);
void setQueueMode(PortBase& port, const ParamSpec& spec, Value value);
void getQueueFillLevel(PortBase& port, const ParamSpec& spec, void* buffer);
void setQueueOnThreshold(PortBase& port, const ParamSpec& spec, Value value);
void setQueueOffThreshold(PortBase& port, const ParamSpec& spec, Value value);

// The frame rate in effect, as its get reports it (the stored rate through whole-tick
// arithmetic in doubles).
double framesPerSecond(const AcquisitionPort& port);

// A bit of the queue status word that both channels share; `bit` is channel 0's number,
// every further channel's bits follow three places higher.
bool queueStatusBit(AcquisitionPort& port, int bit);

// Stores `value` in the parameter's slot, runs `writes` and keeps the value only when
// they all succeed (a throw restores the previous value).
template <class Writes>
void storeThen(PortBase& port, const ParamSpec& spec, Value value, Writes writes) {
  params::CacheRestore restore(port.cached(spec.slot));
  port.cached(spec.slot) = value;
  writes();
  restore.commit();
}

// The clear parameters: FG_APPLY only, stored, then 2 written to the clear register.
void applyClear(AcquisitionPort& port, const ParamSpec& spec, Value value, RegisterRef clear);

// Busy-waits on the performance counter for the whole microseconds of `nanoseconds`
// plus `seconds`; sleeps in milliseconds where the platform has no counter.
void pauseFor(std::uint32_t seconds, std::uint32_t nanoseconds);

}  // namespace orca::acquisition
