// Start-up and release over and over, for every applet (one row each): each cycle
// starts an instance, sets and reads a parameter, renders the description document,
// saves and loads a configuration and frees the instance. Open files, host handles and
// image handles stay as they were; the asan build's leak check finds memory a cycle
// keeps. 1,000 cycles there, fewer where nothing checks leaks.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "../../platform/bitrun/bitrun.h"
#include "../../tests/support/applet_test.h"
#include "../../tests/support/environment.h"
#include "../../tests/support/info_records.h"

namespace {

using orca::test::Board;
using orca::test::Instance;

const char* const kApplets[] = {"Twinport", "Widelane", "Selfcheck"};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kCycles = 1000;
#elif defined(__SANITIZE_THREAD__)
constexpr int kCycles = 10;
#else
constexpr int kCycles = 100;
#endif

constexpr int FG_TIMEOUT = 600;  // a parameter of every applet

// Open file descriptors of the process as Linux lists them; -1 elsewhere (under Wine
// the list would be that of the emulator's own process).
long openFiles() {
#if defined(__linux__)
  std::error_code error;
  std::filesystem::directory_iterator it("/proc/self/fd", error);
  if (error) return -1;
  long n = 0;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) ++n;
  return n;
#else
  return -1;
#endif
}

class Lifecycle : public ::testing::TestWithParam<const char*> {
 protected:
  orca::test::ScratchDirectory folder{"lifecycle"};
};

TEST_P(Lifecycle, CyclesLeaveNothingBehind) {
  const auto& library = orca::test::applet(GetParam());
  const auto& x = *library;
  Board board;
  int xmlResult = 0;  // every cycle answers as the first instance did
  std::string xml;
  {
    Instance warmUp(library, board);  // first-use tables of the library
    ASSERT_TRUE(warmUp.ok());
    ASSERT_EQ(x.Fg_saveConfig(warmUp.ref(), "cycle.mcf"), 0);
    xml = orca::test::xmlDocument(warmUp, 0, &xmlResult);
  }
  const long files = openFiles();
  const int images = hapOpenHandleCount();
  const int creations = simHandleCreations(board.get());
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE(cycle);
    {
      Instance in(library, board);
      ASSERT_TRUE(in.ok()) << in.startError();
      const std::uint32_t timeout = 1000 + static_cast<std::uint32_t>(cycle);
      if (in.set(FG_TIMEOUT, timeout) == 0) {
        EXPECT_EQ(in.getInt(FG_TIMEOUT), timeout);
      }
      int result = 1;
      EXPECT_EQ(orca::test::xmlDocument(in, 0, &result), xml);
      EXPECT_EQ(result, xmlResult);
      EXPECT_EQ(x.Fg_loadConfig(in.ref(), "cycle.mcf"), 0);
      EXPECT_EQ(x.Fg_saveConfig(in.ref(), "cycle.mcf"), 0);
      EXPECT_EQ(in.free(), 0);
    }
    ASSERT_EQ(simHandleCount(board.get()), 0) << "host handles";
    ASSERT_EQ(hapOpenHandleCount(), images) << "image handles";
    ASSERT_EQ(openFiles(), files) << "open files";
  }
  EXPECT_EQ(simHandleCreations(board.get()), creations + kCycles);
}

INSTANTIATE_TEST_SUITE_P(EveryApplet, Lifecycle, ::testing::ValuesIn(kApplets));

}  // namespace
