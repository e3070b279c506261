// The area trigger through the exports: the mode and state machine of both ports, the
// frame rate and its minimum-period register, input conditioning, software pulses,
// queue and statistics, each port on its own channel registers and port index.
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/info_records.h"
#include "param_ids.h"

namespace orca::acquisition {
namespace {

using Trace = std::vector<std::string>;

// The same numbers as the TriggerMode enumerators, shortened so the state machine table stays one
// cell per line.
constexpr std::uint32_t GEN = 1, EXT = 2, SYN = 3, SW = 4;  // trigger modes
// The same numbers as the TriggerState enumerators; a fresh port reports GEN and SYS, as the end
// of the state machine test checks for the port it leaves alone.
constexpr std::uint32_t ACT = 0, ASY = 1, SYS = 2;          // trigger states
// Injected through board.failWrites; the tests expect set to hand this code back unchanged when a
// write is refused.
constexpr int kRefused = -3050;
// The minimum-period value written for the 8 Hz rate a fresh port reports; the generator start
// steps and the queue mode writes expect it whenever the stored rate is re-applied.
constexpr std::uint32_t kPeriodAt8Hz = 15624990;

// Names a per-port register of process 2's trigger; the port number only changes the TriggerCam
// suffix, so port 0 and port 1 get separate channels.
std::string channel(unsigned port, const std::string& name) {
  return "Device1_Process2_Trigger_TriggerCam" + std::to_string(port) + "_" + name;
}
// Formats a write as "name=value", the form that board.writeTrace returns, so traces compare as
// plain strings.
std::string assign(const std::string& name, std::uint64_t value) { return name + "=" + std::to_string(value); }

// The register writes of the named steps, in order, for a port whose frame rate is 8 Hz.
Trace expand(unsigned p, const std::string& steps) {
  Trace out;
  // Every step except the strobe's first write goes to the port's own channel.
  auto add = [&](const std::string& name, std::uint64_t v) { out.push_back(assign(channel(p, name), v)); };
  // The generator start holds the queue pulse clear while it selects the queue and writes the
  // period, and lets go of it last; `queue` is 0 for StartGen and 1 for the start inside Rearm.
  auto startGen = [&](int queue) {
    add("Generators_ClearQueuePulse_Mode", 1);
    add("Generators_EnableQueue_Select", queue);
    // Starting re-applies the stored frame rate, which is 8 Hz on a fresh port.
    add("Generators_Generator_MinimumPeriod_Number", kPeriodAt8Hz);
    add("PulseFormGenerators_Enable_Select", 1);
    add("Generators_ClearQueuePulse_Mode", 0);
  };
  // The missing-frame reset sits in the shared monitoring block and takes the port number in its
  // own name, not through channel().
  auto strobe = [&] {
    out.push_back(assign("Device1_Process2_Trigger_Monitoring_CheckForMissingFrame_Cam" + std::to_string(p) +
                             "_ResetMissing_Mode",
                         2));
    add("PulseFormGenerators_Clear_Mode", 2);
  };
  // Steps are split on whitespace, so an empty string expands to an empty trace, meaning no writes
  // at all.
  std::istringstream words(steps);
  for (std::string s; words >> s;) {
    // Hold and Release write 1 and 0 to the pulse form clear register, while Strobe writes 2 to
    // it.
    if (s == "Hold") add("PulseFormGenerators_Clear_Mode", 1);
    else if (s == "Release") add("PulseFormGenerators_Clear_Mode", 0);
    else if (s == "ExtOn") add("TriggerMode_SelectExternal_Select", 1);
    else if (s == "ExtOff") add("TriggerMode_SelectExternal_Select", 0);
    else if (s == "StopGen") add("Generators_ClearQueuePulse_Mode", 1);
    else if (s == "StartGen") startGen(0);
    else if (s == "Strobe") strobe();
    else if (s == "Rearm") {
      // Rearm clears the input downscale, starts the generator with its queue selected, clears the
      // generator downscale and ends with a strobe, in that order.
      add("Downscale_Clear_Mode", 2);
      startGen(1);
      add("Generators_ClearDownscale_Mode", 2);
      strobe();
    } else if (s == "SlaveOn") add("Synchronize_SlaveMode_Select", 1);
    else if (s == "SlaveOff") add("Synchronize_SlaveMode_Select", 0);
    else if (s == "PfgOn") add("PulseFormGenerators_Enable_Select", 1);
    else if (s == "PfgOff") add("PulseFormGenerators_Enable_Select", 0);
    else ADD_FAILURE() << "unknown step " << s;
  }
  return out;
}

// One cell of the state machine: from (mode, state), set the mode or the state.
enum Ports { kBoth, kPort1 };
// A row names where the port starts, the one parameter set from there, and the writes expected, in
// order.
struct Cell {
  // kPort1 rows use the synchronized mode, which port 0 refuses, so the test runs them on port 1
  // only.
  Ports ports;
  std::uint32_t mode, state;
  int id;  // FG_AREATRIGGERMODE or FG_TRIGGERSTATE
  std::uint32_t value;
  // Space-separated words in expand's vocabulary; an empty string means the set must write
  // nothing.
  const char* steps;
};
// Short names so each row of the table fits on one line.
constexpr int M = FG_AREATRIGGERMODE, S = FG_TRIGGERSTATE;

// Each row is run from a fresh instance that enter() has moved to (mode, state), so no row depends
// on the rows before it.
const Cell kStateMachine[] = {
    // Starting.
    {kBoth, GEN, ASY, S, ACT, "Strobe Release StartGen"},
    {kBoth, GEN, SYS, S, ACT, "Strobe StartGen"},
    {kBoth, EXT, ASY, S, ACT, "Rearm Release ExtOn"},
    {kBoth, EXT, SYS, S, ACT, "Hold Rearm Release ExtOn"},
    {kBoth, SW, ASY, S, ACT, "Rearm Release"},
    {kBoth, SW, SYS, S, ACT, "Hold Rearm Release"},
    {kPort1, SYN, ASY, S, ACT, "Strobe Release PfgOn"},
    {kPort1, SYN, SYS, S, ACT, "Hold Strobe Release PfgOn"},
    // Stopping.
    {kBoth, GEN, ACT, S, ASY, "Hold StopGen"},
    {kBoth, GEN, ACT, S, SYS, "StopGen"},
    {kBoth, EXT, ACT, S, ASY, "Hold ExtOff"},
    {kBoth, EXT, ACT, S, SYS, "ExtOff"},
    {kBoth, SW, ACT, S, ASY, "Hold"},
    {kBoth, SW, ACT, S, SYS, ""},
    {kPort1, SYN, ACT, S, ASY, "Hold PfgOff"},
    {kPort1, SYN, ACT, S, SYS, "PfgOff"},
    // Between the stopped states, and a state set to itself.
    {kBoth, GEN, SYS, S, ASY, "Hold"},
    {kBoth, EXT, SYS, S, ASY, "Hold"},
    {kBoth, SW, SYS, S, ASY, "Hold"},
    {kPort1, SYN, SYS, S, ASY, "Hold"},
    {kBoth, GEN, ASY, S, SYS, ""},
    {kBoth, EXT, ASY, S, SYS, ""},
    {kBoth, SW, ASY, S, SYS, ""},
    {kPort1, SYN, ASY, S, SYS, ""},
    {kBoth, GEN, ACT, S, ACT, ""},
    {kBoth, EXT, SYS, S, SYS, ""},
    // Mode change while active.
    {kBoth, GEN, ACT, M, GEN, ""},
    {kBoth, GEN, ACT, M, EXT, "Hold Rearm Release ExtOn"},
    {kBoth, GEN, ACT, M, SW, "Hold Rearm Release"},
    {kPort1, GEN, ACT, M, SYN, "Hold SlaveOn Strobe Release PfgOn"},
    {kBoth, EXT, ACT, M, GEN, "ExtOff Hold Strobe Release StartGen"},
    {kBoth, EXT, ACT, M, EXT, ""},
    {kBoth, EXT, ACT, M, SW, "ExtOff Hold Rearm Release"},
    {kPort1, EXT, ACT, M, SYN, "ExtOff Hold SlaveOn Strobe Release PfgOn"},
    {kBoth, SW, ACT, M, GEN, "Hold Strobe Release StartGen"},
    {kBoth, SW, ACT, M, EXT, "Hold Rearm Release ExtOn"},
    {kBoth, SW, ACT, M, SW, ""},
    {kPort1, SW, ACT, M, SYN, "Hold SlaveOn Strobe Release PfgOn"},
    {kPort1, SYN, ACT, M, GEN, "Hold SlaveOff Strobe Release StartGen"},
    {kPort1, SYN, ACT, M, EXT, "Hold SlaveOff Rearm Release ExtOn"},
    {kPort1, SYN, ACT, M, SW, "Hold SlaveOff Rearm Release"},
    {kPort1, SYN, ACT, M, SYN, ""},
    // Mode change while stopped.
    {kBoth, GEN, ASY, M, EXT, ""},
    {kBoth, GEN, SYS, M, EXT, ""},
    {kBoth, GEN, ASY, M, SW, ""},
    {kBoth, GEN, SYS, M, SW, ""},
    {kBoth, EXT, ASY, M, GEN, "StopGen"},
    {kBoth, EXT, SYS, M, GEN, "StopGen"},
    {kBoth, EXT, ASY, M, SW, ""},
    {kBoth, EXT, SYS, M, SW, ""},
    {kBoth, SW, ASY, M, GEN, "StopGen"},
    {kBoth, SW, SYS, M, GEN, "StopGen"},
    {kBoth, SW, ASY, M, EXT, ""},
    {kBoth, SW, SYS, M, EXT, ""},
    {kBoth, GEN, SYS, M, GEN, ""},
    {kBoth, EXT, ASY, M, EXT, ""},
    {kPort1, GEN, ASY, M, SYN, "SlaveOn PfgOff"},
    {kPort1, GEN, SYS, M, SYN, "Hold SlaveOn PfgOff"},
    {kPort1, EXT, ASY, M, SYN, "SlaveOn PfgOff"},
    {kPort1, EXT, SYS, M, SYN, "Hold SlaveOn PfgOff"},
    {kPort1, SW, ASY, M, SYN, "SlaveOn PfgOff"},
    {kPort1, SW, SYS, M, SYN, "Hold SlaveOn PfgOff"},
    {kPort1, SYN, ASY, M, GEN, "SlaveOff"},
    {kPort1, SYN, SYS, M, GEN, "SlaveOff"},
    {kPort1, SYN, ASY, M, EXT, "SlaveOff"},
    {kPort1, SYN, SYS, M, EXT, "SlaveOff"},
    {kPort1, SYN, ASY, M, SW, "SlaveOff"},
    {kPort1, SYN, SYS, M, SW, "SlaveOff"},
    {kPort1, SYN, SYS, M, SYN, ""},
};

// Runs against a two-port board whose register accesses are logged and can be preset or made to
// fail.
class TriggerTest : public test::TwinportTest {
 protected:
  // The port's trigger in (mode, state), reached from the start-up state.
  void enter(unsigned port, std::uint32_t mode, std::uint32_t state) {
    // Sets the mode before the state, starting from start-up GEN and SYS; the writes this causes
    // are cleared from the log by the caller.
    ASSERT_EQ(instance->set(FG_AREATRIGGERMODE, mode, port), 0);
    ASSERT_EQ(instance->set(FG_TRIGGERSTATE, state, port), 0);
  }
  // Returns a code instead of asserting because gtest's ASSERT macros only work in functions
  // returning void; the caller asserts on the result.
  int fresh() {
    // The old instance is released before the new one opens the same board, and the log is cleared
    // so the construction writes are not part of any trace.
    instance.reset();
    instance = std::make_unique<test::Instance>(library(), board);
    board.clearLog();
    return instance->ok() ? 0 : -1;
  }
  // Pulse form registers that fit any period: no delay, no width.
  void clearPulseForms(unsigned port) {
    for (int k = 0; k < 4; ++k) {
      const std::string g = "PulseFormGenerators_PulseFormGenerator" + std::to_string(k) + "_";
      board.preset(channel(port, g + "Delay_Delay_Width"), 0);
      board.preset(channel(port, g + "Width_Width"), 0);
    }
  }
};

// Walks the whole table on both ports, checking the exact write sequence, that every access
// carries the port's index, and that the other port stays untouched.
TEST_F(TriggerTest, StateMachineWritesEachCellsStepsInOrder) {
  for (const Cell& c : kStateMachine)
    for (unsigned port : {0u, 1u}) {
      // Port 0 has no synchronized mode, so rows that need it are skipped there.
      if (c.ports == kPort1 && port == 0) continue;
      SCOPED_TRACE("port " + std::to_string(port) + " from mode " + std::to_string(c.mode) + " state " +
                   std::to_string(c.state) + (c.id == M ? ": mode " : ": state ") + std::to_string(c.value));
      ASSERT_EQ(fresh(), 0);
      enter(port, c.mode, c.state);
      // Clears the log so the trace holds only the transition under test, not enter()'s writes.
      board.clearLog();
      ASSERT_EQ(instance->set(c.id, c.value, port), 0);
      EXPECT_EQ(board.writeTrace(), expand(port, c.steps));
      // A register access with the wrong port index would reach the other camera's channel.
      for (const SimAccess& a : board.log()) EXPECT_EQ(a.port, port) << a.name;
      // The set parameter takes the new value; the other one keeps the value the row started from.
      EXPECT_EQ(instance->getInt(M, port), c.id == M ? c.value : c.mode);
      EXPECT_EQ(instance->getInt(S, port), c.id == S ? c.value : c.state);
      // The other port must stay at start-up GEN and SYS.
      EXPECT_EQ(instance->getInt(M, 1 - port), GEN);
      EXPECT_EQ(instance->getInt(S, 1 - port), SYS);
    }
}

// The software trigger's record is read only in external mode: every accepted mode or
// state set rewrites the flags for the mode then in effect; a failed one leaves them.
TEST_F(TriggerTest, AccessFlagsFollowTheModeInEffect) {
  // Reads the access flags of port `port`'s software-trigger info record: 1 in external mode and 7
  // otherwise, as the checks below show.
  auto access = [&](unsigned port) { return test::findRecord(*instance, port, FG_SENDSOFTWARETRIGGER)->access; };
  ASSERT_EQ(instance->set(M, EXT, 1), 0);
  EXPECT_EQ(access(1), 1);
  EXPECT_EQ(access(0), 7);
  ASSERT_EQ(instance->set(S, ACT, 1), 0);
  EXPECT_EQ(access(1), 1);
  // The switch from external to software mode passes through Rearm, whose generator start writes
  // EnableQueue; failing that write makes the whole set fail.
  board.failWrites(channel(1, "Generators_EnableQueue_Select"), kRefused);
  EXPECT_EQ(instance->set(M, SW, 1), kRefused);
  // The failed set leaves the flags of the external mode still in effect.
  EXPECT_EQ(access(1), 1);
  // Removes the injected failure so the next set can succeed.
  simClearFaults(board.get());
  ASSERT_EQ(instance->set(M, SW, 1), 0);
  EXPECT_EQ(access(1), 7);
  // Going back to external mode ends with the ExtOn write; if that fails, the flags stay those of
  // software mode.
  board.failWrites(channel(1, "TriggerMode_SelectExternal_Select"), kRefused);
  EXPECT_EQ(instance->set(M, EXT, 1), kRefused);
  EXPECT_EQ(access(1), 7);
}

TEST_F(TriggerTest, ModeAndStateValuesArePortLists) {
  // -6000 is the refusal these tests expect for any value outside a parameter's list or range;
  // port 0's mode list has no synchronized entry.
  EXPECT_EQ(instance->set(M, SYN, 0), -6000);
  EXPECT_EQ(instance->set(M, SYN, 1), 0);
  for (std::uint32_t bad : {0u, 5u, 0xFFFFFFFFu}) {
    EXPECT_EQ(instance->set(M, bad, 1), -6000) << bad;
    // 0 is a valid state (active), so 3, the first value past the list, is used for it instead.
    EXPECT_EQ(instance->set(S, bad == 0 ? 3 : bad, 1), -6000) << bad;
  }
  EXPECT_EQ(instance->getInt(M, 0), GEN);
  EXPECT_EQ(instance->getInt(M, 1), SYN);
}

// A write that fails in the middle of a transition leaves the earlier writes on the board and
// keeps the old state.
TEST_F(TriggerTest, FailedTransitionKeepsTheOldStateAndItsEarlierWrites) {
  board.failWrites(channel(1, "Generators_EnableQueue_Select"), kRefused);
  board.clearLog();
  // GEN from SYS to ACT is Strobe then StartGen; the fourth write of that sequence is made to
  // fail.
  EXPECT_EQ(instance->set(S, ACT, 1), kRefused);
  EXPECT_EQ(instance->getInt(S, 1), SYS);
  // The failed EnableQueue write still shows in the trace; nothing after it is written.
  const Trace expected = {
      assign("Device1_Process2_Trigger_Monitoring_CheckForMissingFrame_Cam1_ResetMissing_Mode", 2),
      assign(channel(1, "PulseFormGenerators_Clear_Mode"), 2),
      assign(channel(1, "Generators_ClearQueuePulse_Mode"), 1),
      assign(channel(1, "Generators_EnableQueue_Select"), 0)};
  EXPECT_EQ(board.writeTrace(), expected);

  // A pulse form that no longer fits the period stops the start at the frame rate.
  simClearFaults(board.get());
  // 125000 ticks is 1 ms according to the statistics test, so this width is 125 ms, the whole
  // period of the 8 Hz rate in effect.
  board.preset(channel(1, "PulseFormGenerators_PulseFormGenerator2_Width_Width"), 125000 * 125);
  // Starting re-applies the frame rate, the width check refuses it with -2079, and the state and
  // rate both stay as they were.
  EXPECT_EQ(instance->set(S, ACT, 1), -2079);
  EXPECT_EQ(instance->getInt(S, 1), SYS);
  EXPECT_DOUBLE_EQ(instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, 1), 8.0);
}

// Each accepted rate writes one period register value and reads back as itself; each refused rate
// writes nothing and leaves the previous rate.
TEST_F(TriggerTest, FramesPerSecondToMinimumPeriod) {
  struct Case {
    double rate;
    int result;
    std::uint32_t period;
  };
  // 12.5 MHz is the highest rate accepted and 0.0291038304567337 Hz the lowest; 0.029 Hz falls
  // below it, 12500000.5 Hz above, and negative or NaN rates are refused.
  const Case cases[] = {
      {12500000.0, 0, 1},
      {8.0, 0, 15624990},
      {100000.0, 0, 1241},
      {0.0291038304567337, 0, 4294967287u},
      {0.029, -6000, 0},
      {12500000.5, -6000, 0},
      {-8.0, -6000, 0},
      {std::numeric_limits<double>::quiet_NaN(), -6000, 0},
  };
  for (unsigned port : {0u, 1u}) {
    clearPulseForms(port);
    // Pulse forms are cleared first so no width limits the rates, and 50 Hz gives a known starting
    // rate that the refused cases must keep.
    ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 50.0, port), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.rate) + " Hz on port " + std::to_string(port));
      const double before = instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, port);
      board.clearLog();
      EXPECT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, c.rate, port), c.result);
      if (c.result == 0) {
        EXPECT_EQ(board.writeTrace(), Trace{assign(channel(port, "Generators_Generator_MinimumPeriod_Number"), c.period)});
        // Within gtest's four-ULP tolerance; the reported rate goes through whole-tick arithmetic
        // and need not be bit-exact.
        EXPECT_DOUBLE_EQ(instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, port), c.rate);
      } else {
        EXPECT_EQ(board.writeTrace(), Trace{});
        // Exact comparison: a refused set must not touch the stored rate at all.
        EXPECT_EQ(instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, port), before);
      }
    }
  }
}

TEST_F(TriggerTest, RateThatNoLongerFitsAPulseWidthKeepsThePreviousRate) {
  // Generator 0 holds 4000 µs: 1000 Hz leaves a 1000 µs period.
  EXPECT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 1000.0, 0), -2079);
  EXPECT_EQ(board.writeTrace(), Trace{});
  EXPECT_DOUBLE_EQ(instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, 0), 8.0);
  // 200 Hz gives 5000 µs, which the 4000 µs width fits.
  EXPECT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 200.0, 0), 0);
  // Generator 3's delay counts as well.
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 100.0, 1), 0);
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_PULSEFORMGEN3_DELAY, 3000.0, 1), 0);
  EXPECT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 250.0, 1), 0);
  EXPECT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 400.0, 1), -2079);
  EXPECT_DOUBLE_EQ(instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, 1), 250.0);
}

// The rate as reported falls one rounding step below the lowest rate; starting the
// generator re-applies the stored rate and succeeds.
TEST_F(TriggerTest, LowestRateSurvivesStartingTheGenerator) {
  // The lowest accepted rate, which reads back one rounding step lower than what was set.
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 0.0291038304567337, 0), 0);
  board.clearLog();
  // Starting the generator from GEN SYS re-applies the rate; it must not refuse the reported value
  // as too low.
  EXPECT_EQ(instance->set(S, ACT, 0), 0);
  const Trace trace = board.writeTrace();
  const std::string period = assign(channel(0, "Generators_Generator_MinimumPeriod_Number"), 4294967287u);
  // The re-applied rate still maps to the same register value, so the period write is unchanged.
  EXPECT_NE(std::find(trace.begin(), trace.end(), period), trace.end());
  EXPECT_EQ(instance->getInt(S, 0), ACT);
}

// Re-applying the frame rate sets the rate that get reports (whole-tick arithmetic in
// doubles): for 0.1 Hz one rounding step above the rate set, where it then stays.
TEST_F(TriggerTest, StartingTheGeneratorReappliesTheReportedRate) {
  // 0.1 Hz reads back one rounding step above the rate set.
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 0.1, 1), 0);
  EXPECT_EQ(instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, 1), 0.10000000000000002);
  // The start re-applies the reported rate, which moves the stored rate one more step up.
  ASSERT_EQ(instance->set(S, ACT, 1), 0);
  EXPECT_EQ(instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, 1), 0.10000000000000003);
  // The change from GEN ACT to software mode goes through Rearm and re-applies the rate once more;
  // this time the reported value no longer moves.
  ASSERT_EQ(instance->set(M, SW, 1), 0);
  EXPECT_EQ(instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, 1), 0.10000000000000003);
  const std::string period = assign(channel(1, "Generators_Generator_MinimumPeriod_Number"), 1249999990u);
  const Trace trace = board.writeTrace();
  // The initial set, the start and the mode change all write 1249999990, so the drift never
  // reaches the register.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), period), 3);
}

// Sources 0 to 7 map to register 0 to 7, 16 to 19 map to register 8 to 11, and everything in
// between or above is refused.
TEST_F(TriggerTest, InputSourcesMapToRegisterValues) {
  struct Case {
    std::uint32_t value;
    int reg;  // -1: refused
  };
  const Case cases[] = {{0, 0},   {7, 7},   {8, -1},  {15, -1}, {16, 8},
                        {19, 11}, {20, -1}, {0xFFFFFFFFu, -1}};
  const struct {
    int id;
    const char* reg;
  } params[] = {{FG_TRIGGERIN_SRC, "InputSelect_Select_Value"}, {FG_TRIGGERIN_STATS_SOURCE, "StatisticsSelect_Select_Value"}};
  for (const auto& p : params)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(p.id) + " := " + std::to_string(c.value));
      // Starts each case from source 3, so a refused set can be checked to leave 3 in place.
      ASSERT_EQ(instance->set(p.id, 3, 1), 0);
      board.clearLog();
      EXPECT_EQ(instance->set(p.id, c.value, 1), c.reg < 0 ? -6000 : 0);
      EXPECT_EQ(board.writeTrace(), c.reg < 0 ? Trace{} : Trace{assign(channel(1, p.reg), c.reg)});
      // The get reports the source number set, not the register value it maps to.
      EXPECT_EQ(instance->getInt(p.id, 1), c.reg < 0 ? 3u : c.value);
    }
  // Polarity takes only 0 or 1; the write trace at the end shows only the accepted sets reached
  // the board.
  for (int id : {FG_TRIGGERIN_POLARITY, FG_TRIGGERIN_STATS_POLARITY}) {
    EXPECT_EQ(instance->set(id, 1, 0), 0);
    EXPECT_EQ(instance->set(id, 2, 0), -6000);
    EXPECT_EQ(instance->getInt(id, 0), 1u);
  }
  EXPECT_EQ(board.writeTrace(), (Trace{assign(channel(0, "InputSelect_Polarity_Invert"), 1),
                                       assign(channel(0, "StatisticsSelect_Polarity_Invert"), 1)}));
}

// Debounce lives in one register shared by both ports (no TriggerCam name); each access uses the
// index of the port that made the call.
TEST_F(TriggerTest, DebounceSharedRegisterWithThePortsIndex) {
  const std::string reg = "Device1_Process2_Trigger_TriggerInput_Debounce8_Prescale_Period";
  struct Case {
    double us;
    int result;
    std::uint32_t units;
  };
  // The register counts units of 0.024 µs: 1.0 µs gives 42, 0.048 gives 2, and 1.512 gives 63;
  // 0.047 µs would still come to 2 units, so the limits are applied to the microseconds, not to
  // the units.
  for (const Case& c : {Case{1.0, 0, 42}, Case{0.048, 0, 2}, Case{1.512, 0, 63}, Case{0.047, -6000, 0},
                        Case{1.513, -6000, 0}, Case{std::nan(""), -6000, 0}}) {
    SCOPED_TRACE(c.us);
    board.clearLog();
    EXPECT_EQ(instance->setDouble(FG_TRIGGERIN_DEBOUNCE, c.us, 1), c.result);
    EXPECT_EQ(board.writeTrace(), c.result ? Trace{} : Trace{assign(reg, c.units)});
    // Every write carries port 1's index, the port that set it.
    for (const SimAccess& a : board.log()) EXPECT_EQ(a.port, 1u);
  }
  ASSERT_EQ(instance->setDouble(FG_TRIGGERIN_DEBOUNCE, 1.0, 1), 0);
  // The get reports the units written, 42 × 0.024 = 1.008 µs, not the 1.0 µs that was requested.
  EXPECT_DOUBLE_EQ(instance->getDouble(FG_TRIGGERIN_DEBOUNCE, 1), 1.008);
  // The last port to set it wins for both.
  EXPECT_DOUBLE_EQ(instance->getDouble(FG_TRIGGERIN_DEBOUNCE, 0), 1.008);
  board.clearLog();
  // A get from port 0 makes exactly one access, and makes it with port 0's index.
  instance->getDouble(FG_TRIGGERIN_DEBOUNCE, 0);
  ASSERT_EQ(board.log().size(), 1u);
  EXPECT_EQ(board.log()[0].port, 0u);
}

// The phase must stay below the downscale: with downscale 4, phase 4 is refused and 3 accepted,
// after which downscale 3 is refused.
TEST_F(TriggerTest, InputDownscaleAndPhaseLimitEachOther) {
  EXPECT_EQ(instance->set(FG_TRIGGERIN_DOWNSCALE, 4, 0), 0);
  EXPECT_EQ(instance->set(FG_TRIGGERIN_DOWNSCALE_PHASE, 4, 0), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGERIN_DOWNSCALE_PHASE, 3, 0), 0);
  EXPECT_EQ(instance->set(FG_TRIGGERIN_DOWNSCALE, 3, 0), -6000);
  // Refused by the downscale's own range, before any comparison with the phase.
  EXPECT_EQ(instance->set(FG_TRIGGERIN_DOWNSCALE, 0x80000000u, 0), -6000);
  EXPECT_EQ(instance->getInt(FG_TRIGGERIN_DOWNSCALE, 0), 4u);
  EXPECT_EQ(board.writeTrace(), (Trace{assign(channel(0, "Downscale_Downscale_Downscale"), 4),
                                       assign(channel(0, "Downscale_Downscale_SelectedPulse"), 4)}));
  // Each port keeps its own downscale, and port 1's was never raised, so even phase 1 is refused
  // there.
  EXPECT_EQ(instance->set(FG_TRIGGERIN_DOWNSCALE_PHASE, 1, 1), -6000);
}

// Growing writes the downscale before the selected pulse, shrinking writes them the other way
// round, so the downscale is never below the selected pulse between the two writes; every change
// ends with a clear.
TEST_F(TriggerTest, MultiplyPulsesGrowsTheDownscaleFirstAndShrinksItLast) {
  const std::string downscale = channel(0, "Generators_Sequence_Downscale");
  const std::string pulse = channel(0, "Generators_Sequence_SelectedPulse");
  const std::string clear = assign(channel(0, "Generators_ClearDownscale_Mode"), 2);
  EXPECT_EQ(instance->set(FG_TRIGGER_MULTIPLY_PULSES, 5, 0), 0);
  EXPECT_EQ(instance->set(FG_TRIGGER_MULTIPLY_PULSES, 3, 0), 0);
  // The accepted range is 1 to 65535; 0 and 65536 write nothing.
  EXPECT_EQ(instance->set(FG_TRIGGER_MULTIPLY_PULSES, 0, 0), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGER_MULTIPLY_PULSES, 65536, 0), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGER_MULTIPLY_PULSES, 65535, 0), 0);
  EXPECT_EQ(board.writeTrace(), (Trace{assign(downscale, 5), assign(pulse, 5), clear, assign(pulse, 3),
                                       assign(downscale, 3), clear, assign(downscale, 65535),
                                       assign(pulse, 65535), clear}));
}

// Checks come in this order: count range, mode, state, then busy; each case below sets the port up
// so that only the next check can fail.
TEST_F(TriggerTest, SoftwareTriggerChecksInOrder) {
  // Queue off: one pulse at most, whatever the mode.
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 2, 0), -6000);
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 0, 0), -6000);
  // 1 is in range but the port is in generator mode, so the set fails with -2140.
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 1, 0), -2140);
  enter(0, SW, ACT);
  // With MaximumReached set and nothing queued, the port counts as not busy.
  board.preset(channel(0, "Generators_Generator_MaximumReached_Status"), 1);
  board.clearLog();
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 1, 0), 0);
  // One pulse is one write of 2 to the software trigger register.
  EXPECT_EQ(board.writeTrace(), Trace{assign(channel(0, "TriggerMode_SoftwareTrigger_Mode"), 2)});
  EXPECT_EQ(instance->getInt(FG_SENDSOFTWARETRIGGER, 0), 1u);

  // Busy: the last pulse is still queued.
  board.preset(channel(0, "Generators_QueueValue_Status"), 1);
  // One queued entry makes the port busy, and with the queue off that refuses the pulse with -60.
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 1, 0), -60);

  // Queue on: up to 2040 pulses, without the busy check.
  ASSERT_EQ(instance->set(FG_TRIGGERQUEUE_MODE, 1, 0), 0);
  board.clearLog();
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 2040, 0), 0);
  // Each pulse is its own write, so 2040 pulses give 2040 writes.
  EXPECT_EQ(board.writeTrace().size(), 2040u);
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 2041, 0), -6000);
  EXPECT_EQ(instance->getInt(FG_SENDSOFTWARETRIGGER, 0), 2040u);

  // Not active, then not in software mode; the count stays the last one sent.
  ASSERT_EQ(instance->set(S, SYS, 0), 0);
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 2, 0), -2141);
  ASSERT_EQ(instance->set(M, EXT, 0), 0);
  // External mode and stopped: -2140 wins, so the mode is checked before the state.
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 2, 0), -2140);
  EXPECT_EQ(instance->getInt(FG_SENDSOFTWARETRIGGER, 0), 2040u);

  // A refused pulse write restores the count too.
  enter(1, SW, ACT);
  ASSERT_EQ(instance->set(FG_TRIGGERQUEUE_MODE, 1, 1), 0);
  board.failWrites(channel(1, "TriggerMode_SoftwareTrigger_Mode"), kRefused);
  EXPECT_EQ(instance->set(FG_SENDSOFTWARETRIGGER, 3, 1), kRefused);
  // The count is restored on failure; port 1 has its own count, so 0 stays rather than port 0's
  // 2040.
  EXPECT_EQ(instance->getInt(FG_SENDSOFTWARETRIGGER, 1), 0u);
}

// Fill level is the queued count, or 1 when nothing is queued and MaximumReached is clear; the
// port's queue-full bit overrides it with 2040.
TEST_F(TriggerTest, BusyFlagAndQueueFillLevels) {
  const std::string maximum = channel(1, "Generators_Generator_MaximumReached_Status");
  const std::string queued = channel(1, "Generators_QueueValue_Status");
  const std::string status = "Device1_Process2_Trigger_Monitoring_ReadQueueStatus_Status";
  EXPECT_EQ(instance->getInt(FG_SOFTWARETRIGGER_IS_BUSY, 1), 0u);
  EXPECT_EQ(instance->getInt(FG_TRIGGERQUEUE_FILLLEVEL, 1), 0u);
  // In generator mode both gets report 0 without any register access.
  EXPECT_EQ(board.log().size(), 0u);

  enter(1, SW, ACT);
  ASSERT_EQ(instance->set(FG_TRIGGER_MULTIPLY_PULSES, 3, 1), 0);
  struct Case {
    std::uint32_t status, maximum, queued;
    std::uint32_t busy, level;
  };
  // Each row presets the status word, MaximumReached and the queued count, then gives the busy
  // flag and fill level the port must report.
  const Case cases[] = {
      {0, 0, 0, 1, 1},          {0, 1, 0, 0, 0},  {0, 1, 17, 1, 17}, {0, 0, 5, 1, 5},
      {1u << 4, 1, 17, 1, 2040},  // port 1's queue-full bit
      {1u << 1, 1, 17, 1, 17},    // port 0's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.maximum) + "/" + std::to_string(c.queued));
    board.preset(status, c.status);
    board.preset(maximum, c.maximum);
    board.preset(queued, c.queued);
    EXPECT_EQ(instance->getInt(FG_SOFTWARETRIGGER_IS_BUSY, 1), c.busy);
    EXPECT_EQ(instance->getInt(FG_TRIGGERQUEUE_FILLLEVEL, 1), c.level);
    // The software queue level is the fill level times the multiply-pulses factor of 3.
    EXPECT_EQ(instance->getInt(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, 1), 3 * c.level);
  }
  board.preset(status, 1u << 4);
  ASSERT_EQ(instance->set(M, EXT, 1), 0);
  // In external mode the queue-full bit still counts, but the software queue level and the busy
  // flag drop to 0.
  EXPECT_EQ(instance->getInt(FG_TRIGGERQUEUE_FILLLEVEL, 1), 2040u);
  EXPECT_EQ(instance->getInt(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, 1), 0u);
  EXPECT_EQ(instance->getInt(FG_SOFTWARETRIGGER_IS_BUSY, 1), 0u);
  ASSERT_EQ(instance->set(S, ASY, 1), 0);
  // Stopped, the fill level reads 0 even with the queue-full bit set.
  EXPECT_EQ(instance->getInt(FG_TRIGGERQUEUE_FILLLEVEL, 1), 0u);
}

// Port 0's bit is 0 and port 1's is 3 in the shared status word; generator and synchronized modes
// report 0 whatever the word holds.
TEST_F(TriggerTest, ExceededPeriodLimitsIsThePortsBitOutsideGeneratorMode) {
  const std::string status = "Device1_Process2_Trigger_Monitoring_ReadQueueStatus_Status";
  board.preset(status, 0x3F);
  EXPECT_EQ(instance->getInt(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, 0), 0u);
  ASSERT_EQ(instance->set(M, EXT, 0), 0);
  ASSERT_EQ(instance->set(M, SYN, 1), 0);
  EXPECT_EQ(instance->getInt(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, 1), 0u);
  ASSERT_EQ(instance->set(M, SW, 1), 0);
  for (std::uint32_t word : {1u, 8u}) {
    board.preset(status, word);
    // Word 1 sets only port 0's bit and word 8 only port 1's.
    EXPECT_EQ(instance->getInt(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, 0), word == 1 ? 1u : 0u);
    EXPECT_EQ(instance->getInt(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, 1), word == 8 ? 1u : 0u);
  }
  board.clearLog();
  // One read of the shared word, made with the calling port's index.
  instance->getInt(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, 1);
  ASSERT_EQ(board.log().size(), 1u);
  EXPECT_EQ(board.log()[0].port, 1u);
}

// The clears accept only 1 (kApplyValue), write 2 to their register, and keep the 1 for later
// gets.
TEST_F(TriggerTest, ClearParametersAcceptOnlyApply) {
  const struct {
    int id;
    std::string reg;
  } clears[] = {
      {FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, "Device1_Process2_Trigger_Monitoring_ClearOverrideCam1_Mode"},
      {FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, channel(1, "InputStatistics_ClearPulses_Mode")},
  };
  for (const auto& c : clears) {
    board.clearLog();
    EXPECT_EQ(instance->set(c.id, 0, 1), -6000);
    EXPECT_EQ(instance->set(c.id, 2, 1), -6000);
    EXPECT_EQ(instance->set(c.id, 1, 1), 0);
    EXPECT_EQ(board.writeTrace(), Trace{assign(c.reg, 2)});
    EXPECT_EQ(instance->getInt(c.id, 1), 1u);
  }
  // The min/max clear toggles its register.
  const std::string minMax = channel(1, "InputStatistics_ClearMinMax_Value");
  // The min/max clear writes 1 when the register reads 0 and 0 otherwise, so 7 also goes to 0.
  for (std::uint32_t current : {0u, 1u, 7u}) {
    board.preset(minMax, current);
    board.clearLog();
    EXPECT_EQ(instance->set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 1, 1), 0);
    EXPECT_EQ(board.writeTrace(), Trace{assign(minMax, current == 0 ? 1 : 0)});
  }
  EXPECT_EQ(instance->set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 0, 1), -6000);
}

// Frequencies come from periods in 8 ns ticks; the minimum frequency reads the longest period
// (ReadMax) and the maximum frequency reads the shortest (ReadMin).
TEST_F(TriggerTest, InputStatisticsFrequenciesReportZeroBeforeAPulse) {
  const struct {
    int id;
    const char* reg;
  } stats[] = {{FG_TRIGGERIN_STATS_FREQUENCY, "InputStatistics_ReadPeriod_Status"},
               {FG_TRIGGERIN_STATS_MINFREQUENCY, "InputStatistics_ReadMax_Status"},
               {FG_TRIGGERIN_STATS_MAXFREQUENCY, "InputStatistics_ReadMin_Status"}};
  for (const auto& s : stats) {
    SCOPED_TRACE(s.reg);
    // Starts at 1 so the check sees the get overwrite it: a zero period reads as 0 Hz and still
    // succeeds.
    int result = 1;
    EXPECT_EQ(instance->getDouble(s.id, 0, &result), 0.0);
    EXPECT_EQ(result, 0);
    board.preset(channel(0, s.reg), 125000);
    // 125000 ticks × 8 ns = 1 ms, giving 1000 Hz.
    EXPECT_DOUBLE_EQ(instance->getDouble(s.id, 0), 1000.0);
    board.preset(channel(0, s.reg), 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(instance->getDouble(s.id, 0), 1 / (4294967295.0 * 8 * 1e-9));
    // The presets went to port 0's channel, so port 1 still reads 0.
    EXPECT_EQ(instance->getDouble(s.id, 1), 0.0);
  }
  board.preset(channel(1, "InputStatistics_ReadPulses_Status"), 99);
  EXPECT_EQ(instance->getInt(FG_TRIGGERIN_STATS_PULSECOUNT, 1), 99u);
  // The GPI status registers are shared between ports; port 1's gets must still make every access
  // with its own index.
  board.preset("Device1_Process2_Trigger_TriggerInput_InputStatus_Status", 0xA5);
  board.preset("Device1_Process2_Trigger_TriggerInput_InputStatusFrontGPI_Status", 0x9);
  board.clearLog();
  EXPECT_EQ(instance->getInt(FG_GPI, 1), 0xA5u);
  EXPECT_EQ(instance->getInt(FG_FRONT_GPI, 1), 0x9u);
  for (const SimAccess& a : board.log()) EXPECT_EQ(a.port, 1u);
}

// In generator mode the queue mode is only stored; elsewhere it writes the period, the queue-full
// value and the enable, in that order.
TEST_F(TriggerTest, QueueModeWritesOnlyOutsideGeneratorMode) {
  // Queue off writes period 10 and full value 1; queue on writes back the stored 8 Hz period and a
  // full value of 2040.
  const Trace off = {assign(channel(0, "Generators_Generator_MinimumPeriod_Number"), 10),
                     assign(channel(0, "Generators_Queue_QueueFullValue_Number"), 1),
                     assign(channel(0, "Generators_Queue_QueueEnabled_Select"), 0)};
  const Trace on = {assign(channel(0, "Generators_Generator_MinimumPeriod_Number"), kPeriodAt8Hz),
                    assign(channel(0, "Generators_Queue_QueueFullValue_Number"), 2040),
                    assign(channel(0, "Generators_Queue_QueueEnabled_Select"), 1)};
  EXPECT_EQ(instance->set(FG_TRIGGERQUEUE_MODE, 1, 0), 0);
  EXPECT_EQ(board.writeTrace(), Trace{});
  EXPECT_EQ(instance->getInt(FG_TRIGGERQUEUE_MODE, 0), 1u);
  ASSERT_EQ(instance->set(M, EXT, 0), 0);
  board.clearLog();
  EXPECT_EQ(instance->set(FG_TRIGGERQUEUE_MODE, 0, 0), 0);
  EXPECT_EQ(board.writeTrace(), off);
  board.clearLog();
  EXPECT_EQ(instance->set(FG_TRIGGERQUEUE_MODE, 1, 0), 0);
  EXPECT_EQ(board.writeTrace(), on);
  EXPECT_EQ(instance->set(FG_TRIGGERQUEUE_MODE, 2, 0), -6000);
  EXPECT_EQ(instance->getInt(FG_TRIGGERQUEUE_MODE, 0), 1u);
}

// Both thresholds accept 2 to 2047 and write their own hysteresis level; 1 and 2048 write nothing.
TEST_F(TriggerTest, QueueThresholds) {
  for (int id : {FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD}) {
    EXPECT_EQ(instance->set(id, 1, 1), -6000);
    EXPECT_EQ(instance->set(id, 2048, 1), -6000);
    EXPECT_EQ(instance->set(id, 2, 1), 0);
    EXPECT_EQ(instance->set(id, 2047, 1), 0);
    EXPECT_EQ(instance->getInt(id, 1), 2047u);
  }
  EXPECT_EQ(board.writeTrace(), (Trace{assign(channel(1, "Hysteresis_OnLevel_Number"), 2),
                                       assign(channel(1, "Hysteresis_OnLevel_Number"), 2047),
                                       assign(channel(1, "Hysteresis_OffLevel_Number"), 2),
                                       assign(channel(1, "Hysteresis_OffLevel_Number"), 2047)}));
}

// -12 is the result these tests expect for a set on a read-only parameter.
TEST_F(TriggerTest, ReadOnlyTriggerParameters) {
  for (int id : {FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, FG_GPI, FG_FRONT_GPI, FG_SOFTWARETRIGGER_IS_BUSY,
                 FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, FG_TRIGGERIN_STATS_PULSECOUNT, FG_TRIGGERIN_STATS_FREQUENCY,
                 FG_TRIGGERIN_STATS_MINFREQUENCY, FG_TRIGGERIN_STATS_MAXFREQUENCY, FG_TRIGGERQUEUE_FILLLEVEL})
    EXPECT_EQ(instance->set(id, 1, 0), -12) << id;
}

// Uses the one-channel board, whose trigger sits in process 1.
class WidelaneTriggerTest : public test::WidelaneTest {};

TEST_F(WidelaneTriggerTest, OneChannelInTheTriggerProcess) {
  // The one-channel board has no synchronized mode to offer.
  EXPECT_EQ(instance->set(FG_AREATRIGGERMODE, SYN, 0), -6000);
  EXPECT_EQ(instance->set(FG_TRIGGERSTATE, ACT, 0), 0);
  // Starting from start-up runs the same Strobe then StartGen sequence as on the twin board, on
  // Cam0 of process 1.
  const Trace trace = board.writeTrace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "Device1_Process1_Trigger_Monitoring_CheckForMissingFrame_Cam0_ResetMissing_Mode=2");
  EXPECT_EQ(trace.back(), "Device1_Process1_Trigger_TriggerCam0_Generators_ClearQueuePulse_Mode=0");
  // Port 1 does not exist here, so the set fails with -2070.
  EXPECT_EQ(instance->set(FG_TRIGGERSTATE, ACT, 1), -2070);
}

}  // namespace
}  // namespace orca::acquisition
