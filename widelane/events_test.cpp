// Widelane's event names: Twinport's first 32 public names, bound to the one-port
// design whose trigger system is process 1; the names of port 1 do not exist.
#include <cstdint>
#include <string>

#include "../tests/support/applet_test.h"

namespace {

using orca::test::WidelaneTest;

// The error code lastError must report after a name that resolves to no event, as checked at the
// end of the test.
constexpr int kInvalid = -2070;

TEST_F(WidelaneTest, ThirtyTwoPublicNamesBoundToTheTriggerProcessOne) {
  const auto& x = instance->exports();
  struct Case {
    const char* publicName;
    const char* designName;
  } cases[] = {
      {"FG_OVERFLOW_CAM0", "Device1_Process0_Overflow_Overflow"},
      {"FG_START_OF_FRAME_CAM_PORT_0", "Device1_Process1_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
      {"FG_TRIGGER_INPUT7_FALLING", "Device1_Process1_Trigger_TriggerInput_InputEvents_InputEvents_NotPin7"},
      {"FG_TRIGGER_FRONT_GPI3_RISING", "Device1_Process1_Trigger_TriggerInput_InputEvents_InputFrontEvents_Pin3"},
      {"FG_TRIGGER_OUTPUT_CAM0", "Device1_Process1_Trigger_Monitoring_MonitoringEvents_Cam0OutputEvent"},
  };
  // Each pair must round-trip. The public name resolves without error to a nonzero mask, and the
  // design name resolves to that same mask. Reverse lookup of the mask then yields the public name
  // rather than the design name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.publicName);
    const std::uint64_t mask = x.Fg_getEventMask(instance->ref(), c.publicName);
    EXPECT_EQ(instance->lastError(), 0);
    EXPECT_NE(mask, 0u);
    EXPECT_EQ(x.Fg_getEventMask(instance->ref(), c.designName), mask);
    EXPECT_STREQ(x.Fg_getEventName(instance->ref(), mask), c.publicName);
  }

  int publicNames = 0;
  // Probes each of the 64 single-bit masks. A bit with no event gives a null name and adds
  // nothing, and only names starting with FG_ are counted, so design names do not inflate the
  // total.
  for (int bit = 0; bit < 64; ++bit) {
    const char* name = x.Fg_getEventName(instance->ref(), std::uint64_t{1} << bit);
    publicNames += name && std::string(name).compare(0, 3, "FG_") == 0;
  }
  EXPECT_EQ(publicNames, 32);

  // Port 1's public names must all fail with mask 0 and kInvalid, and so must a design name under
  // Twinport's trigger process 2.
  for (const char* absent :
       {"FG_OVERFLOW_CAM1", "FG_START_OF_FRAME_CAM_PORT_1", "FG_END_OF_FRAME_CAM_PORT_1",
        "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM1", "FG_MISSING_CAM1_FRAME_RESPONSE",
        "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_ON", "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_OFF",
        "FG_TRIGGER_OUTPUT_CAM1", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"}) {
    EXPECT_EQ(x.Fg_getEventMask(instance->ref(), absent), 0u) << absent;
    EXPECT_EQ(instance->lastError(), kInvalid) << absent;
  }
}

}  // namespace
