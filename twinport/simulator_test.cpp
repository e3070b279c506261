// The camera simulator of both Twinport ports through the exports: register writes,
// rounding, the three speed modes, their limits and the rates read back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/info_records.h"
#include "param_ids.h"
#include "simulator_design.h"

namespace {

using namespace orca::acquisition;
using orca::test::TwinportTest;
using Trace = std::vector<std::string>;

// Code that set, setDouble and lastError return for refused values in these tests. Host codes such
// as -77, -78, -55 and -99 below come back unchanged instead.
constexpr int kOutOfRange = -6000;
// Loops over these repeat each check on port 0 and then port 1, so a setter that addresses the
// other port's registers fails.
constexpr unsigned kPorts[] = {0, 1};

// Builds the same register name SimulatorDesign::read uses, so expected traces and peeks address
// this port's CameraSimulator block.
std::string simRegister(unsigned port, const std::string& suffix) {
  return "Device1_Process" + std::to_string(port) + "_CameraSimulator_" + suffix;
}

// "suffix=value" entries of one port as the board's write trace shows them.
Trace simWrites(unsigned port, const Trace& entries) {
  Trace out;
  // Entry order is kept, and writeTrace must match it exactly. For example,
  // "Enable_SelectSource=1" on port 1 becomes the port 1 register name followed by =1.
  for (const std::string& e : entries) out.push_back(simRegister(port, e));
  return out;
}

// A fresh start is in frame rate mode 2, as FreshStartRunsFrameRateModeAtTenHertz checks, so tests
// needing modes 0 or 1 select them first.
class SimulatorTest : public TwinportTest {
 protected:
  // Clears the log after the mode change, because a change rewrites geometry and speed; the
  // caller's writeTrace then holds only the step under test.
  void selectMode(std::uint32_t m, unsigned port = 0) {
    ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, m, port), 0);
    board.clearLog();
  }
  // Reads the line period in 8 ns clocks straight from the board, bypassing the rate gets.
  std::uint32_t sequenceLength(unsigned port = 0) {
    return static_cast<std::uint32_t>(board.peek(simRegister(port, "PixelFrequency_SequenceLength_ImageWidth")));
  }
  double getRate(int id, unsigned port = 0) {
    // Starts at 1, so the expectation only passes when getDouble reports 0. The value is returned
    // either way.
    int result = 1;
    double value = instance->getDouble(id, port, &result);
    EXPECT_EQ(result, 0) << id;
    return value;
  }
};

// Each value maps to fixed register values: pattern 1 enables X with divisor 1, 2 disables X with
// divisor 256, and 3 enables X with divisor 256. Trigger 0 is free run with mode 2, while 8 and 9
// leave free run with modes 1 and 2.
TEST_F(SimulatorTest, EnumerationSettersWriteTheirRegistersOnTheirPort) {
  struct Case {
    int id;
    std::uint32_t value;
    Trace writes;
  } cases[] = {
      {FG_CAMERASIMULATOR_ENABLE, 1, {"Enable_SelectSource=1"}},
      {FG_CAMERASIMULATOR_ENABLE, 0, {"Enable_SelectSource=0"}},
      {FG_CAMERASIMULATOR_PATTERN, 1, {"EnableX_Enable_Value=1", "Y_Divisor=1"}},
      {FG_CAMERASIMULATOR_PATTERN, 2, {"EnableX_Enable_Value=0", "Y_Divisor=256"}},
      {FG_CAMERASIMULATOR_PATTERN, 3, {"EnableX_Enable_Value=1", "Y_Divisor=256"}},
      {FG_CAMERASIMULATOR_PATTERN_OFFSET, 255, {"Offset_Value=255"}},
      {FG_CAMERASIMULATOR_ROLL, 0, {"Frame_Divisor=1"}},
      {FG_CAMERASIMULATOR_ROLL, 1, {"Frame_Divisor=256"}},
      {FG_CAMERASIMULATOR_TRIGGER_MODE, 0, {"TriggerValve_FreeRun_Select=1", "TriggerValve_TriggerValve_Mode=2"}},
      {FG_CAMERASIMULATOR_TRIGGER_MODE, 8, {"TriggerValve_FreeRun_Select=0", "TriggerValve_TriggerValve_Mode=1"}},
      {FG_CAMERASIMULATOR_TRIGGER_MODE, 9, {"TriggerValve_FreeRun_Select=0", "TriggerValve_TriggerValve_Mode=2"}},
  };
  for (unsigned port : kPorts)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "port " << port << " id " << c.id << " value " << c.value);
      // Cleared per case, so the trace holds only this set's writes, whatever earlier cases left
      // on the board.
      board.clearLog();
      ASSERT_EQ(instance->set(c.id, c.value, port), 0);
      EXPECT_EQ(board.writeTrace(), simWrites(port, c.writes));
      // Beyond the register names, every logged write must carry this port and access type 2.
      for (const SimAccess& w : board.writes()) {
        EXPECT_EQ(w.port, port);
        EXPECT_EQ(w.type, 2);
      }
      EXPECT_EQ(instance->getInt(c.id, port), c.value);
    }
}

// Line gap 32 and frame gap 1 are refused because a fresh instance runs mode 2, where both gap
// maxima are 0, as the geometry test shows. Width 0xffffffff is refused because it is above 65536.
TEST_F(SimulatorTest, RefusedValuesWriteNothingAndKeepTheCachedValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct IntCase {
    int id;
    std::uint32_t value;
  } ints[] = {
      {FG_CAMERASIMULATOR_ENABLE, 2},        {FG_CAMERASIMULATOR_PATTERN, 0},
      {FG_CAMERASIMULATOR_PATTERN, 4},       {FG_CAMERASIMULATOR_PATTERN_OFFSET, 256},
      {FG_CAMERASIMULATOR_ROLL, 2},          {FG_CAMERASIMULATOR_TRIGGER_MODE, 1},
      {FG_CAMERASIMULATOR_SELECT_MODE, 3},   {FG_CAMERASIMULATOR_SELECT_MODE, 0xffffffffu},
      {FG_CAMERASIMULATOR_WIDTH, 0},         {FG_CAMERASIMULATOR_HEIGHT, 0},
      {FG_CAMERASIMULATOR_WIDTH, 0xffffffffu}, {FG_CAMERASIMULATOR_LINE_GAP, 32},  // mode 2: no line gap
      {FG_CAMERASIMULATOR_FRAME_GAP, 1},     // mode 2: no frame gap
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
    // Read per case, so each refused set is compared with the value cached just before it.
    const std::uint32_t before = instance->getInt(c.id);
    EXPECT_EQ(instance->set(c.id, c.value), kOutOfRange);
    EXPECT_EQ(instance->lastError(), kOutOfRange);
    EXPECT_EQ(instance->getInt(c.id), before);
  }
  struct DoubleCase {
    int id;
    double value;
  } doubles[] = {
      {FG_CAMERASIMULATOR_PIXEL_FREQUENCY, -0.001}, {FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 4000.001},
      {FG_CAMERASIMULATOR_PIXEL_FREQUENCY, nan},    {FG_CAMERASIMULATOR_LINERATE, 0.0999},
      {FG_CAMERASIMULATOR_LINERATE, nan},           {FG_CAMERASIMULATOR_FRAMERATE, 0.0999},
      {FG_CAMERASIMULATOR_FRAMERATE, nan},          {FG_CAMERASIMULATOR_FRAMERATE, 1e300},
  };
  for (const DoubleCase& c : doubles) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
    // Pixel frequency is accepted within 0 to 4000 and never as NaN. Line and frame rates just
    // below 0.1 are refused, and so is a frame rate of 1e300.
    EXPECT_EQ(instance->setDouble(c.id, c.value), kOutOfRange);
  }
  // No refused set, integer or real, reached the board.
  EXPECT_TRUE(board.writes().empty());
  // ACTIVE and PASSIVE are get-only; setting them returns -12, not kOutOfRange.
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_ACTIVE, 1), -12);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_PASSIVE, 1), -12);
}

TEST_F(SimulatorTest, RefusedRegisterWriteRestoresTheCachedValueAndKeepsEarlierWrites) {
  board.failWrites(simRegister(1, "Y_Divisor"), -77);
  // The pattern set returns the host's code, and pattern reads back 3, its value before the set.
  // EnableX was written before the failing Y_Divisor and keeps 1, since earlier writes are not
  // undone.
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_PATTERN, 1, 1), -77);
  EXPECT_EQ(instance->lastError(), -77);
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_PATTERN, 1), 3u);
  EXPECT_EQ(board.peek(simRegister(1, "EnableX_Enable_Value")), 1u);

  // A failing write inside the re-applied speed ends the select mode change.
  board.failWrites(simRegister(0, "PixelFrequency_RepeatPat_Divisor"), -78);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 0), -78);
  // The mode stays 2, and pixel frequency reports mode 2's fixed value instead of mode 0's rate.
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_SELECT_MODE), 2u);
  EXPECT_DOUBLE_EQ(instance->getDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY), 3999.9999999999995);
}

TEST_F(SimulatorTest, WidthAndLineGapAreRoundedToThirtyTwoPixels) {
  selectMode(0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 1000), 0);
  // 1000 rounds up to 1024, or 32 units of 32. Size_ImageWidth receives the line (width plus gap)
  // and LineGap_Number the width, the order SimulatorDesign::read takes them in, so without a gap
  // both hold 32.
  EXPECT_EQ(board.writeTrace(), simWrites(0, {"Size_ImageWidth=32", "LineGap_Number=32"}));
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_WIDTH), 1024u);

  board.clearLog();
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 1), 0);
  // A gap of 1 rounds up to 32, so the line becomes 1056 pixels (33 units) while the width stays
  // 32 units.
  EXPECT_EQ(board.writeTrace(), simWrites(0, {"Size_ImageWidth=33", "LineGap_Number=32"}));
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_LINE_GAP), 32u);

  // Outside pixel frequency mode the line gap reads 0; the gap in effect is not lost.
  selectMode(1);
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_LINE_GAP), 0u);
  selectMode(0);
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_LINE_GAP), 32u);
}

TEST_F(SimulatorTest, LineOfWidthAndGapIsLimitedTo65536Pixels) {
  selectMode(0);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 65536), 0);
  // The widest width fills the whole line, so any gap is refused afterwards, even 1, which rounds
  // to 32.
  EXPECT_EQ(board.writeTrace(), simWrites(0, {"Size_ImageWidth=2048", "LineGap_Number=2048"}));
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 1), kOutOfRange);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 1024), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 32), 0);
  // 65505 rounds up to 65536, and adding the 32 gap gives 65568 > 65536. The set is refused and
  // the width stays 1024. 65504 + 32 is exactly 65536, after which gap 33, rounded to 64, no
  // longer fits.
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 65505), kOutOfRange);
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_WIDTH), 1024u);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 65504), 0);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 33), kOutOfRange);
}

// Each enabled clock of 8 ns carries 32 pixels, so N = frequency / 2: 20 of 2000 clocks is 20 × 32
// / (2000 × 8 ns) = 40 MHz. Asking for 3 lands on N = 2 and reads back 4. Divisor is 2000 / N, for
// example 100 for N = 20.
TEST_F(SimulatorTest, PixelFrequencyEnablesNOfEvery2000Clocks) {
  struct Case {
    double frequency;
    std::uint32_t n;
    double readBack;
  } cases[] = {
      {40.0, 20, 40.0},
      {4000.0, 2000, 3999.9999999999995},
      {3.0, 2, 4.0},
      {2.0, 1, 2.0},
      // Below 1 MHz the slowest setting runs: N = 1, not a division by zero.
      {0.5, 1, 2.0},
      {0.0, 1, 2.0},
  };
  for (unsigned port : kPorts) {
    selectMode(0, port);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "port " << port << " frequency " << c.frequency);
      board.clearLog();
      ASSERT_EQ(instance->setDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, c.frequency, port), 0);
      EXPECT_EQ(board.writeTrace(),
                simWrites(port, {"PixelFrequency_ActivePixel_Number=" + std::to_string(c.n),
                                 "PixelFrequency_RepeatPat_Divisor=" + std::to_string(2000 / c.n),
                                 "PixelFrequency_SequenceLength_ImageWidth=2000"}));
      EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, port), c.readBack);
      EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_ACTIVE, port), c.n);
      EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_PASSIVE, port), 2000 - c.n);
    }
  }
}

TEST_F(SimulatorTest, PixelFrequencyModeDerivesLineAndFrameRates) {
  selectMode(0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 32), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_FRAME_GAP, 16), 0);
  // The default 40 MHz over a line of 1024 + 32 = 1056 pixels, and frames of 1024 + 16 = 1040
  // lines.
  EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_LINERATE), 40e6 / 1056);
  EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_FRAMERATE), 40e6 / (1056.0 * 1040));
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_FRAME_GAP), 16u);
  // The frame gap maximum is 65536 minus the 1024 height, so one more is refused.
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_FRAME_GAP, 65536 - 1024 + 1), kOutOfRange);

  // The widest line by the highest frame: the product does not overflow 32 bits.
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 0), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_FRAME_GAP, 0), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 65536), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_HEIGHT, 65536), 0);
  // 65536 × 65536 is 2^32 pixels per frame, one past what 32 bits hold, yet the rate must still
  // come out as 40e6 / 2^32.
  EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_FRAMERATE), 40e6 / 4294967296.0);
}

TEST_F(SimulatorTest, FreshStartRunsFrameRateModeAtTenHertz) {
  for (unsigned port : kPorts) {
    SCOPED_TRACE(port);
    EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_SELECT_MODE, port), 2u);
    // 12207 clocks × 1024 lines × 8 ns = 0.09999974 s, about 10.00003 Hz, within 1e-4 of 10.
    EXPECT_EQ(sequenceLength(port), 12207u);
    EXPECT_NEAR(getRate(FG_CAMERASIMULATOR_FRAMERATE, port), 10.0, 1e-4);
    // Mode 2's line rate is 32 pixels per clock over the width: 32 / (1024 × 8 ns) = 3.90625e6.
    EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_LINERATE, port), 32 / (1024 * 8e-9));
    EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, port), 3999.9999999999995);
  }
}

TEST_F(SimulatorTest, LineRateIsLimitedByEachPortsPixelRate) {
  struct Case {
    unsigned port;
    double accepted, refused;
  } cases[] = {{0, 1893939.39, 1893939.40}, {1, 3787878.78, 3787878.79}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    selectMode(1, c.port);
    EXPECT_EQ(instance->setDouble(FG_CAMERASIMULATOR_LINERATE, c.refused, c.port), kOutOfRange);
    EXPECT_EQ(instance->setDouble(FG_CAMERASIMULATOR_LINERATE, c.accepted, c.port), 0);
  }
}

TEST_F(SimulatorTest, LineRateModeCountsALinePeriod) {
  selectMode(1);
  ASSERT_EQ(instance->setDouble(FG_CAMERASIMULATOR_LINERATE, 100000.0), 0);
  // 100 kHz gives 1 / (1e5 × 8 ns) = 1250 clocks per line. Mode 1 writes one active clock and a
  // line without gap, so both width registers hold 32.
  EXPECT_EQ(board.writeTrace(), simWrites(0, {"PixelFrequency_SequenceLength_ImageWidth=1250",
                                              "PixelFrequency_ActivePixel_Number=1", "Size_ImageWidth=32",
                                              "LineGap_Number=32"}));
  const double inEffect = 1 / (1250 * 8e-9);
  EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_LINERATE), inEffect);
  // The frame is 1024 lines with no gap in this mode.
  EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_FRAMERATE), inEffect / 1024);

  // Width and gap must fit into the line period: R / rate - 32 pixels.
  const auto widest = static_cast<std::uint32_t>(2e9 / inEffect - 32);
  // 2e9 / 1e5 − 32 = 19968, a multiple of 32, so it is accepted as is. With width 1024 the gap may
  // take the remaining 18944, and 18945 rounds up past it.
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, widest + 1), kOutOfRange);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, widest), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 1024), 0);
  const std::uint32_t widestGap = widest - 1024;
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, widestGap + 1), kOutOfRange);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, widestGap), 0);
}

TEST_F(SimulatorTest, FrameRateModeCountsALinePeriodPerFrame) {
  // At 1000 Hz the line period is 122 clocks; taller frames no longer fit.
  ASSERT_EQ(instance->setDouble(FG_CAMERASIMULATOR_FRAMERATE, 1000.0), 0);
  // 1 / (1000 × 1024 × 8 ns) = 122.07 clocks per line, written as 122, followed by the whole
  // gap-free geometry.
  EXPECT_EQ(board.writeTrace(),
            simWrites(0, {"PixelFrequency_SequenceLength_ImageWidth=122", "PixelFrequency_ActivePixel_Number=1",
                          "Size_ImageWidth=32", "LineGap_Number=32", "Size_ImageHeight=1024",
                          "FrameGap_Number=1024"}));
  const double inEffect = 1 / (1024 * 122 * 8e-9);
  EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_FRAMERATE), inEffect);
  // R / (1056 × rate) = 1998848 / 1056 ≈ 1892.9, so 1893 lines are refused.
  const auto tallest = static_cast<std::uint32_t>(2e9 / (1056 * inEffect));
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_HEIGHT, tallest + 1), kOutOfRange);
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_HEIGHT), 1024u);

  // A new height re-applies the frame rate for the new height.
  board.clearLog();
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_HEIGHT, 512), 0);
  // The heights are written first; then the reapplied speed writes 244 (1 / (1000 × 512 × 8 ns) =
  // 244.1) and the whole geometry again.
  EXPECT_EQ(board.writeTrace(),
            simWrites(0, {"Size_ImageHeight=512", "FrameGap_Number=512",
                          "PixelFrequency_SequenceLength_ImageWidth=244", "PixelFrequency_ActivePixel_Number=1",
                          "Size_ImageWidth=32", "LineGap_Number=32", "Size_ImageHeight=512", "FrameGap_Number=512"}));
  // 244 clocks × 512 lines gives about 1000.6 Hz.
  EXPECT_NEAR(getRate(FG_CAMERASIMULATOR_FRAMERATE), 1000.0, 1.0);
}

TEST_F(SimulatorTest, FrameRateLimitUsesTheWholeGeometryWithoutOverflow) {
  selectMode(0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 65504), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_HEIGHT, 65536), 0);
  // R / (65536 x (65504 + 32)) = 0.4657 Hz
  EXPECT_EQ(instance->setDouble(FG_CAMERASIMULATOR_FRAMERATE, 0.47), kOutOfRange);
  // Just under the limit, it is accepted even while pixel frequency mode is selected.
  EXPECT_EQ(instance->setDouble(FG_CAMERASIMULATOR_FRAMERATE, 0.46), 0);
}

TEST_F(SimulatorTest, SelectModeRewritesGeometryAndReappliesTheModesSpeed) {
  selectMode(0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 64), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_FRAME_GAP, 8), 0);
  board.clearLog();
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 1), 0);
  // The clock mode comes first, then the cached geometry: a line of 1088 (34 units) with gap 64
  // and a frame of 1032 with gap 8. Mode 1's speed follows with 12207, the line period the
  // register already held, and a gap-free line. The frame gap survives in mode 1.
  EXPECT_EQ(board.writeTrace(),
            simWrites(0, {"ControlPixelClock_Mode=1", "Size_ImageWidth=34", "LineGap_Number=32",
                          "Size_ImageHeight=1032", "FrameGap_Number=1024",
                          "PixelFrequency_SequenceLength_ImageWidth=12207", "PixelFrequency_ActivePixel_Number=1",
                          "Size_ImageWidth=32", "LineGap_Number=32"}));
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_FRAME_GAP), 8u);

  board.clearLog();
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 0), 0);
  // Back in mode 0 the cached line gap 64 returns, and 40 MHz is rewritten as N = 20 with divisor
  // 100.
  EXPECT_EQ(board.writeTrace(),
            simWrites(0, {"ControlPixelClock_Mode=0", "Size_ImageWidth=34", "LineGap_Number=32",
                          "Size_ImageHeight=1032", "FrameGap_Number=1024", "PixelFrequency_ActivePixel_Number=20",
                          "PixelFrequency_RepeatPat_Divisor=100", "PixelFrequency_SequenceLength_ImageWidth=2000"}));
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_LINE_GAP), 64u);
}

TEST_F(SimulatorTest, FrameRateModeKeepsTheFrameRateInEffect) {
  selectMode(1);
  ASSERT_EQ(instance->setDouble(FG_CAMERASIMULATOR_LINERATE, 20480.0), 0);
  const double inEffect = getRate(FG_CAMERASIMULATOR_FRAMERATE);
  // 20480 Hz is about 6104 clocks per line, and 1024 lines make about 20 Hz.
  EXPECT_NEAR(inEffect, 20.0, 0.01);
  selectMode(2);
  EXPECT_NEAR(getRate(FG_CAMERASIMULATOR_FRAMERATE), inEffect, 0.01);
  // Mode 2 keeps that frame rate and derives the line period from it, rounded to nearest: 1 / (20
  // Hz × 8 ns) / 1024 ≈ 6104.
  EXPECT_EQ(sequenceLength(), static_cast<std::uint32_t>(1 / (inEffect * 8e-9) / 1024 + 0.5));
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_FRAME_GAP), 0u);
}

TEST_F(SimulatorTest, ActiveAndPassiveLeaveTheBufferAloneOutsidePixelFrequencyMode) {
  // Modes 1 and 2 run first, then 0, whose default 40 MHz gives N = 20 of 2000 and 1980 passive.
  for (std::uint32_t m : {1u, 2u, 0u}) {
    SCOPED_TRACE(m);
    selectMode(m);
    for (int id : {FG_CAMERASIMULATOR_ACTIVE, FG_CAMERASIMULATOR_PASSIVE}) {
      // The sentinel shows whether the get wrote, since the call returns 0 either way.
      std::uint32_t buffer = 0xdeadbeef;
      EXPECT_EQ(instance->exports().Fg_getParameterWithType(instance->ref(), id, &buffer, 0, 2), 0);
      const std::uint32_t expected = m != 0 ? 0xdeadbeef : id == FG_CAMERASIMULATOR_ACTIVE ? 20 : 1980;
      EXPECT_EQ(buffer, expected);
    }
  }
}

// Each geometry change republishes the maxima of the geometry it constrains.
TEST_F(SimulatorTest, GeometryChangesRepublishTheGeometryLimits) {
  const int geometry[] = {FG_CAMERASIMULATOR_WIDTH, FG_CAMERASIMULATOR_LINE_GAP, FG_CAMERASIMULATOR_HEIGHT,
                          FG_CAMERASIMULATOR_FRAME_GAP};
  // Reads the published maximum of each geometry record of the port, in the order width, gap,
  // height, frame gap.
  auto maxima = [&](unsigned port) {
    std::vector<std::int32_t> out;
    for (int id : geometry) out.push_back(orca::test::findRecord(*instance, static_cast<int>(port), id)->u.i32.max);
    return out;
  };
  struct Step {
    int id;
    std::uint32_t value;
    std::vector<std::int32_t> widthGapHeightFrameGap;
  } steps[] = {
      {FG_CAMERASIMULATOR_SELECT_MODE, 0, {65536, 65536 - 1024, 65536, 65536 - 1024}},
      {FG_CAMERASIMULATOR_LINE_GAP, 100, {65536 - 128, 65536 - 1024, 65536, 65536 - 1024}},
      {FG_CAMERASIMULATOR_FRAME_GAP, 1000, {65536 - 128, 65536 - 1024, 65536 - 1000, 65536 - 1024}},
      {FG_CAMERASIMULATOR_WIDTH, 2000, {65536 - 128, 65536 - 2016, 65536 - 1000, 65536 - 1024}},
      {FG_CAMERASIMULATOR_HEIGHT, 3000, {65536 - 128, 65536 - 2016, 65536 - 1000, 65536 - 3000}},
  };
  // All steps run on port 0 and then on port 1, each starting from its own defaults.
  for (unsigned port : kPorts)
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << "port " << port << " id " << s.id << " value " << s.value);
      ASSERT_EQ(instance->set(s.id, s.value, port), 0);
      EXPECT_EQ(maxima(port), s.widthGapHeightFrameGap);
    }

  // Frame rate mode: no gaps; width and height must fit the frame period of each
  // port's pixel rate R (W' = 2016, H = 3000).
  const double rates[] = {2000000000.0, 3999999999.9999995};
  for (unsigned port : kPorts) {
    SCOPED_TRACE(port);
    ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 2, port), 0);
    // The frame rate in effect comes from 3000 lines at the register's line period. The width
    // limit is R / (H × rate) − 32 and the height limit R / ((2016 + 32) × rate), both capped at
    // 65536.
    const double frame = 1 / (3000.0 * sequenceLength(port) * 8e-9);
    const auto width = static_cast<std::int32_t>(rates[port] / (3000.0 * frame) - 32);
    const auto height = static_cast<std::int32_t>(rates[port] / (2048.0 * frame));
    EXPECT_EQ(maxima(port), (std::vector<std::int32_t>{std::min(width, 65536), 0, std::min(height, 65536), 0}));
  }
}

// A line period register that reads 0 gives rates of 0 and adds no rate limit.
TEST_F(SimulatorTest, ZeroLinePeriodGivesZeroRatesAndNoRateLimit) {
  const std::string period = simRegister(0, "PixelFrequency_SequenceLength_ImageWidth");
  selectMode(1);
  // Preset after the mode change, because the change writes the register itself.
  board.preset(period, 0);
  EXPECT_EQ(getRate(FG_CAMERASIMULATOR_LINERATE), 0.0);
  EXPECT_EQ(getRate(FG_CAMERASIMULATOR_FRAMERATE), 0.0);
  // A zero period adds no line-rate limit, so width 4096 and a gap are accepted.
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 4096), 0);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 1024), 0);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 64), 0);

  selectMode(2);
  board.preset(period, 0);
  EXPECT_EQ(getRate(FG_CAMERASIMULATOR_FRAMERATE), 0.0);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 4096), 0);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 1024), 0);
  // Preset again, so the height set also meets a zero period whatever the width sets wrote.
  board.preset(period, 0);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_HEIGHT, 2048), 0);
}

TEST_F(SimulatorTest, RefusedRegisterReadFailsTheRateGet) {
  selectMode(0, 0);
  selectMode(0, 1);
  // Only port 0's register fails; both ports were put in mode 0 beforehand.
  board.failReads(simRegister(0, "PixelFrequency_ActivePixel_Number"), -55);
  int result = 0;
  instance->getDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0, &result);
  EXPECT_EQ(result, -55);
  instance->getInt(FG_CAMERASIMULATOR_ACTIVE, 0, &result);
  EXPECT_EQ(result, -55);
  EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 1, 0), 0) << "mode 1 reads no pixel register";
  EXPECT_DOUBLE_EQ(getRate(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1), 40.0) << "port 1 reads its own register";
}

// Every simulator set with the host refusing each of its register accesses in turn:
// the set reports the host's code, a stored value keeps its previous value, and width,
// gaps and rates report what the design holds, writes made before the failure included.
TEST(SimulatorAccessFailures, EveryAccessOfEverySet) {
  constexpr int kRefused = -99;
  struct Case {
    unsigned port;
    std::uint32_t mode;  // the speed mode before the set
    int id;
    double value;
    bool stored;  // its get reports the cached value
  } cases[] = {
      {0, 2, FG_CAMERASIMULATOR_ENABLE, 1, true},          {0, 2, FG_CAMERASIMULATOR_PATTERN, 1, true},
      {0, 2, FG_CAMERASIMULATOR_PATTERN_OFFSET, 7, true},  {0, 2, FG_CAMERASIMULATOR_ROLL, 0, true},
      {0, 2, FG_CAMERASIMULATOR_TRIGGER_MODE, 8, true},    {0, 2, FG_CAMERASIMULATOR_WIDTH, 512, false},
      {0, 2, FG_CAMERASIMULATOR_HEIGHT, 480, true},        {1, 2, FG_CAMERASIMULATOR_HEIGHT, 300, true},
      {0, 2, FG_CAMERASIMULATOR_FRAMERATE, 25, false},     {0, 2, FG_CAMERASIMULATOR_SELECT_MODE, 0, true},
      {0, 2, FG_CAMERASIMULATOR_SELECT_MODE, 1, true},     {0, 0, FG_CAMERASIMULATOR_WIDTH, 512, false},
      {0, 0, FG_CAMERASIMULATOR_LINE_GAP, 64, false},      {1, 0, FG_CAMERASIMULATOR_LINE_GAP, 96, false},
      {0, 0, FG_CAMERASIMULATOR_HEIGHT, 480, true},        {0, 0, FG_CAMERASIMULATOR_FRAME_GAP, 16, false},
      {0, 0, FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 100, false}, {0, 0, FG_CAMERASIMULATOR_SELECT_MODE, 2, true},
      {0, 1, FG_CAMERASIMULATOR_LINERATE, 5000, false},    {0, 1, FG_CAMERASIMULATOR_WIDTH, 2048, false},
      {0, 1, FG_CAMERASIMULATOR_HEIGHT, 2000, true},
  };
  auto& twinport = orca::test::applet("Twinport");
  // The three rates go through setDouble, and every other id as a 32-bit integer.
  auto set = [](orca::test::Instance& in, const Case& c) {
    const bool real = c.id == FG_CAMERASIMULATOR_PIXEL_FREQUENCY || c.id == FG_CAMERASIMULATOR_LINERATE ||
                      c.id == FG_CAMERASIMULATOR_FRAMERATE;
    return real ? in.setDouble(c.id, c.value, c.port) : in.set(c.id, static_cast<std::uint32_t>(c.value), c.port);
  };
  for (const Case& c : cases) {
    long accesses = 0;
    // accesses is set at k = 0 before the bound is checked again. k = 1 to accesses then refuses
    // one access of the set in turn, and the final k lies past the last access, so the set must
    // succeed.
    for (long k = 0; k <= accesses + 1; ++k) {  // k = 0 counts the accesses of a clean set
      SCOPED_TRACE(testing::Message() << "port " << c.port << " mode " << c.mode << " id " << c.id << " = " << c.value
                                      << ", access " << k << " of " << accesses << " refused");
      // A new board and instance for every k, so no refused access or partial write carries into
      // the next run.
      orca::test::Board board;
      orca::test::Instance in(twinport, board);
      ASSERT_TRUE(in.ok());
      // A fresh instance is already in mode 2.
      if (c.mode != 2) {
        ASSERT_EQ(in.set(FG_CAMERASIMULATOR_SELECT_MODE, c.mode, c.port), 0);
      }
      const std::uint32_t before = c.stored ? in.getInt(c.id, c.port) : 0;  // the stored ones are 32-bit
      board.clearLog();
      if (k > 0) simFailAccessNumber(board.get(), k, kRefused);
      const int result = set(in, c);
      if (k == 0) {
        ASSERT_EQ(result, 0);
        accesses = static_cast<long>(board.log().size());
        continue;
      }
      if (k > accesses) {
        EXPECT_EQ(result, 0);
        continue;
      }
      EXPECT_EQ(result, kRefused);
      EXPECT_EQ(in.lastError(), kRefused);
      if (c.stored) {
        EXPECT_EQ(in.getInt(c.id, c.port), before);
      }
      // Height sets skip the height check, since a failed one can leave the cached height apart
      // from the registers.
      expectSimulatorGetsReportTheDesign(in, board, c.port, c.id != FG_CAMERASIMULATOR_HEIGHT);
    }
  }
}

// Start-up flag 1 skips the defaults: the line period register was never written.
class SimulatorWithoutDefaultsTest : public orca::test::AppletTest {
 protected:
  // Flag 1 leaves the line period register at 0 from the start.
  SimulatorWithoutDefaultsTest() : AppletTest("Twinport", 1) {}
};

TEST_F(SimulatorWithoutDefaultsTest, UnwrittenLinePeriodDoesNotBlockTheGeometry) {
  for (unsigned port : kPorts) {
    SCOPED_TRACE(port);
    int result = 1;
    // With a zero line period the frame rate reads 0 and still reports success.
    EXPECT_EQ(instance->getDouble(FG_CAMERASIMULATOR_FRAMERATE, port, &result), 0.0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 2048, port), 0);
    EXPECT_EQ(instance->set(FG_CAMERASIMULATOR_HEIGHT, 2048, port), 0);
    // The height set wrote a line period, so the frame rate now reads about 10 Hz.
    EXPECT_NEAR(instance->getDouble(FG_CAMERASIMULATOR_FRAMERATE, port), 10.0, 0.01);
  }
}

}  // namespace
