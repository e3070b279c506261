// The Twinport applet: two Camera Link HS area-scan camera paths (design processes 0
// and 1) with one trigger channel each in the shared trigger process 2.
#include "../framework/instance/applet_definition.h"
#include "../framework/instance/embedded.h"
#include "../framework/instance/instance.h"
#include "acquisition.h"
#include "acquisition_port.h"
#include "defaults.h"
#include "enumerations.h"
#include "info_layout.h"
#include "param_ids.h"
#include "parameters.h"

namespace orca::acquisition {
namespace {

using instance::DefaultEntry;
using params::Value;

// One row per port, indexed by the port number createPort receives. Row 1 differs from row 0 in
// its first, third, fourth and sixth fields, in adding kOutputsB rather than kOutputsA to the
// kEveryPort mask, in using the synchronized trigger mode list and camera 1's output source list,
// and in its two trailing doubles, each just under twice row 0's.
const AcquisitionLayout kLayouts[] = {
    {0, 2, 0, false, (1u << kEveryPort) | (1u << kOutputsA), 0, 4, 0, 1, &kTriggerModeList, &kCam0OutputSourceList,
     2000000000.0, 2000.0},
    {1, 2, 1, true, (1u << kEveryPort) | (1u << kOutputsB), 4, 4, 1, 1, &kSynchronizedTriggerModeList,
     &kCam1OutputSourceList, 3999999999.9999995, 3999.9999999999995},
};

// Builds port index from its row of kLayouts. Only indices 0 and 1 have rows, matching the port
// count of 2 given in kTwinport.
std::unique_ptr<params::PortBase> createPort(instance::FgDsWrapperImpl& owner, unsigned index) {
  return makeAcquisitionPort(owner, index, kLayouts[index]);
}

// Port 0 and then port 1 take these steps; each port takes the output selections of
// its own bank.
constexpr DefaultEntry kOutputDefaults[] = {
    {FG_TRIGGEROUT_SELECT_GPO_0, Value::ofInt(6)},
    {FG_TRIGGEROUT_SELECT_GPO_1, Value::ofInt(7)},
    {FG_TRIGGEROUT_SELECT_GPO_2, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_GPO_3, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_FRONT_GPO_0, Value::ofInt(6)},
    {FG_TRIGGEROUT_SELECT_GPO_4, Value::ofInt(6)},
    {FG_TRIGGEROUT_SELECT_GPO_5, Value::ofInt(7)},
    {FG_TRIGGEROUT_SELECT_GPO_6, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_GPO_7, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_FRONT_GPO_1, Value::ofInt(6)},
    {FG_TRIGGEROUT_STATS_SOURCE, Value::ofInt(0)},
    {FG_TRIGGER_OUTPUT_EVENT_SELECT, Value::ofInt(0)},
};
// Joins the shared default steps with the output selections above into one array. Its data and
// size become kTwinport's defaults span.
constexpr auto kDefaults = withSharedDefaults(kOutputDefaults);

// Enumeration lists published through the applet information block. Both cameras' output source
// lists appear, as does the synchronized trigger mode list used by port 1.
const params::EnumList* const kConstants[] = {
    &kPixelFormatList, &kCameraSourceList, &kPatternList, &kOnOffList, &kSpeedModeList,
    &kSimulatorTriggerModeList, &kSynchronizedTriggerModeList, &kTriggerStateList, &kInputSourceList,
    &kPolarityList, &kBusyFlagList, &kApplyList, &kCam0OutputSourceList, &kCam1OutputSourceList,
    &kPulseMessageList, &kPulseGeneratorList, &kYesNoList,
};

// Fields in AppletDefinition order: name, version, flag, image, information block, parameter
// table, an empty registration order (Widelane passes kOrder here), port count 2, port factory,
// defaults, post-initialisation hook, event aliases, configuration keys and information tree.
const instance::AppletDefinition kTwinport = {
    "Twinport",
    "1.1",
    instance::FlagBit0::SkipsDefaults,
    instance::embeddedImage(),
    {"Acquisition Applet with support of FastDMA technology, RAW image data transfer to PC for one CLHS Area scan "
     "camera with 2 ports. An area scan trigger module is included.",
     "CaptureModules:Area",
     "class=standard,family=acquisition,type=dual,sensortype=area,color=raw,interface=lchs,lag=2",
     "3.0.1.1",
     "3.0.1.1.20170807.033034",
     "5b0f2c7e-3a91-4d6b-9e24-7c1a8f30d5b2",
     "e8d41a93-6c07-4f5e-b2a8-19d3c6e7f042",
     instance::embeddedIcon(),
     1,
     kConstants},
    acquisitionParameters(),
    {},
    2,
    createPort,
    {kDefaults.data(), kDefaults.size()},
    postInitialise,
    kTwinportEventAliases,
    acquisitionConfigKeys(),
    acquisitionTree(),
};

}  // namespace
}  // namespace orca::acquisition

// Defines the framework's applet() hook to return kTwinport. widelane.cpp defines the same hook
// for kWidelane, so the two files cannot be linked into one program.
const orca::instance::AppletDefinition& orca::instance::applet() { return orca::acquisition::kTwinport; }
