// What a loaded configuration leaves behind: for any file that loads, every get
// afterwards reports what the design holds, and saving, loading that file and saving
// again gives the same file. Files are the default save with some keys changed: the
// cases of a table, then a fixed set of generated ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/environment.h"
#include "param_ids.h"
#include "simulator_design.h"

namespace {

using namespace orca::acquisition;
using orca::test::Board;
using orca::test::Instance;
using orca::test::readTextFile;
using orca::test::ScratchDirectory;
using orca::test::writeFile;

struct Change {
  unsigned port;  // the section: 0 [Port A], 1 [Port B]
  const char* key;
  std::string value;
};

// The text with the value of `key` in one section replaced.
std::string changed(std::string text, const Change& c) {
  std::size_t section = text.find(c.port == 0 ? "[Port A]" : "[Port B]");
  std::size_t at = text.find("\n" + std::string(c.key) + "=", section);
  if (section == std::string::npos || at == std::string::npos) return text;
  at += std::string(c.key).size() + 2;
  text.replace(at, text.find(';', at) - at, c.value);
  return text;
}

// The first line in which two texts differ, empty when they are the same.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 1, start = 0;
  while (start < a.size() || start < b.size()) {
    std::size_t endA = a.find('\n', start), endB = b.find('\n', start);
    std::string x = a.substr(start, endA == std::string::npos ? std::string::npos : endA - start);
    std::string y = b.substr(start, endB == std::string::npos ? std::string::npos : endB - start);
    if (x != y || endA != endB) return "line " + std::to_string(line) + ": " + x + " | " + y;
    if (endA == std::string::npos) break;
    start = endA + 1;
    ++line;
  }
  return "";
}

class LoadedState : public orca::test::TwinportTest {
 protected:
  void SetUp() override {
    TwinportTest::SetUp();
    ASSERT_EQ(library()->Fg_saveConfig(instance->ref(), "defaults.mcf"), 0);
    defaults = readTextFile("defaults.mcf");
  }

  // Loads the file into a fresh instance; when it loads, checks the gets against the
  // design and the save, load, save round trip.
  void checkFile(const std::string& what, const std::string& text) {
    SCOPED_TRACE(what);
    writeFile("case.mcf", text);
    Board fresh;
    Instance in(library(), fresh);
    ASSERT_TRUE(in.ok());
    if (library()->Fg_loadConfig(in.ref(), "case.mcf") != 0) return;
    for (unsigned port : {0u, 1u}) expectSimulatorGetsReportTheDesign(in, fresh, port);
    ASSERT_EQ(library()->Fg_saveConfig(in.ref(), "first.mcf"), 0);
    ASSERT_EQ(library()->Fg_loadConfig(in.ref(), "first.mcf"), 0) << "a saved file loads";
    for (unsigned port : {0u, 1u}) expectSimulatorGetsReportTheDesign(in, fresh, port);
    ASSERT_EQ(library()->Fg_saveConfig(in.ref(), "second.mcf"), 0);
    EXPECT_EQ(firstDifference(readTextFile("first.mcf"), readTextFile("second.mcf")), "");
  }

  std::string defaults;
  ScratchDirectory folder{"loaded_state"};
};

TEST_F(LoadedState, RefusedValuesLeaveNothingTheDesignDoesNotHold) {
  struct Case {
    const char* what;
    std::vector<Change> changes;
  } cases[] = {
      {"height 9 with a select mode outside the list",
       {{0, "FG_CAMERASIMULATOR_HEIGHT", "9"}, {0, "FG_CAMERASIMULATOR_SELECT_MODE", "16383"}}},
      {"height 1 with frame gap -1",
       {{0, "FG_CAMERASIMULATOR_HEIGHT", "1"}, {0, "FG_CAMERASIMULATOR_FRAME_GAP", "-1"}}},
      {"height 65536 with frame gap 3 in port B",
       {{1, "FG_CAMERASIMULATOR_HEIGHT", "65536"}, {1, "FG_CAMERASIMULATOR_FRAME_GAP", "3"}}},
      {"pixel frequency mode with gaps and a new height",
       {{0, "FG_CAMERASIMULATOR_SELECT_MODE", "0"}, {0, "FG_CAMERASIMULATOR_LINE_GAP", "64"},
        {0, "FG_CAMERASIMULATOR_FRAME_GAP", "16"}, {0, "FG_CAMERASIMULATOR_HEIGHT", "480"},
        {0, "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "100"}}},
      {"pixel frequency mode refusing its frequency after the geometry",
       {{1, "FG_CAMERASIMULATOR_SELECT_MODE", "0"}, {1, "FG_CAMERASIMULATOR_HEIGHT", "100"},
        {1, "FG_CAMERASIMULATOR_FRAME_GAP", "7"}, {1, "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "-5"}}},
      {"line rate mode", {{0, "FG_CAMERASIMULATOR_SELECT_MODE", "1"}, {0, "FG_CAMERASIMULATOR_LINERATE", "5000"}}},
      {"line rate mode above the port's limit",
       {{1, "FG_CAMERASIMULATOR_SELECT_MODE", "1"}, {1, "FG_CAMERASIMULATOR_LINERATE", "1e12"}}},
      {"frame rate mode with a height its frame rate cannot reach",
       {{0, "FG_CAMERASIMULATOR_HEIGHT", "65536"}, {0, "FG_CAMERASIMULATOR_FRAMERATE", "5000"}}},
      {"a line wider than the design", {{0, "FG_CAMERASIMULATOR_SELECT_MODE", "0"},
                                        {0, "FG_CAMERASIMULATOR_LINE_GAP", "65536"}}},
  };
  for (const Case& c : cases) {
    std::string text = defaults;
    for (const Change& change : c.changes) text = changed(text, change);
    checkFile(c.what, text);
  }
}

// A register the host refuses part way through the select mode: what the handler put
// into effect before the failure stays (the height), the rest returns to its pre-load
// value, and the gets still report what the design holds.
TEST_F(LoadedState, AHandlerFailingPartWayKeepsWhatItApplied) {
  std::string text = defaults;
  for (const Change& c : {Change{0, "FG_CAMERASIMULATOR_SELECT_MODE", "0"}, Change{0, "FG_CAMERASIMULATOR_HEIGHT", "480"},
                          Change{0, "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "100"}})
    text = changed(text, c);
  writeFile("partly.mcf", text);
  board.failWrites("Device1_Process0_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth", -77);
  ASSERT_EQ(library()->Fg_loadConfig(instance->ref(), "partly.mcf"), 0);
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_SELECT_MODE, 0), 2u);
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_HEIGHT, 0), 480u);
  expectSimulatorGetsReportTheDesign(*instance, board, 0);
}

// Generated files: up to four keys of one section changed to values around the
// limits, two in three of them the simulator's; a fixed seed, so every run checks the
// same files.
TEST_F(LoadedState, GeneratedFiles) {
  struct Key {
    const char* name;
    bool real;
  };
  const Key simulatorKeys[] = {
      {"FG_CAMERASIMULATOR_WIDTH", false},          {"FG_CAMERASIMULATOR_LINE_GAP", false},
      {"FG_CAMERASIMULATOR_HEIGHT", false},         {"FG_CAMERASIMULATOR_FRAME_GAP", false},
      {"FG_CAMERASIMULATOR_SELECT_MODE", false},    {"FG_CAMERASIMULATOR_ENABLE", false},
      {"FG_CAMERASIMULATOR_PATTERN", false},        {"FG_CAMERASIMULATOR_TRIGGER_MODE", false},
      {"FG_CAMERASIMULATOR_PIXEL_FREQUENCY", true}, {"FG_CAMERASIMULATOR_LINERATE", true},
      {"FG_CAMERASIMULATOR_FRAMERATE", true},
  };
  const Key otherKeys[] = {
      {"FG_TIMEOUT", false},           {"FG_WIDTH", false},
      {"FG_HEIGHT", false},            {"FG_XOFFSET", false},
      {"FG_FORMAT", false},            {"FG_IMG_SELECT_PERIOD", false},
      {"FG_IMG_SELECT", false},        {"FG_AREATRIGGERMODE", false},
      {"FG_TRIGGERSTATE", false},      {"FG_TRIGGERIN_SRC", false},
      {"FG_TRIGGERIN_DOWNSCALE", false}, {"FG_TRIGGERQUEUE_MODE", false},
      {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", false},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", false}, {"FG_TRIGGEROUT_SELECT_GPO_0", false},
      {"FG_TRIGGEROUT_SELECT_GPO_5", false},          {"FG_TRIGGER_OUTPUT_EVENT_SELECT", false},
      {"FG_TRIGGER_FRAMESPERSECOND", true},           {"FG_TRIGGERIN_DEBOUNCE", true},
      {"FG_TRIGGER_PULSEFORMGEN0_DELAY", true},       {"FG_TRIGGER_PULSEFORMGEN2_WIDTH", true},
  };
  const char* const ints[] = {"0",     "1",     "2",     "3",     "9",     "31",    "32",         "64",
                              "1000",  "1024",  "16383", "32768", "65504", "65535", "65536",      "65537",
                              "-1",    "-32",   "2147483647"};
  const char* const reals[] = {"0", "0.05", "0.1", "1", "2.5", "10", "40", "1137.78", "4000", "5000", "1e6",
                               "1e12", "-1"};
  std::mt19937 random(20240613);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int file = 0; file < 80; ++file) {
    std::string text = defaults, what = "file " + std::to_string(file) + ":";
    const unsigned port = static_cast<unsigned>(pick(2));
    const std::size_t changes = 1 + pick(4);
    for (std::size_t i = 0; i < changes; ++i) {
      const Key& key = pick(3) < 2 ? simulatorKeys[pick(std::size(simulatorKeys))] : otherKeys[pick(std::size(otherKeys))];
      const Change c{port, key.name, key.real ? reals[pick(std::size(reals))] : ints[pick(std::size(ints))]};
      text = changed(text, c);
      what += " " + std::string(port ? "B." : "A.") + c.key + "=" + c.value;
    }
    checkFile(what, text);
  }
}

}  // namespace
