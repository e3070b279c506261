// Image region and buffer through the exports: the line geometry, the range checks of
// width, height and offsets against each other, the register order of each handler,
// the cached value after a refused write, and the derived buffer values.
#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/info_records.h"
#include "param_ids.h"

namespace orca::acquisition {
namespace {

using Trace = std::vector<std::string>;

// Format codes as the format parameter takes them; the geometry table pairs each with its bytes
// per pixel, e.g. 1000 pixels of kGray16 fill 2000 bytes and of kCol24 3000 bytes.
constexpr std::uint32_t kGray = 3, kGray10 = 21, kGray16 = 1, kCol24 = 2, kBinary = 8, kRgbx32 = 408;
// Any nonzero code works here; the refusal tests hand it to the board's write and read faults and
// expect the same code back from set, getInt and lastError.
constexpr int kRefused = -3050;

// Full register name of a port's buffer register, e.g. buffer(1, "DRAM_A_0_XLength") gives
// "Device1_Process1_Buffer_0_DRAM_A_0_XLength".
std::string buffer(unsigned port, const char* name) {
  return "Device1_Process" + std::to_string(port) + "_Buffer_0_" + name;
}
// One entry in the form board.writeTrace() produces, "name=value", so expected traces compare as
// plain strings.
std::string write(unsigned port, const char* name, std::uint64_t value) {
  return buffer(port, name) + "=" + std::to_string(value);
}
// What the width and the x offset handlers write, each in its order.
Trace regionWrites(unsigned p, int last, std::uint32_t from, std::uint32_t to, std::uint32_t length) {
  // The width handler writes range start, range end, then line length; the x offset handler writes
  // the length first, then the range, and ends with XOffset 0.
  const std::string first = write(p, "XROI_ROIRange_from", from), end = write(p, "XROI_ROIRange_to", to),
                    line = write(p, "DRAM_A_0_XLength", length);
  if (last == FG_WIDTH) return {first, end, line};
  return {line, first, end, write(p, "DRAM_A_0_XOffset", 0)};
}

class RegionTest : public test::TwinportTest {};

// Format, x offset and width, the last of the three set through `last`; what that set
// returns and writes.
struct GeometryCase {
  const char* what;
  int last;  // FG_WIDTH or FG_XOFFSET
  std::uint32_t format, x, width;
  int result;
  std::uint32_t from, to, length;
};

// Expected values follow from the byte range: kGray at offset 24 and width 1000 gives bytes 24 to
// 1023 and a line of 1024; kBinary at offset 64 and width 1024 gives bytes 8 to 135, and 136 bytes
// round up to 160; offset plus width may not pass 32768.
const GeometryCase kGeometry[] = {
    {"smallest width, shortest line", FG_WIDTH, kGray, 0, 8, 0, 0, 7, 64},
    {"width below 8", FG_WIDTH, kGray, 0, 7, -6000, 0, 0, 0},
    {"offset region within one line", FG_WIDTH, kGray, 24, 1000, 0, 24, 1023, 1024},
    {"line rounded up to 32 bytes", FG_WIDTH, kGray, 0, 100, 0, 0, 99, 128},
    {"largest width at offset 0", FG_WIDTH, kGray, 0, 32768, 0, 0, 32767, 32768},
    {"one beyond at offset 0", FG_WIDTH, kGray, 0, 32769, -6000, 0, 0, 0},
    {"largest width at offset 100", FG_WIDTH, kGray, 100, 32668, 0, 100, 32767, 32768},
    {"one beyond at offset 100", FG_WIDTH, kGray, 100, 32669, -6000, 0, 0, 0},
    {"ten bits, whole bytes", FG_WIDTH, kGray10, 0, 1024, 0, 0, 1279, 1280},
    {"ten bits, not on a byte", FG_WIDTH, kGray10, 0, 1022, -7080, 0, 0, 0},
    {"two bytes a pixel", FG_WIDTH, kGray16, 0, 1000, 0, 0, 1999, 2016},
    {"three bytes a pixel", FG_WIDTH, kCol24, 0, 1000, 0, 0, 2999, 3008},
    {"binary, multiple of 8", FG_WIDTH, kBinary, 0, 16, 0, 0, 1, 64},
    {"binary width not a multiple of 8", FG_WIDTH, kBinary, 0, 12, -7080, 0, 0, 0},
    {"offset at gray", FG_XOFFSET, kGray, 24, 1000, 0, 24, 1023, 1024},
    {"binary offset, multiple of 8", FG_XOFFSET, kBinary, 64, 1024, 0, 8, 135, 160},
    {"binary offset not a multiple of 8", FG_XOFFSET, kBinary, 4, 1024, -7080, 0, 0, 0},
    {"ten bits, offset not on a byte", FG_XOFFSET, kGray10, 3, 1024, -7080, 0, 0, 0},
    {"offset beyond the width's room", FG_XOFFSET, kGray, 32768 - 999, 1000, -6000, 0, 0, 0},
    {"offset at the width's limit", FG_XOFFSET, kGray, 32768 - 1000, 1000, 0, 31768, 32767, 32768},
};

TEST_F(RegionTest, LineGeometryOfWidthAndOffset) {
  for (unsigned port : {0u, 1u})
    for (const GeometryCase& c : kGeometry) {
      SCOPED_TRACE(std::string(c.what) + ", port " + std::to_string(port));
      // Each case starts from offset 0 and width 1024 so that the partner set below fits whatever
      // the previous case left behind.
      ASSERT_EQ(instance->set(FG_XOFFSET, 0, port), 0);
      ASSERT_EQ(instance->set(FG_WIDTH, 1024, port), 0);
      ASSERT_EQ(instance->set(FG_FORMAT, c.format, port), 0);
      const bool widthLast = c.last == FG_WIDTH;
      // The partner of the parameter under test is set first and must succeed, so a refusal below
      // comes only from the last set.
      ASSERT_EQ(instance->set(widthLast ? FG_XOFFSET : FG_WIDTH, widthLast ? c.x : c.width, port), 0);
      // Kept to prove that a refused set leaves the readable value unchanged.
      const std::uint32_t before = instance->getInt(c.last, port);
      // Clearing here keeps the setup writes out of the trace, which then holds only the last
      // set's writes.
      board.clearLog();
      EXPECT_EQ(instance->set(c.last, widthLast ? c.width : c.x, port), c.result);
      if (c.result == 0) {
        EXPECT_EQ(board.writeTrace(), regionWrites(port, c.last, c.from, c.to, c.length));
        EXPECT_EQ(instance->getInt(c.last, port), widthLast ? c.width : c.x);
      } else {
        // A refusal for range or byte alignment happens before any register is touched.
        EXPECT_EQ(board.writeTrace(), Trace{});
        EXPECT_EQ(instance->getInt(c.last, port), before);
      }
    }
}

TEST_F(RegionTest, HeightAndYOffsetLimitEachOther) {
  struct Case {
    int id;
    std::uint32_t value;
    int result;
  };
  // In sequence on one port, from height 1024 and y offset 0.
  const Case steps[] = {
      {FG_HEIGHT, 0, -6000},     {FG_HEIGHT, 65535, 0},    {FG_YOFFSET, 1, -6000},
      {FG_HEIGHT, 65534, 0},     {FG_YOFFSET, 1, 0},       {FG_HEIGHT, 65535, -6000},
      {FG_YOFFSET, 65534, -6000}, {FG_HEIGHT, 1, 0},       {FG_YOFFSET, 65534, 0},
  };
  // Mirror of the values the port should report; it changes only on a successful step.
  std::uint32_t height = 1024, y = 0;
  for (const Case& s : steps) {
    SCOPED_TRACE(std::to_string(s.id) + " := " + std::to_string(s.value));
    board.clearLog();
    EXPECT_EQ(instance->set(s.id, s.value, 1), s.result);
    const bool isHeight = s.id == FG_HEIGHT;
    if (s.result == 0) {
      (isHeight ? height : y) = s.value;
      // Each accepted step writes exactly one register, YLength or YOffset, with the value as
      // given.
      EXPECT_EQ(board.writeTrace(), Trace{write(1, isHeight ? "DRAM_A_0_YLength" : "DRAM_A_0_YOffset", s.value)});
    } else {
      EXPECT_EQ(board.writeTrace(), Trace{});
    }
    EXPECT_EQ(instance->getInt(FG_HEIGHT, 1), height);
    EXPECT_EQ(instance->getInt(FG_YOFFSET, 1), y);
  }
  // All steps ran on port 1, so port 0 keeps its default height.
  EXPECT_EQ(instance->getInt(FG_HEIGHT, 0), 1024u);
}

TEST_F(RegionTest, FormatRewritesTheRegionOrKeepsTheOldFormat) {
  ASSERT_EQ(instance->set(FG_XOFFSET, 24, 1), 0);
  ASSERT_EQ(instance->set(FG_WIDTH, 1000, 1), 0);
  board.clearLog();
  // Switching from 8 to 16 bits doubles the byte range: offset 24 and width 1000 become bytes 48
  // to 2047 and a line of 2048, with XOffset written first.
  EXPECT_EQ(instance->set(FG_FORMAT, kGray16, 1), 0);
  EXPECT_EQ(board.writeTrace(), (Trace{write(1, "DRAM_A_0_XOffset", 0), write(1, "DRAM_A_0_XLength", 2048),
                                       write(1, "XROI_ROIRange_from", 48), write(1, "XROI_ROIRange_to", 2047)}));

  // Not a format; then a format whose pixels do not fill whole bytes at this width.
  ASSERT_EQ(instance->set(FG_WIDTH, 1001, 1), 0);
  board.clearLog();
  // Format 10 is refused as out of range; kGray10 at width 1001 gives 10010 bits, not whole bytes,
  // and is refused with -7080.
  EXPECT_EQ(instance->set(FG_FORMAT, 10, 1), -6000);
  EXPECT_EQ(instance->set(FG_FORMAT, kGray10, 1), -7080);
  EXPECT_EQ(board.writeTrace(), Trace{});
  // Both refusals leave the earlier format on this port, and port 0 never left kGray.
  EXPECT_EQ(instance->getInt(FG_FORMAT, 1), kGray16);
  EXPECT_EQ(instance->getInt(FG_FORMAT, 0), kGray);
}

// Each case fails the second register the handler writes and checks that the first write stays on
// the board while the cached value goes back.
TEST_F(RegionTest, RefusedWriteRestoresTheCachedValueAndKeepsEarlierWrites) {
  struct Case {
    int id;
    std::uint32_t value, previous;
    const char* refused;  // the second register the handler writes
    const char* first;
    std::uint32_t firstValue;
  };
  // The first values follow the handler's order: width 512 writes range start 0 first, offset 64
  // at width 1024 writes a line of 1088 first, the format writes XOffset 0 first.
  const Case cases[] = {
      {FG_WIDTH, 512, 1024, "XROI_ROIRange_to", "XROI_ROIRange_from", 0},
      {FG_XOFFSET, 64, 0, "XROI_ROIRange_from", "DRAM_A_0_XLength", 1088},
      {FG_FORMAT, kGray16, kGray, "DRAM_A_0_XLength", "DRAM_A_0_XOffset", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Faults from the previous case are dropped so only this case's refused register fails.
    simClearFaults(board.get());
    // 777 is overwritten by the handler's first write, so reading the handler's value proves that
    // write went through.
    board.preset(buffer(1, c.first), 777);
    board.failWrites(buffer(1, c.refused), kRefused);
    board.clearLog();
    EXPECT_EQ(instance->set(c.id, c.value, 1), kRefused);
    EXPECT_EQ(instance->lastError(), kRefused);
    EXPECT_EQ(instance->getInt(c.id, 1), c.previous);
    EXPECT_EQ(board.peek(buffer(1, c.first)), c.firstValue);
    const auto writes = board.writes();
    // Two writes: the handler stops at the refused one and writes nothing after it.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].result, 0);
    EXPECT_EQ(writes[1].result, kRefused);
    for (const SimAccess& w : writes) EXPECT_EQ(w.port, 1u);
  }
}

// The limit a region set reports for its partner changes only once every write of the
// set succeeded; a refused last write or a region off byte boundaries leaves it.
TEST_F(RegionTest, FailedSetLeavesThePartnersLimit) {
  struct Case {
    int id;
    std::uint32_t value;
    const char* refused;  // the handler's last register, null: no refusal
    int partner;
    std::int32_t limit;  // the partner's maximum before and after
  };
  const Case cases[] = {
      {FG_WIDTH, 512, "DRAM_A_0_XLength", FG_XOFFSET, 32768 - 1024},
      {FG_XOFFSET, 64, "DRAM_A_0_XOffset", FG_WIDTH, 32768},
      {FG_HEIGHT, 512, "DRAM_A_0_YLength", FG_YOFFSET, 65535 - 1024},
      {FG_YOFFSET, 5, "DRAM_A_0_YOffset", FG_HEIGHT, 65535},
      {FG_XOFFSET, 3, nullptr, FG_WIDTH, 32768},  // 3 pixels of 10 bits
  };
  // 10-bit pixels make an x offset of 3 a misaligned region, for the last case.
  ASSERT_EQ(instance->set(FG_FORMAT, kGray10, 1), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " := " + std::to_string(c.value));
    simClearFaults(board.get());
    if (c.refused) board.failWrites(buffer(1, c.refused), kRefused);
    // The record is read again after the set, so the check sees the limit the set left, not a
    // copy.
    const test::ParameterRecord* partner = test::findRecord(*instance, 1, c.partner);
    ASSERT_NE(partner, nullptr);
    // Limits start from width 1024, offset 0, height 1024 and y offset 0: x offset max 32768 -
    // 1024, width max 32768, y offset max 65535 - 1024, height max 65535.
    ASSERT_EQ(partner->u.i32.max, c.limit);
    EXPECT_EQ(instance->set(c.id, c.value, 1), c.refused ? kRefused : -7080);
    EXPECT_EQ(partner->u.i32.max, c.limit);
  }
}

TEST_F(RegionTest, LinePayloadAndPixelDepth) {
  // Defaults are kGray and width 1024; the line payload is the width times the bits per pixel,
  // 1024 * 8.
  EXPECT_EQ(instance->getInt(FG_PIXELDEPTH, 1), 8u);
  EXPECT_EQ(instance->getInt(FG_LINE_PAYLOAD_SIZE, 0), 1024u * 8);
  ASSERT_EQ(instance->set(FG_FORMAT, kGray10, 0), 0);
  EXPECT_EQ(instance->getInt(FG_LINE_PAYLOAD_SIZE, 0), 1024u * 10);
  EXPECT_EQ(instance->getInt(FG_LINE_PAYLOAD_SIZE, 1), 1024u * 8);
  // The format is accepted, but the line payload read then fails with -2031 through the result out
  // parameter.
  ASSERT_EQ(instance->set(FG_FORMAT, kRgbx32, 0), 0);
  int result = 0;
  instance->getInt(FG_LINE_PAYLOAD_SIZE, 0, &result);
  EXPECT_EQ(result, -2031);
  // Pixel depth, line payload, fill level and overflow are read only; a set returns -12.
  for (int id : {FG_PIXELDEPTH, FG_LINE_PAYLOAD_SIZE, FG_FILLLEVEL, FG_OVERFLOW})
    EXPECT_EQ(instance->set(id, 1, 0), -12) << id;
}

TEST_F(RegionTest, FillLevelIsHundredDuringOverflowWithoutReadingTheLevel) {
  board.preset("Device1_Process1_Buffer_0_DRAM_A_0_FillLevel", 37);
  board.preset("Device1_Process0_Buffer_0_DRAM_A_0_FillLevel", 12);
  EXPECT_EQ(instance->getInt(FG_FILLLEVEL, 1), 37u);
  EXPECT_EQ(instance->getInt(FG_OVERFLOW, 1), 0u);

  board.preset("Device1_Process1_Overflow_OverflowOccurred", 1);
  board.clearLog();
  // With the overflow flag up, the fill level is 100 and the level register is not read at all:
  // the only access logged is the overflow register on port 1.
  EXPECT_EQ(instance->getInt(FG_FILLLEVEL, 1), 100u);
  const auto log = board.log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_STREQ(log[0].name, "Device1_Process1_Overflow_OverflowOccurred");
  EXPECT_EQ(log[0].port, 1u);
  EXPECT_EQ(instance->getInt(FG_OVERFLOW, 1), 1u);
  // Port 0's overflow flag is still down, so its own level is read.
  EXPECT_EQ(instance->getInt(FG_FILLLEVEL, 0), 12u);

  // A failing overflow read makes the fill level read fail with the same code.
  board.failReads("Device1_Process0_Overflow_OverflowOccurred", kRefused);
  int result = 0;
  instance->getInt(FG_FILLLEVEL, 0, &result);
  EXPECT_EQ(result, kRefused);
}

}  // namespace
}  // namespace orca::acquisition
