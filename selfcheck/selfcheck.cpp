// The Selfcheck board test applet: one DMA channel fed by a memory test of the four
// RAM modules, a DMA performance pattern generator or one of two camera ports, plus
// IOs, user LEDs, a test event and the board status monitor.
#include "../framework/instance/applet_definition.h"
#include "../framework/instance/embedded.h"
#include "../framework/params/port.h"
#include "../twinport/enumerations.h"

namespace orca::selfcheck {
namespace {

using params::EnumEntry;
using params::EnumList;

constexpr EnumEntry kOutputSelect[] = {
    {"DMA Performance", 257, "FG_DMA_PERFORMANCE"}, {"Camera", 258, "FG_CAMERA"},
    {"RAM 0 Difference", 0, "FG_RAM0_DIFFERENCE"},  {"RAM 0 Errors", 256, "FG_RAM0_ERRORS"},
    {"RAM 1 Difference", 16, "FG_RAM1_DIFFERENCE"}, {"RAM 1 Errors", 272, "FG_RAM1_ERRORS"},
    {"RAM 2 Difference", 32, "FG_RAM2_DIFFERENCE"}, {"RAM 2 Errors", 288, "FG_RAM2_ERRORS"},
    {"RAM 3 Difference", 48, "FG_RAM3_DIFFERENCE"}, {"RAM 3 Errors", 304, "FG_RAM3_ERRORS"}};
constexpr EnumEntry kDmaPerformanceModes[] = {
    {"DMA Performance Off", 0, "FG_DMA_PERFORMANCE_OFF"},
    {"DMA Performance Maximum", 1, "FG_DMA_PERFORMANCE_MAXIMUM"},
    {"DMA Performance Custom Framerate", 2, "FG_DMA_PERFORMANCE_CUSTOM_FRAMERATE"}};
constexpr EnumEntry kFormats[] = {{"Gray 8bit", 3, "FG_GRAY"}};
constexpr EnumEntry kLedModes[] = {{"Manual", 0, "FG_MANUAL"}, {"Counter", 1, "FG_COUNTER"}};

const EnumList kOutputSelectList(kOutputSelect);
const EnumList kDmaPerformanceModeList(kDmaPerformanceModes);
const EnumList kFormatList(kFormats);
const EnumList kLedModeList(kLedModes);

// On/off, the pulse messages, yes/no and apply are the acquisition applets' lists.
const EnumList* const kConstants[] = {&kOutputSelectList,  &kDmaPerformanceModeList, &acquisition::kOnOffList,
                                      &acquisition::kPulseMessageList, &kFormatList, &acquisition::kYesNoList,
                                      &kLedModeList, &acquisition::kApplyList};

// The test applet's one port; its parameters come with the test functions.
class TestPort : public params::PortBase {
 public:
  TestPort(instance::FgDsWrapperImpl& owner, unsigned index) : PortBase(owner, index, 1u, nullptr, 0) {}
};

std::unique_ptr<params::PortBase> createPort(instance::FgDsWrapperImpl& owner, unsigned index) {
  return std::make_unique<TestPort>(owner, index);
}

const params::EventAlias kAliases[] = {
    {"FG_EVENT_OVERFLOW", "Device1_Process0_Camera_Overflow_Overflow"},
    {"FG_EVENT_TEST", "Device0_Process1_Event_Event_Event0"},
};

const instance::AppletDefinition kSelfcheck = {
    "Selfcheck",
    "1.2",
    instance::FlagBit0::IsRejected,
    instance::embeddedImage(),
    {"Frame Grabber Test Applet: DMA, RAM, Camera Interface, Trigger, IOs, LEDs, Events",
     "Test Applets",
     "class=standard,family=test,type=dual,sensortype=area,color=gray,interface=clhs",
     "3.0.1.2",
     "3.0.1.2.20170807.041552",
     "c3a85e10-7f24-4b9d-9d6c-2e8f0a41b7d3",
     "47f0d2b9-1e6a-4c35-b8d4-0c9e5a7f3162",
     instance::embeddedIcon(),
     0,
     kConstants},
    {},
    {},
    1,
    createPort,
    {},
    nullptr,
    kAliases,
    {},
    {},
};

}  // namespace
}  // namespace orca::selfcheck

const orca::instance::AppletDefinition& orca::instance::applet() { return orca::selfcheck::kSelfcheck; }
