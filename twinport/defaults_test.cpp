// The state a new Twinport instance starts in: the cache presets, the post-initialisation
// of simulator and trigger generators, and the default list written through the set
// handlers (skipped with start-up flag bit 0).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/info_records.h"
#include "param_ids.h"

namespace {

using namespace orca::acquisition;
using orca::test::Board;
using orca::test::Instance;
using Trace = std::vector<std::string>;

// Both ports of the applet; the per-port tables below are checked on 0 and on 1.
constexpr unsigned kPorts[] = {0, 1};

// The values every port reports after start-up, whether or not the list was written.
struct Expected {
  int id;
  std::uint32_t value;
};
// Read with getInt on both ports. The simulator width, height and gaps are not entries of the
// default list, yet read 1024 and 0 here.
constexpr Expected kDefaultValues[] = {
    {FG_TIMEOUT, 1000000},
    {FG_CAMERASIMULATOR_ENABLE, 0},
    {FG_CAMERASIMULATOR_WIDTH, 1024},
    {FG_CAMERASIMULATOR_LINE_GAP, 0},
    {FG_CAMERASIMULATOR_HEIGHT, 1024},
    {FG_CAMERASIMULATOR_FRAME_GAP, 0},
    {FG_CAMERASIMULATOR_PATTERN, 3},
    {FG_CAMERASIMULATOR_PATTERN_OFFSET, 0},
    {FG_CAMERASIMULATOR_ROLL, 1},
    {FG_CAMERASIMULATOR_SELECT_MODE, 2},
    {FG_CAMERASIMULATOR_TRIGGER_MODE, 0},
    {FG_IMG_SELECT_PERIOD, 1},
    {FG_IMG_SELECT, 0},
    {FG_WIDTH, 1024},
    {FG_HEIGHT, 1024},
    {FG_XOFFSET, 0},
    {FG_YOFFSET, 0},
    {FG_FORMAT, 3},
    {FG_AREATRIGGERMODE, 1},
    {FG_TRIGGERSTATE, 2},
    {FG_TRIGGERIN_SRC, 0},
    {FG_TRIGGERIN_POLARITY, 0},
    {FG_TRIGGERIN_DOWNSCALE, 1},
    {FG_TRIGGERIN_DOWNSCALE_PHASE, 0},
    {FG_TRIGGERIN_STATS_SOURCE, 0},
    {FG_TRIGGERIN_STATS_POLARITY, 0},
    {FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, 1},
    {FG_TRIGGER_MULTIPLY_PULSES, 1},
    {FG_TRIGGERQUEUE_MODE, 0},
    {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, 2047},
    {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, 2},
    {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 1},
    {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, 0},
    {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE, 1},
    {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE, 0},
    {FG_TRIGGERCAMERA_OUT_SELECT, 0},
    {FG_CLHS_TRIGGER_PULSE_MESSAGE, 1},
    {FG_TRIGGEROUT_STATS_SOURCE, 0},
    {FG_TRIGGER_OUTPUT_EVENT_SELECT, 0},
};

// The output selections of each port's own bank (the other bank's answer -2070).
struct BankDefault {
  int id;
  unsigned port;
  std::uint32_t value;
};
// Port 0 owns GPO 0 to 3 and front GPO 0, and port 1 owns GPO 4 to 7 and front GPO 1. Each bank
// has the values 6, 7, 5, 5, 6.
constexpr BankDefault kBankDefaults[] = {
    {FG_TRIGGEROUT_SELECT_GPO_0, 0, 6}, {FG_TRIGGEROUT_SELECT_GPO_1, 0, 7}, {FG_TRIGGEROUT_SELECT_GPO_2, 0, 5},
    {FG_TRIGGEROUT_SELECT_GPO_3, 0, 5}, {FG_TRIGGEROUT_SELECT_FRONT_GPO_0, 0, 6},
    {FG_TRIGGEROUT_SELECT_GPO_4, 1, 6}, {FG_TRIGGEROUT_SELECT_GPO_5, 1, 7}, {FG_TRIGGEROUT_SELECT_GPO_6, 1, 5},
    {FG_TRIGGEROUT_SELECT_GPO_7, 1, 5}, {FG_TRIGGEROUT_SELECT_FRONT_GPO_1, 1, 6},
};

// Values read back from registers, so only in effect once the list was written.
struct WrittenDefault {
  int id;
  double value;
};
// The getters' reports, which can differ from what the list writes: debounce 1.0 reads 1.008, and
// a delay of 0.0 reads 0.008.
constexpr WrittenDefault kWrittenDefaults[] = {
    {FG_TRIGGER_FRAMESPERSECOND, 8.0},     {FG_TRIGGERIN_DEBOUNCE, 1.008},
    {FG_TRIGGER_PULSEFORMGEN0_DELAY, 0.008}, {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 4000.0},
    {FG_TRIGGER_PULSEFORMGEN1_WIDTH, 4.0},  {FG_TRIGGER_PULSEFORMGEN3_DELAY, 0.008},
    {FG_TRIGGER_PULSEFORMGEN3_WIDTH, 4.0},
};

void expectDefaultValues(Instance& instance) {
  for (unsigned port : kPorts)
    for (const Expected& e : kDefaultValues) {
      // Starts at 1, not 0, so a getter that leaves the result untouched fails the check.
      int result = 1;
      EXPECT_EQ(instance.getInt(e.id, port, &result), e.value) << e.id << " on port " << port;
      EXPECT_EQ(result, 0) << e.id << " on port " << port;
    }
  for (const BankDefault& e : kBankDefaults) {
    int result = 1;
    EXPECT_EQ(instance.getInt(e.id, e.port, &result), e.value) << e.id;
    EXPECT_EQ(result, 0);
    // 1 - e.port is the other port; only its result code is checked, and the returned value is
    // ignored.
    instance.getInt(e.id, 1 - e.port, &result);
    EXPECT_EQ(result, -2070) << e.id << " is not defaulted on the other port";
  }
}

void expectWrittenDefaults(Instance& instance) {
  for (unsigned port : kPorts)
    for (const WrittenDefault& e : kWrittenDefaults) {
      int result = 1;
      EXPECT_DOUBLE_EQ(instance.getDouble(e.id, port, &result), e.value) << e.id << " on port " << port;
      EXPECT_EQ(result, 0);
    }
}

Trace generatorReset(unsigned port) {
  // Both ports' trigger generators sit under Process2, told apart by the TriggerCam index. The
  // three writes set the clear, clear the queue pulse, then reset the clear to 0.
  const std::string c = "Device1_Process2_Trigger_TriggerCam" + std::to_string(port) + "_";
  return {c + "PulseFormGenerators_Clear_Mode=1", c + "Generators_ClearQueuePulse_Mode=1",
          c + "PulseFormGenerators_Clear_Mode=0"};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes the default list makes to the simulator and image selector of one port.
Trace simulatorDefaults(unsigned port) {
  const std::string p = "Device1_Process" + std::to_string(port) + "_";
  const std::string s = p + "CameraSimulator_";
  // These four geometry writes occur twice in the expected trace, once after the pixel clock mode
  // and again after the pixel frequency writes.
  const Trace frameRateMode = {s + "Size_ImageWidth=32", s + "LineGap_Number=32", s + "Size_ImageHeight=1024",
                               s + "FrameGap_Number=1024"};
  Trace t = {s + "Enable_SelectSource=0", s + "EnableX_Enable_Value=1", s + "Y_Divisor=256", s + "Offset_Value=0",
             s + "Frame_Divisor=256", s + "ControlPixelClock_Mode=1"};
  t.insert(t.end(), frameRateMode.begin(), frameRateMode.end());
  t.push_back(s + "PixelFrequency_SequenceLength_ImageWidth=12207");
  t.push_back(s + "PixelFrequency_ActivePixel_Number=1");
  t.insert(t.end(), frameRateMode.begin(), frameRateMode.end());
  t.push_back(s + "TriggerValve_FreeRun_Select=1");
  t.push_back(s + "TriggerValve_TriggerValve_Mode=2");
  t.push_back(p + "ImageSelector_FG_IMG_SELECT_PERIOD_Divisor=1");
  t.push_back(p + "ImageSelector_FG_IMG_SELECT_PHASE_Number=0");
  return t;
}

Trace only(const Trace& trace, const std::string& part) {
  Trace out;
  for (const std::string& t : trace)
    if (contains(t, part)) out.push_back(t);
  return out;
}

class DefaultsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Instance> start(int flags) {
    // Uses the fixture's board, so its log accumulates across instances unless cleared. EXPECT
    // rather than ASSERT lets the instance be returned even when start-up fails.
    auto instance = std::make_unique<Instance>(orca::test::applet("Twinport"), board, flags);
    EXPECT_TRUE(instance->ok()) << instance->startError();
    EXPECT_EQ(instance->startError(), 0);
    return instance;
  }
  Board board;
};

TEST_F(DefaultsTest, FlagBitZeroSkipsTheListButNotThePostInitialisation) {
  struct Case {
    int flags;
    bool listWritten;
  } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // Every case shares the board, so the log is cleared before each start.
    board.clearLog();
    auto instance = start(c.flags);
    const Trace trace = board.writeTrace();
    Trace expectedStart = generatorReset(0);
    const Trace second = generatorReset(1);
    expectedStart.insert(expectedStart.end(), second.begin(), second.end());
    ASSERT_GE(trace.size(), expectedStart.size());
    // In every case the first six writes are the two ports' generator resets, three each, port 0
    // first. Any write after them comes from the list.
    EXPECT_EQ(Trace(trace.begin(), trace.begin() + 6), expectedStart);
    EXPECT_EQ(trace.size() > 6, c.listWritten);
    expectDefaultValues(*instance);
  }
}

TEST_F(DefaultsTest, ListIsWrittenThroughTheHandlersPortByPort) {
  auto instance = start(0);
  const Trace trace = board.writeTrace();
  Trace expected = simulatorDefaults(0);
  const Trace second = simulatorDefaults(1);
  expected.insert(expected.end(), second.begin(), second.end());
  Trace mine;
  for (const std::string& t : trace)
    if (contains(t, "_CameraSimulator_") || contains(t, "_ImageSelector_")) mine.push_back(t);
  EXPECT_EQ(mine, expected);

  // Port 0's whole list comes before port 1's.
  std::size_t lastOfPort0 = 0, firstOfPort1 = trace.size();
  // Starts at 6 to skip the resets, whose port 1 writes would otherwise come before port 0's list.
  // Port 0's last write must precede port 1's first.
  for (std::size_t i = 6; i < trace.size(); ++i) {
    if (contains(trace[i], "Process0_") || contains(trace[i], "TriggerCam0_")) lastOfPort0 = i;
    if ((contains(trace[i], "Process1_") || contains(trace[i], "TriggerCam1_")) && firstOfPort1 == trace.size())
      firstOfPort1 = i;
  }
  EXPECT_LT(lastOfPort0, firstOfPort1);

  // The image timeout goes to the host, once per port.
  std::vector<unsigned> timeoutPorts;
  // Searches the access log for host-parameter writes of FG_TIMEOUT; there must be one per port,
  // port 0 first.
  for (const SimAccess& e : board.log())
    if (e.kind == SIM_ACCESS_HOST_PARAMETER && e.write && e.id == FG_TIMEOUT) timeoutPorts.push_back(e.port);
  EXPECT_EQ(timeoutPorts, (std::vector<unsigned>{0, 1}));

  EXPECT_EQ(instance->lastError(), 0);
  expectDefaultValues(*instance);
  expectWrittenDefaults(*instance);
  EXPECT_EQ(board.peek("Device1_Process1_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth"), 12207u);
}

TEST_F(DefaultsTest, HostRefusingEveryWriteStillGivesTheDefaults) {
  simFailAllWrites(board.get(), -66);
  auto instance = start(0);
  ASSERT_TRUE(instance->ok());
  const auto writes = board.writes();
  ASSERT_FALSE(writes.empty());
  // Every write that was tried got -66, yet start-up succeeds.
  for (const SimAccess& w : writes) EXPECT_EQ(w.result, -66) << w.name;
  // The first refused write ends the generator resets; the defaults are still tried.
  EXPECT_EQ(std::string(writes[0].name), "Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode");
  // No port 1 clear is attempted, so the failure at port 0's first reset skipped the remaining
  // five reset writes.
  for (const SimAccess& w : writes) EXPECT_FALSE(contains(w.name, "TriggerCam1_PulseFormGenerators_Clear")) << w.name;
  EXPECT_FALSE(only(board.writeTrace(), "CameraSimulator").empty());
  EXPECT_EQ(instance->lastError(), 0) << "swallowed failures leave no last error";
  expectDefaultValues(*instance);
}

// A failing generator reset ends the remaining resets, but every port still gets its
// simulator working values, port 1 with its own pixel rate.
TEST_F(DefaultsTest, FailedGeneratorResetStillSetsUpBothSimulators) {
  struct Case {
    const char* failing;
    std::size_t writesTried;
  } cases[] = {{"Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode", 1},
               {"Device1_Process2_Trigger_TriggerCam1_Generators_ClearQueuePulse_Mode", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    Board fresh;
    fresh.failWrites(c.failing, -90);
    auto instance = std::make_unique<Instance>(orca::test::applet("Twinport"), fresh, 1);
    ASSERT_TRUE(instance->ok());
    const auto writes = fresh.writes();
    ASSERT_EQ(writes.size(), c.writesTried);
    EXPECT_EQ(std::string(writes.back().name), c.failing);
    EXPECT_EQ(writes.back().result, -90);
    // Faults are cleared so the sets below run against a working board.
    simClearFaults(fresh.get());
    // Port 1's working values, its own maximum pixel frequency included, are set up
    // even when port 0's reset failed.
    for (unsigned port : kPorts) {
      const orca::test::ParameterRecord* record = orca::test::findRecord(*instance, port, FG_CAMERASIMULATOR_PIXEL_FREQUENCY);
      ASSERT_NE(record, nullptr);
      // Port 1's maximum pixel frequency differs from port 0's, showing its working values were
      // set up on their own.
      EXPECT_EQ(record->u.f64.max, port == 0 ? 2000.0 : 3999.9999999999995) << port;
    }

    struct Limit {
      unsigned port;
      double accepted, refused;
    } limits[] = {{0, 1893939.39, 1893939.40}, {1, 3787878.78, 3787878.79}};
    for (const Limit& l : limits) {
      EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_WIDTH, l.port), 1024u);
      // The line rates are set after the port is switched to select mode 1; a refused rate returns
      // -6000.
      ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 1, l.port), 0);
      EXPECT_EQ(instance->setDouble(FG_CAMERASIMULATOR_LINERATE, l.refused, l.port), -6000) << l.port;
      EXPECT_EQ(instance->setDouble(FG_CAMERASIMULATOR_LINERATE, l.accepted, l.port), 0) << l.port;
    }
  }
}

// Frame rate mode after the post-initialisation: the frame rate in effect is 10 Hz.
TEST_F(DefaultsTest, SelectModeDefaultStartsTheSimulatorAtTenHertz) {
  auto instance = start(1);
  // Flag 1 skips the list, so each port reaches mode 2 from its post-initialisation state.
  board.clearLog();
  for (unsigned port : kPorts) {
    ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 2, port), 0);
    // 12207 is the same value the default list writes, on both ports.
    EXPECT_EQ(board.peek("Device1_Process" + std::to_string(port) +
                         "_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth"),
              12207u);
  }
}

}  // namespace
