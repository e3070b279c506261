// Twinport's configuration files: the two port sections with their 62 keys, and
// round trips through a second instance.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "../platform/bitrun/bitrun.h"
#include "../tests/support/applet_test.h"
#include "../tests/support/environment.h"
#include "param_ids.h"

namespace {

using namespace orca::acquisition;
using orca::test::lines;
using orca::test::readTextFile;
using orca::test::ScratchDirectory;
using orca::test::writeFile;

// Fixture over TwinportTest, which supplies the instance, its board and the library used here.
// save and load act on that one instance, and the round-trip test opens a second instance on
// another board.
class TwinportConfiguration : public orca::test::TwinportTest {
 protected:
  // Both helpers return the library's result code unchanged. The tests treat 0 as success, and
  // load gives -5000 for another applet's file or for one that is missing a key.
  int save(const char* path) { return library()->Fg_saveConfig(instance->ref(), path); }
  int load(const char* path) { return library()->Fg_loadConfig(instance->ref(), path); }
  // Every register of the design with its value, by name.
  static std::vector<std::string> registers(const orca::test::Board& b) {
    // Reads the design's register list from Twinport.hap in the binary directory. It formats each
    // register, indexes 1 through the count inclusive, as name=value peeked from the given board.
    // Two boards' lists therefore line up position by position.
    std::string image = orca::test::readFile(orca::test::joinPath(orca::test::binaryDirectory(), "Twinport.hap"));
    void* hap = hapOpenMemory(image.data(), image.size(), 1);
    std::vector<std::string> out;
    for (int i = 1; i <= hapRegisterCount(hap); ++i) {
      const char* name = hapRegisterName(hap, i);
      out.push_back(std::string(name) + "=" + std::to_string(b.peek(name)));
    }
    hapClose(hap);
    return out;
  }
  ScratchDirectory folder{"twinport_configuration"};
};

TEST_F(TwinportConfiguration, DefaultFileLayout) {
  ASSERT_EQ(save("defaults.mcf"), 0);
  std::vector<std::string> l = lines(readTextFile("defaults.mcf"));
  // The eight header lines, the blank line and section line of port A, then its first two keys
  // with the shared defaults 1000000 and 1024.
  const std::vector<std::string> head = {"[Kamerasektion]", "", "ConfigFileVersion=2.0;", "Hersteller='Orcavision GmbH';",
                                         "Typ='Twinport';", "Version='1.1';", "LoadAppletId=0;", "AktivePort=0;", "",
                                         "[Port A]", "FG_TIMEOUT=1000000;", "FG_WIDTH=1024;"};
  ASSERT_GE(l.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 12), head);
  // 8 header lines, two sections of a blank line, a section line and 62 keys.
  EXPECT_EQ(l.size(), 8u + 2 * (2 + 62));
  std::string text = readTextFile("defaults.mcf");
  // The offset of port B's section line splits the text: a key found before it belongs to port A.
  std::size_t portB = text.find("[Port B]");
  EXPECT_NE(text.find("FG_TRIGGEROUT_SELECT_GPO_3=5;"), std::string::npos);
  EXPECT_GT(text.find("FG_TRIGGEROUT_SELECT_GPO_7=5;"), portB);
  // The first GPO_4 in the text must be the same as the first one at or after port B, so it
  // appears only in port B's section.
  EXPECT_EQ(text.find("FG_TRIGGEROUT_SELECT_GPO_4"), text.find("FG_TRIGGEROUT_SELECT_GPO_4", portB))
      << "port A has no GPO 4";
  // The default speed mode is the frame rate: both gaps are written as 0.
  EXPECT_NE(text.find("FG_CAMERASIMULATOR_LINE_GAP=0;"), std::string::npos);
  EXPECT_NE(text.find("FG_CAMERASIMULATOR_FRAME_GAP=0;"), std::string::npos);
  // These keys are saved from their getters, so the file shows read-back values: the written
  // defaults 1.0 for debounce and 0.0 for delay come back as 1.008 and 0.008.
  EXPECT_NE(text.find("FG_TRIGGER_FRAMESPERSECOND=8;"), std::string::npos);
  EXPECT_NE(text.find("FG_TRIGGERIN_DEBOUNCE=1.008;"), std::string::npos);
  EXPECT_NE(text.find("FG_TRIGGER_PULSEFORMGEN0_DELAY=0.008;"), std::string::npos);
}

// The key names of each section, in file order: 55 keys shared by both ports, then
// the port's own output selections and the two output settings.
TEST_F(TwinportConfiguration, KeysOfEachSectionInOrder) {
  // The 37 keys before the pulse-form generators, in kKeys order. The 16 generator keys and the
  // two trigger settings appended below bring the count to 55.
  std::vector<std::string> shared = {"FG_TIMEOUT", "FG_WIDTH", "FG_HEIGHT", "FG_XOFFSET", "FG_YOFFSET", "FG_FORMAT",
                                     "FG_CAMERASIMULATOR_ENABLE", "FG_CAMERASIMULATOR_WIDTH",
                                     "FG_CAMERASIMULATOR_LINE_GAP", "FG_CAMERASIMULATOR_HEIGHT",
                                     "FG_CAMERASIMULATOR_FRAME_GAP", "FG_CAMERASIMULATOR_PATTERN",
                                     "FG_CAMERASIMULATOR_PATTERN_OFFSET", "FG_CAMERASIMULATOR_ROLL",
                                     "FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_PIXEL_FREQUENCY",
                                     "FG_CAMERASIMULATOR_LINERATE", "FG_CAMERASIMULATOR_FRAMERATE",
                                     "FG_CAMERASIMULATOR_TRIGGER_MODE", "FG_CAMERASIMULATOR_ACTIVE",
                                     "FG_CAMERASIMULATOR_PASSIVE", "FG_IMG_SELECT_PERIOD", "FG_IMG_SELECT",
                                     "FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND",
                                     "FG_TRIGGERIN_DEBOUNCE", "FG_TRIGGERIN_SRC", "FG_TRIGGERIN_POLARITY",
                                     "FG_TRIGGERIN_DOWNSCALE", "FG_TRIGGERIN_DOWNSCALE_PHASE",
                                     "FG_TRIGGERIN_STATS_SOURCE", "FG_TRIGGERIN_STATS_POLARITY",
                                     "FG_TRIGGER_MULTIPLY_PULSES", "FG_TRIGGERQUEUE_MODE",
                                     "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD",
                                     "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD"};
  for (char g = '0'; g <= '3'; ++g)
    for (const char* item : {"DOWNSCALE", "DOWNSCALE_PHASE", "DELAY", "WIDTH"})
      shared.push_back(std::string("FG_TRIGGER_PULSEFORMGEN") + g + "_" + item);
  shared.push_back("FG_TRIGGERCAMERA_OUT_SELECT");
  shared.push_back("FG_CLHS_TRIGGER_PULSE_MESSAGE");
  // Row 0 is port A's bank and row 1 port B's; the row index is the port number used in the loop
  // below.
  const char* own[2][5] = {{"GPO_0", "GPO_1", "GPO_2", "GPO_3", "FRONT_GPO_0"},
                           {"GPO_4", "GPO_5", "GPO_6", "GPO_7", "FRONT_GPO_1"}};

  ASSERT_EQ(save("order.mcf"), 0);
  std::vector<std::string> l = lines(readTextFile("order.mcf"));
  // Keeps only the key name. A section line or blank line has no '=', so find returns npos and
  // substr keeps the whole line.
  for (std::string& line : l) line = line.substr(0, line.find('='));
  ASSERT_GE(l.size(), 8u);
  std::vector<std::string> expected(l.begin(), l.begin() + 8);  // the header, checked above
  for (int port = 0; port < 2; ++port) {
    expected.push_back("");
    expected.push_back(port == 0 ? "[Port A]" : "[Port B]");
    std::vector<std::string> keys = shared;
    for (const char* output : own[port]) keys.push_back(std::string("FG_TRIGGEROUT_SELECT_") + output);
    keys.push_back("FG_TRIGGEROUT_STATS_SOURCE");
    keys.push_back("FG_TRIGGER_OUTPUT_EVENT_SELECT");
    // 55 shared keys + 5 own outputs + 2 output settings.
    ASSERT_EQ(keys.size(), 62u);
    for (const std::string& key : keys) expected.push_back(key);
  }
  EXPECT_EQ(l, expected);
}

// Phase 1 stores the whole section before phase 2 applies it: a wider region is
// checked against the loaded x offset, not the one in effect before the load.
TEST_F(TwinportConfiguration, SetHandlersSeeTheLoadedValuesOfTheirPort) {
  // The file holds width 16000 at the default x offset 0. Before the load, the offset is moved to
  // 30000 with width 1024, so the width handler must see the file's offset of 0, not 30000.
  ASSERT_EQ(instance->set(FG_WIDTH, 16000, 0), 0);
  ASSERT_EQ(save("wide.mcf"), 0);
  ASSERT_EQ(instance->set(FG_WIDTH, 1024, 0), 0);
  ASSERT_EQ(instance->set(FG_XOFFSET, 30000, 0), 0);
  EXPECT_EQ(load("wide.mcf"), 0);
  EXPECT_EQ(instance->getInt(FG_WIDTH, 0), 16000u);
  EXPECT_EQ(instance->getInt(FG_XOFFSET, 0), 0u);
  // The port 0 buffer register shows the width reached the hardware, not just the cache.
  EXPECT_EQ(board.peek("Device1_Process0_Buffer_0_DRAM_A_0_XLength"), 16000u);
}

TEST_F(TwinportConfiguration, FrameRateModeWritesFrameGapZero) {
  // Port 1 in select mode 0, where both gaps are saved as set (16 and 64).
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 0, 1), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_FRAME_GAP, 16, 1), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_LINE_GAP, 64, 1), 0);
  ASSERT_EQ(save("pixel.mcf"), 0);
  std::string text = readTextFile("pixel.mcf");
  std::size_t portB = text.find("[Port B]");
  EXPECT_NE(text.find("FG_CAMERASIMULATOR_FRAME_GAP=16;", portB), std::string::npos);
  EXPECT_NE(text.find("FG_CAMERASIMULATOR_LINE_GAP=64;", portB), std::string::npos);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 2, 1), 0);
  // portB is reused from the first file; the offset still holds because port A did not change
  // between the two saves.
  ASSERT_EQ(save("frame.mcf"), 0);
  text = readTextFile("frame.mcf");
  EXPECT_NE(text.find("FG_CAMERASIMULATOR_FRAME_GAP=0;", portB), std::string::npos);
  EXPECT_NE(text.find("FG_CAMERASIMULATOR_LINE_GAP=0;", portB), std::string::npos);
}

// Saved from one instance, loaded into another on a second board: the second saves the
// same file and its board holds the same register values. Loading replays the keys in
// file order, so the first instance is set up in that order too (the queue mode after
// the trigger start, which in the software mode writes the minimum period itself).
TEST_F(TwinportConfiguration, RoundTripThroughASecondInstance) {
  ASSERT_EQ(instance->set(FG_WIDTH, 512, 0), 0);
  ASSERT_EQ(instance->set(FG_XOFFSET, 64, 0), 0);
  ASSERT_EQ(instance->set(FG_FORMAT, 1, 1), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_ENABLE, 1, 1), 0);
  ASSERT_EQ(instance->set(FG_AREATRIGGERMODE, 4, 0), 0);
  ASSERT_EQ(instance->set(FG_TRIGGERSTATE, 0, 0), 0);
  ASSERT_EQ(instance->set(FG_TRIGGERQUEUE_MODE, 0, 0), 0);
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 25.0, 1), 0);
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_PULSEFORMGEN2_WIDTH, 12.5, 1), 0);
  ASSERT_EQ(instance->set(FG_TRIGGEROUT_SELECT_GPO_5, 20, 1), 0);
  ASSERT_EQ(instance->set(FG_IMG_SELECT_PERIOD, 3, 0), 0);
  ASSERT_EQ(save("trip.mcf"), 0);

  // A separate board and instance, so the comparison covers what loading the file produces
  // elsewhere.
  orca::test::Board other;
  auto copy = openAnother(other);
  ASSERT_TRUE(copy->ok());
  ASSERT_EQ(library()->Fg_loadConfig(copy->ref(), "trip.mcf"), 0);
  ASSERT_EQ(library()->Fg_saveConfig(copy->ref(), "again.mcf"), 0);
  // The second save must match byte for byte, which also checks that getter-saved keys read back
  // the same after loading.
  EXPECT_EQ(readTextFile("again.mcf"), readTextFile("trip.mcf"));
  std::vector<std::string> mine = registers(board), theirs = registers(other);
  ASSERT_EQ(mine.size(), theirs.size());
  for (std::size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(theirs[i], mine[i]);
  EXPECT_EQ(copy->getInt(FG_TRIGGERSTATE, 0), 0u);
  EXPECT_EQ(copy->getInt(FG_TRIGGEROUT_SELECT_GPO_5, 1), 20u);
}

// A file saved by Widelane on a separate board is rejected with -5000, both as the result and as
// the last error. The log, cleared just before, shows no write from the attempt.
TEST_F(TwinportConfiguration, AnotherAppletsFileChangesNothing) {
  orca::test::Board other;
  orca::test::Instance wide(orca::test::applet("Widelane"), other);
  ASSERT_TRUE(wide.ok());
  ASSERT_EQ(orca::test::applet("Widelane")->Fg_saveConfig(wide.ref(), "widelane.mcf"), 0);
  ASSERT_EQ(instance->set(FG_WIDTH, 256, 0), 0);
  board.clearLog();
  EXPECT_EQ(load("widelane.mcf"), -5000);
  EXPECT_EQ(instance->lastError(), -5000);
  EXPECT_EQ(instance->getInt(FG_WIDTH, 0), 256u);
  EXPECT_TRUE(board.writes().empty());
}

TEST_F(TwinportConfiguration, AMissingKeyChangesNothing) {
  ASSERT_EQ(save("full.mcf"), 0);
  std::string text = readTextFile("full.mcf");
  // Removes the key's line from both sections; the loop runs until no copy is left.
  for (std::size_t at; (at = text.find("FG_AREATRIGGERMODE=1;\n")) != std::string::npos;)
    text.erase(at, std::string("FG_AREATRIGGERMODE=1;\n").size());
  // 14 is the length of "FG_WIDTH=1024;". Only the first occurrence, in port A, becomes 640, so an
  // unchanged width proves nothing was stored.
  text.replace(text.find("FG_WIDTH=1024;"), 14, "FG_WIDTH=640;");
  writeFile("missing.mcf", text);
  board.clearLog();
  EXPECT_EQ(load("missing.mcf"), -5000);
  EXPECT_EQ(instance->getInt(FG_WIDTH, 0), 1024u) << "phase 1 stored nothing";
  EXPECT_TRUE(board.writes().empty()) << "phase 2 applied nothing";
}

// A width of 5 is refused by the set handler, yet the load as a whole returns 0 and leaves no last
// error. Port A keeps 1024 in both the getter and the buffer register.
TEST_F(TwinportConfiguration, ARejectedWidthKeepsTheWidthInEffect) {
  ASSERT_EQ(save("full.mcf"), 0);
  std::string text = readTextFile("full.mcf");
  text.replace(text.find("FG_WIDTH=1024;"), 14, "FG_WIDTH=5;");
  writeFile("narrow.mcf", text);
  EXPECT_EQ(load("narrow.mcf"), 0);
  EXPECT_EQ(instance->lastError(), 0);
  EXPECT_EQ(instance->getInt(FG_WIDTH, 0), 1024u) << "the cache reports what the hardware has";
  EXPECT_EQ(board.peek("Device1_Process0_Buffer_0_DRAM_A_0_XLength"), 1024u);
}

TEST_F(TwinportConfiguration, NumbersUseAPointUnderADecimalCommaLocale) {
  const char* current = std::setlocale(LC_ALL, nullptr);
  std::string previous = current ? current : "C";
  // Tries two names for a German locale, which uses a decimal comma, and skips the test if neither
  // exists.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "German")) GTEST_SKIP() << "no German locale";
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 12.5, 0), 0);
  int saved = save("comma.mcf");
  std::string text = readTextFile("comma.mcf");
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 8.0, 0), 0);
  int loaded = load("comma.mcf");
  double rate = instance->getDouble(FG_TRIGGER_FRAMESPERSECOND, 0);
  // Results are kept in locals so the locale is restored before any EXPECT runs.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(loaded, 0);
  EXPECT_NE(text.find("FG_TRIGGER_FRAMESPERSECOND=12.5;"), std::string::npos);
  // No comma anywhere in the file, so no saved value was formatted with the locale's separator.
  EXPECT_EQ(text.find(','), std::string::npos);
  EXPECT_DOUBLE_EQ(rate, 12.5);
}

}  // namespace
