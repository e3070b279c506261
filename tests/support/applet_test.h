// Fixture for tests through an applet's exports: a fresh simulated board and an
// instance opened on it for every test, the start-up writes cleared from the log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "applet_library.h"
#include "instance.h"
#include "sim_board.h"

namespace orca::test {

// The applet library, loaded once per test program.
AppletLibrary& applet(const std::string& name);
// The design description inside the applet's installed image, without the header line
// and padding: the text to edit for images of a test's own.
std::string installedDescription(const std::string& appletName);

class AppletTest : public ::testing::Test {
 protected:
  explicit AppletTest(const char* applet, int startFlags = 0) : name(applet), flags(startFlags) {}
  void SetUp() override {
    instance = std::make_unique<Instance>(library(), board, flags);
    ASSERT_TRUE(instance->ok()) << name << " start-up failed with " << instance->startError();
    board.clearLog();
  }
  void TearDown() override { instance.reset(); }
  AppletLibrary& library() { return applet(name); }
  // A second instance on another board, for tests that compare or copy.
  std::unique_ptr<Instance> openAnother(const Board& other, int startFlags = 0) {
    return std::make_unique<Instance>(library(), other, startFlags);
  }

  std::string name;
  int flags;
  Board board;
  std::unique_ptr<Instance> instance;
};

class TwinportTest : public AppletTest {
 protected:
  TwinportTest() : AppletTest("Twinport") {}
};

class WidelaneTest : public AppletTest {
 protected:
  WidelaneTest() : AppletTest("Widelane") {}
};

class SelfcheckTest : public AppletTest {
 protected:
  SelfcheckTest() : AppletTest("Selfcheck") {}
};

}  // namespace orca::test
