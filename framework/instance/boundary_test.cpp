// The applet boundary through the exports: start-up and its failures, the null
// reference results, forwarding to the host and the last-error rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../platform/bitrun/bitrun.h"
#include "../../tests/support/applet_test.h"
#include "../../tests/support/environment.h"
#include "instance.h"
#include "os.h"

namespace {

namespace os = orca::templates::platform::os;
using orca::test::applet;
using orca::test::Board;
using orca::test::Instance;
using orca::test::ScopedEnvironment;
using orca::test::ScratchDirectory;

// A parameter of every applet, used as the value under test.
constexpr int FG_TIMEOUT = 600;

TEST(StartUp, NullErrorOutStillStarts) {
  Board board;
  // With a null error output the start-up still returns an instance.
  void* instance = applet("Twinport")->Std_entry(board, nullptr, 0);
  ASSERT_NE(instance, nullptr);
  // Fg_FreeGrabber takes the address of the instance pointer and clears it on success.
  EXPECT_EQ(applet("Twinport")->Fg_FreeGrabber(&instance), 0);
  EXPECT_EQ(instance, nullptr);
}

TEST(StartUp, FlagBit0SkipsDefaultsOnlyInTwinport) {
  // These two applets reject flag bit 0 with -2070 before they create a host handle or open an
  // image.
  for (const char* name : {"Widelane", "Selfcheck"}) {
    Board board;
    int before = hapOpenHandleCount();
    int error = 0;
    EXPECT_EQ(applet(name)->Std_entry(board, &error, 1), nullptr) << name;
    EXPECT_EQ(error, -2070);
    EXPECT_EQ(simHandleCreations(board.get()), 0) << "refused before anything was created";
    EXPECT_EQ(hapOpenHandleCount(), before);
  }
  Board board;
  Instance twinport(applet("Twinport"), board, 1);
  ASSERT_TRUE(twinport.ok());
  EXPECT_EQ(twinport.startError(), 0);
  // Twinport passes the whole flags value to the host and skips only the default step.
  EXPECT_EQ(simHandleFlags(board.get()), 1) << "the whole flags value reaches the host";
  for (const SimAccess& e : board.log())
    EXPECT_FALSE(e.kind == SIM_ACCESS_HOST_PARAMETER && e.write) << "no default was written";
  EXPECT_EQ(twinport.getInt(FG_TIMEOUT), 1000000u) << "the cache holds the preset";
}

TEST(StartUp, ForcedExternalImageIsLookedUpByBareName) {
  ScratchDirectory folder("external_image");
  Board board;
  {
    // The variable forces the external file even when set to an empty value.
    ScopedEnvironment force("__ORCA_FORCE_EXTERNAL_HAP", "");
    int before = hapOpenHandleCount();
    Instance missing(applet("Twinport"), board);
    EXPECT_FALSE(missing.ok());
    // The missing file fails with kHapNotOpened (-100). No image stays open and the host library
    // is unloaded.
    EXPECT_EQ(missing.startError(), -100) << "even though the embedded image would work";
    EXPECT_EQ(hapOpenHandleCount(), before);
    EXPECT_FALSE(os::libraryLoaded(os::hostLibraryName())) << "the host library is unloaded again";

    // The design is copied under its bare name into the working directory, where the runtime then
    // finds it.
    orca::test::writeFile("Twinport.hap", orca::test::readFile(orca::test::joinPath(orca::test::binaryDirectory(), "Twinport.hap")));
    Instance found(applet("Twinport"), board);
    EXPECT_TRUE(found.ok()) << found.startError();
  }
  // Once the scope ends and the variable is restored, the embedded image is used again.
  Instance embedded(applet("Twinport"), board);
  EXPECT_TRUE(embedded.ok());
}

TEST(StartUp, FailedHostHandleReleasesImageAndHostLibrary) {
  Board board;
  // The simulated board refuses handle creation and reports -4242 as the host's last error.
  simFailHandleCreation(board.get(), -4242);
  int before = hapOpenHandleCount();
  Instance failed(applet("Testlet"), board);
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.startError(), -4242) << "the host's last error for a null handle";
  EXPECT_EQ(hapOpenHandleCount(), before);
  EXPECT_FALSE(os::libraryLoaded(os::hostLibraryName()));
  // The failed start-up leaves no state behind, so a second start-up on the same board succeeds.
  Instance second(applet("Testlet"), board);
  EXPECT_TRUE(second.ok());
  EXPECT_TRUE(os::libraryLoaded(os::hostLibraryName()));
  // Freeing the instance closes its image once and unloads the host library.
  second.free();
  EXPECT_EQ(hapOpenHandleCount(), before) << "closed exactly once by the instance";
  EXPECT_FALSE(os::libraryLoaded(os::hostLibraryName()));
}

// No host handle is a failed start-up whatever the host's last error says; a code
// that is not negative cannot be reported as it is.
TEST(StartUp, NoHostHandleNeverStartsWhateverTheHostsLastError) {
  struct Case {
    int hostError;
    int reported;
  } cases[] = {{-4242, -4242}, {0, -100}, {3, -100}};
  for (const Case& c : cases) {
    Board board;
    simFailHandleCreation(board.get(), c.hostError);
    int before = hapOpenHandleCount();
    Instance failed(applet("Twinport"), board);
    EXPECT_FALSE(failed.ok()) << c.hostError;
    EXPECT_EQ(failed.startError(), c.reported) << c.hostError;
    EXPECT_EQ(hapOpenHandleCount(), before) << c.hostError;
    EXPECT_FALSE(os::libraryLoaded(os::hostLibraryName())) << c.hostError;
  }
}

TEST(StartUp, TwoBoardsAtOnce) {
  Board first, second;
  // Each instance keeps its own parameter values, so the two boards do not interfere.
  Instance a(applet("Twinport"), first), b(applet("Twinport"), second);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.set(FG_TIMEOUT, 11), 0);
  EXPECT_EQ(b.set(FG_TIMEOUT, 22), 0);
  EXPECT_EQ(a.getInt(FG_TIMEOUT), 11u);
  EXPECT_EQ(b.getInt(FG_TIMEOUT), 22u);
  void* lastBoard = nullptr;
  // Info item 0x1030 gives the board of the latest start-up, and item 0x1040 a HAP handle.
  applet("Twinport")->Info(0x1030, 0, 0, &lastBoard, nullptr);
  EXPECT_EQ(lastBoard, second.get()) << "the most recent start-up";
  void* lastHap = nullptr;
  applet("Twinport")->Info(0x1040, 0, 0, &lastHap, nullptr);
  EXPECT_NE(lastHap, nullptr);
}

TEST(StartUp, ModulePathSplitsAtTheLastSeparatorAndDot) {
  struct Case {
    const char* path;
    const char* directory;
    const char* base;
  } cases[] = {
      {"/opt/applets/Twinport.so", "/opt/applets", "Twinport"},
      {"C:\\Applets\\My.Twin.port.dll", "C:\\Applets", "My.Twin.port"},
      {"C:\\Applets/mixed\\Twinport", "C:\\Applets/mixed", "Twinport"},
      {"Twinport.dll", "", "Twinport"},
      {"/dir/.hidden", "/dir", ""},
  };
  for (const Case& c : cases) {
    std::string directory, base;
    orca::instance::splitModulePath(c.path, &directory, &base);
    EXPECT_EQ(directory, c.directory) << c.path;
    EXPECT_EQ(base, c.base) << c.path;
  }
}

// The applet name is built in whatever the library file is called.
TEST(StartUp, RenamedLibraryKeepsItsAppletName) {
  // The library is copied under another file name to show the applet name does not come from the
  // file name.
  std::string from = orca::test::joinPath(orca::test::binaryDirectory(), os::pluginFileName("Testlet"));
  std::string copy = orca::test::joinPath(orca::test::binaryDirectory(), os::pluginFileName("Test.let.copy"));
  orca::test::writeFile(copy, orca::test::readFile(from));
  {
    orca::test::AppletLibrary renamed("Test.let.copy");
    const char* name = nullptr;
    // Info item 0x1050 answers the applet name through its last output.
    EXPECT_EQ(renamed->Info(0x1050, 0, 0, nullptr, &name), 0);
    EXPECT_STREQ(name, "Testlet");
    Board board;
    Instance instance(renamed, board);
    EXPECT_TRUE(instance.ok());
  }
  // The copy is removed only after the AppletLibrary scope has ended.
  orca::test::removeFile(copy);
}

// Direct register access: exact lower-cased "yes", "true", "on", "1".
TEST(StartUp, DirectRegisterAccessSwitch) {
  struct Case {
    const char* value;
    bool enabled;
  } cases[] = {{"TRUE", true}, {"tRuE", true}, {"on", true},   {"Yes", true},   {"1", true},
               {" true", false}, {"true ", false}, {"2", false}, {"enabled", false}, {"", false}, {nullptr, false}};
  Board board;
  for (const Case& c : cases) {
    ScopedEnvironment dra("ORCA_ENABLE_DRA", c.value);
    Instance instance(applet("Testlet"), board);
    ASSERT_TRUE(instance.ok());
    // Testlet has 8 parameters; enabling direct access adds 11 more.
    EXPECT_EQ(instance.exports().Fg_getNrOfParameter(instance.ref()), c.enabled ? 8 + 11 : 8)
        << (c.value ? c.value : "(unset)");
  }
}

class ExportsTest : public orca::test::TwinportTest {};

TEST_F(ExportsTest, ShadingIsNotProvided) {
  const auto& x = *library();
  EXPECT_EQ(x.Fg_AllocShading(instance->ref(), nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(instance->lastError(), -1);
  using Call = int (*)(void**, void*, void*, void*);
  for (Call call : {x.Fg_FreeShading, x.Shad_GetMaxLine, x.Shad_GetAccess, x.Shad_FreeAccess, x.Shad_WriteActLine}) {
    // Puts a successful call between the shading calls, so each -2130 read next comes from the
    // call that follows.
    instance->set(FG_TIMEOUT, 5);
    EXPECT_EQ(call(instance->ref(), nullptr, nullptr, nullptr), -2130);
    EXPECT_EQ(instance->lastError(), -2130);
  }
  EXPECT_EQ(x.Shad_SetSubValueLine(instance->ref(), nullptr, nullptr, nullptr, 0.5f), -2130);
  EXPECT_EQ(x.Shad_SetMultValueLine(instance->ref(), nullptr, nullptr, nullptr, 0.5f), -2130);
  EXPECT_EQ(x.Shad_SetFixedPatternNoiseLine(instance->ref(), nullptr, nullptr, nullptr, 3), -2130);
}

TEST_F(ExportsTest, FreeGrabberTwice) {
  void** ref = instance->ref();
  EXPECT_EQ(library()->Fg_FreeGrabber(ref), 0);
  EXPECT_EQ(*ref, nullptr);
  // The cleared pointer makes the second free a null-instance call; the host handle count shows
  // the handle was released only once.
  EXPECT_EQ(library()->Fg_FreeGrabber(ref), -2001);
  EXPECT_EQ(simHandleCount(board.get()), 0) << "the host handle was freed once";
}

TEST_F(ExportsTest, SixtyFourBitReadsAreZeroExtended) {
  ASSERT_EQ(instance->set(FG_TIMEOUT, 123456), 0);
  // Types 3 and 4 are the 64-bit forms; the 0xff fill exposes any upper bytes that are not
  // cleared.
  for (int type : {3, 4}) {
    unsigned char buffer[8];
    std::memset(buffer, 0xff, sizeof buffer);
    EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), FG_TIMEOUT, buffer, 0, type), 0);
    std::uint64_t value;
    std::memcpy(&value, buffer, sizeof value);
    EXPECT_EQ(value, 123456u) << "type " << type;
    // Cleared even when the get then fails.
    std::memset(buffer, 0xff, sizeof buffer);
    // An unknown identifier still zeroes the 8-byte buffer before failing with -2070.
    EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), 424242, buffer, 0, type), -2070);
    std::memcpy(&value, buffer, sizeof value);
    EXPECT_EQ(value, 0u);
  }
  EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), FG_TIMEOUT, nullptr, 0, 4), -2070);
  EXPECT_EQ(instance->lastError(), -2070);
}

TEST_F(ExportsTest, AcquisitionIsForwardedWithTheHostsLastError) {
  const auto& x = *library();
  // Before any acquisition, DMA 0 answers -1 and the last error holds the host's -4005.
  EXPECT_EQ(x.Fg_getLastPicNumberEx(instance->ref(), 0, nullptr), -1);
  EXPECT_EQ(instance->lastError(), -4005) << "the host's own code, not the result";
  EXPECT_EQ(x.Fg_AcquireEx(instance->ref(), 1, 5, 0, nullptr), 0);
  EXPECT_EQ(instance->lastError(), 0);
  EXPECT_EQ(x.Fg_getLastPicNumberEx(instance->ref(), 1, nullptr), 1);
  EXPECT_EQ(x.Fg_getLastPicNumberBlockingEx(instance->ref(), 4, 1, 100, nullptr), 4);
  EXPECT_EQ(x.Fg_getStatusEx(instance->ref(), 1, 0, 1, nullptr), 4);
  EXPECT_EQ(x.Fg_stopAcquireEx(instance->ref(), 1, nullptr, 0), 0);
  // DMA 7 is refused by the host with -1 and its own code -4004 as the last error.
  EXPECT_EQ(x.Fg_AcquireEx(instance->ref(), 7, 5, 0, nullptr), -1);
  EXPECT_EQ(instance->lastError(), -4004);
  EXPECT_GE(x.Fg_getAppletId(instance->ref(), nullptr), 0);
  EXPECT_EQ(instance->lastError(), 0);
}

}  // namespace
