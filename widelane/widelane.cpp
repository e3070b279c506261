// The Widelane applet: one Camera Link HS area-scan camera over two links. Twinport's
// port 0 in every respect but these: the trigger process is process 1, the one port
// drives all eight GPOs and both front GPOs, its output source list lacks the other
// channel's generators, and the last sixteen parameters are registered in its own order.
#include <string>
#include <vector>

#include "../framework/instance/applet_definition.h"
#include "../framework/instance/embedded.h"
#include "../twinport/acquisition.h"
#include "../twinport/acquisition_port.h"
#include "../twinport/defaults.h"
#include "../twinport/enumerations.h"
#include "../twinport/info_layout.h"
#include "../twinport/param_ids.h"
#include "../twinport/parameters.h"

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

// The shared steps, then all eight GPOs and both front GPOs of the one port.
constexpr DefaultEntry kOutputDefaults[] = {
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
constexpr auto kDefaults = withSharedDefaults(kOutputDefaults);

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
    instance::embeddedImage(),
    {"Acquisition Applet with support of FastDMA technology, RAW image data transfer to PC for one CLHS Area scan "
     "camera with 2 ports. An area scan trigger module is included.",
     "CaptureModules:Area",
     "class=standard,family=acquisition,type=single,sensortype=area,color=raw,interface=lchs,lag=2",
     "3.0.1.1",
     "3.0.1.1.20170807.034545",
     "2d7e9b14-85c3-4a0f-a6e1-3f5b8c92d7a0",
     "91c4f6e2-0b3d-4e87-8f52-6a1d7e3b4c95",
     instance::embeddedIcon(),
     1,
     kConstants},
    acquisitionParameters(),
    {kOrder.data(), kOrder.size()},
    1,
    createPort,
    {kDefaults.data(), kDefaults.size()},
    postInitialise,
    {kAliases.aliases.data(), kAliases.aliases.size()},
    acquisitionConfigKeys(),
    acquisitionTree(),
};

}  // namespace
}  // namespace orca::acquisition

const orca::instance::AppletDefinition& orca::instance::applet() { return orca::acquisition::kWidelane; }
