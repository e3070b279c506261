// Records that the parameter handlers keep current after start-up. Each test skips
// itself while the handler it needs is missing (the set then answers -2070).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "../tests/support/applet_test.h"
#include "../tests/support/info_records.h"
#include "param_ids.h"

namespace orca::test {
namespace {

using namespace orca::acquisition;

class TwinportRecordUpdates : public TwinportTest {
 protected:
  // Throws instead of returning null, so a missing record fails the test with its id instead of
  // being dereferenced.
  const ParameterRecord& record(int id, int port = 0) {
    const ParameterRecord* r = findRecord(*instance, port, id);
    if (!r) throw std::runtime_error("no record " + std::to_string(id));
    return *r;
  }
  // True when the set reached a handler; the test then needs the handler to exist.
  bool handled(int id, std::uint32_t value, unsigned port = 0) { return instance->set(id, value, port) != -2070; }
};

// When the call returns false, the test is skipped instead of failed, and GTEST_SKIP returns from
// the test body. The do-while(0) wrapper makes the macro a single statement.
#define REQUIRE_HANDLER(call)                              \
  do {                                                     \
    if (!(call)) GTEST_SKIP() << "no handler yet: " #call; \
  } while (0)

TEST_F(TwinportRecordUpdates, InputDownscaleAndPhaseBoundEachOther) {
  for (unsigned port : {0u, 1u}) {
    SCOPED_TRACE(port);
    // This call checks for the handler and also writes the default downscale 1 again.
    REQUIRE_HANDLER(handled(FG_TRIGGERIN_DOWNSCALE, 1, port));
    // The default downscale 1 (written again here) leaves phase 0 as the only one.
    EXPECT_EQ(record(FG_TRIGGERIN_DOWNSCALE_PHASE, port).u.i32.max, 0);
    // Downscale 5 allows phases 0..4. Phase 3 then raises the downscale's minimum to 4, one above
    // the phase.
    ASSERT_EQ(instance->set(FG_TRIGGERIN_DOWNSCALE, 5, port), 0);
    EXPECT_EQ(record(FG_TRIGGERIN_DOWNSCALE_PHASE, port).u.i32.max, 4);
    ASSERT_EQ(instance->set(FG_TRIGGERIN_DOWNSCALE_PHASE, 3, port), 0);
    EXPECT_EQ(record(FG_TRIGGERIN_DOWNSCALE, port).u.i32.min, 4);
  }
}

TEST_F(TwinportRecordUpdates, PulseFormGeneratorDownscaleAndPhaseBoundEachOther) {
  // Downscale 4 is set on port 1 only, so port 1's phase maximum becomes 3 while port 0 keeps its
  // default bound of 0.
  REQUIRE_HANDLER(handled(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, 4, 1));
  EXPECT_EQ(record(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, 1).u.i32.max, 3);
  EXPECT_EQ(record(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, 0).u.i32.max, 0);
  ASSERT_EQ(instance->set(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, 2, 1), 0);
  EXPECT_EQ(record(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, 1).u.i32.min, 3);
}

TEST_F(TwinportRecordUpdates, SoftwareTriggerMaximumFollowsTheQueueMode) {
  // The maximum starts at 1. Queue mode 1 raises it to 2040 on port 0 only, and mode 0 brings it
  // back to 1.
  EXPECT_EQ(record(FG_SENDSOFTWARETRIGGER).u.i32.max, 1);
  REQUIRE_HANDLER(handled(FG_TRIGGERQUEUE_MODE, 1));
  EXPECT_EQ(record(FG_SENDSOFTWARETRIGGER).u.i32.max, 2040);
  EXPECT_EQ(record(FG_SENDSOFTWARETRIGGER, 1).u.i32.max, 1);
  // The XML shows the record as it is now.
  EXPECT_NE(xmlDocument(*instance, 0).find("<Integer Name='FG_SENDSOFTWARETRIGGER'>\n<Description>Send Pulses"
                                           "</Description>\n<pValue>FG_SENDSOFTWARETRIGGER_Reg</pValue>\n"
                                           "<Min>1</Min>\n<Max>2040</Max>\n"),
            std::string::npos);
  ASSERT_EQ(instance->set(FG_TRIGGERQUEUE_MODE, 0), 0);
  EXPECT_EQ(record(FG_SENDSOFTWARETRIGGER).u.i32.max, 1);
}

TEST_F(TwinportRecordUpdates, TriggerModeSetsTheAccessFlags) {
  // Mode 2 is "External" and mode 4 "Software" in the trigger mode list. Going from one to the
  // other changes the software trigger's access from 1 to 7, and under mode 2 the input source has
  // access 7.
  REQUIRE_HANDLER(handled(FG_AREATRIGGERMODE, 2));
  EXPECT_EQ(record(FG_SENDSOFTWARETRIGGER).access, 1);
  EXPECT_EQ(record(FG_TRIGGERIN_SRC).access, 7);
  ASSERT_EQ(instance->set(FG_AREATRIGGERMODE, 4), 0);
  EXPECT_EQ(record(FG_SENDSOFTWARETRIGGER).access, 7);
}

// The widest pulse whose tick count fits the 32-bit width register; it fits the
// period at the lowest frame rate with downscale 7.
TEST_F(TwinportRecordUpdates, WidestPulseIsTheRecordsMaximum) {
  // 34359738.36 equals 4294967295 × 0.008, the largest 32-bit count times the step per tick that
  // this test implies.
  const double widest = 34359738.36;
  EXPECT_EQ(record(FG_TRIGGER_PULSEFORMGEN0_WIDTH).u.f64.max, widest);
  REQUIRE_HANDLER(handled(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 7));
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 0.0291038304567337), 0);
  EXPECT_EQ(instance->setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, widest), 0);
  EXPECT_EQ(board.peek("Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Width_Width"),
            4294967295u);
  // One 0.01 step above the widest pulse is already refused with -6000, and so is a far wider one.
  EXPECT_EQ(instance->setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 34359738.37), -6000);
  EXPECT_EQ(instance->setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 68000000.0), -6000);
}

TEST_F(TwinportRecordUpdates, RegionLimitsFollowTheRegion) {
  REQUIRE_HANDLER(handled(FG_WIDTH, 1024));
  // After the default region 1024 x 1024 at 0, 0.
  EXPECT_EQ(record(FG_XOFFSET).u.i32.max, 32768 - 1024);
  EXPECT_EQ(record(FG_YOFFSET).u.i32.max, 65535 - 1024);
  // Width 1000 on port 1 gives 32768 - 1000 = 31768, while port 0 keeps 32768 - 1024 = 31744.
  ASSERT_EQ(instance->set(FG_WIDTH, 1000, 1), 0);
  EXPECT_EQ(record(FG_XOFFSET, 1).u.i32.max, 31768);
  EXPECT_EQ(record(FG_XOFFSET, 0).u.i32.max, 31744);
  ASSERT_EQ(instance->set(FG_XOFFSET, 100, 1), 0);
  // The limits work both ways: X offset 100 caps the width at 32768 - 100 = 32668, height 1000
  // gives 65535 - 1000 = 64535, and Y offset 10 gives 65535 - 10 = 65525.
  EXPECT_EQ(record(FG_WIDTH, 1).u.i32.max, 32668);
  ASSERT_EQ(instance->set(FG_HEIGHT, 1000), 0);
  EXPECT_EQ(record(FG_YOFFSET).u.i32.max, 64535);
  ASSERT_EQ(instance->set(FG_YOFFSET, 10), 0);
  EXPECT_EQ(record(FG_HEIGHT).u.i32.max, 65525);
}

TEST_F(TwinportRecordUpdates, SimulatorSpeedModeSetsTheAccessFlags) {
  REQUIRE_HANDLER(handled(FG_CAMERASIMULATOR_SELECT_MODE, 2));
  const struct {
    std::uint32_t mode;
    int pixelFrequency, lineRate, frameRate, lineGap, frameGap;
  } modes[] = {{0, 7, 1, 1, 7, 7}, {1, 1, 7, 1, 1, 7}, {2, 1, 1, 7, 1, 1}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, m.mode, 1), 0);
    EXPECT_EQ(record(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1).access, m.pixelFrequency);
    EXPECT_EQ(record(FG_CAMERASIMULATOR_LINERATE, 1).access, m.lineRate);
    EXPECT_EQ(record(FG_CAMERASIMULATOR_FRAMERATE, 1).access, m.frameRate);
    EXPECT_EQ(record(FG_CAMERASIMULATOR_LINE_GAP, 1).access, m.lineGap);
    EXPECT_EQ(record(FG_CAMERASIMULATOR_FRAME_GAP, 1).access, m.frameGap);
  }
}

// A mode the host refuses part way leaves the flags of the mode still in effect.
TEST_F(TwinportRecordUpdates, RefusedSpeedModeKeepsTheAccessFlagsOfTheModeInEffect) {
  // Writes to port 1's image height register fail with -77, and the set passes that code back.
  board.failWrites("Device1_Process1_CameraSimulator_Size_ImageHeight", -77);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_SELECT_MODE, 0, 1), -77);
  // The mode stays at 2 (frame rate), and the flags match mode 2's row in the test above.
  EXPECT_EQ(instance->getInt(FG_CAMERASIMULATOR_SELECT_MODE, 1), 2u);
  EXPECT_EQ(record(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1).access, 1);
  EXPECT_EQ(record(FG_CAMERASIMULATOR_FRAMERATE, 1).access, 7);
  EXPECT_EQ(record(FG_CAMERASIMULATOR_LINE_GAP, 1).access, 1);
  EXPECT_EQ(record(FG_CAMERASIMULATOR_FRAME_GAP, 1).access, 1);
}

TEST_F(TwinportRecordUpdates, SimulatorRateLimitsFollowTheGeometry) {
  REQUIRE_HANDLER(handled(FG_CAMERASIMULATOR_WIDTH, 1000));
  const struct {
    unsigned port;
    double maxPixelRate;
  } ports[] = {{0, 2000000000.0}, {1, 3999999999.9999995}};
  for (const auto& p : ports) {
    SCOPED_TRACE(p.port);
    ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_WIDTH, 1000, p.port), 0);  // in effect 1024
    EXPECT_DOUBLE_EQ(record(FG_CAMERASIMULATOR_LINERATE, static_cast<int>(p.port)).u.f64.max,
                     p.maxPixelRate / (1024 + 32));
    EXPECT_DOUBLE_EQ(record(FG_CAMERASIMULATOR_FRAMERATE, static_cast<int>(p.port)).u.f64.max,
                     p.maxPixelRate / (1024.0 * (1024 + 32)));
  }
}

}  // namespace
}  // namespace orca::test
