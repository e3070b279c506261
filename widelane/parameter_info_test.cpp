// Widelane's information tree: Twinport's port 0 tree with the outputs of both banks
// and the single-channel output source list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/info_records.h"
#include "../twinport/param_ids.h"

namespace orca::test {
namespace {

using namespace orca::acquisition;

// The expected children of port 0's Trigger/Digital Output category, in order: statistics first,
// then the eight GPOs, then both front GPOs.
const std::vector<std::string> kOutputs = {
    "Statistics", "Output GPO 0", "Output GPO 1", "Output GPO 2", "Output GPO 3",
    "Output GPO 4 (not available on Nanobox)", "Output GPO 5 (not available on Nanobox)",
    "Output GPO 6 (not available on Nanobox)", "Output GPO 7 (not available on Nanobox)", "Output Front GPO 0",
    "Output Front GPO 1"};

TEST_F(WidelaneTest, OnePortWithTheOutputsOfBothBanks) {
  EXPECT_EQ(childNames(findCategory(*instance, 0, "Trigger/Digital Output")), kOutputs);
  // Widelane has a single port, so ports 1 to 3 return no parameter information.
  for (int port : {1, 2, 3}) EXPECT_EQ(instance->exports().Fg_getParameterInfo(instance->ref(), port), nullptr);
  // Each output selector carries the 34-entry list, including GPO 5 from the second bank. rfind
  // with position 0 returns 0 only for a CAM_ prefix, so no entry may start with it.
  for (int id : {FG_TRIGGERCAMERA_OUT_SELECT, FG_TRIGGEROUT_SELECT_GPO_0, FG_TRIGGEROUT_SELECT_GPO_5,
                 FG_TRIGGEROUT_SELECT_FRONT_GPO_1}) {
    const ParameterRecord* r = findRecord(*instance, 0, id);
    ASSERT_NE(r, nullptr) << id;
    ASSERT_EQ(r->u.e.count, 34) << id;
    for (int i = 0; i < r->u.e.count; ++i) {
      EXPECT_NE(std::string(r->u.e.names[i]).rfind("CAM_", 0), 0u) << r->u.e.names[i];
    }
  }
  EXPECT_EQ(findRecord(*instance, 0, FG_AREATRIGGERMODE)->u.e.count, 3);
}

// Everything else equals Twinport's port 0 after the same start-up.
TEST(WidelaneInfo, OtherwiseTwinportsPortZero) {
  // Separate boards keep the two instances independent.
  Board widelaneBoard, twinportBoard;
  Instance widelane(applet("Widelane"), widelaneBoard);
  Instance twinport(applet("Twinport"), twinportBoard);
  ASSERT_TRUE(widelane.ok());
  ASSERT_TRUE(twinport.ok());
  std::vector<std::string> expected;
  // Twinport's port 0 dump becomes the expectation. On each line, the first enum(42) marker is
  // turned into enum(34).
  for (std::string line : dumpRecords(twinport, 0)) {
    const std::string enum42 = "|enum(42)|";
    if (line.find(enum42) != std::string::npos) line.replace(line.find(enum42), enum42.size(), "|enum(34)|");
    expected.push_back(line);
    // Widelane's extra outputs are spliced in where its order needs them. GPO 4 to 7 go right
    // after GPO 3, with ids 200384 + n, so GPO 4 is 200388. Front GPO 1 goes right after front GPO
    // 0.
    if (line.rfind("Output GPO 3|", 0) == 0)
      for (int n = 4; n < 8; ++n)
        expected.push_back("Output GPO " + std::to_string(n) + " (not available on Nanobox)|FG_TRIGGEROUT_SELECT_GPO_" +
                           std::to_string(n) + "|" + std::to_string(200384 + n) + "|enum(34)|7|1|1||||");
    if (line.rfind("Output Front GPO 0|", 0) == 0)
      expected.push_back("Output Front GPO 1|FG_TRIGGEROUT_SELECT_FRONT_GPO_1|200393|enum(34)|7|1|1||||");
  }
  EXPECT_EQ(dumpRecords(widelane, 0), expected);
}

}  // namespace
}  // namespace orca::test
