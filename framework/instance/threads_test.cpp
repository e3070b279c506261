// Instances under threads, as a host may call them (run under ThreadSanitizer in the
// tsan build): several threads on one instance and on two, each reading back its own
// writes while the unlocked exports (names, events, the last error, Info) run beside
// them; threads starting and freeing instances on boards of their own; a counter that
// loses no update. Bounded to a few seconds under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/support/applet_test.h"
#include "os.h"

namespace {

namespace os = orca::templates::platform::os;
using orca::test::applet;
using orca::test::Board;
using orca::test::Instance;

// A host process keeps its host library loaded for good; so does the test, so that an
// instance freed on one thread and one started on another do not unload and load it
// again (an unload the thread checker cannot follow).
class Threads : public ::testing::Test {
 protected:
  void SetUp() override {
    host = os::loadLibrary(orca::test::joinPath(orca::test::binaryDirectory(), os::hostLibraryName()).c_str());
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    if (host) os::unloadLibrary(host);
  }
  void* host = nullptr;
};

void onThreads(int count, const std::function<void(int)>& work) {
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t) threads.emplace_back(work, t);
  for (std::thread& t : threads) t.join();
}

// A parameter that one thread owns on one port, with the values it writes.
struct Lane {
  const char* name;
  unsigned port;
  std::uint32_t low, span;
};

// Twinport's lanes: four parameters on each of its two ports.
constexpr Lane kLanes[] = {
    {"FG_CAMERASIMULATOR_PATTERN_OFFSET", 0, 0, 256}, {"FG_CAMERASIMULATOR_PATTERN_OFFSET", 1, 0, 256},
    {"FG_IMG_SELECT_PERIOD", 0, 1, 256},              {"FG_IMG_SELECT_PERIOD", 1, 1, 256},
    {"FG_TIMEOUT", 0, 2, 100000},                     {"FG_TIMEOUT", 1, 2, 100000},
    {"FG_TRIGGERIN_DOWNSCALE", 0, 1, 1000},           {"FG_TRIGGERIN_DOWNSCALE", 1, 1, 1000},
};
constexpr int kRounds = 150;

// One thread's work on one instance: its lane's writes, each read back at once, and
// the unlocked exports in between.
void ownLane(Instance& in, const Lane& lane, int thread) {
  const auto& x = in.exports();
  const int id = x.Fg_getParameterIdByName(in.ref(), lane.name);
  ASSERT_GT(id, 0) << lane.name;
  for (int i = 0; i < kRounds; ++i) {
    const std::uint32_t value = lane.low + static_cast<std::uint32_t>(i * 7 + thread) % lane.span;
    ASSERT_EQ(in.set(id, value, lane.port), 0) << lane.name;
    ASSERT_EQ(in.getInt(id, lane.port), value) << lane.name << " port " << lane.port;
    // Exports that take no lock and write the last error, or read it.
    x.Fg_getParameterName(in.ref(), i % 3 == 0 ? -1 : i);
    x.Fg_getParameterIdByName(in.ref(), i % 2 ? "FG_WIDTH" : "NO_SUCH_PARAMETER");
    x.Fg_getEventMask(in.ref(), "FG_OVERFLOW_CAM0");
    x.Fg_getEventName(in.ref(), 0);
    x.Fg_getLastErrorNumber(in.ref());
    x.Fg_getStatusEx(in.ref(), 1, 0, lane.port, nullptr);
  }
}

TEST_F(Threads, EightThreadsOnOneInstanceEachReadBackTheirOwnWrites) {
  Board board;
  Instance in(applet("Twinport"), board);
  ASSERT_TRUE(in.ok());
  onThreads(8, [&](int t) { ownLane(in, kLanes[t], t); });
  for (const Lane& lane : kLanes) {
    const int id = in.exports().Fg_getParameterIdByName(in.ref(), lane.name);
    const int t = static_cast<int>(&lane - kLanes);
    EXPECT_EQ(in.getInt(id, lane.port), lane.low + static_cast<std::uint32_t>((kRounds - 1) * 7 + t) % lane.span)
        << lane.name << " keeps its thread's last write";
  }
}

TEST_F(Threads, TwoInstancesWithFourThreadsEach) {
  Board boards[2];
  Instance first(applet("Twinport"), boards[0]), second(applet("Twinport"), boards[1]);
  ASSERT_TRUE(first.ok() && second.ok());
  onThreads(8, [&](int t) { ownLane(t < 4 ? first : second, kLanes[t % 4 * 2 + t / 4], t); });
}

// Start-up and release on two boards at once, with Info reading the handle memory that
// every start-up writes.
TEST_F(Threads, StartingAndFreeingInstancesOnTwoBoards) {
  for (const char* name : {"Twinport", "Widelane", "Selfcheck"}) {
    SCOPED_TRACE(name);
    const auto& library = applet(name);
    Board boards[2];
    onThreads(2, [&](int t) {
      for (int i = 0; i < 4; ++i) {
        Instance in(library, boards[t]);
        ASSERT_TRUE(in.ok()) << in.startError();
        std::uint32_t timeout = 100 + static_cast<std::uint32_t>(i);
        library->Fg_setParameterWithType(in.ref(), 600, &timeout, 0, 2);
        void* handle = nullptr;
        library->Info(0x1030, 0, 0, &handle, nullptr);
        EXPECT_TRUE(handle == boards[0].get() || handle == boards[1].get());
        library->Info(0x1040, 0, 0, &handle, nullptr);
        EXPECT_NE(handle, nullptr);
        EXPECT_EQ(in.free(), 0);
      }
    });
    for (const Board& b : boards) EXPECT_EQ(simHandleCount(b.get()), 0);
  }
}

// A handler that reads, changes and writes back its cached value (Testlet's running
// total): eight threads serialised by the parameter lock lose no update.
TEST_F(Threads, ARunningTotalLosesNoUpdate) {
  constexpr int TL_ADD = 13, kAdds = 100;
  Board board;
  Instance in(applet("Testlet"), board);
  ASSERT_TRUE(in.ok());
  onThreads(8, [&](int) {
    for (int i = 0; i < kAdds; ++i) EXPECT_EQ(in.set(TL_ADD, 1, 1), 0);
  });
  EXPECT_EQ(in.getInt(TL_ADD, 1), 8u * kAdds);
  EXPECT_EQ(board.peek("Testlet_Port1_Total"), 8u * kAdds);
}

}  // namespace
