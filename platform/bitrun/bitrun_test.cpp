// The runtime stand-in: images open only when whole and intact, and the register and
// item queries answer from the design.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../tests/support/applet_library.h"
#include "../../tests/support/environment.h"
#include "bitrun.h"
#include "hap_format.h"

namespace {

using orca::sim::buildImage;

// Exercises a quoted init holding '#', a trailing comment, a 64-bit hex init, a register without
// init, and a parameter bound to an item of kind parameter. Items are indexed from 0 in line
// order, registers from 1.
const std::string kDesign =
    "design Sample\n"
    "dma 2\n"
    "register Sample_Width 0x10 32 rw init 1024\n"
    "register Sample_Wide 0x18 64 ro init 0x123456789\n"
    "register Sample_Short 0x20 16 rw\n"
    "register Sample_Text 0x40 512 ro init \"hello # not a comment\"\n"
    "item Sample_Module module\n"
    "item Sample_Event event   # a comment\n"
    "item Sample_Parameter parameter\n"
    "parameter Sample_Parameter enum rw category \"A/B\" display \"Mode\" entry OFF 0 \"Off\" entry ON 1 \"On\"\n";

// Closes the handle when the test ends, including when an ASSERT returns early.
struct Opened {
  void* hap;
  explicit Opened(const std::string& image) : hap(hapOpenMemory(image.data(), image.size(), 1)) {}
  ~Opened() { hapClose(hap); }
};

TEST(Bitrun, AnswersRegisterAndItemQueries) {
  Opened image(buildImage(kDesign));
  ASSERT_NE(image.hap, nullptr);
  EXPECT_EQ(hapRegisterCount(image.hap), 4);
  EXPECT_STREQ(hapRegisterName(image.hap, 1), "Sample_Width");
  EXPECT_STREQ(hapRegisterName(image.hap, 4), "Sample_Text");
  EXPECT_EQ(hapRegisterName(image.hap, 0), nullptr);
  EXPECT_EQ(hapRegisterName(image.hap, 5), nullptr);
  EXPECT_EQ(hapRegisterAddress(image.hap, "Sample_Wide"), 0x18);
  // Name lookup is case-sensitive.
  EXPECT_EQ(hapRegisterAddress(image.hap, "sample_wide"), -1);
  EXPECT_EQ(hapRegisterWidth(image.hap, 0x18), 64);
  EXPECT_EQ(hapRegisterWidth(image.hap, 0x20), 16);
  EXPECT_EQ(hapRegisterWidth(image.hap, 0x99), 0);
  EXPECT_NE(hapRegisterWritable(image.hap, 0x10), 0);
  EXPECT_EQ(hapRegisterWritable(image.hap, 0x18), 0);
  HapValue init{};
  ASSERT_TRUE(hapRegisterInit(image.hap, 0x40, &init));
  EXPECT_STREQ(init.text, "hello # not a comment");

  // The applet reads the name at offset 8 and the kind at offset 20.
  const auto* record = reinterpret_cast<const unsigned char*>(hapItem(image.hap, 1));
  // The record is read as raw bytes at the offsets the applet uses, so a layout change in
  // HapItemRecord fails here even when field access would still compile.
  ASSERT_NE(record, nullptr);
  const char* name;
  std::int32_t kind;
  std::memcpy(&name, record + 8, sizeof name);
  std::memcpy(&kind, record + 20, sizeof kind);
  EXPECT_STREQ(name, "Sample_Event");
  EXPECT_EQ(kind, 1);
  // Three items make index 3 the first one past the end.
  EXPECT_EQ(hapItem(image.hap, 3), nullptr);
  EXPECT_EQ(hapItem(image.hap, -1), nullptr);
  ASSERT_NE(hapItem(image.hap, 2)->parameter, nullptr);
  EXPECT_EQ(hapItem(image.hap, 2)->parameter->entryCount, 2);
  EXPECT_EQ(hapDmaCount(image.hap), 2);
}

// Every way an image can be spoilt gives a null handle, never a crash.
TEST(Bitrun, RefusesDamagedTruncatedAndEmptyImages) {
  // Padded to 4096 bytes so that the last byte belongs to the padding, not the payload.
  const std::string good = buildImage(kDesign, 4096);
  std::string flipped = good;
  // Toggles the case of a payload letter, so the checksum no longer matches.
  flipped[good.find("Sample_Width") + 3] ^= 0x20;
  std::string badPadding = good;
  badPadding.back() = 'x';
  std::string longClaim = good;
  // Offset 10 is just after the magic. The length field is replaced by a claim far larger than the
  // image.
  longClaim.replace(10, good.find(' ', 10) - 10, "99999999999");
  struct Case {
    const char* what;
    std::string image;
  } cases[] = {
      {"empty", ""},
      {"magic only", "ORCAHAP 1 "},
      {"no header end", "ORCAHAP 1 12 abc"},
      {"truncated payload", good.substr(0, good.find("register") + 20)},
      {"one byte short", buildImage(kDesign).substr(0, buildImage(kDesign).size() - 1)},
      {"flipped byte", flipped},
      {"damaged padding", badPadding},
      {"length past the end", longClaim},
      {"not an image", std::string(300, '\xff')},
      {"unparsable payload", buildImage("design X\nregister A 1\n")},
      {"duplicate address", buildImage("design X\nregister A 4 32 rw\nregister B 4 32 rw\n")},
      {"parameter without item", buildImage("design X\nparameter P int32 rw\n")},
  };
  // Counting handles before and after the loop shows that refused opens leave none behind.
  int before = hapOpenHandleCount();
  for (const Case& c : cases) {
    void* hap = hapOpenMemory(c.image.data(), c.image.size(), 1);
    EXPECT_EQ(hap, nullptr) << c.what;
    hapClose(hap);
  }
  EXPECT_EQ(hapOpenHandleCount(), before);
  // A null image and a mode other than 1 are refused too.
  EXPECT_EQ(hapOpenMemory(nullptr, 10, 1), nullptr);
  EXPECT_EQ(hapOpenMemory(good.data(), good.size(), 0), nullptr);
}

TEST(Bitrun, OpensFilesByBareNameFromTheWorkingDirectory) {
  orca::test::ScratchDirectory folder("bitrun_files");
  orca::test::writeFile("Sample.hap", buildImage(kDesign));
  void* hap = hapOpenFile("Sample.hap", 1874, 1);
  ASSERT_NE(hap, nullptr);
  EXPECT_STREQ(hapDesignName(hap), "Sample");
  hapClose(hap);
  // Any version other than 1874 is refused, even for an intact file.
  EXPECT_EQ(hapOpenFile("Sample.hap", 1875, 1), nullptr);
  EXPECT_EQ(hapOpenFile("Missing.hap", 1874, 1), nullptr);
}

// The deliverables' images have their designs' registers and stay below 64 items.
TEST(Bitrun, DeliverableImagesHoldTheirDesigns) {
  struct Expected {
    const char* name;
    int registers;
    std::uint64_t length;
  } images[] = {{"Twinport", 199, 5947093}, {"Widelane", 118, 5330929}, {"Selfcheck", 54, 6070416}};
  // The exact lengths include the padding, so a change in padding shows up here as well as in the
  // register counts.
  for (const Expected& e : images) {
    std::string image = orca::test::readFile(orca::test::joinPath(orca::test::binaryDirectory(), std::string(e.name) + ".hap"));
    EXPECT_EQ(image.size(), e.length) << e.name;
    void* hap = hapOpenMemory(image.data(), image.size(), 1);
    ASSERT_NE(hap, nullptr) << e.name;
    EXPECT_EQ(hapRegisterCount(hap), e.registers);
    // Items are counted from index 0 until hapItem returns null.
    int items = 0;
    while (hapItem(hap, items)) ++items;
    EXPECT_LT(items, 64);
    hapClose(hap);
  }
}

}  // namespace
