// The Widelane applet: one Camera Link HS area-scan camera over two links. Twinport's
// port 0 in every respect but these: the trigger process is process 1, the one port
// drives all eight GPOs and both front GPOs, its output source list lacks the other
// channel's generators, and the last sixteen parameters are registered in its own order.
#include <string>
#include <vector>

#include "../framework/instance/applet_definition.h"
#include "../twinport/acquisition.h"
#include "../twinport/acquisition_port.h"
#include "../twinport/enumerations.h"
#include "../twinport/param_ids.h"
#include "../twinport/parameters.h"

extern "C" const unsigned char orcaHapImage_begin[];
extern "C" const unsigned char orcaHapImage_end[];
extern "C" const unsigned char orcaIcon_begin[];
extern "C" const unsigned char orcaIcon_end[];

namespace orca::acquisition {
namespace {

using instance::DefaultEntry;
using params::Value;

const AcquisitionLayout kLayout = {0, 1, 0, false, (1u << kEveryPort) | (1u << kOutputsA) | (1u << kOutputsB),
                                   0, 8, 0, 2, &kTriggerModeList, &kSingleChannelOutputSourceList,
                                   2000000000.0, 2000.0};

std::unique_ptr<params::PortBase> createPort(instance::FgDsWrapperImpl& owner, unsigned index) {
  return makeAcquisitionPort(owner, index, kLayout);
}

// Twinport's first 100 parameters, then the outputs of both banks together.
const int kOrderTail[] = {
    FG_TRIGGEROUT_SELECT_GPO_0, FG_TRIGGEROUT_SELECT_GPO_1, FG_TRIGGEROUT_SELECT_GPO_2,
    FG_TRIGGEROUT_SELECT_GPO_3, FG_TRIGGEROUT_SELECT_GPO_4, FG_TRIGGEROUT_SELECT_GPO_5,
    FG_TRIGGEROUT_SELECT_GPO_6, FG_TRIGGEROUT_SELECT_GPO_7, FG_TRIGGEROUT_SELECT_FRONT_GPO_0,
    FG_TRIGGEROUT_SELECT_FRONT_GPO_1, FG_TRIGGEROUT_STATS_SOURCE, FG_TRIGGEROUT_STATS_PULSECOUNT,
    FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, FG_MISSING_CAMERA_FRAME_RESPONSE, FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR,
    FG_TRIGGER_OUTPUT_EVENT_SELECT};

const std::vector<int> kOrder = [] {
  std::vector<int> order;
  Span<params::ParamSpec> all = acquisitionParameters();
  for (std::size_t i = 0; i < 100; ++i) order.push_back(all[i].id);
  for (int id : kOrderTail) order.push_back(id);
  return order;
}();

const DefaultEntry kDefaults[] = {
    {FG_TIMEOUT, Value::ofInt(1000000)},
    {FG_WIDTH, Value::ofInt(1024)},
    {FG_HEIGHT, Value::ofInt(1024)},
    {FG_XOFFSET, Value::ofInt(0)},
    {FG_YOFFSET, Value::ofInt(0)},
    {FG_FORMAT, Value::ofInt(3)},
    {FG_CAMERASIMULATOR_ENABLE, Value::ofInt(0)},
    {FG_CAMERASIMULATOR_PATTERN, Value::ofInt(3)},
    {FG_CAMERASIMULATOR_PATTERN_OFFSET, Value::ofInt(0)},
    {FG_CAMERASIMULATOR_ROLL, Value::ofInt(1)},
    {FG_CAMERASIMULATOR_SELECT_MODE, Value::ofInt(2)},
    {FG_CAMERASIMULATOR_TRIGGER_MODE, Value::ofInt(0)},
    {FG_IMG_SELECT_PERIOD, Value::ofInt(1)},
    {FG_IMG_SELECT, Value::ofInt(0)},
    {FG_AREATRIGGERMODE, Value::ofInt(1)},
    {FG_TRIGGERSTATE, Value::ofInt(2)},
    {FG_TRIGGER_FRAMESPERSECOND, Value::ofDouble(8.0)},
    {FG_TRIGGERIN_DEBOUNCE, Value::ofDouble(1.0)},
    {FG_TRIGGERIN_SRC, Value::ofInt(0)},
    {FG_TRIGGERIN_POLARITY, Value::ofInt(0)},
    {FG_TRIGGERIN_DOWNSCALE, Value::ofInt(1)},
    {FG_TRIGGERIN_DOWNSCALE_PHASE, Value::ofInt(0)},
    {FG_TRIGGERIN_STATS_SOURCE, Value::ofInt(0)},
    {FG_TRIGGERIN_STATS_POLARITY, Value::ofInt(0)},
    {FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, Value::ofInt(1)},
    {FG_TRIGGER_MULTIPLY_PULSES, Value::ofInt(1)},
    {FG_TRIGGERQUEUE_MODE, Value::ofInt(0)},
    {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, Value::ofInt(2047)},
    {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, Value::ofInt(2)},
    {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, Value::ofInt(1)},
    {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, Value::ofInt(0)},
    {FG_TRIGGER_PULSEFORMGEN0_DELAY, Value::ofDouble(0.0)},
    {FG_TRIGGER_PULSEFORMGEN0_WIDTH, Value::ofDouble(4000.0)},
    {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, Value::ofInt(1)},
    {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, Value::ofInt(0)},
    {FG_TRIGGER_PULSEFORMGEN1_DELAY, Value::ofDouble(0.0)},
    {FG_TRIGGER_PULSEFORMGEN1_WIDTH, Value::ofDouble(4.0)},
    {FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE, Value::ofInt(1)},
    {FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE, Value::ofInt(0)},
    {FG_TRIGGER_PULSEFORMGEN2_DELAY, Value::ofDouble(0.0)},
    {FG_TRIGGER_PULSEFORMGEN2_WIDTH, Value::ofDouble(4.0)},
    {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE, Value::ofInt(1)},
    {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE, Value::ofInt(0)},
    {FG_TRIGGER_PULSEFORMGEN3_DELAY, Value::ofDouble(0.0)},
    {FG_TRIGGER_PULSEFORMGEN3_WIDTH, Value::ofDouble(4.0)},
    {FG_TRIGGERCAMERA_OUT_SELECT, Value::ofInt(0)},
    {FG_CLHS_TRIGGER_PULSE_MESSAGE, Value::ofInt(1)},
    {FG_TRIGGEROUT_SELECT_GPO_0, Value::ofInt(6)},
    {FG_TRIGGEROUT_SELECT_GPO_1, Value::ofInt(7)},
    {FG_TRIGGEROUT_SELECT_GPO_2, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_GPO_3, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_GPO_4, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_GPO_5, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_GPO_6, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_GPO_7, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_FRONT_GPO_0, Value::ofInt(6)},
    {FG_TRIGGEROUT_SELECT_FRONT_GPO_1, Value::ofInt(7)},
    {FG_TRIGGEROUT_STATS_SOURCE, Value::ofInt(0)},
    {FG_TRIGGER_OUTPUT_EVENT_SELECT, Value::ofInt(0)},
};

// Twinport's first 32 aliases, with the trigger process renumbered from 2 to 1.
struct Aliases {
  std::vector<std::string> designNames;
  std::vector<params::EventAlias> aliases;
  Aliases() {
    for (std::size_t i = 0; i < 32; ++i) {
      std::string name = kTwinportEventAliases[i].designName;
      const std::string from = "Device1_Process2_";
      if (name.compare(0, from.size(), from) == 0) name.replace(0, from.size(), "Device1_Process1_");
      designNames.push_back(name);
    }
    for (std::size_t i = 0; i < 32; ++i)
      aliases.push_back({kTwinportEventAliases[i].publicName, designNames[i].c_str()});
  }
};
const Aliases kAliases;

const params::EnumList* const kConstants[] = {
    &kPixelFormatList, &kCameraSourceList, &kPatternList, &kOnOffList, &kSpeedModeList,
    &kSimulatorTriggerModeList, &kTriggerModeList, &kTriggerStateList, &kInputSourceList,
    &kPolarityList, &kBusyFlagList, &kApplyList, &kSingleChannelOutputSourceList,
    &kPulseMessageList, &kPulseGeneratorList, &kYesNoList,
};

const instance::AppletDefinition kWidelane = {
    "Widelane",
    "1.1",
    instance::FlagBit0::IsRejected,
    {orcaHapImage_begin, orcaHapImage_end},
    {"Acquisition Applet with support of FastDMA technology, RAW image data transfer to PC for one CLHS Area scan "
     "camera with 2 ports. An area scan trigger module is included.",
     "CaptureModules:Area",
     "class=standard,family=acquisition,type=single,sensortype=area,color=raw,interface=lchs,lag=2",
     "3.0.1.1",
     "3.0.1.1.20170807.034545",
     "2d7e9b14-85c3-4a0f-a6e1-3f5b8c92d7a0",
     "91c4f6e2-0b3d-4e87-8f52-6a1d7e3b4c95",
     {orcaIcon_begin, orcaIcon_end},
     1,
     kConstants},
    acquisitionParameters(),
    {kOrder.data(), kOrder.size()},
    1,
    createPort,
    kDefaults,
    postInitialise,
    {kAliases.aliases.data(), kAliases.aliases.size()},
    acquisitionConfigKeys(),
};

}  // namespace
}  // namespace orca::acquisition

const orca::instance::AppletDefinition& orca::instance::applet() { return orca::acquisition::kWidelane; }
