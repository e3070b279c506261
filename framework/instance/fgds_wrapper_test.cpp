// The base instance's event fallbacks, which walk the design's first 64 items.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../../platform/bitrun/bitrun.h"
#include "../../platform/bitrun/hap_format.h"
#include "fgds_wrapper.h"

namespace {

using orca::instance::FgDsWrapper;

// Only what the base class leaves open, none of it used here.
class BareInstance : public FgDsWrapper {
 public:
  bool readConfigValues(orca::config::Fg_ConfigFileParser&) override { return false; }
  void writeConfigValues(orca::config::Fg_ConfigFileParser&) override {}
  int processChannelToDma(unsigned) override { return 0; }
  int mapDmaToFormat(unsigned) override { return 0; }
  int setDmaAlignment(unsigned, int) override { return 0; }
  int getDmaAlignment(unsigned) override { return 0; }
  void buildParameterInfo() override {}
  int setParameterWithType(int, const void*, unsigned, int) override { return 0; }
  int getParameterWithType(int, void*, unsigned, int) override { return 0; }
  int getParameterIdByName(const char*) override { return 0; }
  const char* getParameterName(int) override { return nullptr; }
  int getParameterId(int) override { return 0; }
  int getNrOfParameter() override { return 0; }
  const char* getVendorName() override { return ""; }
  const char* getAppletName() override { return ""; }
  const char* getConfigVersion() override { return ""; }
  int getLoadAppletId() override { return 0; }
};

// Each test builds a design image from a text description and hands the opened handle to a fresh
// instance.
class EventFallbackTest : public ::testing::Test {
 protected:
  // The instance owns the design handle, as after start-up.
  void openDesign(const std::string& items) {
    // The image lives in a member, not a local, so its bytes remain alive for as long as the
    // fixture holds the handle.
    image = orca::sim::buildImage("design Bare\n" + items);
    instance->binding->hapHandle = hapOpenMemory(image.data(), image.size(), 1);
    ASSERT_NE(instance->binding->hapHandle, nullptr);
    // A marker value is set so that the first test can show the fallbacks never write lastError.
    instance->binding->lastError = 7;
  }
  std::string image;
  // Held by pointer: the instance's destructor may throw, a fixture's must not.
  std::unique_ptr<BareInstance> instance = std::make_unique<BareInstance>();
};

// Three items of different kinds get bits 1, 2 and 4 by position alone. The lookup is
// case-sensitive, so "bare_event" finds nothing, and a null name also yields 0.
TEST_F(EventFallbackTest, ItemIndexIsTheMaskBitWhateverTheKind) {
  openDesign("item Bare_Module module\nitem Bare_Event event\nitem Bare_Value parameter\n");
  EXPECT_EQ(instance->getEventMask("Bare_Module"), 1u);
  EXPECT_EQ(instance->getEventMask("Bare_Event"), 2u);
  EXPECT_EQ(instance->getEventMask("Bare_Value"), 4u);
  EXPECT_EQ(instance->getEventMask("bare_event"), 0u);
  EXPECT_EQ(instance->getEventMask(nullptr), 0u);
  EXPECT_STREQ(instance->getEventName(2), "Bare_Event");
  EXPECT_STREQ(instance->getEventName(4), "Bare_Value");
  // Zero, a two-bit mask, the bit of a fourth item that does not exist, and all-ones each name
  // nothing.
  for (std::uint64_t mask : {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{8}, ~std::uint64_t{0}})
    EXPECT_EQ(instance->getEventName(mask), nullptr) << mask;
  EXPECT_EQ(instance->binding->lastError, 7) << "the fallbacks leave the last error alone";
}

// Seventy items are declared, but the walk stops after index 63. Bare_63 therefore owns the top
// bit, and Bare_64 through Bare_69 cannot be reached.
TEST_F(EventFallbackTest, OnlyTheFirstSixtyFourItemsCount) {
  std::string items;
  for (int i = 0; i < 70; ++i) items += "item Bare_" + std::to_string(i) + " event\n";
  openDesign(items);
  EXPECT_EQ(instance->getEventMask("Bare_63"), std::uint64_t{1} << 63);
  EXPECT_STREQ(instance->getEventName(std::uint64_t{1} << 63), "Bare_63");
  EXPECT_EQ(instance->getEventMask("Bare_64"), 0u);
  EXPECT_EQ(instance->getEventMask("Bare_69"), 0u);
}

// No design is opened here, so both lookups run against the binding's initial handle and must come
// back empty.
TEST_F(EventFallbackTest, NoDesignNoEvents) {
  EXPECT_EQ(instance->getEventMask("Bare_Event"), 0u);
  EXPECT_EQ(instance->getEventName(1), nullptr);
}

}  // namespace
