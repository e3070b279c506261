// The applets against hosts that lack functions. This program runs once per host
// variant, from a folder holding the applets and that variant's host library (none
// for "missing"); ORCA_HOST_VARIANT names the variant.
#include <gtest/gtest.h>

#include <string>

#include "../../platform/bitrun/bitrun.h"
#include "../../tests/support/applet_test.h"
#include "os.h"

namespace {

namespace os = orca::templates::platform::os;
using orca::test::applet;
using orca::test::Board;
using orca::test::Instance;

std::string variant() {
  std::string name;
  os::getEnvironment("ORCA_HOST_VARIANT", &name);
  return name;
}

bool is(const char* name) { return variant() == name; }

// Runs first: nothing has started successfully in this process yet.
TEST(HostVariant, AHandleMemoryStartsEmpty) {
  // Preset to a non-null value so the check below can tell that Info wrote null, rather than
  // leaving the pointer alone.
  void* board = reinterpret_cast<void*>(1);
  EXPECT_EQ(applet("Twinport")->Info(0x1030, 0, 0, &board, nullptr), 0);
  EXPECT_EQ(board, nullptr);
}

TEST(HostVariant, StartUp) {
  Board board;
  // Counts open design images before start-up, so the test can show that a failed start leaves
  // none open.
  int images = hapOpenHandleCount();
  Instance instance(applet("Twinport"), board, 1);
  // With no host library or no creation function, start-up fails with -2031 and the host library
  // does not stay loaded.
  if (is("missing") || is("noinit")) {
    EXPECT_FALSE(instance.ok());
    EXPECT_EQ(instance.startError(), -2031);
    EXPECT_EQ(hapOpenHandleCount(), images);
    EXPECT_FALSE(os::libraryLoaded(os::hostLibraryName()));
    return;
  }
  ASSERT_TRUE(instance.ok()) << instance.startError();
  // Variants lacking Fg_InitHandleSlaveAware create through Fg_InitHandle, which takes no flags,
  // so the simulation records -1. Otherwise the handle carries 1.
  if (is("noslave") || is("nolasterror_noslave"))
    EXPECT_EQ(simHandleFlags(board.get()), -1) << "created through Fg_InitHandle: no flags";
  else
    EXPECT_EQ(simHandleFlags(board.get()), 1);
}

TEST(HostVariant, FailedHandleCreation) {
  if (is("missing") || is("noinit")) GTEST_SKIP() << "no handle creation";
  Board board;
  // Makes creation give no handle. startError then shows createHostHandle's choice: the host's
  // -4100, or -100 where the variant lacks Fg_getLastErrorNumber.
  simFailHandleCreation(board.get(), -4100);
  int images = hapOpenHandleCount();
  Instance instance(applet("Widelane"), board);
  EXPECT_FALSE(instance.ok());
  EXPECT_EQ(instance.startError(), is("nolasterror") || is("nolasterror_noslave") ? -100 : -4100);
  EXPECT_EQ(hapOpenHandleCount(), images);
}

TEST(HostVariant, Forwarding) {
  if (is("missing") || is("noinit")) GTEST_SKIP() << "no instance";
  Board board;
  Instance instance(applet("Twinport"), board);
  ASSERT_TRUE(instance.ok());
  const auto& x = instance.exports();
  if (is("noacquisition")) {
    // Without the acquisition functions, each of these exports returns -12 and also stores it as
    // the instance's last error.
    EXPECT_EQ(x.Fg_AcquireEx(instance.ref(), 0, 1, 0, nullptr), -12);
    EXPECT_EQ(instance.lastError(), -12);
    EXPECT_EQ(x.Fg_stopAcquireEx(instance.ref(), 0, nullptr, 0), -12);
    EXPECT_EQ(x.Fg_getLastPicNumberEx(instance.ref(), 0, nullptr), -12);
    EXPECT_EQ(x.Fg_getLastPicNumberBlockingEx(instance.ref(), 1, 0, 5, nullptr), std::int64_t{-12});
    EXPECT_EQ(x.Fg_getStatusEx(instance.ref(), 1, 0, 0, nullptr), std::int64_t{-12});
    EXPECT_EQ(x.Fg_getAppletId(instance.ref(), nullptr), -12);
    EXPECT_EQ(instance.lastError(), -12);
    EXPECT_EQ(instance.set(600, 50), 0) << "parameters still work";
    return;
  }
  EXPECT_EQ(x.Fg_getLastPicNumberEx(instance.ref(), 0, nullptr), -1);
  EXPECT_EQ(instance.lastError(), is("nolasterror") || is("nolasterror_noslave") ? -12 : -4005)
      << "a negative host result takes the host's last error, or -12 without the function";
}

TEST(HostVariant, ParameterInformation) {
  if (is("missing") || is("noinit")) GTEST_SKIP() << "no instance";
  Board board;
  Instance instance(applet("Testlet"), board);
  ASSERT_TRUE(instance.ok());
  // Without Fg_getParameterInfo, start-up still succeeds and the export gives null, matching
  // hostParameterInfo's null for a missing function.
  if (is("noinfo")) {
    EXPECT_EQ(instance.exports().Fg_getParameterInfo(instance.ref(), 0), nullptr);
  }
}

}  // namespace
