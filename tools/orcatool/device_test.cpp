// The simulated board used as a device through the tool: frames acquired into PNG and
// PGM files (pattern pixels at known coordinates, the region, the pacing in simulated
// time) and the board test report on a healthy board and with each preset fault.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../tests/support/environment.h"
#include "tool_run.h"

namespace {

using orca::test::readFile;
using orca::test::ScratchDirectory;
using orca::test::tool;
using orca::test::ToolRun;
using orca::tool::Json;

// A gray image read back from a file the tool wrote; `depth` is the PGM's maximum value.
struct Image {
  // Defaults describe an empty 8-bit image, which readPng returns when decoding fails.
  int width = 0, height = 0, depth = 255;
  std::vector<unsigned> pixels;
  // Rows are stored one after another; indices are widened to size_t before multiplying so large
  // images do not overflow int.
  unsigned at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

Image readPng(const std::string& path) {
  const std::string bytes = readFile(path);
  Image image;
  int channels = 0;
  // Read from memory because stdio support is turned off; 0 as the last argument keeps the file's
  // own channel count.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &image.width, &image.height, &channels, 0);
  EXPECT_NE(data, nullptr) << path << ": " << stbi_failure_reason();
  if (!data) return {};
  EXPECT_EQ(channels, 1) << path << ": gray expected";
  // Width times height times channels samples, one byte each, are copied before the decoder's
  // buffer is freed.
  image.pixels.assign(data, data + image.width * image.height * channels);
  stbi_image_free(data);
  return image;
}

// Reads a binary P5 file: a header of magic, width, height and maximum value, then the samples.
Image readPgm(const std::string& path) {
  std::istringstream in(readFile(path));
  std::string magic;
  Image image;
  in >> magic >> image.width >> image.height >> image.depth;
  in.get();  // the one white-space character before the samples
  EXPECT_EQ(magic, "P5") << path;
  // A maximum above 255 means two bytes per sample, the high byte first, as the shift below
  // combines them.
  const bool wide = image.depth > 255;
  // The loop also stops when the stream runs dry, and the size check after it catches a short
  // file.
  for (int i = 0; i < image.width * image.height && in; ++i) {
    unsigned value = static_cast<unsigned char>(in.get());
    if (wide) value = value << 8 | static_cast<unsigned char>(in.get());
    image.pixels.push_back(value);
  }
  EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) << path;
  return image;
}

// Puts the subcommand name in front, so each case lists only what follows "acquire".
ToolRun acquire(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "acquire");
  return tool(arguments);
}

// Test points include x of 255 and 256, where the 8-bit pattern wraps: (255, 3) on the first frame
// gives 258 & 255, that is 2.
const int kPoints[][2] = {{0, 0}, {1, 0}, {0, 1}, {100, 7}, {255, 3}, {256, 0}, {200, 90}};

TEST(OrcatoolAcquire, SavesNumberedPngFilesOfTheDiagonalPattern) {
  ScratchDirectory scratch("orcatool_acquire_png");
  ToolRun r = acquire({"Twinport", "--frames", "3", "--save", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (int picture = 1; picture <= 3; ++picture) {
    // The fixed "00000" prefix fits picture numbers 1 to 9, enough for three frames.
    const std::string file = "out/Twinport_dma0_00000" + std::to_string(picture) + ".png";
    EXPECT_NE(r.out.find("frame " + std::to_string(picture) + ": "), std::string::npos) << r.out;
    Image image = readPng(file);
    ASSERT_EQ(image.width, 1024) << file;
    ASSERT_EQ(image.height, 1024) << file;
    // The simulator rolls: design frame n adds n; the acquisition's first frame is frame 0.
    for (const auto& p : kPoints)
      EXPECT_EQ(image.at(p[0], p[1]), static_cast<unsigned>(p[0] + p[1] + picture - 1) & 255u)
          << file << " at " << p[0] << "," << p[1];
  }
  // Exact text of the summary line, so both the simulated elapsed time and the rate are checked.
  EXPECT_NE(r.out.find("3 frames in 0.299999 s of simulated time: 10.000 frames per second"), std::string::npos)
      << r.out;
}

// What the applet is told changes the picture: the pattern, its offset and roll, the
// region of interest, the pixel format.
TEST(OrcatoolAcquire, ThePictureFollowsPatternRegionAndFormat) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    int width, height, depth;
    // Read from the second frame's file, so rolling cases add 1: the vertical pattern gives y + 1.
    std::function<unsigned(int x, int y)> expected;  // of the second frame
  };
  const Case cases[] = {
      {"vertical", {"FG_CAMERASIMULATOR_PATTERN=2"}, 1024, 1024, 255,
       [](int, int y) { return static_cast<unsigned>(y + 1) & 255u; }},
      {"horizontal, offset 10, standing", {"FG_CAMERASIMULATOR_PATTERN=1", "FG_CAMERASIMULATOR_PATTERN_OFFSET=10",
                                           "FG_CAMERASIMULATOR_ROLL=0"},
       1024, 1024, 255, [](int x, int) { return static_cast<unsigned>(x + 10) & 255u; }},
      {"region 256 x 128 at 64, 32",
       {"FG_CAMERASIMULATOR_ROLL=0", "FG_WIDTH=256", "FG_HEIGHT=128", "FG_XOFFSET=64", "FG_YOFFSET=32"}, 256, 128, 255,
       [](int x, int y) { return static_cast<unsigned>(x + 64 + y + 32) & 255u; }},
      {"16-bit gray: the design's 8 bits in the high byte", {"FG_FORMAT=FG_GRAY16", "FG_CAMERASIMULATOR_ROLL=0"}, 1024,
       1024, 65535, [](int x, int y) { return (static_cast<unsigned>(x + y) & 255u) << 8; }},
  };
  // Every case saves two PGM frames into "out" and checks picture 2 against its size, depth and
  // expected pixels.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch("orcatool_acquire_pgm");
    std::vector<std::string> arguments = {"Twinport", "--frames", "2", "--save", "out", "--format", "pgm"};
    // Each setting becomes its own --set option, keeping the given order.
    for (const std::string& s : c.settings) arguments.insert(arguments.end(), {"--set", s});
    ToolRun r = acquire(arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    Image image = readPgm("out/Twinport_dma0_000002.pgm");
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_EQ(image.depth, c.depth);
    for (const auto& p : kPoints) {
      // Points outside the region are skipped: the 256 x 128 case drops (256, 0).
      if (p[0] >= c.width || p[1] >= c.height) continue;
      EXPECT_EQ(image.at(p[0], p[1]), c.expected(p[0], p[1])) << "at " << p[0] << "," << p[1];
    }
  }
}

// Frame times and the rate are simulated time: free run at the simulator's rate, the
// generator at its rate (a frame takes 100 ms, a pulse comes every 125 ms). Periods are
// whole clocks of 8 ns: 40 ms is 4883 lines of 1024 clocks, 125 ms 15624999 clocks.
TEST(OrcatoolAcquire, ReportsFrameTimesAndRateInSimulatedTime) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    std::vector<std::int64_t> times;
    double rate;
  };
  const Case cases[] = {
      {"free run at 25 Hz", {"FG_CAMERASIMULATOR_SELECT_MODE=2", "FG_CAMERASIMULATOR_FRAMERATE=25"},
       {40001536, 2 * 40001536, 3 * 40001536}, 25.0},
      {"generator at 8 Hz",
       {"FG_CAMERASIMULATOR_TRIGGER_MODE=9", "FG_AREATRIGGERMODE=ATM_GENERATOR", "FG_TRIGGER_FRAMESPERSECOND=8",
        "FG_TRIGGERSTATE=0"},
       {99999744, 99999744 + 124999992, 99999744 + 2 * 124999992}, 8.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // --json comes before the subcommand and there is no --save, so every frame's file is null.
    std::vector<std::string> arguments = {"--json", "acquire", "Twinport", "--frames", "3"};
    for (const std::string& s : c.settings) arguments.insert(arguments.end(), {"--set", s});
    ToolRun r = tool(arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Json> documents = r.documents();
    ASSERT_EQ(documents.size(), 1u) << r.out;
    const Json& d = documents[0];
    ASSERT_EQ(d["frames"].size(), c.times.size());
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_EQ(d["frames"][i]["picture"], i + 1);
      EXPECT_EQ(d["frames"][i]["timeNs"], c.times[i]) << "frame " << i + 1;
      EXPECT_TRUE(d["frames"][i]["file"].is_null());
    }
    // The rate may differ from the nominal one by one part in ten thousand.
    EXPECT_NEAR(d["framesPerSecond"].get<double>(), c.rate, c.rate * 1e-4);
  }
}

TEST(OrcatoolAcquire, FailuresExitWithOneAndSayWhy) {
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  // Each case names a text that must appear on the error output; the last argument labels a
  // failing case.
  const Case cases[] = {
      {{"Twinport", "--set", "FG_NOPE=1"}, "set FG_NOPE=1 on port 0"},
      {{"Twinport", "--set", "FG_FORMAT=FG_COL24"}, "error -3008"},
      {{"Twinport", "--camera", "--timeout", "1"}, "no picture 1 on DMA 0 within 1 s of simulated time"},
      {{"Twinport", "--dma", "5"}, "on port 5"},
      {{"Nothing"}, "Nothing"},
  };
  for (const Case& c : cases) {
    ToolRun r = acquire(c.arguments);
    EXPECT_EQ(r.status, 1) << c.arguments.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // An unknown format and zero frames are refused by the parser, hence exit status 2 rather than
  // 1.
  EXPECT_EQ(acquire({"Twinport", "--format", "bmp"}).status, 2);
  EXPECT_EQ(acquire({"Twinport", "--frames", "0"}).status, 2);
}

// The tests in the report's order; the JSON test reads RAM 1 at index 2 and DMA maximum rate at
// index 5.
const char* const kTests[] = {"board status", "RAM 0",        "RAM 1",    "RAM 2", "RAM 3",
                              "DMA maximum rate", "DMA custom rate", "GPIO loopback", "LEDs", "test event"};

TEST(OrcatoolSelftest, AHealthyBoardPassesEveryTest) {
  ToolRun r = tool({"selftest"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Each result line starts with PASS or FAIL followed by two blanks.
  for (const char* name : kTests) EXPECT_NE(r.out.find(std::string("PASS  ") + name), std::string::npos) << name;
  EXPECT_NE(r.out.find("all 10 tests passed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2048.00 frames/s measured"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("100.00 frames/s measured at 100 set"), std::string::npos) << r.out;
  // A healthy board writes nothing to the error output.
  EXPECT_EQ(r.err, "");
}

// Each preset fault fails its own test, which the report and the error output name;
// the others pass.
TEST(OrcatoolSelftest, EachPresetFaultFailsItsTest) {
  struct Case {
    std::vector<std::string> fault;
    std::vector<std::string> failed;
    std::string detail;
  };
  // With "0:3", RAM 0 sees 3 errors per image over 512 images, 1536 in all; module 3 keeps the
  // default of 1.
  const Case cases[] = {
      {{"--faulty-ram", "2"}, {"RAM 2"}, "512 errors in 512 images without injected errors"},
      {{"--faulty-ram", "0:3", "--faulty-ram", "3"}, {"RAM 0", "RAM 3"}, "1536 errors in 512 images"},
      {{"--broken-gpi", "5"}, {"GPIO loopback"}, "GPI 5 reads 0 while driven 1"},
      {{"--broken-front-gpi", "1"}, {"GPIO loopback"}, "front GPI 1 reads 0 while driven 1"},
      {{"--preset", "Device1_Process0_BoardStatus_FpgaTemperature=97"}, {"board status"},
       "FPGA temperature 97.00 C outside 0 to 85 C"},
      {{"--preset", "Device1_Process0_BoardStatus_FpgaVccAux=1.5"}, {"board status"}, "Vcc aux 1.500 V more than 5 %"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"selftest"};
    arguments.insert(arguments.end(), c.fault.begin(), c.fault.end());
    // Each case has at least two fault words, which label the trace.
    SCOPED_TRACE(c.fault[0] + " " + c.fault[1]);
    ToolRun r = tool(arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.detail), std::string::npos) << r.out;
    std::string names;
    for (const std::string& name : c.failed) names += (names.empty() ? "" : ", ") + name;
    // The summary gives the count and the failed names joined with ", ", ending the line.
    EXPECT_NE(r.out.find(std::to_string(c.failed.size()) + " of 10 tests failed: " + names + "\n"), std::string::npos)
        << r.out;
    // The error output holds exactly one line, naming the same tests.
    EXPECT_EQ(r.err, "orcatool: selftest: failed: " + names + "\n");
    for (const char* name : kTests) {
      // Every test must show FAIL when it is in the case's failed list and PASS otherwise.
      const bool fails = std::find(c.failed.begin(), c.failed.end(), name) != c.failed.end();
      EXPECT_NE(r.out.find(std::string(fails ? "FAIL  " : "PASS  ") + name), std::string::npos) << name;
    }
  }
}

TEST(OrcatoolSelftest, TheJsonReportCarriesTheFigures) {
  ToolRun r = tool({"--json", "selftest", "--faulty-ram", "1:5"});
  EXPECT_EQ(r.status, 1);
  std::vector<Json> documents = r.documents();
  ASSERT_EQ(documents.size(), 1u);
  const Json& d = documents[0];
  EXPECT_EQ(d["ok"], false);
  EXPECT_EQ(d["failed"], Json::array({"RAM 1"}));
  ASSERT_EQ(d["tests"].size(), 10u);
  const Json& ram = d["tests"][2];
  EXPECT_EQ(ram["name"], "RAM 1");
  // Module 1 with 5 errors per image over 512 images gives 2560.
  EXPECT_EQ(ram["figures"]["errors"], 5 * 512);
  EXPECT_EQ(ram["figures"]["injectedErrors"], 6 * 512) << "the injected error adds to the faulty module's";
  EXPECT_EQ(d["tests"][5]["figures"]["fps"], 2048);
}

TEST(OrcatoolSelftest, BadFaultOptionsAreRefused) {
  // A bad module number or error count is refused by selftest itself at run time, giving 1; a GPI
  // line of 8 fails the parser's range check, giving 2.
  EXPECT_EQ(tool({"selftest", "--faulty-ram", "4"}).status, 1);
  EXPECT_EQ(tool({"selftest", "--faulty-ram", "1:x"}).status, 1);
  EXPECT_EQ(tool({"selftest", "--broken-gpi", "8"}).status, 2);
  ToolRun preset = tool({"selftest", "--preset", "Device1_Process0_BoardStatus_FpgaTemperature=hot"});
  EXPECT_EQ(preset.status, 1);
  EXPECT_NE(preset.err.find("a number expected"), std::string::npos) << preset.err;
  ToolRun unknown = tool({"selftest", "--preset", "Nowhere=1"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no register Nowhere"), std::string::npos) << unknown.err;
}

}  // namespace
