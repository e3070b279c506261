// Fault-injection sweep through the exports of every applet: a set of every writable
// parameter, the start-up and a configuration load each run once cleanly to count their
// register and host accesses (n), then once per access k = 1 .. n + 1 on a fresh
// instance whose board fails access k.
// - A set returns the injected code and leaves it as the last error (k = n + 1: 0).
//   Afterwards every get and every information record is what a fresh instance
//   reports on a board that received exactly the writes that succeeded: a stored value
//   is the previous one, a value computed from registers is what the design holds.
//   Values an applet keeps as working copies of registers it wrote (the camera
//   simulator's geometry and rates) are checked against those registers instead.
// - Start-up yields an instance whatever access fails, and every get answers; also
//   with direct register and design access switched on.
// - A direct register ("DRA_") or design parameter ("DDSA_") set returns the injected
//   code, leaves it as the last error and changes nothing.
// - A load returns 0 with last error 0 (failures of its sets are dropped), every get
//   answers, and the instance's saved file loads back into it unchanged (but for one
//   rule of the simulator's frame rate mode, see onlyTheFrameRateModesRateDiffers).
// Nothing leaks (LSan in the sanitizer build): every host and image handle is closed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../../platform/bitrun/bitrun.h"
#include "../../tests/support/applet_test.h"
#include "../../tests/support/environment.h"
#include "../../tests/support/info_records.h"
#include "../../twinport/simulator_design.h"

namespace orca::test {
namespace {

constexpr int kInjected = -7321;  // a code no layer produces itself

// A value the parameter accepts on a fresh instance, after the setup sets.
struct Setting {
  const char* name;
  double value;
};
struct ValueRow {
  const char* name;
  double value;
  std::vector<Setting> setup;
};

// One row per writable parameter of the acquisition applets.
const std::vector<ValueRow> kAcquisitionRows = {
    {"FG_TIMEOUT", 5000, {}},
    {"FG_WIDTH", 512, {}},
    {"FG_HEIGHT", 512, {}},
    {"FG_XOFFSET", 64, {}},
    {"FG_YOFFSET", 16, {}},
    {"FG_FORMAT", 1, {}},
    {"FG_CAMERASIMULATOR_ENABLE", 1, {}},
    {"FG_CAMERASIMULATOR_WIDTH", 512, {}},
    {"FG_CAMERASIMULATOR_LINE_GAP", 64, {{"FG_CAMERASIMULATOR_SELECT_MODE", 0}}},
    {"FG_CAMERASIMULATOR_HEIGHT", 512, {}},
    {"FG_CAMERASIMULATOR_FRAME_GAP", 16, {{"FG_CAMERASIMULATOR_SELECT_MODE", 0}}},
    {"FG_CAMERASIMULATOR_PATTERN", 1, {}},
    {"FG_CAMERASIMULATOR_PATTERN_OFFSET", 7, {}},
    {"FG_CAMERASIMULATOR_ROLL", 0, {}},
    {"FG_CAMERASIMULATOR_SELECT_MODE", 0, {}},
    {"FG_CAMERASIMULATOR_PIXEL_FREQUENCY", 1000, {{"FG_CAMERASIMULATOR_SELECT_MODE", 0}}},
    {"FG_CAMERASIMULATOR_LINERATE", 100000, {{"FG_CAMERASIMULATOR_SELECT_MODE", 1}}},
    {"FG_CAMERASIMULATOR_FRAMERATE", 20, {}},
    {"FG_CAMERASIMULATOR_TRIGGER_MODE", 8, {}},
    {"FG_IMG_SELECT_PERIOD", 4, {}},
    {"FG_IMG_SELECT", 2, {{"FG_IMG_SELECT_PERIOD", 4}}},
    {"FG_AREATRIGGERMODE", 4, {}},
    {"FG_TRIGGERSTATE", 0, {}},
    {"FG_TRIGGER_FRAMESPERSECOND", 100, {}},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", 1, {}},
    {"FG_TRIGGERIN_DEBOUNCE", 0.504, {}},
    {"FG_TRIGGERIN_SRC", 2, {}},
    {"FG_TRIGGERIN_POLARITY", 1, {}},
    {"FG_TRIGGERIN_DOWNSCALE", 3, {}},
    {"FG_TRIGGERIN_DOWNSCALE_PHASE", 1, {{"FG_TRIGGERIN_DOWNSCALE", 3}}},
    {"FG_SENDSOFTWARETRIGGER", 1, {{"FG_AREATRIGGERMODE", 4}, {"FG_TRIGGERSTATE", 0}}},
    {"FG_TRIGGERIN_STATS_SOURCE", 3, {}},
    {"FG_TRIGGERIN_STATS_POLARITY", 1, {}},
    {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 1, {}},
    {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", 1, {}},
    {"FG_TRIGGER_MULTIPLY_PULSES", 2, {}},
    {"FG_TRIGGERQUEUE_MODE", 1, {}},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 1000, {}},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 10, {}},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 2, {}},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 1, {{"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 2}}},
    {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 1.6, {}},
    {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 8, {}},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 3, {}},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 2, {{"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 3}}},
    {"FG_TRIGGER_PULSEFORMGEN1_DELAY", 3.2, {}},
    {"FG_TRIGGER_PULSEFORMGEN1_WIDTH", 16, {}},
    {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", 4, {}},
    {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE", 3, {{"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", 4}}},
    {"FG_TRIGGER_PULSEFORMGEN2_DELAY", 4.8, {}},
    {"FG_TRIGGER_PULSEFORMGEN2_WIDTH", 24, {}},
    {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", 5, {}},
    {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", 4, {{"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", 5}}},
    {"FG_TRIGGER_PULSEFORMGEN3_DELAY", 6.4, {}},
    {"FG_TRIGGER_PULSEFORMGEN3_WIDTH", 32, {}},
    {"FG_TRIGGERCAMERA_OUT_SELECT", 2, {}},
    {"FG_CLHS_TRIGGER_PULSE_MESSAGE", 23, {}},
    {"FG_TRIGGEROUT_SELECT_GPO_0", 1, {}},
    {"FG_TRIGGEROUT_SELECT_GPO_1", 2, {}},
    {"FG_TRIGGEROUT_SELECT_GPO_2", 3, {}},
    {"FG_TRIGGEROUT_SELECT_GPO_3", 4, {}},
    {"FG_TRIGGEROUT_SELECT_GPO_4", 5, {}},
    {"FG_TRIGGEROUT_SELECT_GPO_5", 6, {}},
    {"FG_TRIGGEROUT_SELECT_GPO_6", 7, {}},
    {"FG_TRIGGEROUT_SELECT_GPO_7", 8, {}},
    {"FG_TRIGGEROUT_SELECT_FRONT_GPO_0", 9, {}},
    {"FG_TRIGGEROUT_SELECT_FRONT_GPO_1", 10, {}},
    {"FG_TRIGGEROUT_STATS_SOURCE", 2, {}},
    {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", 1, {}},
    {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", 1, {}},
    {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 1, {}},
};
// One row per writable parameter of the test applet; each differs from its default.
const std::vector<ValueRow> kSelfcheckRows = {
    {"FG_OUTPUT_SELECT", 258, {}},
    {"FG_WIDTH", 512, {}},
    {"FG_HEIGHT", 480, {}},
    {"FG_DMA_PERFORMANCE_OUTPUT_MODE", 2, {}},
    {"FG_DMA_PERFORMANCE_FRAMERATE", 250.5, {}},
    {"FG_CAMERA_PORT", 1, {}},
    {"FG_TRIGGERCAMERA_OUT_SELECT", 1, {}},
    {"FG_CLHS_TRIGGER_PULSE_MESSAGE", 23, {}},
    {"FG_FORMAT", 3, {}},
    {"FG_ENABLE_RAM0", 0, {}},
    {"FG_ENABLE_RAM1", 0, {}},
    {"FG_ENABLE_RAM2", 0, {}},
    {"FG_ENABLE_RAM3", 0, {}},
    {"FG_INJECT_ERRORS_RAM0", 1, {}},
    {"FG_INJECT_ERRORS_RAM1", 1, {}},
    {"FG_INJECT_ERRORS_RAM2", 1, {}},
    {"FG_INJECT_ERRORS_RAM3", 1, {}},
    {"FG_GPO", 170, {}},
    {"FG_FRONT_GPO", 5, {}},
    {"FG_LED_MODE", 1, {}},
    {"FG_LED_PATTERN", 9, {}},
    {"FG_GENERATE_TEST_EVENT", 1, {}},
    {"FG_TIMEOUT", 5000, {}},
};

// Gets an applet answers from working copies of registers it wrote. A fresh instance
// on a board that received the same writes keeps its own copies, so these gets are
// left out of the comparison and checked against the port's registers instead.
struct WorkingCopies {
  std::vector<int> ids;
  void (*check)(Instance& instance, const Board& board, unsigned port);
};
// The camera simulator's width, gaps and rates; the height get is the stored value.
const WorkingCopies kSimulatorCopies = {
    {acquisition::FG_CAMERASIMULATOR_WIDTH, acquisition::FG_CAMERASIMULATOR_LINE_GAP,
     acquisition::FG_CAMERASIMULATOR_FRAME_GAP, acquisition::FG_CAMERASIMULATOR_PIXEL_FREQUENCY,
     acquisition::FG_CAMERASIMULATOR_LINERATE, acquisition::FG_CAMERASIMULATOR_FRAMERATE},
    [](Instance& instance, const Board& board, unsigned port) {
      acquisition::expectSimulatorGetsReportTheDesign(instance, board, port, false);
    }};
const WorkingCopies kNoCopies = {{}, nullptr};

struct SweepApplet {
  const char* name;
  unsigned ports;
  const std::vector<ValueRow>* rows;
  const WorkingCopies* copies;
};
const SweepApplet kApplets[] = {
    {"Twinport", 2, &kAcquisitionRows, &kSimulatorCopies},
    {"Widelane", 1, &kAcquisitionRows, &kSimulatorCopies},
    {"Selfcheck", 1, &kSelfcheckRows, &kNoCopies},
};

struct Counts {
  int parameters = 0;        // (parameter, port) pairs swept
  int accesses = 0;          // accesses of the clean runs, added up
  int faults = 0;            // injected faults
  int currentFrameRate = 0;  // round trips that put the current frame rate into effect
};

// Selecting the simulator's frame rate mode puts the current frame rate into effect
// (the rate of the last pixel frequency or line rate change), not the file's frame
// rate. A load that fails part way through a select mode can leave the new height with
// the old line period, so another rate is in effect: a save records it and loading
// that save selects the current one again. Only that key of a section in frame rate
// mode may differ; every other difference is a finding.
bool onlyTheFrameRateModesRateDiffers(const std::string& saved, const std::string& again) {
  const std::vector<std::string> a = lines(saved), b = lines(again);
  if (a.size() != b.size()) return false;
  bool frameRateMode = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].rfind("FG_CAMERASIMULATOR_SELECT_MODE=", 0) == 0)
      frameRateMode = a[i] == "FG_CAMERASIMULATOR_SELECT_MODE=2;";
    if (a[i] != b[i] && !(frameRateMode && a[i].rfind("FG_CAMERASIMULATOR_FRAMERATE=", 0) == 0)) return false;
  }
  return true;
}

std::string describe(const std::vector<SimAccess>& log) {
  std::string out;
  for (const SimAccess& e : log) {
    char line[256];
    std::snprintf(line, sizeof line, "  %s %s #%d port %u = %llu -> %d\n", e.write ? "write" : "read", e.name, e.id,
                  e.port, static_cast<unsigned long long>(e.value), e.result);
    out += line;
  }
  return out;
}

bool injectedIn(const std::vector<SimAccess>& log) {
  for (const SimAccess& e : log)
    if (e.result == kInjected) return true;
  return false;
}

// Every write that succeeded, made again on another board directly.
void replayWrites(const std::vector<SimAccess>& log, const Board& target) {
  for (const SimAccess& e : log) {
    if (!e.write || e.result != 0) continue;
    if (e.kind == SIM_ACCESS_HOST_PARAMETER)
      simSetHostParameter(target.get(), e.id, e.port, static_cast<std::int64_t>(e.value));
    else if (e.type == 6)
      target.presetText(e.name, e.text);
    else
      target.preset(e.name, e.value);
  }
}

// Every get but those of working copies, and the access flags of every information
// record: those follow the instance's own state. (Limits may follow the registers,
// which keep the writes that succeeded, so they are left out.)
std::string state(Instance& instance, const SweepApplet& applet) {
  const unsigned ports = applet.ports;
  std::string out;
  for (const std::string& line : lines(answers(instance, ports))) {
    bool copy = false;
    for (int id : applet.copies->ids) copy = copy || line.rfind(std::to_string(id) + "/", 0) == 0;
    if (!copy) out += line + "\n";
  }
  for (unsigned port = 0; port < ports; ++port)
    for (const std::string& line : dumpRecords(instance, static_cast<int>(port))) {
      // display|name|id|type|access|...
      std::size_t name = line.find('|'), id = line.find('|', name + 1), type = line.find('|', id + 1),
                  access = line.find('|', type + 1), end = line.find('|', access + 1);
      if (end == std::string::npos) continue;
      out += line.substr(name + 1, id - name - 1) + "/" + std::to_string(port) +
             " access " + line.substr(access + 1, end - access - 1) + "\n";
    }
  return out;
}

class Sweep {
 public:
  explicit Sweep(const SweepApplet& applet) : applet(applet), lib(test::applet(applet.name)) {}

  struct Writable {
    std::string name;
    unsigned port;
  };
  // Every parameter and port whose set reaches a handler: not read-only (-12) and
  // served on that port (not -2070).
  std::vector<Writable> writable() {
    std::vector<Writable> out;
    Board board;
    Instance instance(lib, board);
    EXPECT_TRUE(instance.ok());
    const int count = lib->Fg_getNrOfParameter(instance.ref());
    for (int i = 0; i < count; ++i) {
      const int id = lib->Fg_getParameterId(instance.ref(), i);
      for (unsigned port = 0; port < applet.ports; ++port) {
        std::uint64_t zero = 0;
        const int result = lib->Fg_setParameterWithType(instance.ref(), id, &zero, port, 2);
        if (result != -12 && result != -2070) out.push_back({lib->Fg_getParameterName(instance.ref(), i), port});
      }
    }
    return out;
  }

  const ValueRow* row(const std::string& name) const {
    for (const ValueRow& r : *applet.rows)
      if (name == r.name) return &r;
    return nullptr;
  }

  int set(Instance& instance, const char* name, double value, unsigned port) {
    const int id = lib->Fg_getParameterIdByName(instance.ref(), name);
    const ParameterRecord* record = findRecord(instance, static_cast<int>(port), id);
    unsigned char buffer[8] = {};
    if (record && field<std::int32_t>(record, 0) == 6) {
      std::memcpy(buffer, &value, sizeof value);
      return lib->Fg_setParameterWithType(instance.ref(), id, buffer, port, 5);
    }
    const auto integer = static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
    std::memcpy(buffer, &integer, sizeof integer);
    return lib->Fg_setParameterWithType(instance.ref(), id, buffer, port, 2);
  }

  void prepare(Instance& instance, const ValueRow& r, unsigned port) {
    for (const Setting& s : r.setup) ASSERT_EQ(set(instance, s.name, s.value, port), 0) << "setup " << s.name;
  }

  // The set of one row on one port, clean and with each access failed in turn.
  void sweepSet(const ValueRow& r, unsigned port, Counts* counts) {
    SCOPED_TRACE(std::string(r.name) + " on port " + std::to_string(port));
    const int handlesBefore = hapOpenHandleCount();
    std::vector<SimAccess> clean;
    {
      Board board;
      Instance instance(lib, board);
      ASSERT_NO_FATAL_FAILURE(prepare(instance, r, port));
      board.clearLog();
      ASSERT_EQ(set(instance, r.name, r.value, port), 0) << "the row's value is refused";
      clean = board.log();
    }
    const int total = static_cast<int>(clean.size());
    // One reference serves every k: the writes that succeed before access k + 1 fails
    // begin with those that succeed before access k fails.
    Board reference;
    Instance expected(lib, reference);
    ASSERT_NO_FATAL_FAILURE(prepare(expected, r, port));
    int k = 1;
    for (;; ++k) {
      ASSERT_LE(k, total + 1) << "more accesses fail than the clean set made:\n" << describe(clean);
      SCOPED_TRACE("access " + std::to_string(k) + " failed");
      Board board;
      Instance instance(lib, board);
      ASSERT_NO_FATAL_FAILURE(prepare(instance, r, port));
      board.clearLog();
      simFailAccessNumber(board.get(), k, kInjected);
      const int result = set(instance, r.name, r.value, port);
      const int lastError = instance.lastError();
      simClearFaults(board.get());
      const std::vector<SimAccess> log = board.log();
      if (!injectedIn(log)) {
        EXPECT_EQ(result, 0) << "access " << k << " did not fail, yet the set failed";
        EXPECT_EQ(lastError, 0);
        break;
      }
      EXPECT_EQ(result, kInjected) << "access " << k << " failed:\n" << describe(log);
      EXPECT_EQ(lastError, kInjected) << "access " << k;

      replayWrites(log, reference);
      const std::string want = state(expected, applet), got = state(instance, applet);
      EXPECT_TRUE(want == got) << "after access " << k << " failed, the instance differs from the design:\n"
                               << lineDifference(want, got) << "accesses:\n" << describe(log);
      if (applet.copies->check)
        for (unsigned p = 0; p < applet.ports; ++p) applet.copies->check(instance, board, p);
      EXPECT_EQ(instance.free(), 0);
      EXPECT_EQ(simHandleCount(board.get()), 0);
    }
    // The countdown counts every logged access, the host's own parameters included.
    const int n = k - 1;
    EXPECT_EQ(n, total) << "accesses failed in turn; the clean set made:\n" << describe(clean);
    EXPECT_EQ(expected.free(), 0);
    EXPECT_EQ(hapOpenHandleCount(), handlesBefore);
    counts->parameters += 1;
    counts->accesses += n;
    counts->faults += n;
  }

  const SweepApplet& applet;
  AppletLibrary& lib;
};

void report(const char* what, const SweepApplet& applet, const Counts& c) {
  std::printf("%s sweep of %s: %d parameters on their ports, %d accesses, %d injected faults\n", what, applet.name,
              c.parameters, c.accesses, c.faults);
}

TEST(FaultSweep, EveryWritableParameterHasAValueRowAndEveryRowIsWritable) {
  std::set<std::string> used;
  for (const SweepApplet& applet : kApplets) {
    SCOPED_TRACE(applet.name);
    Sweep sweep(applet);
    for (const auto& [name, port] : sweep.writable()) {
      EXPECT_NE(sweep.row(name), nullptr) << name << " is writable on port " << port << " but has no value row";
      used.insert(name);
    }
  }
  for (const SweepApplet& applet : kApplets)
    for (const ValueRow& r : *applet.rows) EXPECT_TRUE(used.count(r.name)) << r.name << " is writable in no applet";
}

TEST(FaultSweep, AFailedAccessOfASetIsReportedAndLeavesWhatTheDesignHolds) {
  for (const SweepApplet& applet : kApplets) {
    SCOPED_TRACE(applet.name);
    Sweep sweep(applet);
    Counts counts;
    for (const auto& [name, port] : sweep.writable())
      if (const ValueRow* r = sweep.row(name)) sweep.sweepSet(*r, port, &counts);
    report("Set", applet, counts);
  }
}

// Start-up as it is, and with direct register and design access switched on.
struct Switches {
  const char* what;
  const char* value;  // of ORCA_ENABLE_DRA and ORCA_ENABLE_DDSA; null: unset
};
const Switches kSwitches[] = {{"Start-up", nullptr}, {"Start-up with direct access", "1"}};

TEST(FaultSweep, StartUpYieldsAnInstanceWhateverAccessFails) {
  for (const Switches& switches : kSwitches) {
    SCOPED_TRACE(switches.what);
    ScopedEnvironment dra("ORCA_ENABLE_DRA", switches.value), ddsa("ORCA_ENABLE_DDSA", switches.value);
    for (const SweepApplet& applet : kApplets) {
      SCOPED_TRACE(applet.name);
      AppletLibrary& lib = test::applet(applet.name);
      const int handlesBefore = hapOpenHandleCount();
      std::string results;
      int total = 0;
      {
        Board board;
        Instance instance(lib, board);
        ASSERT_TRUE(instance.ok());
        total = static_cast<int>(board.log().size());
        results = answers(instance, applet.ports, false);
      }
      int k = 1;
      for (;; ++k) {
        ASSERT_LE(k, total + 1);
        Board board;
        simFailAccessNumber(board.get(), k, kInjected);
        Instance instance(lib, board);
        simClearFaults(board.get());
        if (!injectedIn(board.log())) break;
        ASSERT_TRUE(instance.ok()) << "access " << k << " failed and start-up gave no instance";
        const std::string after = answers(instance, applet.ports, false);
        EXPECT_TRUE(after == results) << "access " << k << " failed; gets answer differently:\n"
                                      << lineDifference(results, after);
        EXPECT_EQ(instance.free(), 0);
        EXPECT_EQ(simHandleCount(board.get()), 0);
      }
      const int n = k - 1;
      EXPECT_EQ(n, total) << "accesses failed in turn";
      EXPECT_EQ(hapOpenHandleCount(), handlesBefore);
      Counts counts;
      counts.accesses = counts.faults = n;
      report(switches.what, applet, counts);
    }
  }
}

// A writable 32-bit or enumeration entry of port 0 whose name begins with the prefix
// ("DRA_", "DDSA_"), and the name of the register or design parameter behind it.
struct DirectEntry {
  int id = 0;
  std::string target;
};

void findDirectEntry(const ParameterRecord* category, const std::string& prefix, DirectEntry* out) {
  for (int i = 0; i < category->u.c.count && out->id == 0; ++i) {
    const ParameterRecord* r = category->u.c.children[i];
    if (r->type == metadata::kCategory) {
      findDirectEntry(r, prefix, out);
    } else if ((r->type == 1 || r->type == 3) && (r->access & 2) && r->parameterName &&
               std::string(r->parameterName).rfind(prefix, 0) == 0) {
      out->id = r->id;
      out->target = std::string(r->parameterName).substr(prefix.size());
    }
  }
}

// With direct access switched on, a raw register write ("DRA_") and a design parameter
// write ("DDSA_"), each failed at every access in turn: the set returns the injected
// code, which is also the last error, and the register or design parameter keeps its
// value.
TEST(FaultSweep, ADirectAccessSetReportsTheFailedAccessAndChangesNothing) {
  ScopedEnvironment dra("ORCA_ENABLE_DRA", "1"), ddsa("ORCA_ENABLE_DDSA", "1");
  for (const SweepApplet& applet : kApplets) {
    SCOPED_TRACE(applet.name);
    AppletLibrary& lib = test::applet(applet.name);
    Counts counts;
    for (const std::string prefix : {"DRA_", "DDSA_"}) {
      SCOPED_TRACE(prefix);
      DirectEntry entry;
      {
        Board board;
        Instance instance(lib, board);
        ASSERT_TRUE(instance.ok());
        for (const ParameterRecord* top : topLevel(instance, 0)) findDirectEntry(top, prefix, &entry);
      }
      ASSERT_NE(entry.id, 0) << "no writable " << prefix << " entry";
      int total = -1;
      for (int k = 0;; ++k) {  // k = 0: the clean set, which counts the accesses
        ASSERT_LE(k, total + 1);
        SCOPED_TRACE(entry.target + ", access " + std::to_string(k) + " failed");
        Board board;
        Instance instance(lib, board);
        ASSERT_TRUE(instance.ok());
        const std::uint64_t before = board.peek(entry.target);
        std::uint32_t value = before == 0 ? 1 : 0;
        board.clearLog();
        if (k > 0) simFailAccessNumber(board.get(), k, kInjected);
        const int result = lib->Fg_setParameterWithType(instance.ref(), entry.id, &value, 0, 2);
        const int lastError = instance.lastError();
        simClearFaults(board.get());
        const std::vector<SimAccess> log = board.log();
        if (!injectedIn(log)) {
          EXPECT_EQ(result, 0);
          EXPECT_EQ(lastError, 0);
          EXPECT_EQ(board.peek(entry.target), value);
          if (k == 0) {
            total = static_cast<int>(log.size());
            continue;
          }
          EXPECT_EQ(k - 1, total) << "accesses failed in turn";
          counts.parameters += 1;
          counts.accesses += total;
          counts.faults += total;
          break;
        }
        EXPECT_EQ(result, kInjected) << describe(log);
        EXPECT_EQ(lastError, kInjected);
        EXPECT_EQ(board.peek(entry.target), before);
      }
    }
    report("Direct access", applet, counts);
  }
}

TEST(FaultSweep, ALoadWhoseAccessesFailAppliesTheRestAndRoundTrips) {
  ScratchDirectory scratch("fault_sweep_load");
  for (const SweepApplet& applet : kApplets) {
    SCOPED_TRACE(applet.name);
    Sweep sweep(applet);
    const int handlesBefore = hapOpenHandleCount();
    // A file that changes every value the rows give, so that loading it writes.
    const std::string file = std::string(applet.name) + "_rows.mcf";
    {
      Board board;
      Instance instance(sweep.lib, board);
      for (const auto& [name, port] : sweep.writable())
        if (const ValueRow* r = sweep.row(name)) {
          ASSERT_NO_FATAL_FAILURE(sweep.prepare(instance, *r, port));
          sweep.set(instance, r->name, r->value, port);
        }
      ASSERT_EQ(sweep.lib->Fg_saveConfig(instance.ref(), file.c_str()), 0);
    }
    std::string results;
    int total = 0;
    {
      Board board;
      Instance instance(sweep.lib, board);
      results = answers(instance, applet.ports, false);
      board.clearLog();
      ASSERT_EQ(sweep.lib->Fg_loadConfig(instance.ref(), file.c_str()), 0);
      const std::vector<SimAccess> clean = board.log();
      total = static_cast<int>(clean.size());
    }
    Counts counts;
    int k = 1;
    for (;; ++k) {
      ASSERT_LE(k, total + 1);
      Board board;
      Instance instance(sweep.lib, board);
      board.clearLog();
      simFailAccessNumber(board.get(), k, kInjected);
      const int result = sweep.lib->Fg_loadConfig(instance.ref(), file.c_str());
      const int lastError = instance.lastError();
      simClearFaults(board.get());
      EXPECT_EQ(result, 0) << "access " << k;
      EXPECT_EQ(lastError, 0) << "access " << k;
      if (!injectedIn(board.log())) break;
      const std::string after = answers(instance, applet.ports, false);
      EXPECT_TRUE(after == results) << "access " << k << " failed; gets answer differently:\n"
                                    << lineDifference(results, after);
      if (applet.copies->check)
        for (unsigned p = 0; p < applet.ports; ++p) applet.copies->check(instance, board, p);
      ASSERT_EQ(sweep.lib->Fg_saveConfig(instance.ref(), "saved.mcf"), 0);
      ASSERT_EQ(sweep.lib->Fg_loadConfig(instance.ref(), "saved.mcf"), 0);
      ASSERT_EQ(sweep.lib->Fg_saveConfig(instance.ref(), "again.mcf"), 0);
      const std::string saved = readTextFile("saved.mcf"), again = readTextFile("again.mcf");
      if (saved != again && onlyTheFrameRateModesRateDiffers(saved, again)) ++counts.currentFrameRate;
      else EXPECT_TRUE(saved == again) << "access " << k << " failed; save, load, save differs:\n"
                                       << lineDifference(saved, again);
      EXPECT_EQ(instance.free(), 0);
      EXPECT_EQ(simHandleCount(board.get()), 0);
    }
    const int n = k - 1;
    EXPECT_EQ(n, total) << "accesses failed in turn";
    EXPECT_EQ(hapOpenHandleCount(), handlesBefore);
    counts.accesses = counts.faults = n;
    report("Load", applet, counts);
    if (counts.currentFrameRate > 0)
      std::printf("  %d round trips put the current frame rate into effect in frame rate mode\n",
                  counts.currentFrameRate);
  }
}

}  // namespace
}  // namespace orca::test
