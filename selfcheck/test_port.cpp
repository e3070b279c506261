/*
 * Implements the Selfcheck test port's parameter handlers. check() tests a value against the row's
 * enumeration or range. setTested then caches the value and writes it to the registers that the
 * row's handler argument names, and the get handlers read those registers into the caller's
 * buffer. The constructor binds each Reg index to its design register, so the argument's
 * first-register field indexes the registers array directly. The status hooks let the shared
 * status port derive the fill level, the overflow bit and the forced clock bit from the overflow
 * flag, the fill-level register and the cached output select.
 */
#include "test_port.h"

#include <cstring>
#include <string>

#include "../framework/instance/errors.h"
#include "../framework/metadata/parameter_record.h"

namespace orca::selfcheck {

using params::CacheRestore;
using params::raise;

namespace {

// The output select values that check() accepts; any other value, such as 1 or 273, is out of
// range. The Camera entry uses kCameraOutput, the value that pixelClockForced() compares against.
constexpr params::EnumEntry kOutputSelectEntries[] = {
    {"DMA Performance", 257, "FG_DMA_PERFORMANCE"}, {"Camera", kCameraOutput, "FG_CAMERA"},
    {"RAM 0 Difference", 0, "FG_RAM0_DIFFERENCE"},  {"RAM 0 Errors", 256, "FG_RAM0_ERRORS"},
    {"RAM 1 Difference", 16, "FG_RAM1_DIFFERENCE"}, {"RAM 1 Errors", 272, "FG_RAM1_ERRORS"},
    {"RAM 2 Difference", 32, "FG_RAM2_DIFFERENCE"}, {"RAM 2 Errors", 288, "FG_RAM2_ERRORS"},
    {"RAM 3 Difference", 48, "FG_RAM3_DIFFERENCE"}, {"RAM 3 Errors", 304, "FG_RAM3_ERRORS"}};
constexpr params::EnumEntry kDmaPerformanceModeEntries[] = {
    {"DMA Performance Off", 0, "FG_DMA_PERFORMANCE_OFF"},
    {"DMA Performance Maximum", 1, "FG_DMA_PERFORMANCE_MAXIMUM"},
    {"DMA Performance Custom Framerate", 2, "FG_DMA_PERFORMANCE_CUSTOM_FRAMERATE"}};
// Gray 8bit, 3, is the only format value, so a set of 1 is refused.
constexpr params::EnumEntry kFormatEntries[] = {{"Gray 8bit", 3, "FG_GRAY"}};
constexpr params::EnumEntry kLedModeEntries[] = {{"Manual", 0, "FG_MANUAL"}, {"Counter", 1, "FG_COUNTER"}};

TestPort& testPort(PortBase& port) { return static_cast<TestPort&>(port); }

// The handler argument's low byte is the first Reg index and bits 8 to 11 are the count. For
// example, registers(kRegLedSource0, 4) is 34 | 4 << 8 = 1058, which gives first 34 and count 4.
// Bit 12, kWritesConstantTwo, lies outside both masks.
Reg firstRegister(const ParamSpec& parameter) { return static_cast<Reg>(parameter.arg & 0xff); }
int registerCount(const ParamSpec& parameter) { return (parameter.arg >> 8) & 0xf; }

// The row's own enumeration, or its record's range: integers compared unsigned (a
// negative value is a large one), doubles with both limits included.
void check(const TestPort& port, const ParamSpec& parameter, Value value) {
  const params::InfoSpec& info = parameter.info;
  // An enumeration row is checked only for membership, and a key with no list refuses every value.
  if (info.type == metadata::kEnumeration) {
    const params::EnumList* list = port.enumeration(info.enumKey);
    if (!list || !list->contains(value.i32)) raise(errors::kOutOfRange);
    return;
  }
  if (parameter.form == params::Form::Double) {
    // The condition is negated so that NaN, which fails both comparisons, is refused along with
    // values outside the inclusive limits.
    if (!(value.f64 >= info.min && value.f64 <= info.max)) raise(errors::kOutOfRange);
    return;
  }
  // The value is compared as unsigned, so a set of -1 arrives as 4294967295 and is refused by any
  // upper limit below it.
  if (value.u32 < static_cast<std::uint64_t>(info.minInt) || value.u32 > static_cast<std::uint64_t>(info.maxInt))
    raise(errors::kOutOfRange);
  // The step is checked only after the range. With the width's 16-pixel step, 1000 % 16 = 8 gives
  // kNotByteAligned, while 16392 is above 16384 and is already refused as out of range.
  if (info.incInt > 1 && value.u32 % static_cast<std::uint64_t>(info.incInt) != 0) raise(errors::kNotByteAligned);
}

}  // namespace

// These are defined outside the anonymous namespace so that the header's extern declarations
// resolve to them.
const params::EnumList kOutputSelectList(kOutputSelectEntries);
const params::EnumList kDmaPerformanceModeList(kDmaPerformanceModeEntries);
const params::EnumList kFormatList(kFormatEntries);
const params::EnumList kLedModeList(kLedModeEntries);

TestPort::TestPort(instance::FgDsWrapperImpl& owner, unsigned index)
    : StatusPort(owner, index, 1u, values, kSlotCount) {
  const std::string p0 = "Device1_Process0_";
  const std::string p1 = "Device1_Process1_";
  const std::string ram = p0 + "Parameters_RAM_Test_";
  // Each declare stores its register at the index of its Reg name, so a handler argument's
  // first-register field selects it directly.
  registers[kRegOutputSelect] = declare(p0 + "Implementation_TranslateOutputSelect_Value");
  registers[kRegWidth] = declare(p0 + "Parameters_Width");
  registers[kRegHeight] = declare(p0 + "Parameters_Height");
  registers[kRegDmaMode] = declare(p0 + "Parameters_DMAPerformanceMode");
  registers[kRegFramerate] = declare(p0 + "Parameters_DMAPerformanceFramerate");
  registers[kRegCameraPort] = declare(p0 + "Parameters_CameraPort");
  registers[kRegTrigger] = declare(p1 + "Parameters_Trigger_Trigger");
  registers[kRegPulseMessage] = declare(p1 + "Parameters_Trigger_CLHSPulseMessage");
  registers[kRegFillLevel] = declare(p0 + "Parameters_FillLevel");
  registers[kRegOverflow] = declare(p0 + "Implementation_Camera_Overflow_OverflowOccurred");
  registers[kRegFps] = declare(p0 + "Parameters_FPS");
  registers[kRegRamCount] = declare(ram + "NumberOfRAMModules");
  registers[kRegRamSize] = declare(ram + "MemorySizePerRAM");
  registers[kRegErrorOccurred] = declare(ram + "ErrorOccurred");
  const struct {
    Reg first;
    const char* name;
  } kPerRam[] = {{kRegEnableRam0, "EnableRAM"},
                 {kRegErrorCountRam0, "ErrorCountRAM"},
                 {kRegImageCountRam0, "ImageCountRAM"},
                 {kRegInjectErrorRam0, "InjectErrorRAM"}};
  // Each per-RAM group fills four consecutive indices from its first; for example, InjectErrorRAM2
  // lands at kRegInjectErrorRam0 + 2 = 28.
  for (const auto& group : kPerRam)
    for (int n = 0; n < 4; ++n) registers[group.first + n] = declare(ram + group.name + std::to_string(n));
  registers[kRegGpi] = declare(p1 + "Parameters_IO_GPI");
  registers[kRegFrontGpi] = declare(p1 + "Parameters_IO_FrontGPI");
  registers[kRegGpo] = declare(p1 + "Parameters_IO_GPO");
  registers[kRegFrontGpo] = declare(p1 + "Parameters_IO_FrontGPO");
  for (int n = 0; n < 4; ++n) registers[kRegLedSource0 + n] = declare(p1 + "LED_" + std::to_string(n) + "_Source_Select");
  registers[kRegLedPattern] = declare(p1 + "Parameters_IO_LEDPattern");
  registers[kRegTestEvent] = declare(p1 + "Parameters_Events_GenerateCallbackEvent");
  // The status registers used by the base class are declared after all the test registers.
  declareStatusRegisters();
}

const params::EnumList* TestPort::enumeration(params::EnumKey key) const {
  switch (key) {
    case kOutputSelects: return &kOutputSelectList;
    case kDmaModes: return &kDmaPerformanceModeList;
    case kFormats: return &kFormatList;
    case kLedModes: return &kLedModeList;
    case acquisition::kOnOff: return &acquisition::kOnOffList;
    case acquisition::kPulseMessages: return &acquisition::kPulseMessageList;
    case acquisition::kYesNo: return &acquisition::kYesNoList;
    case acquisition::kApply: return &acquisition::kApplyList;
    // An unknown key yields nullptr, which check() turns into an out-of-range refusal.
    default: return nullptr;
  }
}

// The fill-level register is read only while the overflow flag is clear.
std::uint32_t TestPort::bufferFillLevel() const {
  // A nonzero flag reports a full buffer after one read, without reading the fill-level register.
  if (read(registers[kRegOverflow]) != 0) return 100;
  return read(registers[kRegFillLevel]);
}

// Any set flag is an overflow; only bit 5 of the status word carries it.
std::uint32_t TestPort::bufferOverflow() const { return read(registers[kRegOverflow]) != 0 ? 1 : 0; }

// Every output select other than 258 forces bit 0 of the status word.
bool TestPort::pixelClockForced() const { return cached(kOutputSelect).i32 != kCameraOutput; }

std::unique_ptr<params::PortBase> createTestPort(instance::FgDsWrapperImpl& owner, unsigned index) {
  return std::make_unique<TestPort>(owner, index);
}

void setTested(PortBase& port, const ParamSpec& parameter, Value value) {
  TestPort& p = testPort(port);
  // The value is checked before the cache changes, so a refused value leaves both the cache and
  // the registers untouched.
  check(p, parameter, value);
  // This restores the slot's prior value unless commit() runs, so a failing write rolls back the
  // cache but not the registers already written.
  CacheRestore restore(p.cached(parameter.slot));
  p.cached(parameter.slot) = value;
  const Reg first = firstRegister(parameter);
  // For example, the test event row's set of 1 writes 2 while the cache keeps 1, which a get then
  // reports.
  const Value written = parameter.arg & kWritesConstantTwo ? Value::ofInt(2) : value;
  // Registers are written in index order, and a row with count 0, such as the format row, writes
  // nothing.
  for (int n = 0; n < registerCount(parameter); ++n) {
    // Double rows pass the f64 with its type code; all other rows write the 32-bit pattern.
    if (parameter.form == params::Form::Double)
      p.writeValue(p.registers[first + n], &written.f64, errors::kTypeDouble);
    else
      p.write(p.registers[first + n], written.u32);
  }
  // The commit is reached only after the last write.
  restore.commit();
}

void getTestRegister(PortBase& port, const ParamSpec& parameter, void* buffer) {
  TestPort& p = testPort(port);
  // Reads only the first register the argument names, as a 32-bit unsigned value, into the
  // caller's buffer.
  p.readValue(p.registers[firstRegister(parameter)], buffer, errors::kTypeUInt32);
}

void getFramerate(PortBase& port, const ParamSpec&, void* buffer) {
  TestPort& p = testPort(port);
  // The framerate is read as a double whatever the row, so a get reports what the design holds.
  p.readValue(p.registers[kRegFramerate], buffer, errors::kTypeDouble);
}

void getRamCount(PortBase& port, const ParamSpec&, void* buffer) {
  TestPort& p = testPort(port);
  const std::uint32_t count = p.read(p.registers[kRegRamCount]);
  // Any count other than 4 is refused before the copy, so the buffer is written only when the
  // count is 4.
  if (count != 4) raise(errors::kNotSupported);
  std::memcpy(buffer, &count, sizeof count);
}

}  // namespace orca::selfcheck
