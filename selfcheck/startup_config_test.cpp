// Selfcheck's start-up defaults and its configuration files: the one port section, the
// keys written and read, round trips, and files that are cut short or hold values the
// handlers refuse.
#include <clocale>
#include <string>
#include <vector>

#include "../tests/support/environment.h"
#include "param_ids.h"
#include "selfcheck_test.h"

namespace orca::test {
namespace {

using namespace orca::selfcheck;
using Trace = std::vector<std::string>;

const std::string P0 = "Device1_Process0_Parameters_";
const std::string P1 = "Device1_Process1_Parameters_";
const std::string RAM = P0 + "RAM_Test_";
const std::string kLed = "Device1_Process1_LED_";

// What loading a default file writes, in key order: no width, camera port, format,
// test event or output bitmask.
const Trace kAppliedKeys = {
    "W Device1_Process0_Implementation_TranslateOutputSelect_Value=257",
    "W " + P0 + "Height=1024",
    "W " + P0 + "DMAPerformanceMode=1",
    "W " + P0 + "DMAPerformanceFramerate=100",
    "W " + P1 + "Trigger_Trigger=0",
    "W " + P1 + "Trigger_CLHSPulseMessage=1",
    "W " + RAM + "EnableRAM0=1",
    "W " + RAM + "EnableRAM1=1",
    "W " + RAM + "EnableRAM2=1",
    "W " + RAM + "EnableRAM3=1",
    "W " + RAM + "InjectErrorRAM0=0",
    "W " + RAM + "InjectErrorRAM1=0",
    "W " + RAM + "InjectErrorRAM2=0",
    "W " + RAM + "InjectErrorRAM3=0",
    "W " + kLed + "0_Source_Select=0",
    "W " + kLed + "1_Source_Select=0",
    "W " + kLed + "2_Source_Select=0",
    "W " + kLed + "3_Source_Select=0",
    "W " + P1 + "IO_LEDPattern=0",
    "H 600=1000000",
};

using SelfcheckStartUp = SelfcheckFixture;

// The twenty steps in order, report flag clear: every enabled RAM path, manual LEDs all
// off, one test event; camera port and outputs untouched, nothing read.
TEST_F(SelfcheckStartUp, DefaultListInOrder) {
  const Board fresh;
  auto second = openAnother(fresh);
  ASSERT_TRUE(second->ok());
  EXPECT_EQ(second->startError(), 0);
  // The keys a loaded file applies, with the width and the test event in their places.
  Trace expected = kAppliedKeys;
  expected.insert(expected.begin() + 1, "W " + P0 + "Width=1024");
  expected.insert(expected.end() - 1, "W " + P1 + "Events_GenerateCallbackEvent=2");
  EXPECT_EQ(accesses(fresh), expected);
  for (const SimAccess& e : fresh.log()) EXPECT_EQ(e.port, 0u) << e.name;
  EXPECT_EQ(second->lastError(), 0);
}

// Failures during the defaults are swallowed: the instance starts, and each refused
// value leaves the constructor value in the cache.
TEST_F(SelfcheckStartUp, RefusedDefaultsStillStart) {
  const Board fresh;
  simFailAllWrites(fresh.get(), -66);
  fresh.failWrites("#600", -67);
  auto second = openAnother(fresh);
  ASSERT_TRUE(second->ok());
  EXPECT_EQ(second->startError(), 0);
  EXPECT_EQ(second->lastError(), 0);
  EXPECT_EQ(second->getInt(FG_OUTPUT_SELECT), 257u);
  EXPECT_EQ(second->getInt(FG_WIDTH), 1024u);
  EXPECT_EQ(second->getInt(FG_LED_MODE), 0u);
  EXPECT_EQ(second->getInt(FG_TIMEOUT), 1000000u);
  EXPECT_EQ(second->getInt(FG_GENERATE_TEST_EVENT), 1u);
}

class SelfcheckConfiguration : public SelfcheckFixture {
 protected:
  int save(const char* path) { return library()->Fg_saveConfig(instance->ref(), path); }
  int load(const char* path) { return library()->Fg_loadConfig(instance->ref(), path); }
  static std::string edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
  ScratchDirectory folder{"selfcheck_configuration"};
};

// Header, one section, nineteen keys; the frame rate is the design's, as a double key.
TEST_F(SelfcheckConfiguration, FileLayout) {
  ASSERT_EQ(instance->set(FG_WIDTH, 512), 0);
  ASSERT_EQ(instance->set(FG_CAMERA_PORT, 1), 0);
  board.presetReal(P0 + "DMAPerformanceFramerate", 33.25);
  ASSERT_EQ(save("defaults.mcf"), 0);
  EXPECT_EQ(instance->lastError(), 0);
  EXPECT_EQ(readTextFile("defaults.mcf"),
            "[Kamerasektion]\n\nConfigFileVersion=2.0;\nHersteller='Orcavision GmbH';\nTyp='Selfcheck';\n"
            "Version='1.2';\nLoadAppletId=0;\nAktivePort=0;\n\n[Port A]\n"
            "FG_OUTPUT_SELECT=257;\nFG_HEIGHT=1024;\nFG_DMA_PERFORMANCE_OUTPUT_MODE=1;\n"
            "FG_DMA_PERFORMANCE_FRAMERATE=33.25;\nFG_TRIGGERCAMERA_OUT_SELECT=0;\nFG_CLHS_TRIGGER_PULSE_MESSAGE=1;\n"
            "FG_ENABLE_RAM0=1;\nFG_ENABLE_RAM1=1;\nFG_ENABLE_RAM2=1;\nFG_ENABLE_RAM3=1;\n"
            "FG_INJECT_ERRORS_RAM0=0;\nFG_INJECT_ERRORS_RAM1=0;\nFG_INJECT_ERRORS_RAM2=0;\nFG_INJECT_ERRORS_RAM3=0;\n"
            "FG_GPO=255;\nFG_FRONT_GPO=15;\nFG_LED_MODE=0;\nFG_LED_PATTERN=0;\nFG_TIMEOUT=1000000;\n");
}

// A failing frame rate read leaves its key out; the others are still written.
TEST_F(SelfcheckConfiguration, UnreadableFrameRateIsLeftOut) {
  board.failReads(P0 + "DMAPerformanceFramerate", -9);
  ASSERT_EQ(save("partial.mcf"), 0);
  const std::string text = readTextFile("partial.mcf");
  EXPECT_EQ(text.find("FG_DMA_PERFORMANCE_FRAMERATE"), std::string::npos);
  EXPECT_NE(text.find("FG_TRIGGERCAMERA_OUT_SELECT=0;"), std::string::npos);
}

// Loading applies the keys in file order; the width stays as it was, and the output
// bitmasks in the file are not read.
TEST_F(SelfcheckConfiguration, LoadingAppliesTheKeysButNotWidthOrOutputs) {
  ASSERT_EQ(save("defaults.mcf"), 0);
  writeFile("outputs.mcf", edited(edited(readTextFile("defaults.mcf"), "FG_GPO=255;", "FG_GPO=7;"),
                                  "FG_FRONT_GPO=15;", "FG_FRONT_GPO=3;"));
  ASSERT_EQ(instance->set(FG_WIDTH, 640), 0);
  ASSERT_EQ(instance->set(FG_HEIGHT, 480), 0);
  board.clearLog();
  EXPECT_EQ(load("outputs.mcf"), 0);
  EXPECT_EQ(instance->lastError(), 0);
  EXPECT_EQ(accesses(), kAppliedKeys);
  EXPECT_EQ(instance->getInt(FG_WIDTH), 640u);
  EXPECT_EQ(instance->getInt(FG_HEIGHT), 1024u);
  EXPECT_EQ(instance->getInt(FG_GPO), 255u);
  EXPECT_EQ(instance->getInt(FG_FRONT_GPO), 15u);
}

// Saved from one instance, loaded into another on a second board: the second saves the
// same file and its board holds the same values.
TEST_F(SelfcheckConfiguration, RoundTripThroughASecondInstance) {
  ASSERT_EQ(instance->set(FG_OUTPUT_SELECT, 288), 0);
  ASSERT_EQ(instance->set(FG_HEIGHT, 777), 0);
  ASSERT_EQ(instance->set(FG_DMA_PERFORMANCE_OUTPUT_MODE, 2), 0);
  ASSERT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, 1234.5), 0);
  ASSERT_EQ(instance->set(FG_TRIGGERCAMERA_OUT_SELECT, 1), 0);
  ASSERT_EQ(instance->set(FG_CLHS_TRIGGER_PULSE_MESSAGE, 23), 0);
  ASSERT_EQ(instance->set(FG_ENABLE_RAM1, 0), 0);
  ASSERT_EQ(instance->set(FG_INJECT_ERRORS_RAM2, 1), 0);
  ASSERT_EQ(instance->set(FG_LED_MODE, 1), 0);
  ASSERT_EQ(instance->set(FG_LED_PATTERN, 5), 0);
  ASSERT_EQ(instance->set(FG_TIMEOUT, 3600), 0);
  ASSERT_EQ(save("trip.mcf"), 0);

  const Board other;
  auto copy = openAnother(other);
  ASSERT_TRUE(copy->ok());
  ASSERT_EQ(library()->Fg_loadConfig(copy->ref(), "trip.mcf"), 0);
  ASSERT_EQ(library()->Fg_saveConfig(copy->ref(), "again.mcf"), 0);
  EXPECT_EQ(readTextFile("again.mcf"), readTextFile("trip.mcf"));
  for (const std::string& name :
       {std::string("Device1_Process0_Implementation_TranslateOutputSelect_Value"), P0 + "Height",
        P0 + "DMAPerformanceMode", P1 + "Trigger_Trigger", P1 + "Trigger_CLHSPulseMessage", RAM + "EnableRAM1",
        RAM + "InjectErrorRAM2", kLed + "3_Source_Select", P1 + "IO_LEDPattern"})
    EXPECT_EQ(other.peek(name), board.peek(name)) << name;
  EXPECT_EQ(other.peekReal(P0 + "DMAPerformanceFramerate"), 1234.5);
  EXPECT_EQ(copy->getInt(FG_TIMEOUT), 3600u);
  EXPECT_EQ(copy->getInt(FG_WIDTH), 1024u) << "the width is not in the file";
}

// A file without FG_LED_PATTERN: nothing is cached and no handler runs.
TEST_F(SelfcheckConfiguration, AMissingKeyChangesNothing) {
  ASSERT_EQ(instance->set(FG_HEIGHT, 480), 0);
  ASSERT_EQ(save("full.mcf"), 0);
  writeFile("missing.mcf", edited(edited(readTextFile("full.mcf"), "FG_LED_PATTERN=0;\n", ""), "FG_HEIGHT=480;",
                                  "FG_HEIGHT=240;"));
  board.clearLog();
  EXPECT_EQ(load("missing.mcf"), -5000);
  EXPECT_EQ(instance->lastError(), -5000);
  EXPECT_EQ(instance->getInt(FG_HEIGHT), 480u) << "the first pass stored nothing";
  EXPECT_TRUE(accesses().empty()) << "the second pass applied nothing";
}

// A value its handler refuses returns the parameter to its value before the load, so a
// get reports what the design holds; the other keys take effect.
TEST_F(SelfcheckConfiguration, RefusedValuesKeepTheValuesInEffect) {
  ASSERT_EQ(instance->set(FG_HEIGHT, 480), 0);
  ASSERT_EQ(instance->set(FG_OUTPUT_SELECT, 16), 0);
  ASSERT_EQ(save("full.mcf"), 0);
  std::string text = readTextFile("full.mcf");
  text = edited(text, "FG_HEIGHT=480;", "FG_HEIGHT=0;");
  text = edited(text, "FG_OUTPUT_SELECT=16;", "FG_OUTPUT_SELECT=1;");
  text = edited(text, "FG_DMA_PERFORMANCE_FRAMERATE=100;", "FG_DMA_PERFORMANCE_FRAMERATE=0.5;");
  text = edited(text, "FG_LED_PATTERN=0;", "FG_LED_PATTERN=9;");
  writeFile("refused.mcf", text);
  ASSERT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, 60.0), 0);
  EXPECT_EQ(load("refused.mcf"), 0);
  EXPECT_EQ(instance->lastError(), 0);
  EXPECT_EQ(instance->getInt(FG_HEIGHT), 480u);
  EXPECT_EQ(board.peek(P0 + "Height"), 480u);
  EXPECT_EQ(instance->getInt(FG_OUTPUT_SELECT), 16u);
  EXPECT_EQ(instance->getDouble(FG_DMA_PERFORMANCE_FRAMERATE), 60.0);
  EXPECT_EQ(instance->getInt(FG_LED_PATTERN), 9u);
  EXPECT_EQ(board.peek(P1 + "IO_LEDPattern"), 9u);
  // The bit 0 of the camera status follows the output select in effect.
  EXPECT_EQ(instance->getInt(FG_CAMSTATUS), 1u);
}

// A number beyond the 32-bit range is out of range for its parameter: it must not wrap
// around into a value the handler accepts (2^32 + 1 is not a height of 1).
TEST_F(SelfcheckConfiguration, NumbersBeyondThirtyTwoBitsDoNotWrapAround) {
  ASSERT_EQ(instance->set(FG_HEIGHT, 480), 0);
  ASSERT_EQ(instance->set(FG_LED_PATTERN, 5), 0);
  ASSERT_EQ(save("full.mcf"), 0);
  const struct {
    int id;
    const char* saved;
    const char* inFile;  // wraps to an accepted value
    std::uint32_t kept;
  } rows[] = {
      {FG_HEIGHT, "FG_HEIGHT=480;", "FG_HEIGHT=4294967297;", 480},                        // 1
      {FG_LED_PATTERN, "FG_LED_PATTERN=5;", "FG_LED_PATTERN=4294967299;", 5},             // 3
      {FG_OUTPUT_SELECT, "FG_OUTPUT_SELECT=257;", "FG_OUTPUT_SELECT=-4294967040;", 257},  // 256
      {FG_TIMEOUT, "FG_TIMEOUT=1000000;", "FG_TIMEOUT=4294967896;", 1000000},             // 600
  };
  std::string text = readTextFile("full.mcf");
  for (const auto& row : rows) text = edited(text, row.saved, row.inFile);
  writeFile("wide.mcf", text);
  EXPECT_EQ(load("wide.mcf"), 0);
  for (const auto& row : rows) EXPECT_EQ(instance->getInt(row.id), row.kept) << row.inFile;
  EXPECT_EQ(board.peek(P0 + "Height"), 480u);
  EXPECT_EQ(board.peek(P1 + "IO_LEDPattern"), 5u);
  EXPECT_EQ(board.peek("Device1_Process0_Implementation_TranslateOutputSelect_Value"), 257u);
}

TEST_F(SelfcheckConfiguration, NumbersUseAPointUnderADecimalCommaLocale) {
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string previous = current ? current : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "German")) GTEST_SKIP() << "no German locale";
  ASSERT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, 12.5), 0);
  const int saved = save("comma.mcf");
  const std::string text = readTextFile("comma.mcf");
  ASSERT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, 8.0), 0);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "German");  // saving chose its own
  const int loaded = load("comma.mcf");
  const double rate = instance->getDouble(FG_DMA_PERFORMANCE_FRAMERATE);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(loaded, 0);
  EXPECT_NE(text.find("FG_DMA_PERFORMANCE_FRAMERATE=12.5;"), std::string::npos);
  EXPECT_EQ(text.find(','), std::string::npos);
  EXPECT_EQ(rate, 12.5);
}

TEST_F(SelfcheckConfiguration, AnotherAppletsFileChangesNothing) {
  const Board other;
  Instance twin(applet("Twinport"), other);
  ASSERT_TRUE(twin.ok());
  ASSERT_EQ(applet("Twinport")->Fg_saveConfig(twin.ref(), "twinport.mcf"), 0);
  board.clearLog();
  EXPECT_EQ(load("twinport.mcf"), -5000);
  EXPECT_TRUE(accesses().empty());
}

}  // namespace
}  // namespace orca::test
