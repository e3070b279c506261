// Twinport's parameter information records as the host reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "../tests/support/info_records.h"
#include "param_ids.h"

namespace orca::test {
namespace {

using namespace orca::acquisition;

// Started without the defaults: the records as built, with the simulator's
// post-initialisation (the pixel frequency maximum of each port) applied.
class TwinportAsBuilt : public AppletTest {
 protected:
  // Tests on this fixture see the records as built. LimitsAfterTheDefaults compares them with a
  // TwinportTest instance, showing where the defaults change them.
  TwinportAsBuilt() : AppletTest("Twinport", 1) {}
};

// Port 0, in tree order from the oldest top-level category.
const std::vector<std::string> kPort0 = {
    "[ROI]",
    "Width|FG_WIDTH|100|int32|3|2|1|8|32768|1|pixel",
    "Height|FG_HEIGHT|200|int32|3|2|1|1|65535|1|pixel",
    "XOffset|FG_XOFFSET|300|int32|3|2|1|0|32760|1|pixel",
    "YOffset|FG_YOFFSET|400|int32|3|2|1|0|16777216|1|pixel",
    "[Trigger]",
    "[Trigger/Trigger Input]",
    "[Trigger/Trigger Input/External]",
    "Input Debounce|FG_TRIGGERIN_DEBOUNCE|300204|double|7|1|1|0.048|1.512|0.024|\\xB5s",
    "Digital Input at GPI|FG_GPI|140100|int32|1|1|1|0|255|1|",
    "Digital Input at Front GPI|FG_FRONT_GPI|200382|int32|1|1|1|0|15|1|",
    "Source|FG_TRIGGERIN_SRC|8110|enum(12)|7|1|1||||",
    "Polarity|FG_TRIGGERIN_POLARITY|8116|enum(2)|7|1|1||||",
    "Input Downscale|FG_TRIGGERIN_DOWNSCALE|300205|int32|7|2|1|1|2147483647|1|",
    "Downscale Phase|FG_TRIGGERIN_DOWNSCALE_PHASE|300206|int32|7|2|1|0|-2|1|",
    "[Trigger/Trigger Input/Software Trigger]",
    "Send Pulses|FG_SENDSOFTWARETRIGGER|8800|int32|7|2|1|1|1|1|pulses",
    "Software Trigger Busy|FG_SOFTWARETRIGGER_IS_BUSY|110075|enum(2)|1|1|1||||",
    "Software Trigger Queue Filllevel|FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL|8802|int32|1|2|1|0|2040|1|pulses",
    "[Trigger/Trigger Input/Statistics]",
    "Statistics Source|FG_TRIGGERIN_STATS_SOURCE|200398|enum(12)|7|1|1||||",
    "Statistics Polarity|FG_TRIGGERIN_STATS_POLARITY|200399|enum(2)|7|1|1||||",
    "Input Pulses|FG_TRIGGERIN_STATS_PULSECOUNT|300207|int32|1|1|1|0|65535|1|pulses",
    "Clear Pulse Count|FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR|300208|enum(1)|7|1|1||||",
    "Current Frequency|FG_TRIGGERIN_STATS_FREQUENCY|300209|double|1|1|1|0|62500000|2.220446049250313e-16|Hz",
    "Minimum Frequency|FG_TRIGGERIN_STATS_MINFREQUENCY|300210|double|1|1|1|0|62500000|2.220446049250313e-16|Hz",
    "Maximum Frequency|FG_TRIGGERIN_STATS_MAXFREQUENCY|300211|double|1|1|1|0|62500000|2.220446049250313e-16|Hz",
    "Clear MinMax Frequency|FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR|300212|enum(1)|7|1|1||||",
    "[Trigger/Sequencer]",
    "Upscale Trigger Pulses|FG_TRIGGER_MULTIPLY_PULSES|300213|int32|7|1|1|1|65535|1|",
    "[Trigger/Queue]",
    "Queue Mode|FG_TRIGGERQUEUE_MODE|300214|enum(2)|7|1|1||||",
    "Filllevel|FG_TRIGGERQUEUE_FILLLEVEL|300215|int32|1|1|1|0|2040|1|pulses",
    "Queue Fill Level Event On Threshold|FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD|300240|int32|7|1|1|2|2047|1|pulses",
    "Queue Fill Level Event Off Threshold|FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD|300241|int32|7|1|1|2|2047|1|pulses",
    "[Trigger/Pulse Form Generator 0]",
    "Downscale|FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE|300216|int32|7|2|1|1|7|1|",
    "Phase|FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE|300217|int32|7|2|1|0|6|1|",
    "Delay|FG_TRIGGER_PULSEFORMGEN0_DELAY|300218|double|7|1|1|0|34000000|0.016|\\xB5s",
    "Signal Width|FG_TRIGGER_PULSEFORMGEN0_WIDTH|300219|double|7|1|1|1|34359738.36|0.016|\\xB5s",
    "[Trigger/Pulse Form Generator 1]",
    "Downscale|FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE|300220|int32|7|2|1|1|7|1|",
    "Phase|FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE|300221|int32|7|2|1|0|6|1|",
    "Delay|FG_TRIGGER_PULSEFORMGEN1_DELAY|300222|double|7|1|1|0|34000000|0.016|\\xB5s",
    "Signal Width|FG_TRIGGER_PULSEFORMGEN1_WIDTH|300223|double|7|1|1|1|34359738.36|0.016|\\xB5s",
    "[Trigger/Pulse Form Generator 2]",
    "Downscale|FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE|300224|int32|7|2|1|1|7|1|",
    "Phase|FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE|300225|int32|7|2|1|0|6|1|",
    "Delay|FG_TRIGGER_PULSEFORMGEN2_DELAY|300226|double|7|1|1|0|34000000|0.016|\\xB5s",
    "Signal Width|FG_TRIGGER_PULSEFORMGEN2_WIDTH|300227|double|7|1|1|1|34359738.36|0.016|\\xB5s",
    "[Trigger/Pulse Form Generator 3]",
    "Downscale|FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE|300228|int32|7|2|1|1|7|1|",
    "Phase|FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE|300229|int32|7|2|1|0|6|1|",
    "Delay|FG_TRIGGER_PULSEFORMGEN3_DELAY|300230|double|7|1|1|0|34000000|0.016|\\xB5s",
    "Signal Width|FG_TRIGGER_PULSEFORMGEN3_WIDTH|300231|double|7|1|1|1|34359738.36|0.016|\\xB5s",
    "[Trigger/Camera Out Signal Mapping]",
    "Camera Trigger Out Mapping|FG_TRIGGERCAMERA_OUT_SELECT|200338|enum(42)|7|1|1||||",
    "CLHS Pulse Message|FG_CLHS_TRIGGER_PULSE_MESSAGE|200401|enum(2)|7|1|1||||",
    "[Trigger/Digital Output]",
    "[Trigger/Digital Output/Statistics]",
    "Trigger Exceeded Period Limits|FG_TRIGGER_EXCEEDED_PERIOD_LIMITS|300202|enum(2)|1|1|1||||",
    "Clear Exceeded Period Limits Register|FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR|300203|enum(1)|7|1|1||||",
    "Source|FG_TRIGGEROUT_STATS_SOURCE|300236|enum(4)|7|1|1||||",
    "Pulse Count|FG_TRIGGEROUT_STATS_PULSECOUNT|300237|int32|1|1|1|0|65535|1|pulses",
    "Clear pulse counter|FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR|300238|enum(1)|7|1|1||||",
    "Missing Camera Frame Response|FG_MISSING_CAMERA_FRAME_RESPONSE|300248|enum(2)|1|1|1||||",
    "Clear Frame Response Register|FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR|300249|enum(1)|7|1|1||||",
    "Output GPO 0|FG_TRIGGEROUT_SELECT_GPO_0|200384|enum(42)|7|1|1||||",
    "Output GPO 1|FG_TRIGGEROUT_SELECT_GPO_1|200385|enum(42)|7|1|1||||",
    "Output GPO 2|FG_TRIGGEROUT_SELECT_GPO_2|200386|enum(42)|7|1|1||||",
    "Output GPO 3|FG_TRIGGEROUT_SELECT_GPO_3|200387|enum(42)|7|1|1||||",
    "Output Front GPO 0|FG_TRIGGEROUT_SELECT_FRONT_GPO_0|200392|enum(42)|7|1|1||||",
    "[Trigger/Output Event]",
    "Output Event Select|FG_TRIGGER_OUTPUT_EVENT_SELECT|300242|enum(4)|7|1|1||||",
    "Area Trigger Mode|FG_AREATRIGGERMODE|300200|enum(3)|7|1|1||||",
    "Trigger State|FG_TRIGGERSTATE|300201|enum(3)|7|1|1||||",
    "Frames/Sec|FG_TRIGGER_FRAMESPERSECOND|90|double|7|2|1|0.0291038304567337|12500000|2.220446049250313e-16|Hz",
    "[Overflow]",
    "Buffer fill level|FG_FILLLEVEL|110086|int32|1|1|1|0|100|1|%",
    "Buffer overflow|FG_OVERFLOW|110087|int32|1|1|1|0|1|1|",
    "[Image Selector]",
    "Image select period|FG_IMG_SELECT_PERIOD|25110|int32|7|1|1|1|256|1|image",
    "Image select|FG_IMG_SELECT|25111|int32|7|1|1|0|255|1|image",
    "[Output Format]",
    "Output Format|FG_FORMAT|700|enum(19)|3|1|1||||",
    "Pixel Depth|FG_PIXELDEPTH|4000|int32|1|1|1|0|128|1|bit",
    "Line Payload Size|FG_LINE_PAYLOAD_SIZE|200400|int32|1|1|1|0|2147483647|1|bit",
    "[Camera Simulator]",
    "Image Source|FG_CAMERASIMULATOR_ENABLE|30099|enum(2)|7|1|1||||",
    "Width|FG_CAMERASIMULATOR_WIDTH|30102|int32|7|2|1|1|65536|1|pixel",
    "Line Gap|FG_CAMERASIMULATOR_LINE_GAP|30105|int32|7|2|1|0|65536|1|pixel",
    "Height|FG_CAMERASIMULATOR_HEIGHT|200322|int32|7|2|1|1|65536|1|pixel",
    "Frame Gap|FG_CAMERASIMULATOR_FRAME_GAP|200325|int32|7|2|1|0|65536|1|pixel",
    "Pattern|FG_CAMERASIMULATOR_PATTERN|200326|enum(3)|7|1|1||||",
    "Pattern Offset|FG_CAMERASIMULATOR_PATTERN_OFFSET|200356|int32|7|2|1|0|255|1|pixel value",
    "Roll|FG_CAMERASIMULATOR_ROLL|200327|enum(2)|7|1|1||||",
    "Speed Mode|FG_CAMERASIMULATOR_SELECT_MODE|200328|enum(3)|7|1|1||||",
    "Pixel Frequency|FG_CAMERASIMULATOR_PIXEL_FREQUENCY|30106|double|7|2|1|0|2000|2.220446049250313e-16|MHz",
    "Line Rate|FG_CAMERASIMULATOR_LINERATE|200329|double|7|2|1|0.1|10000000|2.220446049250313e-16|Hz",
    "Framerate|FG_CAMERASIMULATOR_FRAMERATE|200352|double|7|2|1|0.1|10000000|2.220446049250313e-16|Hz",
    "Trigger Mode|FG_CAMERASIMULATOR_TRIGGER_MODE|200355|enum(3)|7|1|1||||",
    "Active Parts|FG_CAMERASIMULATOR_ACTIVE|30101|int32|1|1|1|1|2000|1|pixel",
    "Passive Parts|FG_CAMERASIMULATOR_PASSIVE|30100|int32|1|1|1|1|2000|1|pixel",
    "[Miscellaneous]",
    "Timeout|FG_TIMEOUT|600|int32|7|1|1|2|2147483646|1|seconds",
    "Applet version|FG_APPLET_VERSION|24020|int32|1|1|1|0|0|0|",
    "Applet revision|FG_APPLET_REVISION|24030|int32|1|1|1|0|0|0|",
    "Applet Id|FG_APPLET_ID|24010|string()|1|1|1||||",
    "Build Time|FG_APPLET_BUILD_TIME|24011|string()|1|1|1||||",
    "HAP file|FG_HAP_FILE|24108|string(*.hap)|1|1|1||||",
    "DMA Status|FG_DMASTATUS|24092|int32|1|1|1|0|0|0|",
    "Camera Status|FG_CAMSTATUS|2000|int32|1|1|1|0|1|1|",
    "Camera Status Extended|FG_CAMSTATUS_EXTENDED|2050|int32|1|1|1|0|255|1|",
    "FGPA Temperature|FG_SYSTEMMONITOR_FPGA_TEMPERATURE|200341|double|1|1|1|0|1000|0|Celsius",
    "FGPA Vcc Int|FG_SYSTEMMONITOR_FPGA_VCC_INT|200342|double|1|1|1|-1000|1000|0|V",
    "FGPA Vcc Aux|FG_SYSTEMMONITOR_FPGA_VCC_AUX|200343|double|1|1|1|-1000|1000|0|V",
    "FGPA Vcc BRAM|FG_SYSTEMMONITOR_FPGA_VCC_BRAM|200372|double|1|1|1|-1000|1000|0|V",
    "Current Link Width|FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH|200373|int32|1|1|1|0|15|0|lanes",
    "Current Link Speed|FG_SYSTEMMONITOR_CURRENT_LINK_SPEED|200374|double|1|1|1|0|1000|0|GB/s",
    "PCIe Link Gen 2 Capable|FG_SYSTEMMONITOR_PCIE_LINK_GEN2_CAPABLE|200375|enum(2)|1|1|1||||",
    "PCIe Link Partner Gen 2 Capable|FG_SYSTEMMONITOR_PCIE_LINK_PARTNER_GEN2_CAPABLE|200376|enum(2)|1|1|1||||",
    "PCIe Trained Payload Size|FG_SYSTEMMONITOR_PCIE_TRAINED_PAYLOAD_SIZE|200377|int32|1|1|1|0|15|0|byte",
    "Extension Connector Present|FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT|200378|enum(2)|1|1|1||||",
    "Alternative Board Detection|FG_ALTERNATIVE_BOARD_DETECTION|200381|enum(2)|1|1|1||||",
    "FPGA DNA|FG_SYSTEMMONITOR_FPGA_DNA|200349|int64|1|1|1|0|144115188075855871|0|",
};

// The top-level category names shared by both ports, newest first. This is the reverse of kPort0's
// order, where ROI comes first and Miscellaneous last.
const std::vector<std::string> kTopLevelNewestFirst = {"Miscellaneous", "Camera Simulator", "Output Format",
                                                       "Image Selector", "Overflow", "Trigger", "ROI"};

// Reads the C string at byte offset 8 of each record. For the category records that topLevel
// returns, that string is the display name compared with kTopLevelNewestFirst. The output keeps
// the input order, so the comparison checks order too.
std::vector<std::string> names(const std::vector<const ParameterRecord*>& records) {
  std::vector<std::string> out;
  for (const ParameterRecord* r : records) out.push_back(text(r, 8));
  return out;
}

TEST_F(TwinportAsBuilt, TopLevelCategoriesFromTheNewest) {
  // Both ports have the same seven top-level categories in the same order, even though port 1's
  // records differ elsewhere.
  for (int port : {0, 1}) EXPECT_EQ(names(topLevel(*instance, port)), kTopLevelNewestFirst) << port;
  // Only ports 0 and 1 have a tree. A negative port, 2 and 3, the first index past them and a
  // far-out index all get a null pointer straight from the exported call.
  for (int port : {-1, 2, 3, 4, 100}) EXPECT_EQ(instance->exports().Fg_getParameterInfo(instance->ref(), port), nullptr);
}

// Applying the defaults leaves the top-level order unchanged. Only port 0 is checked here.
TEST_F(TwinportTest, TopLevelCategoriesAfterTheDefaults) {
  EXPECT_EQ(names(topLevel(*instance, 0)), kTopLevelNewestFirst);
}

// The defaults reach the records only when the tree is built before them: nothing is
// set again here, the limits are read at their offsets as the host finds them.
TEST_F(TwinportTest, LimitsAfterTheDefaults) {
  // Each case names a parameter, the byte offset of the int32 limit to read (40 holds the minimum
  // and 44 the maximum) and the value expected as built and after the defaults. For example, the
  // XOffset maximum goes from 32760 to 32768 - 1024 = 31744, and the YOffset maximum from 16777216
  // to 65535 - 1024 = 64511.
  const struct {
    int id;
    std::size_t offset;
    std::int32_t asBuilt, afterDefaults;
  } cases[] = {
      {FG_TRIGGERIN_DOWNSCALE_PHASE, 44, -2, 0},  // 4294967294 until downscale 1 is written
      {FG_TRIGGERIN_DOWNSCALE, 40, 1, 1},
      {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, 44, 6, 0},
      {FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE, 44, 6, 0},
      {FG_SENDSOFTWARETRIGGER, 44, 1, 1},  // queue mode FG_OFF
      {FG_XOFFSET, 44, 32760, 32768 - 1024},
      {FG_YOFFSET, 44, 16777216, 65535 - 1024},
  };
  // The fixture instance has the defaults applied, so both of its ports must show the
  // afterDefaults column.
  for (int port : {0, 1})
    for (const auto& c : cases) {
      // The trace names the port and id, so a failure inside the nested loop can be told apart.
      SCOPED_TRACE("port " + std::to_string(port) + " id " + std::to_string(c.id));
      const ParameterRecord* r = findRecord(*instance, port, c.id);
      ASSERT_NE(r, nullptr);
      // The record is read as it stands and no parameter is written first, so any change must
      // already be in the record the host receives.
      EXPECT_EQ(field<std::int32_t>(r, c.offset), c.afterDefaults);
    }
  // A second board is opened without the defaults, with the same second argument as
  // TwinportAsBuilt. It supplies the asBuilt column for the same ids; without it the test could
  // not show that the defaults changed anything.
  const Board other;
  std::unique_ptr<Instance> asBuilt = openAnother(other, 1);
  ASSERT_TRUE(asBuilt->ok());
  // Only port 0 of the as-built instance is compared; the port loop above covers both ports after
  // the defaults.
  for (const auto& c : cases)
    EXPECT_EQ(field<std::int32_t>(findRecord(*asBuilt, 0, c.id), c.offset), c.asBuilt) << c.id;
}

// Compares every line of port 0 in tree order, bracketed category lines and parameter lines alike.
// The dump writes the unit's non-ASCII byte as the escape text \xB5, which is why kPort0 spells it
// with a doubled backslash.
TEST_F(TwinportAsBuilt, PortZeroRecords) { EXPECT_EQ(dumpRecords(*instance, 0), kPort0); }

// Builds port 1's expected dump from kPort0, changing only the lines where the ports differ. Any
// other difference between the ports therefore fails the final comparison.
TEST_F(TwinportAsBuilt, PortOneDiffersInOutputsTriggerModesAndPixelRate) {
  std::vector<std::string> expected;
  for (const std::string& line : kPort0) {
    // rfind with position 0 is a starts-with test, and this one drops the four Output GPO 0 to 3
    // lines. The Front GPO line starts with "Output Front", so it reaches the next check instead.
    if (line.rfind("Output GPO", 0) == 0) continue;
    // Port 1's output records take the place of Front GPO 0 at the same position: four GPO lines,
    // then Front GPO 1.
    if (line.rfind("Output Front GPO 0|", 0) == 0) {
      // For n = 4 this gives Output GPO 4 with id name FG_TRIGGEROUT_SELECT_GPO_4 and id 200384 +
      // 4 = 200388. The loop ends at n = 7 with 200391, before Front GPO 1's 200393.
      for (int n = 4; n < 8; ++n)
        expected.push_back("Output GPO " + std::to_string(n) + " (not available on Nanobox)|FG_TRIGGEROUT_SELECT_GPO_" +
                           std::to_string(n) + "|" + std::to_string(200384 + n) + "|enum(42)|7|1|1||||");
      expected.push_back("Output Front GPO 1|FG_TRIGGEROUT_SELECT_FRONT_GPO_1|200393|enum(42)|7|1|1||||");
    } else if (line.rfind("Area Trigger Mode|", 0) == 0) {
      // Only the entry count changes, from 3 to 4. EntriesComeFromEachPortsOwnList shows which
      // entry is added.
      expected.push_back("Area Trigger Mode|FG_AREATRIGGERMODE|300200|enum(4)|7|1|1||||");
    } else if (line.rfind("Pixel Frequency|", 0) == 0) {
      // The pixel frequency maximum applied after initialisation differs by port: 2000 on port 0
      // and this value on port 1. The text must match the dump's formatting of the double digit
      // for digit.
      expected.push_back("Pixel Frequency|FG_CAMERASIMULATOR_PIXEL_FREQUENCY|30106|double|7|2|1|0|3999.9999999999995|"
                         "2.220446049250313e-16|MHz");
    } else {
      expected.push_back(line);
    }
  }
  EXPECT_EQ(dumpRecords(*instance, 1), expected);
}

TEST_F(TwinportAsBuilt, RecordsReadAtTheirByteOffsets) {
  // 32-bit integer: the phase maximum 4294967294 is stored as the int32 -2.
  const ParameterRecord* phase = findRecord(*instance, 0, FG_TRIGGERIN_DOWNSCALE_PHASE);
  ASSERT_NE(phase, nullptr);
  // Offset 0 holds the record's kind code. The records in this test show 1 for int32, 6 for
  // double, 9 for int64, 5 for string, 3 for enumeration and 0 for a category.
  EXPECT_EQ(field<std::int32_t>(phase, 0), 1);
  // The values at 24 and 28 match the two dump columns after the type for this parameter, 7 and 2.
  EXPECT_EQ(field<std::int32_t>(phase, 24), 7);
  EXPECT_EQ(field<std::int32_t>(phase, 28), 2);
  // The parameter id sits at offset 36.
  EXPECT_EQ(field<std::int32_t>(phase, 36), 300206);
  // For an int32 record the minimum, maximum and step are 4-byte fields at 40, 44 and 48, matching
  // the dump's 0, -2 and 1.
  EXPECT_EQ(field<std::int32_t>(phase, 40), 0);
  EXPECT_EQ(field<std::int32_t>(phase, 44), -2);
  // The same four bytes read unsigned give 2^32 - 2 = 4294967294; the dump prints the signed
  // reading.
  EXPECT_EQ(field<std::uint32_t>(phase, 44), 4294967294u);
  EXPECT_EQ(field<std::int32_t>(phase, 48), 1);
  // Offset 120 reads 0 here and 1 on the port-1 record below, matching the port each record was
  // found on.
  EXPECT_EQ(field<std::int32_t>(phase, 120), 0);

  // Double with the two-byte Windows-1252 unit.
  const ParameterRecord* width = findRecord(*instance, 1, FG_TRIGGER_PULSEFORMGEN3_WIDTH);
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(field<std::int32_t>(width, 0), 6);
  // For a double the limits are 8 bytes wide, so minimum, maximum and step fall at 40, 48 and 56
  // instead of 40, 44 and 48.
  EXPECT_EQ(field<double>(width, 40), 1.0);
  EXPECT_EQ(field<double>(width, 48), 34359738.36);
  EXPECT_EQ(field<double>(width, 56), 0.016);
  // The unit at offset 112 is the raw byte 0xB5 followed by 's'; the dump shows the same unit
  // escaped.
  EXPECT_EQ(text(width, 112), std::string("\xB5\x73"));
  EXPECT_EQ(field<std::int32_t>(width, 120), 1);

  // 64-bit integer.
  const ParameterRecord* dna = findRecord(*instance, 0, FG_SYSTEMMONITOR_FPGA_DNA);
  ASSERT_NE(dna, nullptr);
  // Kind 9. The 64-bit limits also take 8 bytes each, at 40, 48 and 56.
  EXPECT_EQ(field<std::int32_t>(dna, 0), 9);
  EXPECT_EQ(field<std::int64_t>(dna, 40), 0);
  // This maximum is larger than any int32 value, so it must be read at full width.
  EXPECT_EQ(field<std::int64_t>(dna, 48), 144115188075855871);
  EXPECT_EQ(field<std::int64_t>(dna, 56), 0);

  // String with its fixed text.
  const ParameterRecord* hap = findRecord(*instance, 0, FG_HAP_FILE);
  ASSERT_NE(hap, nullptr);
  // Kind 5. A string record keeps its fixed text at offset 48, the same text the dump prints
  // inside string(...).
  EXPECT_EQ(field<std::int32_t>(hap, 0), 5);
  EXPECT_EQ(text(hap, 48), "*.hap");

  // Enumeration: the entries of the list, in list order.
  const ParameterRecord* polarity = findRecord(*instance, 0, FG_TRIGGERIN_POLARITY);
  ASSERT_NE(polarity, nullptr);
  // Kind 3. The entry count at 40 is the 2 of enum(2) in the dump.
  EXPECT_EQ(field<std::int32_t>(polarity, 0), 3);
  EXPECT_EQ(field<std::int32_t>(polarity, 40), 2);
  // The record holds pointers to three parallel arrays indexed by entry position: display texts at
  // 48, values at 56 and entry names at 72.
  auto texts = field<char**>(polarity, 48);
  auto values = field<std::int32_t*>(polarity, 56);
  auto entryNames = field<char**>(polarity, 72);
  // Entries keep list order, with Low Active (value 1) first, not value order. The XML document
  // writes the same entries sorted by value instead.
  EXPECT_STREQ(texts[0], "Low Active");
  EXPECT_EQ(values[0], 1);
  EXPECT_STREQ(entryNames[0], "LOW_ACTIVE");
  EXPECT_STREQ(texts[1], "High Active");
  EXPECT_EQ(values[1], 0);
  EXPECT_STREQ(entryNames[1], "HIGH_ACTIVE");

  // Categories: child array, next index, depth and parent name.
  const ParameterRecord* digital = findCategory(*instance, 0, "Trigger/Digital Output");
  ASSERT_NE(digital, nullptr);
  // A category has kind 0. The child count at 40 is 6, the six names checked below.
  EXPECT_EQ(field<std::int32_t>(digital, 0), 0);
  EXPECT_EQ(field<std::int32_t>(digital, 40), 6);
  EXPECT_EQ(field<std::int32_t>(digital, 56), 6);
  // Offset 96 is the depth below the top level: 1 here, 2 for External and 0 for Trigger. Offset
  // 104 names the parent category.
  EXPECT_EQ(field<std::int32_t>(digital, 96), 1);
  EXPECT_EQ(text(digital, 104), "Trigger");
  // The children are one subcategory and five parameters. The flat dump lists the Statistics
  // contents before the outputs, so only this check shows that the outputs belong to Digital
  // Output itself.
  EXPECT_EQ(childNames(digital), (std::vector<std::string>{"Statistics", "Output GPO 0", "Output GPO 1", "Output GPO 2",
                                                           "Output GPO 3", "Output Front GPO 0"}));
  const ParameterRecord* external = findCategory(*instance, 0, "Trigger/Trigger Input/External");
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(field<std::int32_t>(external, 96), 2);
  EXPECT_EQ(text(external, 104), "Trigger Input");
  const ParameterRecord* trigger = findCategory(*instance, 0, "Trigger");
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(field<std::int32_t>(trigger, 96), 0);
  // A top-level category has no parent: the pointer at 104 is null, not an empty string.
  EXPECT_EQ(field<const char*>(trigger, 104), nullptr);
}

// Formats each enumeration entry as value, name and quoted display text, in list order. A null
// record gives an empty vector, so a missing record fails the comparison instead of being
// dereferenced.
std::vector<std::string> entries(const ParameterRecord* r) {
  std::vector<std::string> out;
  for (int i = 0; r && i < r->u.e.count; ++i)
    out.push_back(std::to_string(r->u.e.values[i]) + " " + r->u.e.names[i] + " \"" + r->u.e.texts[i] + "\"");
  return out;
}

// Each port reads its own entry list for the same id.
TEST_F(TwinportAsBuilt, EntriesComeFromEachPortsOwnList) {
  EXPECT_EQ(entries(findRecord(*instance, 0, FG_AREATRIGGERMODE)),
            (std::vector<std::string>{"1 ATM_GENERATOR \"Generator\"", "2 ATM_EXTERNAL \"External\"",
                                      "4 ATM_SOFTWARE \"Software\""}));
  // Port 1 appends Synchronized, with value 3, after Software's 4, so the list is not in value
  // order.
  EXPECT_EQ(entries(findRecord(*instance, 1, FG_AREATRIGGERMODE)),
            (std::vector<std::string>{"1 ATM_GENERATOR \"Generator\"", "2 ATM_EXTERNAL \"External\"",
                                      "4 ATM_SOFTWARE \"Software\"", "3 ATM_SYNCHRONIZED \"Synchronized\""}));

  // The output sources name the other channel: Cam B on port 0, Cam A on port 1.
  const struct {
    int port, id;
  } outputs[] = {{0, FG_TRIGGERCAMERA_OUT_SELECT}, {0, FG_TRIGGEROUT_SELECT_GPO_2},
                 {1, FG_TRIGGERCAMERA_OUT_SELECT}, {1, FG_TRIGGEROUT_SELECT_FRONT_GPO_1}};
  // For each sampled output record, the entries at both ends are the same on both ports, while the
  // pulse generator entries name the other port's camera.
  for (const auto& o : outputs) {
    SCOPED_TRACE("port " + std::to_string(o.port) + " id " + std::to_string(o.id));
    std::vector<std::string> e = entries(findRecord(*instance, o.port, o.id));
    // 42 matches enum(42) in the dump. ASSERT stops the loop body before a shorter list is
    // indexed.
    ASSERT_EQ(e.size(), 42u);
    EXPECT_EQ(e[0], "5 VCC \"Vcc\"");
    // Index 10 holds value 54 on port 0 and 50 on port 1. Index 17 differs the same way, 67
    // against 63.
    EXPECT_EQ(e[10], o.port == 0 ? "54 CAM_B_PULSEGEN0 \"Cam B Pulse Generator 0\""
                                 : "50 CAM_A_PULSEGEN0 \"Cam A Pulse Generator 0\"");
    EXPECT_EQ(e[17], o.port == 0 ? "67 CAM_B_NOT_PULSEGEN3 \"Not Cam B Pulse Generator 3\""
                                 : "63 CAM_A_NOT_PULSEGEN3 \"Not Cam A Pulse Generator 3\"");
    EXPECT_EQ(e[41], "43 NOT_BYPASS_FRONT_GPI_3 \"Not Bypass Front-GPI 3\"");
  }

  // Yes comes before No and carries value 1.
  const std::vector<std::string> yesNo = {"1 FG_YES \"Yes\"", "0 FG_NO \"No\""};
  // These six records share one two-entry list; port 1 is checked.
  for (int id : {FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, FG_MISSING_CAMERA_FRAME_RESPONSE,
                 FG_SYSTEMMONITOR_PCIE_LINK_GEN2_CAPABLE, FG_SYSTEMMONITOR_PCIE_LINK_PARTNER_GEN2_CAPABLE,
                 FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT, FG_ALTERNATIVE_BOARD_DETECTION})
    EXPECT_EQ(entries(findRecord(*instance, 1, id)), yesNo) << id;
  // Each clear record has the single Apply entry that its enum(1) dump line implies, checked on
  // port 0.
  for (int id : {FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR,
                 FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR,
                 FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR})
    EXPECT_EQ(entries(findRecord(*instance, 0, id)), (std::vector<std::string>{"1 FG_APPLY \"Apply\""})) << id;

  std::vector<std::string> formats = entries(findRecord(*instance, 0, FG_FORMAT));
  // The list length matches enum(19); only the first and last entries are pinned.
  ASSERT_EQ(formats.size(), 19u);
  EXPECT_EQ(formats.front(), "3 FG_GRAY \"Gray 8bit\"");
  EXPECT_EQ(formats.back(), "50 FG_RAW \"RAW\"");
}

// The applet builds no record for these ids on either port, so findRecord returns null.
TEST_F(TwinportAsBuilt, HostAnsweredParametersHaveNoRecord) {
  for (int id : {FG_TRANSFER_LEN, FG_NR_OF_PROCESSES, FG_NR_OF_DMAS, FG_NR_OF_CAMS, FG_DMA_PORT, FG_CAM_PORT,
                 FG_APC_STOP_TIMEOUT})
    for (int port : {0, 1}) EXPECT_EQ(findRecord(*instance, port, id), nullptr) << id;
}

}  // namespace
}  // namespace orca::test
