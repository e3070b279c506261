// The Selfcheck applet's one port: the test parameter cache, the design registers of the
// test functions in binding order, and the handlers written once over them.
#pragma once

#include <cstdint>
#include <memory>

#include "../twinport/enumerations.h"
#include "../twinport/status.h"

namespace orca::instance {
class FgDsWrapperImpl;
}

namespace orca::selfcheck {

using params::ParamSpec;
using params::PortBase;
using params::Value;

// The test functions' registers, in binding order; the fourteen board status registers
// follow them.
enum Reg : int {
  kRegOutputSelect, kRegWidth, kRegHeight, kRegDmaMode, kRegFramerate, kRegCameraPort, kRegTrigger,
  kRegPulseMessage, kRegFillLevel, kRegOverflow, kRegFps, kRegRamCount, kRegRamSize, kRegErrorOccurred,
  kRegEnableRam0, kRegErrorCountRam0 = kRegEnableRam0 + 4, kRegImageCountRam0 = kRegErrorCountRam0 + 4,
  kRegInjectErrorRam0 = kRegImageCountRam0 + 4, kRegGpi = kRegInjectErrorRam0 + 4, kRegFrontGpi, kRegGpo,
  kRegFrontGpo, kRegLedSource0, kRegLedPattern = kRegLedSource0 + 4, kRegTestEvent,
  kTestRegisterCount
};

// The test parameter cache: one slot per writable parameter.
enum Slot : int {
  kOutputSelect, kWidth, kHeight, kDmaMode, kFramerate, kCameraPort, kTriggerOutSelect, kPulseMessage, kFormat,
  kEnableRam0, kInjectErrors0 = kEnableRam0 + 4, kGpo = kInjectErrors0 + 4, kFrontGpo, kLedMode, kLedPattern,
  kTestEvent, kTimeout,
  kSlotCount
};

// Enumeration keys of Selfcheck's own lists, after the acquisition applets' keys it shares.
enum TestEnumKeys : params::EnumKey { kOutputSelects = 64, kDmaModes, kFormats, kLedModes };

extern const params::EnumList kOutputSelectList;
extern const params::EnumList kDmaPerformanceModeList;
extern const params::EnumList kFormatList;
extern const params::EnumList kLedModeList;

// The value an output select must have for the camera's own pixel clock to show.
constexpr std::int32_t kCameraOutput = 258;

class TestPort : public acquisition::StatusPort {
 public:
  TestPort(instance::FgDsWrapperImpl& owner, unsigned index);

  const params::EnumList* enumeration(params::EnumKey key) const override;
  std::uint32_t bufferFillLevel() const override;
  std::uint32_t bufferOverflow() const override;
  bool pixelClockForced() const override;

  params::RegisterRef registers[kTestRegisterCount]{};

 private:
  Value values[kSlotCount];
};

std::unique_ptr<params::PortBase> createTestPort(instance::FgDsWrapperImpl& owner, unsigned index);

// What a row's handler argument tells the test handlers: the first register the set
// writes or the get reads, how many registers follow it in binding order, and whether
// they receive the constant 2 instead of the value.
constexpr int registers(Reg first, int count = 1) { return first | count << 8; }
constexpr int kWritesConstantTwo = 1 << 12;
constexpr int kNoRegister = 0;  // with a count of 0

// The set algorithm every writable test parameter shares: the value is checked against
// the row's own enumeration or integer or double range (-6000; a width off its 16-pixel
// step -7080), cached, and written to the row's registers in order; a failing write
// restores the cached value and reports the host's code.
void setTested(PortBase& port, const ParamSpec& parameter, Value value);
// The row's register read with type code 2 into the caller's buffer.
void getTestRegister(PortBase& port, const ParamSpec& parameter, void* buffer);
// The frame rate the design holds, read back as a double.
void getFramerate(PortBase& port, const ParamSpec& parameter, void* buffer);
// The RAM module count; a design that reports other than four is not supported (-2031).
void getRamCount(PortBase& port, const ParamSpec& parameter, void* buffer);

}  // namespace orca::selfcheck
