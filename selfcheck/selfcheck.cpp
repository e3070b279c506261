// The Selfcheck board test applet: one DMA channel fed by a memory test of the four
// RAM modules, a DMA performance pattern generator or one of two camera ports, plus
// IOs, user LEDs, a test event and the board status monitor.
#include "../framework/instance/applet_definition.h"
#include "../framework/instance/embedded.h"
#include "../framework/params/common_handlers.h"
#include "param_ids.h"
#include "test_port.h"

namespace orca::selfcheck {
namespace {

using instance::DefaultEntry;
using params::doubleInfo;
using params::enumInfo;
using params::Form;
using params::getCached;
using params::integerInfo;
using params::param;

// A writable test parameter: its cache slot, the common set algorithm and the cached get.
constexpr ParamSpec tested(int id, const char* name, Form form, Slot slot, int writes) {
  // Builds a row whose set runs setTested with `writes` as its argument and whose get is getCached
  // on the row's slot. `writes` names the registers a set writes: one register, several from
  // registers(first, count), or kNoRegister. It may also carry flags ORed in, such as
  // kWritesConstantTwo.
  return param(id, name, form).cachedIn(slot).withArg(writes).handledBy(setTested, getCached);
}
// A read-only test result: a register read.
constexpr ParamSpec result(int id, const char* name, Reg source) {
  // Read-only rows have no cache slot; getTestRegister reads the source register given as their
  // argument. On the simulated board the design refreshes some of these registers as they are
  // read. FG_FPS comes from the current source's period. The RAM counters and the error flag come
  // after every module is settled to the current time.
  return param(id, name, Form::Int32).readOnly().withArg(registers(source)).readBy(getTestRegister);
}
// Module n uses slot slot0 + n and register reg0 + n. So each kind's four slots and four registers
// must be consecutive enumerators starting at module 0: FG_ENABLE_RAM2, for example, uses
// kEnableRam0 + 2 and kRegEnableRam0 + 2.
constexpr ParamSpec ramTested(int id, const char* name, Slot slot0, Reg reg0, int n) {
  return tested(id, name, Form::Int32, static_cast<Slot>(slot0 + n), registers(static_cast<Reg>(reg0 + n)));
}
// The same offset rule for the read-only counters: FG_ERROR_COUNT_RAM3 reads kRegErrorCountRam0 +
// 3.
constexpr ParamSpec ramResult(int id, const char* name, Reg reg0, int n) {
  return result(id, name, static_cast<Reg>(reg0 + n));
}

// Selfcheck's own parameters in registration order; the board status group follows.
// The accepted values of a set are those of the row's record: its enumeration, or its
// range and step.
constexpr ParamSpec kOwnParameters[] = {
    tested(ORCA_PARAM(FG_OUTPUT_SELECT), Form::Int32, kOutputSelect, registers(kRegOutputSelect))
        .startsAt(Value::ofInt(257))
        .describedAs("Select RAM test, DMA performance or camera output.")
        .withInfo(enumInfo("Output Select", kOutputSelects).withAccess(7)),
    tested(ORCA_PARAM(FG_WIDTH), Form::Int32, kWidth, registers(kRegWidth))
        .startsAt(Value::ofInt(1024))
        .describedAs("Image width of output and ROI for camera.")
        .withInfo(integerInfo("Width", 16, 16384, 16).withAccess(3).withUnit("pixel")),
    tested(ORCA_PARAM(FG_HEIGHT), Form::Int32, kHeight, registers(kRegHeight))
        .startsAt(Value::ofInt(1024))
        .describedAs("Image height of output and ROI for camera.")
        .withInfo(integerInfo("Height", 1, 65536, 1).withAccess(3).withUnit("pixel")),
    tested(ORCA_PARAM(FG_DMA_PERFORMANCE_OUTPUT_MODE), Form::Int32, kDmaMode, registers(kRegDmaMode))
        .startsAt(Value::ofInt(1))
        .describedAs("Select the DMA performance output mode to off, maximum possible bandwidth or controlled framerate.")
        .withInfo(enumInfo("DMA Performance Output Mode", kDmaModes).withAccess(7)),
    tested(ORCA_PARAM(FG_DMA_PERFORMANCE_FRAMERATE), Form::Double, kFramerate, registers(kRegFramerate))
        .startsAt(Value::ofDouble(100.0))
        .readBy(getFramerate)
        .describedAs("Define the framerate. Only available if output mode set to custom framerate.")
        // From 125000000 / 2^27, rounded to six decimals, up to the design's 125 MHz clock.
        .withInfo(doubleInfo("DMA Performance Framerate", 0.931323, 125000000.0, 8e-09).withAccess(7).withUnit("fps")),
    tested(ORCA_PARAM(FG_CAMERA_PORT), Form::Int32, kCameraPort, registers(kRegCameraPort))
        .describedAs("Camera Port Index")
        .withInfo(integerInfo("Camera Port", 0, 1, 1).withAccess(7)),
    tested(ORCA_PARAM(FG_TRIGGERCAMERA_OUT_SELECT), Form::Int32, kTriggerOutSelect, registers(kRegTrigger))
        .describedAs("CXP Trigger Select")
        .withInfo(enumInfo("CXP Trigger Select", acquisition::kOnOff).withAccess(7)),
    tested(ORCA_PARAM(FG_CLHS_TRIGGER_PULSE_MESSAGE), Form::Int32, kPulseMessage, registers(kRegPulseMessage))
        .startsAt(Value::ofInt(1))
        .describedAs("Set the CLHS Pulse Message.")
        .withInfo(enumInfo("CLHS Pulse Message", acquisition::kPulseMessages).withAccess(7)),
    param(ORCA_PARAM(FG_FILLLEVEL), Form::Int32).readOnly()
        .readBy(acquisition::getFillLevel)
        .describedAs("Fill level of the buffers.")
        .withInfo(integerInfo("Buffer fill level", 0, 100, 1).withUnit("%")),
    result(ORCA_PARAM(FG_OVERFLOW), kRegOverflow)
        .describedAs("Fill level of the buffers.")
        .withInfo(integerInfo("Buffer overflow", 0, 1, 1)),
    // The pixel format is fixed; a set touches no register.
    tested(ORCA_PARAM(FG_FORMAT), Form::Int32, kFormat, kNoRegister)
        .startsAt(Value::ofInt(3))
        .describedAs("Pixel format of the output image.")
        .withInfo(enumInfo("Output Format", kFormats).withAccess(7)),
    result(ORCA_PARAM(FG_FPS), kRegFps)
        .describedAs("Frames per Second")
        .withInfo(integerInfo("FPS", 0, 125000000, 1)),
    param(ORCA_PARAM(FG_NUMBER_OF_RAMS), Form::Int32).readOnly()
        .readBy(getRamCount)
        .describedAs("Number of RAM modules used in the applet.")
        .withInfo(integerInfo("Number of RAMs", 1, 4, 1)),
    result(ORCA_PARAM(FG_RAM_SIZE), kRegRamSize)
        .describedAs("Memory size of one RAM module in Mebibyte")
        .withInfo(integerInfo("RAM Size", 1, 512, 1).withUnit("MiB")),
    result(ORCA_PARAM(FG_ERROR_OCCURRED), kRegErrorOccurred)
        .describedAs("Yes if an error was detected.")
        .withInfo(enumInfo("Erorr Occured", acquisition::kYesNo)),
    ramTested(ORCA_PARAM(FG_ENABLE_RAM0), kEnableRam0, kRegEnableRam0, 0).startsAt(Value::ofInt(1))
        .describedAs("Enable Data on RAM 0")
        .withInfo(enumInfo("Enable RAM 0", acquisition::kYesNo).withAccess(7)),
    ramTested(ORCA_PARAM(FG_ENABLE_RAM1), kEnableRam0, kRegEnableRam0, 1).startsAt(Value::ofInt(1))
        .describedAs("Enable Data on RAM 1")
        .withInfo(enumInfo("Enable RAM 1", acquisition::kYesNo).withAccess(7)),
    ramTested(ORCA_PARAM(FG_ENABLE_RAM2), kEnableRam0, kRegEnableRam0, 2).startsAt(Value::ofInt(1))
        .describedAs("Enable Data on RAM 2")
        .withInfo(enumInfo("Enable RAM 2", acquisition::kYesNo).withAccess(7)),
    ramTested(ORCA_PARAM(FG_ENABLE_RAM3), kEnableRam0, kRegEnableRam0, 3).startsAt(Value::ofInt(1))
        .describedAs("Enable Data on RAM 3")
        .withInfo(enumInfo("Enable RAM 3", acquisition::kYesNo).withAccess(7)),
    // The counters take any unsigned 32-bit value: a maximum of -1 is the all-ones word.
    ramResult(ORCA_PARAM(FG_ERROR_COUNT_RAM0), kRegErrorCountRam0, 0)
        .describedAs("Error Count RAM 0")
        .withInfo(integerInfo("Error Count RAM 0", 0, -1, 1).withUnit("pixel errors")),
    ramResult(ORCA_PARAM(FG_ERROR_COUNT_RAM1), kRegErrorCountRam0, 1)
        .describedAs("Error Count RAM 1")
        .withInfo(integerInfo("Errors Count RAM 1", 0, -1, 1).withUnit("pixel errors")),
    ramResult(ORCA_PARAM(FG_ERROR_COUNT_RAM2), kRegErrorCountRam0, 2)
        .describedAs("Error Count RAM 2")
        .withInfo(integerInfo("Errors Count RAM 2", 0, -1, 1).withUnit("pixel errors")),
    ramResult(ORCA_PARAM(FG_ERROR_COUNT_RAM3), kRegErrorCountRam0, 3)
        .describedAs("Error Count RAM 3")
        .withInfo(integerInfo("Errors Count RAM 3", 0, -1, 1).withUnit("pixel errors")),
    ramResult(ORCA_PARAM(FG_IMAGE_COUNT_RAM0), kRegImageCountRam0, 0)
        .describedAs("Image Count RAM 0")
        .withInfo(integerInfo("Image Count RAM 0", 0, -1, 1)),
    ramResult(ORCA_PARAM(FG_IMAGE_COUNT_RAM1), kRegImageCountRam0, 1)
        .describedAs("Image Count RAM 1")
        .withInfo(integerInfo("Image Count RAM 1", 0, -1, 1)),
    ramResult(ORCA_PARAM(FG_IMAGE_COUNT_RAM2), kRegImageCountRam0, 2)
        .describedAs("Image Count RAM 2")
        .withInfo(integerInfo("Image Count RAM 2", 0, -1, 1)),
    ramResult(ORCA_PARAM(FG_IMAGE_COUNT_RAM3), kRegImageCountRam0, 3)
        .describedAs("Image Count RAM 3")
        .withInfo(integerInfo("Image Count RAM 3", 0, -1, 1)),
    ramTested(ORCA_PARAM(FG_INJECT_ERRORS_RAM0), kInjectErrors0, kRegInjectErrorRam0, 0)
        .describedAs("Inject Errors on RAM 0.")
        .withInfo(enumInfo("Inject Errors on RAM0", acquisition::kYesNo).withAccess(7)),
    ramTested(ORCA_PARAM(FG_INJECT_ERRORS_RAM1), kInjectErrors0, kRegInjectErrorRam0, 1)
        .describedAs("Inject Errors on RAM 1.")
        .withInfo(enumInfo("Inject Errors on RAM1", acquisition::kYesNo).withAccess(7)),
    ramTested(ORCA_PARAM(FG_INJECT_ERRORS_RAM2), kInjectErrors0, kRegInjectErrorRam0, 2)
        .describedAs("Inject Errors on RAM 2.")
        .withInfo(enumInfo("Inject Errors on RAM2", acquisition::kYesNo).withAccess(7)),
    ramTested(ORCA_PARAM(FG_INJECT_ERRORS_RAM3), kInjectErrors0, kRegInjectErrorRam0, 3)
        .describedAs("Inject Errors on RAM 3.")
        .withInfo(enumInfo("Inject Errors on RAM3", acquisition::kYesNo).withAccess(7)),
    result(ORCA_PARAM(FG_GPI), kRegGpi)
        .describedAs("Returns the status of all inputs.")
        .withInfo(integerInfo("GPI Status bitmask", 0, 255, 1)),
    result(ORCA_PARAM(FG_FRONT_GPI), kRegFrontGpi)
        .describedAs("Returns the status of all front inputs.")
        .withInfo(integerInfo("Front GPI Status bitmask", 0, 3, 1)),
    // Not written at start-up: until the first set a get reports these constructor values.
    tested(ORCA_PARAM(FG_GPO), Form::Int32, kGpo, registers(kRegGpo))
        .startsAt(Value::ofInt(255))
        .describedAs("Set the status for all outputs.")
        .withInfo(integerInfo("Output bitmask", 0, 255, 1).withAccess(7)),
    tested(ORCA_PARAM(FG_FRONT_GPO), Form::Int32, kFrontGpo, registers(kRegFrontGpo))
        .startsAt(Value::ofInt(15))
        .describedAs("Set the status for all front outputs.")
        .withInfo(integerInfo("Front Output bitmask", 0, 15, 1).withAccess(7)),
    // One mode for all four user LEDs, LED 0 first.
    tested(ORCA_PARAM(FG_LED_MODE), Form::Int32, kLedMode, registers(kRegLedSource0, 4))
        .describedAs("Set the LED Mode")
        .withInfo(enumInfo("LED Mode", kLedModes).withAccess(7)),
    tested(ORCA_PARAM(FG_LED_PATTERN), Form::Int32, kLedPattern, registers(kRegLedPattern))
        .describedAs("Set the user LED to on or off using a bitmask.")
        .withInfo(integerInfo("LED pattern bitmask", 0, 15, 1).withAccess(7)),
    // Every accepted set asks the design for one test event by writing 2.
    tested(ORCA_PARAM(FG_GENERATE_TEST_EVENT), Form::Int32, kTestEvent, registers(kRegTestEvent) | kWritesConstantTwo)
        .startsAt(Value::ofInt(1))
        .describedAs("Generate a Test Event")
        .withInfo(enumInfo("Generate a Test Event", acquisition::kApply).withAccess(7)),
};

// The status group comes after Selfcheck's own rows, so its parameters follow them in registration
// order and in the information tree. It is passed the timeout slot, the description of the
// hardware applet name parameter, and the yes/no and on/off enumerations.
constexpr auto kParameters =
    joined(kOwnParameters,
           acquisition::statusGroup({kTimeout,
                                     "The name of the Hardware-Applet (HAP) file on which this Test Applet is based.",
                                     acquisition::kYesNo, acquisition::kOnOff}));

// The information tree follows the table: each category opens before the first
// parameter it holds.
struct CategoryStart {
  // Id of the row before which this category's node goes. It must name a row with an info record,
  // or the category is never emitted.
  int firstId;
  const char* name;
};
// The order of these entries does not decide where they land: treeOf checks every entry against
// each row as it walks the table. The tree is sized for every entry here, so an entry that matches
// no row with a record leaves the tree's last slot value-initialized.
constexpr CategoryStart kCategories[] = {
    {FG_OUTPUT_SELECT, "Test Mode"}, {FG_WIDTH, "Image Dimension"}, {FG_DMA_PERFORMANCE_OUTPUT_MODE, "DMA Performance"},
    {FG_CAMERA_PORT, "Camera"},      {FG_FILLLEVEL, "Buffer"},      {FG_FORMAT, "Output Format"},
    {FG_NUMBER_OF_RAMS, "RAM Test"}, {FG_GPI, "GPIO"},              {FG_LED_MODE, "User LED"},
    {FG_GENERATE_TEST_EVENT, "Events"}, {FG_TIMEOUT, "Miscellaneous"},
};

// Counts the rows that carry an info record, those with a non-zero info type; only these get a
// tree node. It runs at compile time to size the tree array.
constexpr std::size_t recordCount() {
  std::size_t n = 0;
  for (const ParamSpec& p : kParameters) n += p.info.type != 0 ? 1 : 0;
  return n;
}

// Builds the information tree in one pass over the table. Before each row with a record it emits
// every category whose firstId equals that row's id, then the row's parameter node. From the
// start: Test Mode, FG_OUTPUT_SELECT, Image Dimension, FG_WIDTH, FG_HEIGHT, DMA Performance,
// FG_DMA_PERFORMANCE_OUTPUT_MODE, FG_DMA_PERFORMANCE_FRAMERATE, Camera, FG_CAMERA_PORT.
constexpr auto treeOf() {
  // One node per record plus one per category. This is exactly filled when each category matches
  // exactly one record.
  std::array<metadata::TreeNode, recordCount() + std::size(kCategories)> tree{};
  std::size_t n = 0;
  // Walks the joined table rather than the own rows alone, so rows of the status group are placed
  // too and can open a category.
  for (const ParamSpec& p : kParameters) {
    // A row without a record is skipped entirely, so a category keyed to it never appears.
    if (p.info.type == 0) continue;
    for (const CategoryStart& c : kCategories)
      if (c.firstId == p.id) tree[n++] = metadata::category(c.name);
    tree[n++] = metadata::parameter(p.id);
  }
  return tree;
}
// Evaluated once at compile time; the definition below refers to this fixed array.
constexpr auto kTree = treeOf();

// Written at every instance creation, with the report flag clear; the camera port and
// both output bitmasks are left as the design loads them.
constexpr DefaultEntry kDefaults[] = {
    {FG_OUTPUT_SELECT, Value::ofInt(257)},
    {FG_WIDTH, Value::ofInt(1024)},
    {FG_HEIGHT, Value::ofInt(1024)},
    {FG_DMA_PERFORMANCE_OUTPUT_MODE, Value::ofInt(1)},
    {FG_DMA_PERFORMANCE_FRAMERATE, Value::ofDouble(100.0)},
    {FG_TRIGGERCAMERA_OUT_SELECT, Value::ofInt(0)},
    {FG_CLHS_TRIGGER_PULSE_MESSAGE, Value::ofInt(1)},
    {FG_FORMAT, Value::ofInt(3)},
    {FG_ENABLE_RAM0, Value::ofInt(1)},
    {FG_ENABLE_RAM1, Value::ofInt(1)},
    {FG_ENABLE_RAM2, Value::ofInt(1)},
    {FG_ENABLE_RAM3, Value::ofInt(1)},
    {FG_INJECT_ERRORS_RAM0, Value::ofInt(0)},
    {FG_INJECT_ERRORS_RAM1, Value::ofInt(0)},
    {FG_INJECT_ERRORS_RAM2, Value::ofInt(0)},
    {FG_INJECT_ERRORS_RAM3, Value::ofInt(0)},
    {FG_LED_MODE, Value::ofInt(0)},
    {FG_LED_PATTERN, Value::ofInt(0)},
    {FG_GENERATE_TEST_EVENT, Value::ofInt(1)},
    {FG_TIMEOUT, Value::ofInt(1000000)},
};

// The one port section of configuration files. Width, camera port, format and the test
// event are not saved; the output bitmasks are saved but not read back.
constexpr config::Source C = config::Source::Cache;
// Entries in the configuration file's port section, in the order listed. Every key but the
// framerate takes the cached value. The framerate is taken through a get, which goes through its
// row's getFramerate rather than the cache slot.
constexpr config::ConfigKey kConfigKeys[] = {
    {FG_OUTPUT_SELECT, C, config::kStoreAndApply},
    {FG_HEIGHT, C, config::kStoreAndApply},
    {FG_DMA_PERFORMANCE_OUTPUT_MODE, C, config::kStoreAndApply},
    {FG_DMA_PERFORMANCE_FRAMERATE, config::Source::Get, config::kStoreAndApply},
    {FG_TRIGGERCAMERA_OUT_SELECT, C, config::kStoreAndApply},
    {FG_CLHS_TRIGGER_PULSE_MESSAGE, C, config::kStoreAndApply},
    {FG_ENABLE_RAM0, C, config::kStoreAndApply},
    {FG_ENABLE_RAM1, C, config::kStoreAndApply},
    {FG_ENABLE_RAM2, C, config::kStoreAndApply},
    {FG_ENABLE_RAM3, C, config::kStoreAndApply},
    {FG_INJECT_ERRORS_RAM0, C, config::kStoreAndApply},
    {FG_INJECT_ERRORS_RAM1, C, config::kStoreAndApply},
    {FG_INJECT_ERRORS_RAM2, C, config::kStoreAndApply},
    {FG_INJECT_ERRORS_RAM3, C, config::kStoreAndApply},
    {FG_GPO, C, config::kNotRead},
    {FG_FRONT_GPO, C, config::kNotRead},
    {FG_LED_MODE, C, config::kStoreAndApply},
    {FG_LED_PATTERN, C, config::kStoreAndApply},
    {FG_TIMEOUT, C, config::kStoreAndApply},
};

// The names Info answers: the entries of Selfcheck's enumerations.
const params::EnumList* const kConstants[] = {
    &kOutputSelectList,         &kDmaPerformanceModeList, &acquisition::kOnOffList, &acquisition::kPulseMessageList,
    &kFormatList,               &acquisition::kYesNoList, &kLedModeList,            &acquisition::kApplyList};

// Event names a client can turn into mask bits, each mapped to a design event. FG_EVENT_TEST names
// the bit the simulated design raises when 2 is written to its test event register.
// FG_EVENT_OVERFLOW names the overflow bit of the design's frame source. The test event test
// resolves its mask through this alias.
const params::EventAlias kAliases[] = {
    {"FG_EVENT_OVERFLOW", "Device1_Process0_Camera_Overflow_Overflow"},
    {"FG_EVENT_TEST", "Device0_Process1_Event_Event_Event0"},
};

// The definition record for the applet. It holds the name and host-facing description, the
// parameter table, defaults, event aliases, configuration keys and information tree above, with
// createTestPort as the factory for the port.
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
    kParameters,
    {},
    1,
    createTestPort,
    kDefaults,
    nullptr,
    kAliases,
    kConfigKeys,
    kTree,
};

}  // namespace
}  // namespace orca::selfcheck

// Returns the namespace-scope constant, so the reference stays valid for the whole run of the
// program.
const orca::instance::AppletDefinition& orca::instance::applet() { return orca::selfcheck::kSelfcheck; }
