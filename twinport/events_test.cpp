// Event names and masks of Twinport: the 40 public names bound to the design's event
// items, the design names themselves, the lookups' last errors, and images whose item
// lists differ from the built-in one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../platform/bitrun/hap_format.h"
#include "../tests/support/applet_test.h"
#include "../tests/support/environment.h"

namespace {

using orca::test::Board;
using orca::test::Instance;
using orca::test::TwinportTest;

// The last error the event lookups leave after refusing a name or a mask.
constexpr int kInvalid = -2070;
constexpr int kModulesBeforeEvents = 3;  // the three process modules head the item list

// A public event name paired with the design item name it stands for.
struct Alias {
  std::string publicName, designName;
};

// The 40 public names in order, written out independently of the applet's table.
std::vector<Alias> expectedAliases() {
  // The order fixes each alias's item index. Camera 0 gives 3 entries, the 8 inputs give 16, the 4
  // front inputs give 8, the camera 0 monitors give 5, camera 1 gives 3 and its monitors 5, for 40
  // in all. The k-th alias is therefore design item 3 + k.
  const std::string trigger = "Device1_Process2_Trigger_";
  const std::string inputs = trigger + "TriggerInput_InputEvents_";
  std::vector<Alias> all;
  // The overflow event lives under each camera's own process (Process0 or Process1), while its
  // frame start and end events live under Process2's trigger.
  auto camera = [&](const std::string& n) {
    all.push_back({"FG_OVERFLOW_CAM" + n, "Device1_Process" + n + "_Overflow_Overflow"});
    all.push_back({"FG_START_OF_FRAME_CAM_PORT_" + n, trigger + "Monitoring_FVALEvents_Cam" + n + "_FrameStart"});
    all.push_back({"FG_END_OF_FRAME_CAM_PORT_" + n, trigger + "Monitoring_FVALEvents_Cam" + n + "_FrameEnd"});
  };
  // Each pin adds a rising alias (Pin) and then a falling one (NotPin), so pin n of a group takes
  // two consecutive items.
  auto edges = [&](const std::string& publicInput, const std::string& designGroup, int count) {
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      all.push_back({publicInput + n + "_RISING", inputs + designGroup + "_Pin" + n});
      all.push_back({publicInput + n + "_FALLING", inputs + designGroup + "_NotPin" + n});
    }
  };
  auto monitors = [&](const std::string& n) {
    const std::string monitoring = trigger + "Monitoring_MonitoringEvents_Cam" + n;
    all.push_back({"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM" + n, monitoring + "Override"});
    all.push_back({"FG_MISSING_CAM" + n + "_FRAME_RESPONSE", monitoring + "MissingFrame"});
    all.push_back({"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM" + n + "_ON", monitoring + "HysteresisOn"});
    all.push_back({"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM" + n + "_OFF", monitoring + "HysteresisOff"});
    all.push_back({"FG_TRIGGER_OUTPUT_CAM" + n, monitoring + "OutputEvent"});
  };
  camera("0");
  edges("FG_TRIGGER_INPUT", "InputEvents", 8);
  edges("FG_TRIGGER_FRONT_GPI", "InputFrontEvents", 4);
  monitors("0");
  camera("1");
  monitors("1");
  return all;
}

// Subtracting 1 clears the lowest set bit, so the AND is zero only when exactly one bit is set; 0
// is excluded explicitly. For example, 8 & 7 is 0, but 12 & 11 is 8.
bool singleBit(std::uint64_t mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

// Lookups through the exports, with the last error each leaves.
struct Lookups {
  Instance& instance;
  // lastError is read straight after the call, so each check sees the error of its own lookup
  // only.
  std::uint64_t mask(const char* name, int* error) {
    std::uint64_t m = instance.exports().Fg_getEventMask(instance.ref(), name);
    *error = instance.lastError();
    return m;
  }
  std::string name(std::uint64_t mask, int* error) {
    const char* n = instance.exports().Fg_getEventName(instance.ref(), mask);
    *error = instance.lastError();
    // A null result becomes "(null)" so it can be compared as a std::string.
    return n ? n : "(null)";
  }
};

class EventsTest : public TwinportTest {
 protected:
  // Lookups holds a reference to the fixture's instance, so it must not outlive the test body.
  Lookups lookups() { return Lookups{*instance}; }
};

TEST_F(EventsTest, PublicAndDesignNamesGiveTheSameSingleBitMask) {
  const std::vector<Alias> aliases = expectedAliases();
  // This is an ASSERT so the index-based masks below never run against a list of the wrong length.
  ASSERT_EQ(aliases.size(), 40u);
  Lookups look = lookups();
  for (std::size_t k = 0; k < aliases.size(); ++k) {
    const Alias& a = aliases[k];
    SCOPED_TRACE(a.publicName);
    int error = 1;
    const std::uint64_t mask = look.mask(a.publicName.c_str(), &error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(singleBit(mask));
    // With k counted from 0, FG_OVERFLOW_CAM0 has mask 1 << 3 = 8 and FG_OVERFLOW_CAM1 (k = 32)
    // has mask 1 << 35.
    EXPECT_EQ(mask, std::uint64_t{1} << (kModulesBeforeEvents + k)) << "item index in the design";
    EXPECT_EQ(look.mask(a.designName.c_str(), &error), mask);
    EXPECT_EQ(error, 0);
    // The reverse lookup returns the public name, not the design name that gave the same mask.
    EXPECT_EQ(look.name(mask, &error), a.publicName);
    EXPECT_EQ(error, 0);
  }
}

TEST_F(EventsTest, UnknownNamesAndMasksReportInvalidParameter) {
  Lookups look = lookups();
  int error = 0;
  // The lookup must refuse each of these: a case difference, a ninth input the design lacks, the
  // empty name, and two design names that are not among the event items.
  const char* names[] = {"fg_trigger_input0_rising", "FG_TRIGGER_INPUT8_RISING", "", "Device1_Process0",
                         "Device1_Process0_Statistics_FrameCount"};
  for (const char* n : names) {
    EXPECT_EQ(look.mask(n, &error), 0u) << n;
    EXPECT_EQ(error, kInvalid) << n;
  }
  // A null name must be refused with the same error and a zero mask.
  EXPECT_EQ(look.mask(nullptr, &error), 0u);
  EXPECT_EQ(error, kInvalid);

  // 1 is the module at index 0; bit 51 is past the last item.
  for (std::uint64_t mask :
       {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{1}, std::uint64_t{1} << 51, ~std::uint64_t{0}}) {
    // None of these masks may resolve: 0 and ~0, 3 with two bits set, and 1, which is the module
    // at item 0.
    EXPECT_EQ(look.name(mask, &error), "(null)") << mask;
    EXPECT_EQ(error, kInvalid) << mask;
  }
  // A successful lookup clears the last error again.
  EXPECT_EQ(look.name(std::uint64_t{1} << 3, &error), "FG_OVERFLOW_CAM0");
  EXPECT_EQ(error, 0);

  // Without an instance handle, the mask lookup must yield 0 and the name lookup null.
  EXPECT_EQ(instance->exports().Fg_getEventMask(nullptr, "FG_OVERFLOW_CAM0"), 0u);
  EXPECT_EQ(instance->exports().Fg_getEventName(nullptr, 8), nullptr);
}

// Removes only the first occurrence of the line together with its newline; text that lacks the
// line comes back unchanged.
std::string withoutLine(std::string text, const std::string& line) {
  const std::size_t at = text.find(line + "\n");
  if (at != std::string::npos) text.erase(at, line.size() + 1);
  return text;
}

// Inserts after the newline that opens the first "item " line, making the new line the first item.
// If no such line exists, find returns npos, and npos + 1 wraps to 0, so the line goes at the very
// start.
std::string withLineBeforeItems(std::string text, const std::string& line) {
  text.insert(text.find("\nitem ") + 1, line + "\n");
  return text;
}

// Replaces the first occurrence only; text without `from` comes back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// An instance started from a "Twinport.hap" file written into a scratch folder.
class EditedImageTest : public ::testing::Test {
 protected:
  void open(const std::string& description) {
    // The scratch folder is named after the running test, so tests do not share an image file.
    const std::string folder = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    orca::test::ScratchDirectory scratch(folder);
    orca::test::writeFile(scratch.file("Twinport.hap"), orca::sim::buildImage(description));
    // Both scoped objects last only until open returns, which is after the instance below has
    // started from the written image.
    orca::test::ScopedEnvironment external("__ORCA_FORCE_EXTERNAL_HAP", "");
    instance = std::make_unique<Instance>(orca::test::applet("Twinport"), board);
    ASSERT_TRUE(instance->ok()) << instance->startError();
  }
  std::uint64_t mask(const std::string& name) {
    return instance->exports().Fg_getEventMask(instance->ref(), name.c_str());
  }
  std::string name(std::uint64_t m) {
    const char* n = instance->exports().Fg_getEventName(instance->ref(), m);
    return n ? n : "(null)";
  }
  int aliasesFound() {
    int found = 0;
    // An alias counts as found when its mask is nonzero; a lookup that fails gives 0.
    for (const Alias& a : expectedAliases()) found += mask(a.publicName) != 0;
    return found;
  }

  Board board;
  std::unique_ptr<Instance> instance;
};

TEST_F(EditedImageTest, ImageWithoutOneEventLacksOnlyThatAlias) {
  const std::string overflow = "Device1_Process0_Overflow_Overflow";
  open(withoutLine(orca::test::installedDescription("Twinport"), "item " + overflow + " event"));
  EXPECT_EQ(mask("FG_OVERFLOW_CAM0"), 0u);
  EXPECT_EQ(instance->lastError(), kInvalid);
  EXPECT_EQ(mask(overflow), 0u);
  // Only the overflow alias is lost, so 39 of the 40 remain.
  EXPECT_EQ(aliasesFound(), 39);
  // Every later item moved down by one: the first input event is now item 5.
  EXPECT_EQ(mask("FG_TRIGGER_INPUT0_RISING"), 32u);
  EXPECT_EQ(mask("Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin0"), 32u);
  EXPECT_EQ(name(32), "FG_TRIGGER_INPUT0_RISING");
  // FG_OVERFLOW_CAM1 was item 35 before and is now item 34.
  EXPECT_EQ(mask("FG_OVERFLOW_CAM1"), std::uint64_t{1} << 34);
}

TEST_F(EditedImageTest, EventWithoutAliasIsKnownByItsDesignName) {
  const std::string extra = "Device1_Process1_Extra_Pulse";
  // Appended after the last line, the extra item takes index 51, which equals the design's item
  // count.
  open(orca::test::installedDescription("Twinport") + "item " + extra + " event\n");
  const std::uint64_t m = mask(extra);
  EXPECT_EQ(m, std::uint64_t{1} << 51) << "after the design's 51 items";
  EXPECT_EQ(instance->lastError(), 0);
  // With no public alias, the reverse lookup returns the design name itself.
  EXPECT_EQ(name(m), extra);
  EXPECT_EQ(aliasesFound(), 40);
}

TEST_F(EditedImageTest, AliasBindsItsDesignItemOfAnyKind) {
  const std::string pin = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin0";
  // After changing the pin's kind to module, its public alias still binds item 6 (mask 64), but
  // its design name no longer finds an event.
  open(replaced(orca::test::installedDescription("Twinport"), "item " + pin + " event", "item " + pin + " module"));
  EXPECT_EQ(mask("FG_TRIGGER_INPUT0_RISING"), 64u);
  EXPECT_EQ(name(64), "FG_TRIGGER_INPUT0_RISING");
  EXPECT_EQ(mask(pin), 0u) << "not an event by its design name";
}

TEST_F(EditedImageTest, ItemsPastTheSixtyFourthHaveNoMask) {
  // 24 more modules in front push the last three events to items 64 to 66.
  std::string description = orca::test::installedDescription("Twinport");
  // Each insert goes before the current first item, so the 24 spare modules end up in reverse
  // order, ahead of every original item.
  for (int i = 0; i < 24; ++i)
    description = withLineBeforeItems(description, "item Device1_Spare" + std::to_string(i) + " module");
  open(description);
  // FG_MISSING_CAM1_FRAME_RESPONSE is alias 36, so its item is 3 + 36 + 24 = 63, the last bit a
  // 64-bit mask holds.
  EXPECT_EQ(mask("FG_MISSING_CAM1_FRAME_RESPONSE"), std::uint64_t{1} << 63);
  EXPECT_EQ(name(std::uint64_t{1} << 63), "FG_MISSING_CAM1_FRAME_RESPONSE");
  for (const char* absent :
       {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_ON", "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_OFF",
        "FG_TRIGGER_OUTPUT_CAM1", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1OutputEvent"}) {
    EXPECT_EQ(mask(absent), 0u) << absent;
  }
  // 40 aliases minus the three pushed past bit 63.
  EXPECT_EQ(aliasesFound(), 37);
}

}  // namespace
