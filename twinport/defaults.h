// The default configuration the acquisition applets share: the steps up to the CLHS
// pulse message; each applet follows with its output selections.
#pragma once

#include <array>
#include <cstddef>

#include "../framework/instance/applet_definition.h"
#include "param_ids.h"

namespace orca::acquisition {

// The steps written through the set handlers for each port at start-up, in array order, unless
// start-up flag bit 0 is set. The simulator width, gaps and speeds are not listed; they follow
// from the select mode entry of 2. FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR is listed although the
// configuration file has no such key. A getter may report a written double differently: debounce
// 1.0 reads back as 1.008.
constexpr instance::DefaultEntry kSharedDefaults[] = {
    {FG_TIMEOUT, params::Value::ofInt(1000000)},
    {FG_WIDTH, params::Value::ofInt(1024)},
    {FG_HEIGHT, params::Value::ofInt(1024)},
    {FG_XOFFSET, params::Value::ofInt(0)},
    {FG_YOFFSET, params::Value::ofInt(0)},
    {FG_FORMAT, params::Value::ofInt(3)},
    {FG_CAMERASIMULATOR_ENABLE, params::Value::ofInt(0)},
    {FG_CAMERASIMULATOR_PATTERN, params::Value::ofInt(3)},
    {FG_CAMERASIMULATOR_PATTERN_OFFSET, params::Value::ofInt(0)},
    {FG_CAMERASIMULATOR_ROLL, params::Value::ofInt(1)},
    {FG_CAMERASIMULATOR_SELECT_MODE, params::Value::ofInt(2)},
    {FG_CAMERASIMULATOR_TRIGGER_MODE, params::Value::ofInt(0)},
    {FG_IMG_SELECT_PERIOD, params::Value::ofInt(1)},
    {FG_IMG_SELECT, params::Value::ofInt(0)},
    {FG_AREATRIGGERMODE, params::Value::ofInt(1)},
    {FG_TRIGGERSTATE, params::Value::ofInt(2)},
    {FG_TRIGGER_FRAMESPERSECOND, params::Value::ofDouble(8.0)},
    {FG_TRIGGERIN_DEBOUNCE, params::Value::ofDouble(1.0)},
    {FG_TRIGGERIN_SRC, params::Value::ofInt(0)},
    {FG_TRIGGERIN_POLARITY, params::Value::ofInt(0)},
    {FG_TRIGGERIN_DOWNSCALE, params::Value::ofInt(1)},
    {FG_TRIGGERIN_DOWNSCALE_PHASE, params::Value::ofInt(0)},
    {FG_TRIGGERIN_STATS_SOURCE, params::Value::ofInt(0)},
    {FG_TRIGGERIN_STATS_POLARITY, params::Value::ofInt(0)},
    {FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, params::Value::ofInt(1)},
    {FG_TRIGGER_MULTIPLY_PULSES, params::Value::ofInt(1)},
    {FG_TRIGGERQUEUE_MODE, params::Value::ofInt(0)},
    {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, params::Value::ofInt(2047)},
    {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, params::Value::ofInt(2)},
    {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, params::Value::ofInt(1)},
    {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, params::Value::ofInt(0)},
    {FG_TRIGGER_PULSEFORMGEN0_DELAY, params::Value::ofDouble(0.0)},
    {FG_TRIGGER_PULSEFORMGEN0_WIDTH, params::Value::ofDouble(4000.0)},
    {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, params::Value::ofInt(1)},
    {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, params::Value::ofInt(0)},
    {FG_TRIGGER_PULSEFORMGEN1_DELAY, params::Value::ofDouble(0.0)},
    {FG_TRIGGER_PULSEFORMGEN1_WIDTH, params::Value::ofDouble(4.0)},
    {FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE, params::Value::ofInt(1)},
    {FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE, params::Value::ofInt(0)},
    {FG_TRIGGER_PULSEFORMGEN2_DELAY, params::Value::ofDouble(0.0)},
    {FG_TRIGGER_PULSEFORMGEN2_WIDTH, params::Value::ofDouble(4.0)},
    {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE, params::Value::ofInt(1)},
    {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE, params::Value::ofInt(0)},
    {FG_TRIGGER_PULSEFORMGEN3_DELAY, params::Value::ofDouble(0.0)},
    {FG_TRIGGER_PULSEFORMGEN3_WIDTH, params::Value::ofDouble(4.0)},
    {FG_TRIGGERCAMERA_OUT_SELECT, params::Value::ofInt(0)},
    {FG_CLHS_TRIGGER_PULSE_MESSAGE, params::Value::ofInt(1)},
};

// The shared steps followed by an applet's own.
template <std::size_t N>
constexpr auto withSharedDefaults(const instance::DefaultEntry (&own)[N]) {
  // N is deduced from the applet's own array, and both sizes go to joined as template arguments,
  // so the list length is fixed at compile time. With the 47 shared entries and five of its own,
  // an applet gets 52 steps, the shared ones first.
  return joined<instance::DefaultEntry, std::size(kSharedDefaults), N>(kSharedDefaults, own);
}

}  // namespace orca::acquisition
