// The applet and the host export functions of the same names. Whichever of the two a
// process loads globally first, each library's own calls must stay inside it. Runs
// twice, in fresh processes: ORCA_GLOBAL_FIRST=host or applet.
#include <gtest/gtest.h>

#include <string>

#include "../../tests/support/applet_test.h"
#include "os.h"

namespace {

namespace os = orca::templates::platform::os;
using orca::test::Board;

TEST(GlobalSymbols, EachLibraryCallsItself) {
  std::string first;
  os::getEnvironment("ORCA_GLOBAL_FIRST", &first);
  const std::string dir = orca::test::binaryDirectory();
  void* global = first == "host"
                     ? os::loadLibraryGlobally(orca::test::joinPath(dir, os::hostLibraryName()).c_str())
                     : os::loadLibraryGlobally(orca::test::joinPath(dir, os::pluginFileName("Twinport")).c_str());
  ASSERT_NE(global, nullptr) << os::lastLoaderError();

  orca::test::AppletLibrary applet("Twinport");
  char where[4096];
  ASSERT_TRUE(os::moduleFileName(applet.symbol("Fg_getParameterWithType"), where, sizeof where));
  EXPECT_NE(std::string(where).find("Twinport"), std::string::npos) << where;

  Board board;
  void* instance = applet->Std_entry(board, nullptr, 0);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(applet->Fg_getNrOfParameter(&instance), 116);
  std::uint32_t timeout = 0;
  EXPECT_EQ(applet->Fg_getParameterWithType(&instance, 600, &timeout, 0, 2), 0);
  EXPECT_EQ(timeout, 1000000u);
  // Freeing a host handle with a running acquisition makes the host call its own
  // Fg_stopAcquireEx; bound to the applet's function of that name, it would crash.
  EXPECT_EQ(applet->Fg_AcquireEx(&instance, 0, -1, 0, nullptr), 0);
  EXPECT_EQ(applet->Fg_FreeGrabber(&instance), 0);
  EXPECT_EQ(simHandleCount(board.get()), 0);
  os::unloadLibrary(global);
}

}  // namespace
