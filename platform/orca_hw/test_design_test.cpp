// The board test design at work, driven through Selfcheck: the DMA performance
// generator and FG_FPS, the RAM test with injected and preset errors, the GPIO
// loopback, the LEDs and the test event.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../../selfcheck/param_ids.h"
#include "../../tests/support/acquisition.h"
#include "../../tests/support/applet_test.h"
#include "simboard.h"

namespace {

using namespace orca::selfcheck;
using orca::test::Acquisition;
using orca::test::Frame;
using orca::test::kMillisecond;
using orca::test::kSecond;

// Indexed by module number, so a loop over n reaches RAM n's counter; the entries must stay in the
// order RAM 0 to RAM 3.
const int kErrorCount[] = {FG_ERROR_COUNT_RAM0, FG_ERROR_COUNT_RAM1, FG_ERROR_COUNT_RAM2, FG_ERROR_COUNT_RAM3};
const int kImageCount[] = {FG_IMAGE_COUNT_RAM0, FG_IMAGE_COUNT_RAM1, FG_IMAGE_COUNT_RAM2, FG_IMAGE_COUNT_RAM3};

// The tests rely on the applet's start-up values from its defaults: output select 257, 1024 × 1024
// images, DMA performance mode 1 and all four RAM modules enabled.
class TestDesign : public orca::test::SelfcheckTest {
 protected:
  int set(int id, std::uint32_t value) { return instance->set(id, value); }
  std::uint32_t get(int id) { return instance->getInt(id); }
  std::int64_t now() const { return simBoardTime(board.get()); }
  // ASSERT_EQ returns from the function it is in, so a failure here ends this helper, not the
  // calling test.
  void advance(std::int64_t nanoseconds) const { ASSERT_EQ(simAdvanceTime(board.get(), nanoseconds), 0); }
};

// 1 MiB images on a link of 2 GiB/s: 2048 frames per second, 488281.25 ns apart.
TEST_F(TestDesign, DmaPerformanceAtTheLinksMaximum) {
  // Reading FG_FPS makes the design store its current source's rate. In mode 1 the generator sends
  // one image per transfer time of 1024 × 1024 bytes, which gives 2048.
  EXPECT_EQ(get(FG_FPS), 2048u);
  Acquisition a(*instance, 0, 4);
  ASSERT_EQ(a.waitFor(4), 4);
  // The generator's first frame comes one period after it starts, so the fourth lands at 4 ×
  // 488281.25 ns = 1953125 ns.
  EXPECT_EQ(now(), 1953125);
  Frame f = a.frame(4);
  ASSERT_EQ(f.result, 0);
  EXPECT_EQ(f.info.width, 1024u);
  EXPECT_EQ(f.info.height, 1024u);
  for (unsigned x : {0u, 5u, 1023u})
    for (unsigned y : {0u, 9u, 700u}) EXPECT_EQ(f.at(x, y), (x + y + f.info.frame) & 255) << x << "," << y;
  EXPECT_EQ(get(FG_OVERFLOW), 0u);
  // Width is a watched register, so this write reconfigures the generator. Half the bytes per
  // image halve the transfer time and double the rate.
  ASSERT_EQ(set(FG_WIDTH, 512), 0);
  EXPECT_EQ(get(FG_FPS), 4096u);
  ASSERT_EQ(set(FG_DMA_PERFORMANCE_OUTPUT_MODE, 0), 0);
  EXPECT_EQ(get(FG_FPS), 0u) << "the generator is off";
}

TEST_F(TestDesign, DmaPerformanceAtACustomRate) {
  // Mode 2 takes the period from the framerate: 10^12 ps / 100 is 10 ms, so ten frames end at 100
  // ms.
  ASSERT_EQ(set(FG_DMA_PERFORMANCE_OUTPUT_MODE, 2), 0);
  ASSERT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, 100.0), 0);
  EXPECT_EQ(get(FG_FPS), 100u);
  {
    Acquisition a(*instance, 0);
    ASSERT_EQ(a.waitFor(10), 10);
    EXPECT_EQ(now(), 100 * kMillisecond);
    EXPECT_EQ(get(FG_FILLLEVEL), 4u) << "the frames take 4.9 % of the link";
  }
  EXPECT_EQ(get(FG_FILLLEVEL), 0u) << "no acquisition";
  // At 1024 frames per second the transfers take 1024 × 488281.25 ns = 0.5 s of each second.
  ASSERT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, 1024.0), 0);
  {
    Acquisition a(*instance, 0);
    advance(kSecond);
    EXPECT_EQ(instance->exports().Fg_getStatusEx(instance->ref(), 1, 0, 0, nullptr), 1024);
    EXPECT_EQ(get(FG_FILLLEVEL), 50u) << "half the link";
    EXPECT_EQ(get(FG_OVERFLOW), 0u);
  }
  // Faster than the link: every third frame gets through; the buffer overflows.
  ASSERT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, 5000.0), 0);
  EXPECT_EQ(get(FG_FPS), 5000u);
  Acquisition a(*instance, 0);
  advance(kSecond);
  // Frames now arrive every 200 µs, but a transfer takes 488.28 µs, which is ceil(488.28 / 200) =
  // 3 periods. One frame gets through and the next two are lost, so about 5000 / 3 ≈ 1667 arrive
  // in the second.
  EXPECT_EQ(instance->exports().Fg_getStatusEx(instance->ref(), 1, 0, 0, nullptr), 1667);
  EXPECT_EQ(get(FG_OVERFLOW), 1u);
  EXPECT_EQ(get(FG_FILLLEVEL), 100u);
  EXPECT_EQ(get(FG_CAMSTATUS_EXTENDED) & 0xe0u, 0xe0u) << "overflow bit and the full fill level class";
  EXPECT_EQ(simEventCount(board.get(), "Device1_Process0_Camera_Overflow_Overflow"), 1);
}

// Every enabled module checks one image per 1 MiB transfer time, so each has 2048 images after a
// second and no errors, since nothing is injected or preset.
TEST_F(TestDesign, RamTestCountsImagesAndInjectedErrors) {
  advance(kSecond);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(get(kImageCount[n]), 2048u) << n;
    EXPECT_EQ(get(kErrorCount[n]), 0u) << n;
  }
  EXPECT_EQ(get(FG_ERROR_OCCURRED), 0u);

  // Injecting adds one error to every image of RAM 1. The next half second adds 1024 images (3072
  // in all) and 1024 errors, and any module with errors sets the error flag.
  ASSERT_EQ(set(FG_INJECT_ERRORS_RAM1, 1), 0);
  advance(kSecond / 2);
  EXPECT_EQ(get(FG_IMAGE_COUNT_RAM1), 3072u);
  EXPECT_EQ(get(FG_ERROR_COUNT_RAM1), 1024u) << "one wrong pixel per image while injecting";
  EXPECT_EQ(get(FG_ERROR_COUNT_RAM0), 0u);
  EXPECT_EQ(get(FG_ERROR_OCCURRED), 1u);
  ASSERT_EQ(set(FG_INJECT_ERRORS_RAM1, 0), 0);
  advance(kSecond / 2);
  EXPECT_EQ(get(FG_ERROR_COUNT_RAM1), 1024u) << "counts stay";

  // RAM 3 is switched off at 2 s, after 4096 images. Settling adds nothing for a module that is
  // off, so its count stays.
  ASSERT_EQ(set(FG_ENABLE_RAM3, 0), 0);
  advance(kSecond);
  EXPECT_EQ(get(FG_IMAGE_COUNT_RAM3), 4096u) << "a disabled module keeps its counts";
  // The off-to-on step zeroes the module's counts and starts a new image train one period later.
  ASSERT_EQ(set(FG_ENABLE_RAM1, 0), 0);
  ASSERT_EQ(set(FG_ENABLE_RAM1, 1), 0);
  EXPECT_EQ(get(FG_IMAGE_COUNT_RAM1), 0u) << "enabling restarts the module's test";
  EXPECT_EQ(get(FG_ERROR_COUNT_RAM1), 0u);
  advance(kSecond / 4);
  EXPECT_EQ(get(FG_IMAGE_COUNT_RAM1), 512u);
}

TEST_F(TestDesign, AFaultyModuleCountsErrorsAndShowsThem) {
  ASSERT_EQ(simFaultyRam(board.get(), 2, 5), 0);
  advance(kSecond);
  EXPECT_EQ(get(FG_ERROR_COUNT_RAM2), 5u * 2048);
  EXPECT_EQ(get(FG_ERROR_COUNT_RAM0), 0u);

  struct Case {
    std::uint32_t select;
    unsigned value;  // of a wrong pixel
    unsigned wrong;  // wrong pixels per frame
  } cases[] = {{288, 255, 5}, {32, 128, 5}, {256, 255, 0}, {304, 255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    ASSERT_EQ(set(FG_OUTPUT_SELECT, c.select), 0);
    Acquisition a(*instance, 0, 2);
    ASSERT_EQ(a.waitFor(2), 2);
    for (std::int64_t picture : {1, 2}) {
      Frame f = a.frame(picture);
      ASSERT_EQ(f.result, 0);
      // Every byte starts at 0 and only wrong pixels are set. For j = 0 to 4 the positions differ
      // by j × 104729, which is below 1048576 pixels, so no two fall on one pixel and the count is
      // exact.
      unsigned wrong = 0;
      for (std::uint8_t b : f.bytes) {
        if (b == 0) continue;
        ++wrong;
        EXPECT_EQ(b, c.value);
      }
      EXPECT_EQ(wrong, c.wrong) << "picture " << picture;
    }
  }
  ASSERT_EQ(simFaultyRam(board.get(), 2, 0), 0);
  std::uint32_t before = get(FG_ERROR_COUNT_RAM2);
  advance(kSecond);
  EXPECT_EQ(get(FG_ERROR_COUNT_RAM2), before) << "repaired";
}

TEST_F(TestDesign, GpoLoopsBackToGpi) {
  EXPECT_EQ(get(FG_GPI), 0u) << "the outputs are not driven at start-up";
  for (std::uint32_t v : {0xffu, 0x00u, 0x01u, 0x80u, 0x55u, 0xaau}) {
    ASSERT_EQ(set(FG_GPO, v), 0);
    EXPECT_EQ(get(FG_GPI), v);
  }
  for (std::uint32_t v : {0u, 1u, 2u, 3u, 15u}) {
    ASSERT_EQ(set(FG_FRONT_GPO, v), 0);
    EXPECT_EQ(get(FG_FRONT_GPI), v & 3u) << "front outputs 0 and 1 reach the two front inputs";
  }
  ASSERT_EQ(simBreakGpio(board.get(), 0x08, 0x2), 0);
  ASSERT_EQ(set(FG_GPO, 0xff), 0);
  EXPECT_EQ(get(FG_GPI), 0xf7u) << "GPI 3 reads 0";
  ASSERT_EQ(set(FG_FRONT_GPO, 3), 0);
  EXPECT_EQ(get(FG_FRONT_GPI), 1u);
  ASSERT_EQ(simBreakGpio(board.get(), 0, 0), 0);
  EXPECT_EQ(get(FG_GPI), 0xffu);
}

// GPI starts at 0. Writing 0x01 is a rising edge of bit 0, 0x03 keeps bit 0 high and raises
// nothing, and 0x02 is a falling edge.
TEST_F(TestDesign, GpiZeroRaisesItsEdgeEvents) {
  const std::string rising = "Device1_Process1_IO_GPIEvents_Pin0", falling = "Device1_Process1_IO_GPIEvents_NotPin0";
  ASSERT_EQ(set(FG_GPO, 0x01), 0);
  ASSERT_EQ(set(FG_GPO, 0x03), 0);
  ASSERT_EQ(set(FG_GPO, 0x02), 0);
  EXPECT_EQ(simEventCount(board.get(), rising.c_str()), 1);
  EXPECT_EQ(simEventCount(board.get(), falling.c_str()), 1);
  EXPECT_EQ(simEventCount(board.get(), "no such event"), -1);
}

TEST_F(TestDesign, LedsShowThePatternOrACounter) {
  for (std::uint32_t pattern : {0u, 5u, 10u, 15u}) {
    ASSERT_EQ(set(FG_LED_PATTERN, pattern), 0);
    EXPECT_EQ(simLedState(board.get()), static_cast<int>(pattern));
  }
  // Mode 1 writes 1 to all four LED source registers, so each LED shows a bit of the count of 125
  // ms steps. At 375 ms the count is 3 (LEDs 0 and 1); at 500 ms it is 4 (LED 2 alone).
  ASSERT_EQ(set(FG_LED_MODE, 1), 0);
  advance(3 * 125 * kMillisecond);
  EXPECT_EQ(simLedState(board.get()), 3) << "three eighths of a second";
  advance(125 * kMillisecond);
  EXPECT_EQ(simLedState(board.get()), 4);
}

TEST_F(TestDesign, TheTestEventReachesAnEventQuery) {
  const std::uint64_t mask = instance->exports().Fg_getEventMask(instance->ref(), "FG_EVENT_TEST");
  ASSERT_NE(mask, 0u);
  // Applying the defaults at creation writes FG_GENERATE_TEST_EVENT, so one event is already
  // pending.
  EXPECT_EQ(simWaitEvents(board.get(), mask, 0), mask) << "the event of start-up";
  EXPECT_EQ(simWaitEvents(board.get(), mask, 0), 0u) << "taken";
  // The set writes 2, which the design turns into one raise of the test event bit. The wait then
  // returns without moving time.
  ASSERT_EQ(set(FG_GENERATE_TEST_EVENT, 1), 0);
  EXPECT_EQ(simWaitEvents(board.get(), mask, kSecond), mask);
  EXPECT_EQ(now(), 0) << "it was there";
  EXPECT_EQ(simEventCount(board.get(), "Device0_Process1_Event_Event_Event0"), 2);
  EXPECT_EQ(simWaitEvents(board.get(), mask, kSecond), 0u);
  EXPECT_EQ(now(), kSecond) << "the wait ran out in simulated time";
}

// 258 is not 257, and 258 with the RAM code bits 0x130 cleared is 2, not 0. The source is
// therefore None: FG_FPS reads 0 and the wait for one frame gives -1.
TEST_F(TestDesign, TheCameraPortsSendNothing) {
  ASSERT_EQ(set(FG_OUTPUT_SELECT, 258), 0);
  EXPECT_EQ(get(FG_FPS), 0u);
  Acquisition a(*instance, 0);
  EXPECT_EQ(a.waitFor(1, 1), -1);
}

}  // namespace
