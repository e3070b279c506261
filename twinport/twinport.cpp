// The Twinport applet: two Camera Link HS area-scan camera paths (design processes 0
// and 1) with one trigger channel each in the shared trigger process 2.
#include "../framework/instance/applet_definition.h"
#include "../framework/instance/instance.h"
#include "acquisition.h"
#include "acquisition_port.h"
#include "enumerations.h"
#include "param_ids.h"
#include "parameters.h"

extern "C" const unsigned char orcaHapImage_begin[];
extern "C" const unsigned char orcaHapImage_end[];
extern "C" const unsigned char orcaIcon_begin[];
extern "C" const unsigned char orcaIcon_end[];

namespace orca::acquisition {
namespace {

using instance::DefaultEntry;
using params::Value;

const AcquisitionLayout kLayouts[] = {
    {0, 2, 0, false, (1u << kEveryPort) | (1u << kOutputsA), 0, 4, 0, 1, &kTriggerModeList, &kCam0OutputSourceList,
     2000000000.0, 2000.0},
    {1, 2, 1, true, (1u << kEveryPort) | (1u << kOutputsB), 4, 4, 1, 1, &kSynchronizedTriggerModeList,
     &kCam1OutputSourceList, 3999999999.9999995, 3999.9999999999995},
};

std::unique_ptr<params::PortBase> createPort(instance::FgDsWrapperImpl& owner, unsigned index) {
  return makeAcquisitionPort(owner, index, kLayouts[index]);
}

// The default configuration of one port, applied to port 0 and then to port 1; each
// port takes the output selections of its own bank.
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
    {FG_TRIGGEROUT_SELECT_FRONT_GPO_0, Value::ofInt(6)},
    {FG_TRIGGEROUT_SELECT_GPO_4, Value::ofInt(6)},
    {FG_TRIGGEROUT_SELECT_GPO_5, Value::ofInt(7)},
    {FG_TRIGGEROUT_SELECT_GPO_6, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_GPO_7, Value::ofInt(5)},
    {FG_TRIGGEROUT_SELECT_FRONT_GPO_1, Value::ofInt(6)},
    {FG_TRIGGEROUT_STATS_SOURCE, Value::ofInt(0)},
    {FG_TRIGGER_OUTPUT_EVENT_SELECT, Value::ofInt(0)},
};

const params::EnumList* const kConstants[] = {
    &kPixelFormatList, &kCameraSourceList, &kPatternList, &kOnOffList, &kSpeedModeList,
    &kSimulatorTriggerModeList, &kSynchronizedTriggerModeList, &kTriggerStateList, &kInputSourceList,
    &kPolarityList, &kBusyFlagList, &kApplyList, &kCam0OutputSourceList, &kCam1OutputSourceList,
    &kPulseMessageList, &kPulseGeneratorList, &kYesNoList,
};

const instance::AppletDefinition kTwinport = {
    "Twinport",
    "1.1",
    instance::FlagBit0::SkipsDefaults,
    {orcaHapImage_begin, orcaHapImage_end},
    {"Acquisition Applet with support of FastDMA technology, RAW image data transfer to PC for one CLHS Area scan "
     "camera with 2 ports. An area scan trigger module is included.",
     "CaptureModules:Area",
     "class=standard,family=acquisition,type=dual,sensortype=area,color=raw,interface=lchs,lag=2",
     "3.0.1.1",
     "3.0.1.1.20170807.033034",
     "5b0f2c7e-3a91-4d6b-9e24-7c1a8f30d5b2",
     "e8d41a93-6c07-4f5e-b2a8-19d3c6e7f042",
     {orcaIcon_begin, orcaIcon_end},
     1,
     kConstants},
    acquisitionParameters(),
    {},
    2,
    createPort,
    kDefaults,
    postInitialise,
    kTwinportEventAliases,
    acquisitionConfigKeys(),
};

}  // namespace
}  // namespace orca::acquisition

const orca::instance::AppletDefinition& orca::instance::applet() { return orca::acquisition::kTwinport; }
