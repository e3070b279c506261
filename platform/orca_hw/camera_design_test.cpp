// The camera designs at work, driven through the applets: the simulator's pattern and
// the region of interest in the frames, and frame pacing in simulated time by the
// simulator's timing, the trigger generator, software pulses and an external input.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "../../tests/support/acquisition.h"
#include "../../tests/support/applet_test.h"
#include "../../twinport/param_ids.h"
#include "simboard.h"

namespace {

using namespace orca::acquisition;
using orca::test::Acquisition;
using orca::test::Frame;
using orca::test::kMillisecond;
using orca::test::kSecond;

// The simulator's frame period after start-up: 10 frames per second as 1024 lines of
// 12207 clocks of 8 ns.
constexpr std::int64_t kFramePeriod = 12207LL * 1024 * 8;
// The error the host library reports when a wait for a frame runs out; a test that times out
// checks it in lastError after waitFor has returned -1.
constexpr int kHostTimeout = -4008;

// Each helper works on port 0 unless given a port; now, produced and advance act on the simulated
// board directly, without the applet.
class Camera : public orca::test::TwinportTest {
 protected:
  void SetUp() override {
    TwinportTest::SetUp();
    // Every test starts with port 0's simulator on and free-running at kFramePeriod, so an
    // acquisition gets frames without any trigger setup.
    ASSERT_EQ(set(FG_CAMERASIMULATOR_ENABLE, 1), 0);
  }
  int set(int id, std::uint32_t value, unsigned port = 0) { return instance->set(id, value, port); }
  std::int64_t now() const { return simBoardTime(board.get()); }
  std::int64_t produced(unsigned dma = 0) const { return simFramesProduced(board.get(), dma); }
  // A failed ASSERT here returns only from this helper, so the calling test goes on after it.
  void advance(std::int64_t nanoseconds) const { ASSERT_EQ(simAdvanceTime(board.get(), nanoseconds), 0); }
  // Frame-triggered simulator, trigger mode and state as given.
  void trigger(std::uint32_t mode, unsigned port = 0) {
    // The trigger state is set last, after both modes; the tests later set state 1 to stop the
    // channel.
    ASSERT_EQ(set(FG_CAMERASIMULATOR_TRIGGER_MODE, 9, port), 0);
    ASSERT_EQ(set(FG_AREATRIGGERMODE, mode, port), 0);
    ASSERT_EQ(set(FG_TRIGGERSTATE, 0, port), 0);
  }
};

// Each case sets pattern, offset and roll, then checks sampled pixels against a formula of x, y
// and the frame number from the frame's info. For example, diagonal rolling at (255, 3) in frame 5
// expects (258 + 5) & 255 = 7.
TEST_F(Camera, PatternsAtKnownPixels) {
  struct Case {
    const char* name;
    std::uint32_t pattern, offset, roll;
    std::function<unsigned(unsigned x, unsigned y, std::int64_t frame)> expected;
  } cases[] = {
      {"diagonal, rolling", 3, 0, 1, [](unsigned x, unsigned y, std::int64_t n) { return (x + y + n) & 255; }},
      {"horizontal, rolling", 1, 0, 1, [](unsigned x, unsigned, std::int64_t n) { return (x + n) & 255; }},
      {"vertical, rolling", 2, 0, 1, [](unsigned, unsigned y, std::int64_t n) { return (y + n) & 255; }},
      {"diagonal, offset 7, static", 3, 7, 0, [](unsigned x, unsigned y, std::int64_t) { return (x + y + 7) & 255; }},
      {"horizontal, offset 255", 1, 255, 0, [](unsigned x, unsigned, std::int64_t) { return (x + 255) & 255; }},
  };
  // The points straddle the 8-bit wrap at x 255/256 and include the last pixel of the 1024 by 1024
  // image.
  const unsigned points[][2] = {{0, 0}, {1, 0}, {0, 1}, {255, 3}, {256, 0}, {700, 1000}, {1023, 1023}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_PATTERN, c.pattern), 0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_PATTERN_OFFSET, c.offset), 0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_ROLL, c.roll), 0);
    Acquisition a(*instance, 0, 2);
    ASSERT_EQ(a.started(), 0);
    ASSERT_EQ(a.waitFor(2), 2);
    for (std::int64_t picture : {1, 2}) {
      Frame f = a.frame(picture);
      ASSERT_EQ(f.result, 0);
      EXPECT_EQ(f.info.width, 1024u);
      EXPECT_EQ(f.info.height, 1024u);
      for (const auto& p : points)
        EXPECT_EQ(f.at(p[0], p[1]), c.expected(p[0], p[1], f.info.frame))
            << "picture " << picture << " at " << p[0] << "," << p[1];
    }
    // The rolling cases need consecutive numbers, since their expected values follow info.frame.
    EXPECT_EQ(a.frame(2).info.frame, a.frame(1).info.frame + 1) << "one frame after the other";
  }
}

// The region cuts the simulated image: x offset and width, y offset and height; what
// lies beyond the simulated image reads 0.
TEST_F(Camera, RegionOfInterestCutsTheSimulatedImage) {
  // Roll 0 makes the pixel values independent of the frame number, so the expectations are fixed
  // sums.
  ASSERT_EQ(set(FG_CAMERASIMULATOR_ROLL, 0), 0);
  ASSERT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 512), 0);
  ASSERT_EQ(set(FG_CAMERASIMULATOR_HEIGHT, 600), 0);
  ASSERT_EQ(set(FG_WIDTH, 256), 0);
  ASSERT_EQ(set(FG_XOFFSET, 300), 0);
  ASSERT_EQ(set(FG_HEIGHT, 100), 0);
  ASSERT_EQ(set(FG_YOFFSET, 550), 0);
  std::uint32_t bytesPerLine = 0, lines = 0;
  // The geometry is read from the board model before any acquisition starts, so it follows the
  // region registers alone.
  ASSERT_EQ(simFrameGeometry(board.get(), 0, &bytesPerLine, &lines), 0);
  EXPECT_EQ(bytesPerLine, 256u);
  EXPECT_EQ(lines, 100u);

  Acquisition a(*instance, 0, 1);
  ASSERT_EQ(a.waitFor(1), 1);
  Frame f = a.frame(1);
  ASSERT_EQ(f.result, 0);
  ASSERT_EQ(f.info.width, 256u);
  ASSERT_EQ(f.info.height, 100u);
  // 256 bytes by 100 lines, one byte per pixel.
  EXPECT_EQ(f.info.size, 25600u);
  // Frame pixel (0, 0) is simulated pixel (300, 550) under the diagonal pattern: 850 & 255.
  EXPECT_EQ(f.at(0, 0), (300u + 550u) & 255);
  // (211, 49) maps to (511, 599), the last pixel of the 512 by 600 simulated image.
  EXPECT_EQ(f.at(211, 49), (511u + 599u) & 255) << "the last simulated pixel";
  // x 212 maps to simulated x 512, which equals the width, so the pixel lies outside the image and
  // reads 0.
  EXPECT_EQ(f.at(212, 49), 0u) << "right of the simulated image";
  EXPECT_EQ(f.at(211, 50), 0u) << "below the simulated image";
}

TEST_F(Camera, WiderFormatsCarryThePixelInTheirHighByte) {
  ASSERT_EQ(set(FG_FORMAT, 1), 0);  // FG_GRAY16: the region registers count two bytes a pixel
  ASSERT_EQ(set(FG_CAMERASIMULATOR_ROLL, 0), 0);
  Acquisition a(*instance, 0, 1, 2, std::size_t{1} << 22, 1);
  ASSERT_EQ(a.waitFor(1), 1);
  Frame f = a.frame(1);
  ASSERT_EQ(f.result, 0);
  EXPECT_EQ(f.info.width, 1024u);
  EXPECT_EQ(f.info.bytesPerPixel, 2u);
  EXPECT_EQ(f.info.format, 1);
  ASSERT_EQ(f.bytes.size(), 1024u * 1024 * 2);
  // The low byte of each 16-bit pixel is 0 and the high byte holds the 8-bit value, so pixel (5,
  // 0) has the diagonal value 5 at byte 2 * 5 + 1.
  EXPECT_EQ(f.bytes[2 * 5], 0u);
  EXPECT_EQ(f.bytes[2 * 5 + 1], 5u) << "pixel (5, 0)";
  EXPECT_EQ(f.bytes[2 * (1024 * 3 + 7) + 1], 10u) << "pixel (7, 3)";
}

// Each case picks a timing mode and a rate, then expects exactly three frame periods to pass by
// the third frame. For example, 25 Hz gives 4883 clocks a line: 4883 * 1024 * 8 = 40001536 ns a
// frame.
TEST_F(Camera, FreeRunFollowsTheSimulatorTiming) {
  struct Case {
    const char* name;
    std::uint32_t selectMode;
    int rateParameter;
    double rate;
    std::int64_t period;  // nanoseconds
  } cases[] = {
      {"frame rate 10 Hz", 2, FG_CAMERASIMULATOR_FRAMERATE, 10.0, kFramePeriod},
      {"frame rate 25 Hz", 2, FG_CAMERASIMULATOR_FRAMERATE, 25.0, 4883LL * 1024 * 8},
      {"pixel frequency 40 MHz", 0, FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 40.0, 32LL * 1024 * (2000 / 20) * 8},
      {"line rate 20480 Hz", 1, FG_CAMERASIMULATOR_LINERATE, 20480.0, 6104LL * 1024 * 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, c.selectMode), 0);
    ASSERT_EQ(instance->setDouble(c.rateParameter, c.rate), 0);
    const std::int64_t start = now();
    Acquisition a(*instance, 0);
    ASSERT_EQ(a.waitFor(3), 3);
    // Setting the rate restarts the simulator, and its first frame ends one full period after the
    // change, so three frames take exactly three periods.
    EXPECT_EQ(now() - start, 3 * c.period) << "the simulator restarts with its new timing";
    EXPECT_EQ(a.frame(3).info.timeNs, now());
    EXPECT_EQ(a.frame(2).info.timeNs, now() - c.period);
  }
}

// The poll itself runs simulated time up to the first frame, which ends at kFramePeriod, about 100
// ms, after time 0.
TEST_F(Camera, PollingRunsTimeToTheNextPicture) {
  Acquisition a(*instance, 0);
  EXPECT_EQ(instance->exports().Fg_getLastPicNumberEx(instance->ref(), 0, nullptr), 1);
  EXPECT_EQ(now(), kFramePeriod);
  EXPECT_EQ(instance->exports().Fg_getLastPicNumberEx(instance->ref(), 0, nullptr), 2);
  EXPECT_EQ(instance->exports().Fg_getStatusEx(instance->ref(), 1, 0, 0, nullptr), 2);
}

TEST_F(Camera, WithoutTheSimulatorTheCameraPortSendsNothing) {
  ASSERT_EQ(set(FG_CAMERASIMULATOR_ENABLE, 0), 0);
  Acquisition a(*instance, 0);
  // Waiting for one frame with a timeout of 2 returns -1 once 2 s of simulated time have passed.
  EXPECT_EQ(a.waitFor(1, 2), -1);
  EXPECT_EQ(instance->lastError(), kHostTimeout);
  EXPECT_EQ(now(), 2 * kSecond) << "the timeout passed in simulated time";
  EXPECT_EQ(produced(), 0);
}

TEST_F(Camera, TheGeneratorPacesFrames) {
  trigger(1);  // ATM_GENERATOR
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 8.0), 0);
  advance(kSecond);
  // 12207 * 1024 * 8 = 99999744 ns a frame. In one second the 8 pulses at 0 to 875 ms end frames
  // at about 100 to 975 ms.
  EXPECT_EQ(produced(), 8) << "pulses at 0, 125 ms, ...; each frame 100 ms later";
  ASSERT_EQ(instance->setDouble(FG_TRIGGER_FRAMESPERSECOND, 20.0), 0);
  const std::int64_t before = produced();
  advance(kSecond);
  // At 20 Hz a pulse comes every 50 ms but a frame takes about 100 ms, so every second pulse finds
  // the simulator busy: 10 frames in the second.
  EXPECT_EQ(produced() - before, 10) << "a pulse that finds a frame in production is lost";
  ASSERT_EQ(set(FG_TRIGGERSTATE, 1), 0);  // TS_ASYNC_STOP
  const std::int64_t stopped = produced();
  advance(kSecond);
  EXPECT_LE(produced() - stopped, 1) << "only the frame in production ends";
}

TEST_F(Camera, SoftwarePulsesMakeFrames) {
  // Three requests are sent at once and queued; each waits for the minimum period after the one
  // before it.
  trigger(4);  // ATM_SOFTWARE at 8 pulses per second at most
  ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1), 0);
  ASSERT_EQ(set(FG_SENDSOFTWARETRIGGER, 3), 0);
  Acquisition a(*instance, 0);
  ASSERT_EQ(a.waitFor(3), 3);
  // The pulses start at 0, 124999992 and 2 * 124999992 ns, and each frame ends kFramePeriod after
  // its pulse.
  EXPECT_EQ(a.frame(3).info.timeNs, 2 * 124999992 + kFramePeriod) << "queued pulses keep the minimum period";
  EXPECT_EQ(a.waitFor(4, 5), -1) << "no fourth pulse";

  ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 0), 0);
  ASSERT_EQ(set(FG_SENDSOFTWARETRIGGER, 1), 0);
  // With the queue off, a second request within the minimum period is refused with -60 while the
  // busy flag reads 1.
  EXPECT_EQ(instance->getInt(FG_SOFTWARETRIGGER_IS_BUSY), 1u);
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1), -60) << "the generator is still within its minimum period";
  advance(125 * kMillisecond);
  // Once 125 ms have passed, more than the 124999992 ns minimum period since the last pulse, the
  // channel reports ready again.
  EXPECT_EQ(instance->getInt(FG_SOFTWARETRIGGER_IS_BUSY), 0u);
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1), 0);
  EXPECT_EQ(a.waitFor(5), 5);
}

TEST_F(Camera, AnExternalInputTriggers) {
  trigger(2);  // ATM_EXTERNAL on GPI 0
  ASSERT_EQ(simInputPulses(board.get(), 3, -1, 50 * kMillisecond), 0);
  advance(kSecond);
  // The channel listens on GPI 0, so edges on input 3 start nothing.
  EXPECT_EQ(produced(), 0) << "edges on another input";
  ASSERT_EQ(simInputPulses(board.get(), 0, -1, 200 * kMillisecond), 0);
  advance(kSecond);
  EXPECT_EQ(produced(), 4) << "edges at 200 ms, 400 ms, ...; frames 100 ms later";
  ASSERT_EQ(set(FG_TRIGGERIN_DOWNSCALE, 2), 0);
  advance(2 * kSecond);
  EXPECT_EQ(produced(), 4 + 5) << "the frame of the edge at 2 s, then one for every second edge: the 7th "
                                   "(2.4 s), 9th, 11th, 13th; the 15th at 4 s is in production";
  // Stops the pulses on input 0; at most the frame already in production still ends.
  ASSERT_EQ(simInputPulses(board.get(), 0, 0, 0), 0);
  const std::int64_t before = produced();
  advance(kSecond);
  EXPECT_LE(produced() - before, 1) << "the input fell silent";
}

TEST_F(Camera, PortsRunApart) {
  // Port 0's simulator is switched off, so any frame counted on DMA 0 would show that the ports do
  // not run apart.
  ASSERT_EQ(set(FG_CAMERASIMULATOR_ENABLE, 0), 0);
  ASSERT_EQ(set(FG_CAMERASIMULATOR_ENABLE, 1, 1), 0);
  ASSERT_EQ(set(FG_CAMERASIMULATOR_PATTERN, 2, 1), 0);
  ASSERT_EQ(set(FG_CAMERASIMULATOR_ROLL, 0, 1), 0);
  ASSERT_EQ(set(FG_WIDTH, 64, 1), 0);
  Acquisition a(*instance, 1, 1);
  ASSERT_EQ(a.waitFor(1), 1);
  Frame f = a.frame(1);
  ASSERT_EQ(f.result, 0);
  EXPECT_EQ(f.info.width, 64u);
  // Pattern 2 with roll 0 gives each pixel its line number, so (10, 77) reads 77.
  EXPECT_EQ(f.at(10, 77), 77u) << "port 1's vertical pattern";
  EXPECT_EQ(produced(0), 0);
}

// A link too slow for the camera's data: the buffer overflows and every second frame is
// lost; the fill level reads full.
TEST_F(Camera, ASlowLinkOverflowsTheBuffer) {
  EXPECT_EQ(instance->getInt(FG_OVERFLOW), 0u);
  // 1 MiB frames at 10 frames per second outrun a link of about 5.4 MB/s, so every second frame is
  // lost: 10 produced, 5 delivered.
  board.presetReal("Device1_Process0_BoardStatus_PcieCurrentLinkSpeed", 0.005);  // about 5.4 MB/s
  Acquisition a(*instance, 0);
  advance(kSecond);
  EXPECT_EQ(produced(), 10);
  EXPECT_EQ(instance->exports().Fg_getStatusEx(instance->ref(), 1, 0, 0, nullptr), 5);
  EXPECT_EQ(instance->getInt(FG_OVERFLOW), 1u);
  EXPECT_EQ(instance->getInt(FG_FILLLEVEL), 100u);
  EXPECT_EQ(simEventCount(board.get(), "Device1_Process0_Overflow_Overflow"), 1);
  board.presetReal("Device1_Process0_BoardStatus_PcieCurrentLinkSpeed", 2.0);
  advance(kSecond);
  // At 2 GiB/s the buffer drains between frames, so the overflow flag clears and the fill level
  // reads 0.
  EXPECT_EQ(instance->getInt(FG_OVERFLOW), 0u);
  EXPECT_EQ(instance->getInt(FG_FILLLEVEL), 0u) << "1 MiB at 10 frames per second on 2 GiB/s";
}

class CameraWidelane : public orca::test::WidelaneTest {};

// The Widelane fixture has no trigger helper, so the same settings are made directly on port 0.
// Three edges 300 ms apart end the third frame at 900 ms plus one frame period, and no fourth
// frame arrives.
TEST_F(CameraWidelane, OnePathWithItsTriggerInProcessOne) {
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_ENABLE, 1), 0);
  ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_TRIGGER_MODE, 9), 0);
  ASSERT_EQ(instance->set(FG_AREATRIGGERMODE, 2), 0);
  ASSERT_EQ(instance->set(FG_TRIGGERSTATE, 0), 0);
  ASSERT_EQ(simInputPulses(board.get(), 0, 3, 300 * kMillisecond), 0);
  Acquisition a(*instance, 0);
  ASSERT_EQ(a.waitFor(3), 3);
  EXPECT_EQ(simBoardTime(board.get()), 900 * kMillisecond + kFramePeriod);
  EXPECT_EQ(a.waitFor(4, 3), -1);
}

}  // namespace
