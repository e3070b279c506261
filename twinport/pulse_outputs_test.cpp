// Pulse form generators and outputs through the exports: the period-fit check, the
// delay and width conversions and their 32-bit registers, downscale and phase, the
// output source lists with their select and invert values, and each port's GPOs.
#include <limits>
#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/info_records.h"
#include "param_ids.h"

namespace orca::acquisition {
namespace {

using Trace = std::vector<std::string>;

// A result that board.failWrites injects; the tests expect set to return it unchanged.
constexpr int kRefused = -3050;
// Low enough that the largest accepted width, 34359738.36 µs, still ends within the period at
// downscale 1.
constexpr double kLowestRate = 0.0291038304567337;  // period 34359738.37 µs

// Builds the register names of generator k on a trigger camera port, as they appear in the board's
// write trace.
std::string generator(unsigned port, int k, const char* name) {
  return "Device1_Process2_Trigger_TriggerCam" + std::to_string(port) + "_PulseFormGenerators_PulseFormGenerator" +
         std::to_string(k) + "_" + name;
}
// Builds register names in the shared trigger output block.
std::string output(const std::string& name) { return "Device1_Process2_Trigger_TriggerOutput_" + name; }
// Formats one write-trace entry as name=value.
std::string assign(const std::string& name, std::uint64_t value) { return name + "=" + std::to_string(value); }

// Generator k's parameters are generator 0's plus 4·k.
int downscaleOf(int k) { return FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE + 4 * k; }
int phaseOf(int k) { return FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE + 4 * k; }
int delayOf(int k) { return FG_TRIGGER_PULSEFORMGEN0_DELAY + 4 * k; }
int widthOf(int k) { return FG_TRIGGER_PULSEFORMGEN0_WIDTH + 4 * k; }

class PulseOutputsTest : public test::TwinportTest {};

// On both ports, 0 µs rounds to 0 ticks and is raised to 1, which reads back as 0.008 µs. 100 µs
// is exactly 12500 ticks and reads back unchanged. Only the delay register is written.
TEST_F(PulseOutputsTest, DelayOfZeroIsOneTick) {
  for (unsigned port : {0u, 1u}) {
    board.clearLog();
    EXPECT_EQ(instance->setDouble(delayOf(1), 0.0, port), 0);
    EXPECT_EQ(board.writeTrace(), Trace{assign(generator(port, 1, "Delay_Delay_Width"), 1)});
    EXPECT_DOUBLE_EQ(instance->getDouble(delayOf(1), port), 0.008);
    EXPECT_EQ(instance->setDouble(delayOf(1), 100.0, port), 0);
    EXPECT_EQ(board.peek(generator(port, 1, "Delay_Delay_Width")), 12500u);
    EXPECT_DOUBLE_EQ(instance->getDouble(delayOf(1), port), 100.0);
  }
}

// Delays and widths up to the 32-bit register's capacity; the lowest frame rate leaves
// room for all of them.
TEST_F(PulseOutputsTest, DelayAndWidthTicksInTheirThirtyTwoBitRegisters) {
  // Without this rate, the accepted large values would fail the fit check at the default rate.
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, kLowestRate, 1), 0);
  struct Case {
    int id;
    double us;
    int result;
    std::uint64_t ticks;
  };
  // 68000000 µs passes kMaxWidth but needs 8500000000 ticks, so only the 32-bit check refuses it.
  // 0.5 µs is below the 1 µs minimum, and 1 µs is 125 ticks.
  const Case cases[] = {
      {delayOf(2), 34000000.0, 0, 4250000000u},  // beyond a signed 32-bit count
      {delayOf(2), 34000000.1, -6000, 0},
      {delayOf(2), -0.5, -6000, 0},
      {delayOf(2), std::numeric_limits<double>::quiet_NaN(), -6000, 0},
      {widthOf(2), 34359738.36, 0, 4294967295u},
      {widthOf(2), 34359738.37, -6000, 0},  // would need 33 bits
      {widthOf(2), 68000000.0, -6000, 0},
      {widthOf(2), 0.5, -6000, 0},
      {widthOf(2), 1.0, 0, 125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " := " + std::to_string(c.us));
    // Each case starts from 2.0 µs (250 ticks), so a refused case can be checked by reading 2.0
    // back.
    ASSERT_EQ(instance->setDouble(c.id, 2.0, 1), 0);
    board.clearLog();
    EXPECT_EQ(instance->setDouble(c.id, c.us, 1), c.result);
    const char* reg = c.id == delayOf(2) ? "Delay_Delay_Width" : "Width_Width";
    // Accepted values write exactly one register and read back as ticks × 8 / 1000, not as the
    // requested microseconds.
    if (c.result == 0) {
      EXPECT_EQ(board.writeTrace(), Trace{assign(generator(1, 2, reg), c.ticks)});
      EXPECT_DOUBLE_EQ(instance->getDouble(c.id, 1), static_cast<double>(c.ticks) * 8 / 1000);
    } else {
      // A refused value fails its require before storeThen, so nothing is written.
      EXPECT_EQ(board.writeTrace(), Trace{});
      EXPECT_DOUBLE_EQ(instance->getDouble(c.id, 1), 2.0);
    }
  }
}

// Generator 0 starts at 4000 µs. 125000 µs is not below the period and returns -2079, leaving
// 4000, while 124999.9 fits. The delay is checked the same way.
TEST_F(PulseOutputsTest, DelayAndWidthMustEndWithinThePeriod) {
  // 8 Hz: 125000 µs; downscale 1.
  EXPECT_EQ(instance->setDouble(widthOf(0), 125000.0, 0), -2079);
  EXPECT_DOUBLE_EQ(instance->getDouble(widthOf(0), 0), 4000.0);
  EXPECT_EQ(instance->setDouble(widthOf(0), 124999.9, 0), 0);
  EXPECT_EQ(instance->setDouble(delayOf(0), 125000.0, 0), -2079);
  EXPECT_EQ(instance->setDouble(delayOf(0), 124999.0, 0), 0);
  // Every second pulse: twice the room.
  ASSERT_EQ(instance->set(downscaleOf(3), 2, 1), 0);
  // Generator 3 on port 1 runs at downscale 2: 125000 / 2 = 62500 fits, while 250000 / 2 = 125000
  // equals the period and is refused.
  EXPECT_EQ(instance->setDouble(widthOf(3), 125000.0, 1), 0);
  EXPECT_EQ(instance->setDouble(widthOf(3), 250000.0, 1), -2079);
  EXPECT_DOUBLE_EQ(instance->getDouble(widthOf(3), 1), 125000.0);
}

// Downscale 8 exceeds the limit of 7, and 0 is below phase + 1. Phase 4 exceeds downscale 4 − 1,
// and after phase 3, downscale 3 is below phase + 1. Only accepted values reach the trace, with
// phase 3 written as selected pulse 4.
TEST_F(PulseOutputsTest, DownscaleAndPhase) {
  const std::string downscale = generator(0, 1, "Downscale_Downscale");
  const std::string pulse = generator(0, 1, "Downscale_SelectedPulse");
  EXPECT_EQ(instance->set(downscaleOf(1), 8, 0), -6000);
  EXPECT_EQ(instance->set(downscaleOf(1), 0, 0), -6000);
  EXPECT_EQ(instance->set(downscaleOf(1), 7, 0), 0);
  EXPECT_EQ(instance->set(downscaleOf(1), 4, 0), 0);
  EXPECT_EQ(instance->set(phaseOf(1), 4, 0), -6000);
  EXPECT_EQ(instance->set(phaseOf(1), 3, 0), 0);
  EXPECT_EQ(instance->set(downscaleOf(1), 3, 0), -6000);
  EXPECT_EQ(instance->getInt(downscaleOf(1), 0), 4u);
  EXPECT_EQ(instance->getInt(phaseOf(1), 0), 3u);
  EXPECT_EQ(board.writeTrace(), (Trace{assign(downscale, 7), assign(downscale, 4), assign(pulse, 4)}));
  // Port 1's generator 1 still has its default of 1, since the settings are per port.
  EXPECT_EQ(instance->getInt(downscaleOf(1), 1), 1u);

  // A width that fits only every second pulse keeps the downscale from dropping.
  ASSERT_EQ(instance->set(downscaleOf(2), 2, 1), 0);
  ASSERT_EQ(instance->setDouble(widthOf(2), 200000.0, 1), 0);
  board.clearLog();
  // 200000 µs at downscale 1 exceeds the 125000 µs period, so the downscale is refused with -2078
  // and nothing is written.
  EXPECT_EQ(instance->set(downscaleOf(2), 1, 1), -2078);
  EXPECT_EQ(instance->getInt(downscaleOf(2), 1), 2u);
  EXPECT_EQ(board.writeTrace(), Trace{});
}

// Downscale and phase bound each other's record only once their register took the value.
TEST_F(PulseOutputsTest, RefusedDownscaleOrPhaseKeepsValueAndBound) {
  // These are the records whose min and max the instance keeps for each parameter; the test
  // watches them change.
  const test::ParameterRecord* downscale = test::findRecord(*instance, 0, downscaleOf(2));
  const test::ParameterRecord* phase = test::findRecord(*instance, 0, phaseOf(2));
  ASSERT_TRUE(downscale && phase);
  board.failWrites(generator(0, 2, "Downscale_Downscale"), kRefused);
  // The failed register write returns kRefused, keeps downscale 1 and leaves the phase maximum at
  // 0.
  EXPECT_EQ(instance->set(downscaleOf(2), 4, 0), kRefused);
  EXPECT_EQ(instance->getInt(downscaleOf(2), 0), 1u);
  EXPECT_EQ(phase->u.i32.max, 0);

  simClearFaults(board.get());
  ASSERT_EQ(instance->set(downscaleOf(2), 4, 0), 0);
  // Downscale 4 raises the phase maximum to 3.
  EXPECT_EQ(phase->u.i32.max, 3);
  board.failWrites(generator(0, 2, "Downscale_SelectedPulse"), kRefused);
  // A refused phase 2 keeps phase 0 and leaves the downscale minimum at 1 rather than 3.
  EXPECT_EQ(instance->set(phaseOf(2), 2, 0), kRefused);
  EXPECT_EQ(instance->getInt(phaseOf(2), 0), 0u);
  EXPECT_EQ(downscale->u.i32.min, 1);
}

// Describes one routing attempt: the expected select and invert register values, or a null select
// for a value this port refuses with -6000.
struct RoutingCase {
  unsigned port;
  int id;
  std::uint32_t value;
  const char* select;  // register name without "_Select_Select_Value"; null: refused
  std::uint32_t selectValue, invert;
};

// The same source can differ by port: 54 is accepted on port 0 and refused on port 1, and source 0
// gives select 0 on port 0 but 4 on port 1.
const RoutingCase kRouting[] = {
    {0, FG_TRIGGEROUT_SELECT_GPO_2, 5, "SelectOutput_Select2", 20, 1},        // VCC
    {0, FG_TRIGGEROUT_SELECT_GPO_2, 4, "SelectOutput_Select2", 20, 0},        // GND
    {0, FG_TRIGGERCAMERA_OUT_SELECT, 54, "CameraControl0_SelectTrigger", 4, 0},   // CAM_B_PULSEGEN0
    {1, FG_TRIGGERCAMERA_OUT_SELECT, 54, nullptr, 0, 0},
    {1, FG_TRIGGERCAMERA_OUT_SELECT, 50, "CameraControl1_SelectTrigger", 0, 0},   // CAM_A_PULSEGEN0
    {1, FG_TRIGGERCAMERA_OUT_SELECT, 63, "CameraControl1_SelectTrigger", 3, 1},   // CAM_A_NOT_PULSEGEN3
    {0, FG_TRIGGERCAMERA_OUT_SELECT, 60, nullptr, 0, 0},
    {0, FG_TRIGGEROUT_SELECT_GPO_0, 0, "SelectOutput_Select0", 0, 0},         // PULSEGEN0, own channel
    {1, FG_TRIGGEROUT_SELECT_GPO_4, 0, "SelectOutput_Select4", 4, 0},
    {1, FG_TRIGGEROUT_SELECT_GPO_7, 7, "SelectOutput_Select7", 5, 1},         // NOT_PULSEGEN1
    {0, FG_TRIGGEROUT_SELECT_GPO_3, 66, "SelectOutput_Select3", 6, 1},        // CAM_B_NOT_PULSEGEN2
    {0, FG_TRIGGEROUT_SELECT_FRONT_GPO_0, 10, "SelectFrontOutput_Select0", 8, 0},   // BYPASS_GPI_0
    {1, FG_TRIGGEROUT_SELECT_FRONT_GPO_1, 27, "SelectFrontOutput_Select1", 15, 1},  // NOT_BYPASS_GPI_7
    {1, FG_TRIGGEROUT_SELECT_GPO_5, 43, "SelectOutput_Select5", 19, 1},        // NOT_BYPASS_FRONT_GPI_3
    {0, FG_TRIGGEROUT_SELECT_GPO_1, 44, nullptr, 0, 0},
    {0, FG_TRIGGEROUT_SELECT_GPO_1, 18, nullptr, 0, 0},
};

TEST_F(PulseOutputsTest, OutputSourcesSelectAndInvert) {
  for (const RoutingCase& c : kRouting) {
    SCOPED_TRACE("port " + std::to_string(c.port) + ", " + std::to_string(c.id) + " := " + std::to_string(c.value));
    // Every case first sets 9, so a refused value can be checked by reading 9 back.
    ASSERT_EQ(instance->set(c.id, 9, c.port), 0);
    board.clearLog();
    EXPECT_EQ(instance->set(c.id, c.value, c.port), c.select ? 0 : -6000);
    if (c.select) {
      const std::string base = output(c.select);
      EXPECT_EQ(board.writeTrace(), (Trace{assign(base + "_Select_Select_Value", c.selectValue),
                                           assign(base + "_Polarity_Invert", c.invert)}));
      // Each access in the log goes to the case's own port.
      for (const SimAccess& a : board.log()) EXPECT_EQ(a.port, c.port);
    } else {
      EXPECT_EQ(board.writeTrace(), Trace{});
    }
    // The stored source changes only when the set succeeded.
    EXPECT_EQ(instance->getInt(c.id, c.port), c.select ? c.value : 9u);
  }
}

// Port 0 lacks GPO 4, GPO 7 and front GPO 1; port 1 lacks GPO 0, GPO 3 and front GPO 0. Setting
// them reports -2070 and writes nothing, and on port 0 getting them reports -2070 too.
TEST_F(PulseOutputsTest, EachPortHasItsOwnGpos) {
  for (int id : {FG_TRIGGEROUT_SELECT_GPO_4, FG_TRIGGEROUT_SELECT_GPO_7, FG_TRIGGEROUT_SELECT_FRONT_GPO_1}) {
    EXPECT_EQ(instance->set(id, 5, 0), -2070) << id;
    int result = 0;
    instance->getInt(id, 0, &result);
    EXPECT_EQ(result, -2070) << id;
  }
  for (int id : {FG_TRIGGEROUT_SELECT_GPO_0, FG_TRIGGEROUT_SELECT_GPO_3, FG_TRIGGEROUT_SELECT_FRONT_GPO_0})
    EXPECT_EQ(instance->set(id, 5, 1), -2070) << id;
  EXPECT_EQ(board.writeTrace(), Trace{});
  // The defaults of start-up.
  EXPECT_EQ(instance->getInt(FG_TRIGGEROUT_SELECT_GPO_4, 1), 6u);
  EXPECT_EQ(instance->getInt(FG_TRIGGEROUT_SELECT_GPO_6, 1), 5u);
  EXPECT_EQ(instance->getInt(FG_TRIGGEROUT_SELECT_FRONT_GPO_1, 1), 6u);
}

// The select write for source 2 succeeds before the polarity write fails. The cached source
// therefore stays at its default 5 while the select register already holds 6.
TEST_F(PulseOutputsTest, RefusedPolarityWriteKeepsTheSourceAndTheWrittenSelect) {
  board.failWrites(output("SelectOutput_Select6_Polarity_Invert"), kRefused);
  EXPECT_EQ(instance->set(FG_TRIGGEROUT_SELECT_GPO_6, 2, 1), kRefused);
  EXPECT_EQ(instance->getInt(FG_TRIGGEROUT_SELECT_GPO_6, 1), 5u);
  EXPECT_EQ(board.peek(output("SelectOutput_Select6_Select_Select_Value")), 6u);
}

// Message 23 writes 1 to the pulse-width enable, and message 1 writes 0. The clear parameters
// accept only 1 and write mode 2. Missing-frame status is bit 2 of the shared word for port 0 and
// bit 5 for port 1, and the two read-only parameters refuse set with -12.
TEST_F(PulseOutputsTest, PulseMessageStatisticsEventAndMissingFrame) {
  const std::string clhs = output("CameraControl1_CLHSTrigger_EnablePulseWidth_Value");
  const std::string cam1 = "Device1_Process2_Trigger_TriggerCam1_";
  EXPECT_EQ(instance->set(FG_CLHS_TRIGGER_PULSE_MESSAGE, 23, 1), 0);
  EXPECT_EQ(instance->set(FG_CLHS_TRIGGER_PULSE_MESSAGE, 1, 1), 0);
  EXPECT_EQ(instance->set(FG_CLHS_TRIGGER_PULSE_MESSAGE, 2, 1), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGEROUT_STATS_SOURCE, 3, 1), 0);
  EXPECT_EQ(instance->set(FG_TRIGGEROUT_STATS_SOURCE, 4, 1), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGER_OUTPUT_EVENT_SELECT, 2, 1), 0);
  EXPECT_EQ(instance->set(FG_TRIGGER_OUTPUT_EVENT_SELECT, 5, 1), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, 0, 1), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, 1, 1), 0);
  EXPECT_EQ(instance->set(FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, 1, 1), 0);
  EXPECT_EQ(board.writeTrace(),
            (Trace{assign(clhs, 1), assign(clhs, 0), assign(cam1 + "OutputStatistics_Select_Select", 3),
                   assign(cam1 + "OutputEvent_Select_Select", 2), assign(cam1 + "OutputStatistics_ClearPulses_Mode", 2),
                   assign("Device1_Process2_Trigger_Monitoring_ClearMissingFrame_Cam1_Mode", 2)}));
  EXPECT_EQ(instance->getInt(FG_CLHS_TRIGGER_PULSE_MESSAGE, 1), 1u);
  EXPECT_EQ(instance->getInt(FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, 1), 1u);

  board.preset(cam1 + "OutputStatistics_ReadPulses_Status", 4711);
  EXPECT_EQ(instance->getInt(FG_TRIGGEROUT_STATS_PULSECOUNT, 1), 4711u);
  const std::string status = "Device1_Process2_Trigger_Monitoring_ReadQueueStatus_Status";
  board.preset(status, 1u << 2);
  EXPECT_EQ(instance->getInt(FG_MISSING_CAMERA_FRAME_RESPONSE, 0), 1u);
  EXPECT_EQ(instance->getInt(FG_MISSING_CAMERA_FRAME_RESPONSE, 1), 0u);
  board.preset(status, 1u << 5);
  EXPECT_EQ(instance->getInt(FG_MISSING_CAMERA_FRAME_RESPONSE, 0), 0u);
  EXPECT_EQ(instance->getInt(FG_MISSING_CAMERA_FRAME_RESPONSE, 1), 1u);
  for (int id : {FG_TRIGGEROUT_STATS_PULSECOUNT, FG_MISSING_CAMERA_FRAME_RESPONSE})
    EXPECT_EQ(instance->set(id, 1, 1), -12) << id;
}

// The default configuration goes through these handlers: none of its writes may be
// refused, and the trigger starts stopped with its pulse forms in place.
TEST_F(PulseOutputsTest, StartUpWritesTheDefaultsWithoutARefusal) {
  // Opens a second instance on its own board, so its start-up log holds only its own writes.
  test::Board other;
  auto tp = openAnother(other);
  ASSERT_TRUE(tp->ok());
  for (const SimAccess& a : other.log()) EXPECT_EQ(a.result, 0) << a.name;
  for (unsigned port : {0u, 1u}) {
    SCOPED_TRACE(port);
    const std::string cam = "Device1_Process2_Trigger_TriggerCam" + std::to_string(port) + "_";
    EXPECT_EQ(other.peek(cam + "Generators_Generator_MinimumPeriod_Number"), 15624990u);
    // Generator 0's 500000 ticks are the 4000 µs read back below, and generator 2's selected pulse
    // 1 means phase 0.
    EXPECT_EQ(other.peek(generator(port, 0, "Width_Width")), 500000u);
    EXPECT_EQ(other.peek(generator(port, 3, "Width_Width")), 500u);
    EXPECT_EQ(other.peek(generator(port, 3, "Delay_Delay_Width")), 1u);
    EXPECT_EQ(other.peek(generator(port, 2, "Downscale_SelectedPulse")), 1u);
    EXPECT_EQ(other.peek("Device1_Process" + std::to_string(port) + "_Buffer_0_DRAM_A_0_XLength"), 1024u);
    EXPECT_EQ(tp->getInt(FG_TRIGGERSTATE, port), 2u);
    EXPECT_DOUBLE_EQ(tp->getDouble(widthOf(0), port), 4000.0);
    EXPECT_DOUBLE_EQ(tp->getDouble(delayOf(1), port), 0.008);
  }
  EXPECT_EQ(other.peek(output("SelectOutput_Select0_Select_Select_Value")), 0u);
  EXPECT_EQ(other.peek(output("SelectOutput_Select4_Select_Select_Value")), 4u);
  EXPECT_EQ(other.peek(output("SelectOutput_Select5_Polarity_Invert")), 1u);
  EXPECT_EQ(other.peek(output("SelectFrontOutput_Select1_Select_Select_Value")), 4u);
  EXPECT_EQ(other.peek("Device1_Process2_Trigger_TriggerInput_Debounce8_Prescale_Period"), 42u);
}

class WidelaneOutputsTest : public test::WidelaneTest {};

// Widelane's single port reaches GPO 4 and front GPO 1, which Twinport's port 0 refuses. It
// accepts camera source 10 but not 54, and its writes go to Process1 names.
TEST_F(WidelaneOutputsTest, OnePortDrivesEveryGpoWithoutTheOtherChannel) {
  EXPECT_EQ(instance->set(FG_TRIGGERCAMERA_OUT_SELECT, 54, 0), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGERCAMERA_OUT_SELECT, 10, 0), 0);
  EXPECT_EQ(instance->set(FG_TRIGGEROUT_SELECT_GPO_4, 1, 0), 0);
  EXPECT_EQ(instance->set(FG_TRIGGEROUT_SELECT_FRONT_GPO_1, 5, 0), 0);
  const std::string out = "Device1_Process1_Trigger_TriggerOutput_";
  EXPECT_EQ(board.writeTrace(),
            (Trace{assign(out + "CameraControl0_SelectTrigger_Select_Select_Value", 8),
                   assign(out + "CameraControl0_SelectTrigger_Polarity_Invert", 0),
                   assign(out + "SelectOutput_Select4_Select_Select_Value", 1),
                   assign(out + "SelectOutput_Select4_Polarity_Invert", 0),
                   assign(out + "SelectFrontOutput_Select1_Select_Select_Value", 20),
                   assign(out + "SelectFrontOutput_Select1_Polarity_Invert", 1)}));
}

}  // namespace
}  // namespace orca::acquisition
