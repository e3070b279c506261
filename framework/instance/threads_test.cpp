// Instances under threads, as a host may call them (run under ThreadSanitizer in the
// tsan build): threads starting and freeing instances on boards of their own. Bounded to
// a few seconds under the sanitizers.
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

}  // namespace
