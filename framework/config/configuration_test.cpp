// Saving and loading configurations, on the Testlet applet (three port sections).
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/support/applet_test.h"
#include "../../tests/support/environment.h"

namespace {

using orca::test::fileExists;
using orca::test::readTextFile;
using orca::test::ScratchDirectory;
using orca::test::writeFile;

// Testlet parameter identifiers; 600 is also the identifier the board log reports for timeout
// accesses.
enum { TL_GAIN = 5, TL_RATIO = 7, TL_TIMEOUT = 600 };

// Runs `call` on a thread of its own and waits ten seconds at most. A call still blocked
// then is reported and released by `release` (called until the call returns: opening a
// pipe's other end); without a release the test program ends, since a blocked call
// cannot be cancelled.
int within10Seconds(const std::function<int()>& call, const std::function<void()>& release, const char* what) {
  // Shared ownership keeps the task alive in the detached thread after a timeout, when this
  // function returns first.
  auto task = std::make_shared<std::packaged_task<int()>>(call);
  std::future<int> result = task->get_future();
  // Detached because a blocked call can never be joined.
  std::thread([task] { (*task)(); }).detach();
  if (result.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return result.get();
  ADD_FAILURE() << what << " did not return";
  // At most 200 tries of 50 ms, about ten more seconds; with an empty release the loop does not
  // run.
  for (int i = 0; release && i < 200; ++i) {
    release();
    if (result.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) return result.get();
  }
  std::fprintf(stderr, "%s blocks for good: ending the test program\n", what);
  // _Exit runs no static destructors or atexit handlers, so nothing tears down state the detached
  // thread still uses.
  std::_Exit(1);
}

class Configuration : public orca::test::AppletTest {
 protected:
  Configuration() : AppletTest("Testlet") {}
  int save(const char* path) { return library()->Fg_saveConfig(instance->ref(), path); }
  int load(const char* path) { return library()->Fg_loadConfig(instance->ref(), path); }
  // A saved file with one line replaced.
  std::string savedWith(const std::string& from, const std::string& to) {
    EXPECT_EQ(save("base.mcf"), 0);
    std::string text = readTextFile("base.mcf");
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
  ScratchDirectory folder{"configuration"};
};

TEST_F(Configuration, SavesHeaderAndOnePortSectionPerPort) {
  ASSERT_EQ(instance->set(TL_GAIN, 42, 1), 0);
  ASSERT_EQ(save("all.mcf"), 0);
  EXPECT_EQ(instance->lastError(), 0);
  // Sections Port A to C belong to ports 0 to 2, with keys in the applet's key order. Port B has
  // no TL_RATIO because port 1 does not offer it, and only its gain shows the 42.
  EXPECT_EQ(readTextFile("all.mcf"),
            "[Kamerasektion]\n\nConfigFileVersion=2.0;\nHersteller='Orcavision GmbH';\nTyp='Testlet';\nVersion='0.1';\n"
            "LoadAppletId=0;\nAktivePort=0;\n\n[Port A]\nTL_GAIN=10;\nTL_TIMEOUT=77;\nTL_RATIO=0.5;\nTL_STATUS=5;\n"
            "\n[Port B]\nTL_GAIN=42;\nTL_TIMEOUT=77;\nTL_STATUS=5;\n"
            "\n[Port C]\nTL_GAIN=10;\nTL_TIMEOUT=77;\nTL_RATIO=0.5;\nTL_STATUS=5;\n");
}

TEST_F(Configuration, KeysWhoseGetFailsAreLeftOut) {
  // The failing read makes the get throw, writeConfigValues skips that key, and the save still
  // succeeds.
  board.failReads("Testlet_Status", -99);
  ASSERT_EQ(save("partial.mcf"), 0);
  EXPECT_EQ(readTextFile("partial.mcf").find("TL_STATUS"), std::string::npos);
}

TEST_F(Configuration, SaveFailures) {
  // The wrong extension, a missing folder and a null path each give -5001, which also becomes the
  // last error.
  EXPECT_EQ(save("camera.txt"), -5001);
  EXPECT_EQ(instance->lastError(), -5001);
  EXPECT_FALSE(fileExists("camera.txt"));
  EXPECT_EQ(save("no_such_folder/camera.mcf"), -5001);
  EXPECT_EQ(save(nullptr), -5001);
}

TEST_F(Configuration, RoundTripThroughASecondInstance) {
  ASSERT_EQ(instance->set(TL_GAIN, 33, 0), 0);
  ASSERT_EQ(instance->setDouble(TL_RATIO, 1.75, 2), 0);
  ASSERT_EQ(save("trip.mcf"), 0);
  orca::test::Board other;
  auto copy = openAnother(other);
  ASSERT_TRUE(copy->ok());
  // Clearing the log after start-up means the peeks below reflect values the load wrote.
  other.clearLog();
  ASSERT_EQ(library()->Fg_loadConfig(copy->ref(), "trip.mcf"), 0);
  EXPECT_EQ(copy->lastError(), 0);
  EXPECT_EQ(copy->getInt(TL_GAIN, 0), 33u);
  EXPECT_DOUBLE_EQ(copy->getDouble(TL_RATIO, 2), 1.75);
  EXPECT_EQ(other.peek("Testlet_Port0_Gain"), 33u) << "phase 2 wrote the hardware";
  EXPECT_DOUBLE_EQ(other.peekReal("Testlet_Ratio"), 1.75);
  ASSERT_EQ(library()->Fg_saveConfig(copy->ref(), "again.mcf"), 0);
  // The copy saves byte for byte what the first instance saved.
  EXPECT_EQ(readTextFile("again.mcf"), readTextFile("trip.mcf"));
}

TEST_F(Configuration, StoredOnlyKeysChangeTheCacheWithoutTheHardware) {
  writeFile("timeout.mcf", savedWith("TL_TIMEOUT=77;", "TL_TIMEOUT=1234;"));
  board.clearLog();
  ASSERT_EQ(load("timeout.mcf"), 0);
  EXPECT_EQ(instance->getInt(TL_TIMEOUT, 0), 1234u);
  // TL_TIMEOUT is only stored in phase 1, so the cache changes but the board sees no access with
  // its identifier.
  for (const SimAccess& e : board.log()) EXPECT_NE(e.id, 600) << "the timeout is not applied";
}

TEST_F(Configuration, LoadFailuresLeaveTheInstanceAsItWas) {
  // Each case changes the last occurrence of `from` in a saved file (with a new gain
  // in every section, which a failed load must not store or apply).
  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"another applet", "Typ='Testlet';", "Typ='Twinport';"},
      {"no vendor", "Hersteller='Orcavision GmbH';\n", ""},
      {"no active port", "AktivePort=0;\n", ""},
      {"blank after the header section", "[Kamerasektion]\n", "[Kamerasektion] \n"},
      {"a key missing in the last section", "TL_RATIO=0.5;\n", ""},
      {"a stored-only key missing", "TL_TIMEOUT=77;\n", ""},
  };
  for (const Case& c : cases) {
    // Port A's gain becomes 55. Because every key is checked before anything is stored, even a key
    // missing from Port C must leave gain 10 and no writes.
    std::string text = savedWith("[Port A]\nTL_GAIN=10;", "[Port A]\nTL_GAIN=55;");
    // rfind hits the last section, e.g. Port C's TL_RATIO.
    std::size_t at = text.rfind(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, c.from.size(), c.to);
    writeFile("broken.mcf", text);
    board.clearLog();
    EXPECT_EQ(load("broken.mcf"), -5000) << c.what;
    EXPECT_EQ(instance->lastError(), -5000) << c.what;
    EXPECT_EQ(instance->getInt(TL_GAIN, 0), 10u) << c.what << ": nothing stored";
    EXPECT_TRUE(board.writes().empty()) << c.what << ": nothing applied";
  }
}

TEST_F(Configuration, MissingOrMisnamedFiles) {
  // The returned code and the last error differ here: -2076 against -5000.
  EXPECT_EQ(load("absent.mcf"), -2076);
  EXPECT_EQ(instance->lastError(), -5000);
  writeFile("camera.cfg", readTextFile("absent.mcf"));
  EXPECT_EQ(save("present.mcf"), 0);
  writeFile("present.txt", readTextFile("present.mcf"));
  EXPECT_EQ(load("present.txt"), -2076);
  EXPECT_EQ(load(nullptr), -2076);
  writeFile("present.mcf.bak", readTextFile("present.mcf"));
  // The name check only looks for .mcf somewhere in the name.
  EXPECT_EQ(load("present.mcf.bak"), 0) << "the name contains .mcf";
}

// Anything but a regular file (a link to one counts) is neither loaded nor overwritten:
// a folder, a pipe, a device; no call blocks, and the instance stays as it was.
TEST_F(Configuration, OnlyRegularFilesAreLoadedAndSaved) {
  // Gives link.mcf below a regular file to point at.
  ASSERT_EQ(save("regular.mcf"), 0);
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::create_directory("folder.mcf", ignored);
  std::vector<std::string> targets = {"folder.mcf"};
  // A pipe is tested only where the shell can create one.
  if (std::system("mkfifo pipe.mcf 2>/dev/null") == 0 && fs::is_fifo("pipe.mcf")) targets.push_back("pipe.mcf");
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    // Names follow the count so far: with a pipe, /dev/zero becomes device2.mcf.
    const std::string link = std::string("device") + std::to_string(targets.size()) + ".mcf";
    fs::create_symlink(device, link, ignored);
    if (fs::is_character_file(link)) targets.push_back(link);
  }
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    // Reset every round so a change from a previous target cannot hide one made by this load or
    // save.
    ASSERT_EQ(instance->set(TL_GAIN, 20, 0), 0);
    board.clearLog();
    const char* path = target.c_str();
    // Opened for reading and writing, a pipe does not block, and it lets a blocked
    // reader or writer on.
    auto release = [&] {
#ifdef SIGPIPE
      // A blocked save writing into the pipe would otherwise get SIGPIPE once this short-lived
      // reader closes.
      std::signal(SIGPIPE, SIG_IGN);
#endif
      std::fstream{target, std::ios::in | std::ios::out};
    };
    EXPECT_EQ(within10Seconds([&] { return load(path); }, release, "loading"), -2076);
    EXPECT_EQ(instance->lastError(), -5000);
    EXPECT_EQ(within10Seconds([&] { return save(path); }, release, "saving"), -5001);
    EXPECT_EQ(instance->lastError(), -5001);
    EXPECT_EQ(instance->getInt(TL_GAIN, 0), 20u);
    EXPECT_TRUE(board.writes().empty());
    // symlink_status does not follow links, so this shows that no target was replaced by a regular
    // file.
    EXPECT_EQ(fs::symlink_status(target).type(), target == "folder.mcf" ? fs::file_type::directory
                                                  : target == "pipe.mcf" ? fs::file_type::fifo
                                                                         : fs::file_type::symlink);
  }
  fs::create_symlink("regular.mcf", "link.mcf", ignored);
  if (fs::is_symlink("link.mcf")) {
    EXPECT_EQ(load("link.mcf"), 0) << "a link to a regular file loads";
  }
}

// A value its handler refuses leaves the parameter as it was, cache included; the
// load still succeeds.
TEST_F(Configuration, ARejectedValueKeepsItsParameter) {
  // Port A's 10 becomes 500, which its handler refuses; the cache then returns to the 20 set just
  // before the load, not the saved 10.
  writeFile("rejected.mcf", savedWith("TL_GAIN=10;", "TL_GAIN=500;"));
  ASSERT_EQ(instance->set(TL_GAIN, 20, 0), 0);
  board.clearLog();
  EXPECT_EQ(load("rejected.mcf"), 0);
  EXPECT_EQ(instance->lastError(), 0);
  EXPECT_EQ(instance->getInt(TL_GAIN, 0), 20u);
  EXPECT_EQ(board.peek("Testlet_Port0_Gain"), 20u);
  // Here the handler accepts 60 but the hardware write fails, and the cache returns to its
  // pre-load 10.
  board.failWrites("Testlet_Port1_Gain", -31);
  writeFile("refused.mcf", savedWith("[Port B]\nTL_GAIN=10;", "[Port B]\nTL_GAIN=60;"));
  EXPECT_EQ(load("refused.mcf"), 0);
  EXPECT_EQ(instance->getInt(TL_GAIN, 1), 10u) << "the host refused the write";
}

TEST_F(Configuration, NumbersUseAPointInAnyLocale) {
  const char* current = std::setlocale(LC_ALL, nullptr);
  std::string saved = current ? current : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "German")) GTEST_SKIP() << "no German locale";
  ASSERT_EQ(instance->setDouble(TL_RATIO, 2.25, 0), 0);
  EXPECT_EQ(save("german.mcf"), 0);
  std::string text = readTextFile("german.mcf");
  ASSERT_EQ(instance->setDouble(TL_RATIO, 9.0, 0), 0);
  EXPECT_EQ(load("german.mcf"), 0);
  double ratio = instance->getDouble(TL_RATIO, 0);
  // Save and load select their own locale, so the locale found at the start is restored before the
  // checks.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_NE(text.find("TL_RATIO=2.25;"), std::string::npos);
  EXPECT_DOUBLE_EQ(ratio, 2.25);
}

}  // namespace
