// The keys of the acquisition applets' configuration files, per port section, in file
// order. Twinport's port A writes the outputs of bank A, port B those of bank B;
// Widelane's one port serves both and writes all of them.
#include "../framework/config/config_keys.h"
#include "param_ids.h"
#include "parameters.h"

namespace orca::acquisition {
namespace {

using config::ConfigKey;
using config::kApply;
using config::kNotRead;
using config::kStore;
using config::kStoreAndApply;
// C entries are saved from config::Source::Cache and R entries from config::Source::Get. The R
// entries include keys whose saved value differs from what was set. In a file saved after the
// default debounce 1.0 was written, the config test finds FG_TRIGGERIN_DEBOUNCE=1.008. A line gap
// of 64 set in pixel mode is saved as 0 once the port is in frame rate mode.
constexpr config::Source C = config::Source::Cache;
constexpr config::Source R = config::Source::Get;

// Each entry holds the parameter id, the value source and the load action. The simulator geometry
// and speed keys also name the id whose handler applies them. Loading replays the entries in this
// order, and the key-order test checks the saved layout against it, so moving an entry changes
// both. There are 67 entries: 55 shared keys, the ten output selections of both banks and two
// output settings. A Twinport section holds 62 of them: the shared keys, its own bank's five
// outputs and the two settings. The ACTIVE and PASSIVE entries are kNotRead, yet they still appear
// in every saved section.
constexpr ConfigKey kKeys[] = {
    {FG_TIMEOUT, C, kStoreAndApply},
    {FG_WIDTH, C, kStoreAndApply},
    {FG_HEIGHT, C, kStoreAndApply},
    {FG_XOFFSET, C, kStoreAndApply},
    {FG_YOFFSET, C, kStoreAndApply},
    {FG_FORMAT, C, kStoreAndApply},
    {FG_CAMERASIMULATOR_ENABLE, C, kStoreAndApply},
    // The simulator geometry in effect: the getters report W', G' (0 outside the pixel
    // frequency mode) and F' (0 in the frame rate mode). Geometry and speed take effect
    // through the select mode's handler.
    {FG_CAMERASIMULATOR_WIDTH, R, kStore, FG_CAMERASIMULATOR_SELECT_MODE},
    {FG_CAMERASIMULATOR_LINE_GAP, R, kStore, FG_CAMERASIMULATOR_SELECT_MODE},
    {FG_CAMERASIMULATOR_HEIGHT, C, kStore, FG_CAMERASIMULATOR_SELECT_MODE},
    {FG_CAMERASIMULATOR_FRAME_GAP, R, kStore, FG_CAMERASIMULATOR_SELECT_MODE},
    {FG_CAMERASIMULATOR_PATTERN, C, kStoreAndApply},
    {FG_CAMERASIMULATOR_PATTERN_OFFSET, C, kStoreAndApply},
    {FG_CAMERASIMULATOR_ROLL, C, kStoreAndApply},
    {FG_CAMERASIMULATOR_SELECT_MODE, C, kStoreAndApply},
    {FG_CAMERASIMULATOR_PIXEL_FREQUENCY, R, kStore, FG_CAMERASIMULATOR_SELECT_MODE},
    {FG_CAMERASIMULATOR_LINERATE, R, kStore, FG_CAMERASIMULATOR_SELECT_MODE},
    {FG_CAMERASIMULATOR_FRAMERATE, R, kStore, FG_CAMERASIMULATOR_SELECT_MODE},
    {FG_CAMERASIMULATOR_TRIGGER_MODE, C, kStoreAndApply},
    {FG_CAMERASIMULATOR_ACTIVE, R, kNotRead},
    {FG_CAMERASIMULATOR_PASSIVE, R, kNotRead},
    {FG_IMG_SELECT_PERIOD, C, kStoreAndApply},
    {FG_IMG_SELECT, C, kStoreAndApply},
    {FG_AREATRIGGERMODE, C, kApply},
    {FG_TRIGGERSTATE, C, kApply},
    {FG_TRIGGER_FRAMESPERSECOND, R, kStoreAndApply},
    {FG_TRIGGERIN_DEBOUNCE, R, kStoreAndApply},
    {FG_TRIGGERIN_SRC, C, kStoreAndApply},
    {FG_TRIGGERIN_POLARITY, C, kStoreAndApply},
    {FG_TRIGGERIN_DOWNSCALE, C, kStoreAndApply},
    {FG_TRIGGERIN_DOWNSCALE_PHASE, C, kStoreAndApply},
    {FG_TRIGGERIN_STATS_SOURCE, C, kStoreAndApply},
    {FG_TRIGGERIN_STATS_POLARITY, C, kStoreAndApply},
    {FG_TRIGGER_MULTIPLY_PULSES, C, kStoreAndApply},
    {FG_TRIGGERQUEUE_MODE, C, kStoreAndApply},
    {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, C, kStoreAndApply},
    {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN0_DELAY, R, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN0_WIDTH, R, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN1_DELAY, R, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN1_WIDTH, R, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN2_DELAY, R, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN2_WIDTH, R, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE, C, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN3_DELAY, R, kStoreAndApply},
    {FG_TRIGGER_PULSEFORMGEN3_WIDTH, R, kStoreAndApply},
    {FG_TRIGGERCAMERA_OUT_SELECT, C, kStoreAndApply},
    {FG_CLHS_TRIGGER_PULSE_MESSAGE, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_GPO_0, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_GPO_1, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_GPO_2, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_GPO_3, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_GPO_4, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_GPO_5, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_GPO_6, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_GPO_7, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_FRONT_GPO_0, C, kStoreAndApply},
    {FG_TRIGGEROUT_SELECT_FRONT_GPO_1, C, kStoreAndApply},
    {FG_TRIGGEROUT_STATS_SOURCE, C, kStoreAndApply},
    {FG_TRIGGER_OUTPUT_EVENT_SELECT, C, kStoreAndApply},
};

}  // namespace

// Returns a view over kKeys rather than a copy, so every caller sees the same entries in the same
// order.
Span<config::ConfigKey> acquisitionConfigKeys() { return kKeys; }

}  // namespace orca::acquisition
