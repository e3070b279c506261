// Selfcheck's tables as the host sees them: the parameters in registration order, their
// descriptions, the information records of port 0, the description document and the
// event names.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../platform/bitrun/hap_format.h"
#include "../tests/support/environment.h"
#include "../tests/support/golden_file.h"
#include "../tests/support/info_records.h"
#include "param_ids.h"
#include "selfcheck_test.h"

namespace orca::test {
namespace {

using namespace orca::selfcheck;

// The result every failed lookup in this file expects: an unknown parameter or event name, or a
// port other than 0. After a failed event lookup, lastError reports the same value.
constexpr int kInvalid = -2070;

// One registered parameter: the name and id the host must report at the same index.
struct Registered {
  const char* name;
  int id;
};
// Order matters. Entry i must match index i of Fg_getParameterName and Fg_getParameterId, and the
// test reads exactly 66 entries. The last seven (FG_TRANSFER_LEN through FG_APC_STOP_TIMEOUT) are
// registered but have no information record.
const Registered kRegistered[] = {
    {"FG_OUTPUT_SELECT", 100000}, {"FG_WIDTH", 100}, {"FG_HEIGHT", 200},
    {"FG_DMA_PERFORMANCE_OUTPUT_MODE", 400010}, {"FG_DMA_PERFORMANCE_FRAMERATE", 400009},
    {"FG_CAMERA_PORT", 400005}, {"FG_TRIGGERCAMERA_OUT_SELECT", 200338}, {"FG_CLHS_TRIGGER_PULSE_MESSAGE", 200401},
    {"FG_FILLLEVEL", 110086}, {"FG_OVERFLOW", 110087}, {"FG_FORMAT", 700}, {"FG_FPS", 200394},
    {"FG_NUMBER_OF_RAMS", 400006}, {"FG_RAM_SIZE", 400007}, {"FG_ERROR_OCCURRED", 300014},
    {"FG_ENABLE_RAM0", 200390}, {"FG_ENABLE_RAM1", 200391}, {"FG_ENABLE_RAM2", 200392}, {"FG_ENABLE_RAM3", 200393},
    {"FG_ERROR_COUNT_RAM0", 300010}, {"FG_ERROR_COUNT_RAM1", 300011}, {"FG_ERROR_COUNT_RAM2", 300012},
    {"FG_ERROR_COUNT_RAM3", 300013}, {"FG_IMAGE_COUNT_RAM0", 300200}, {"FG_IMAGE_COUNT_RAM1", 300201},
    {"FG_IMAGE_COUNT_RAM2", 300202}, {"FG_IMAGE_COUNT_RAM3", 300203}, {"FG_INJECT_ERRORS_RAM0", 300100},
    {"FG_INJECT_ERRORS_RAM1", 300101}, {"FG_INJECT_ERRORS_RAM2", 300102}, {"FG_INJECT_ERRORS_RAM3", 300103},
    {"FG_GPI", 140100}, {"FG_FRONT_GPI", 200382}, {"FG_GPO", 400001}, {"FG_FRONT_GPO", 400002},
    {"FG_LED_MODE", 400004}, {"FG_LED_PATTERN", 400003}, {"FG_GENERATE_TEST_EVENT", 400008}, {"FG_TIMEOUT", 600},
    {"FG_APPLET_VERSION", 24020}, {"FG_APPLET_REVISION", 24030}, {"FG_APPLET_ID", 24010},
    {"FG_APPLET_BUILD_TIME", 24011}, {"FG_HAP_FILE", 24108}, {"FG_DMASTATUS", 24092}, {"FG_CAMSTATUS", 2000},
    {"FG_CAMSTATUS_EXTENDED", 2050}, {"FG_SYSTEMMONITOR_FPGA_TEMPERATURE", 200341},
    {"FG_SYSTEMMONITOR_FPGA_VCC_INT", 200342}, {"FG_SYSTEMMONITOR_FPGA_VCC_AUX", 200343},
    {"FG_SYSTEMMONITOR_FPGA_VCC_BRAM", 200372}, {"FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH", 200373},
    {"FG_SYSTEMMONITOR_CURRENT_LINK_SPEED", 200374}, {"FG_SYSTEMMONITOR_PCIE_LINK_GEN2_CAPABLE", 200375},
    {"FG_SYSTEMMONITOR_PCIE_LINK_PARTNER_GEN2_CAPABLE", 200376},
    {"FG_SYSTEMMONITOR_PCIE_TRAINED_PAYLOAD_SIZE", 200377},
    {"FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT", 200378}, {"FG_ALTERNATIVE_BOARD_DETECTION", 200381},
    {"FG_SYSTEMMONITOR_FPGA_DNA", 200349}, {"FG_TRANSFER_LEN", 5210}, {"FG_NR_OF_PROCESSES", 3070},
    {"FG_NR_OF_DMAS", 3050}, {"FG_NR_OF_CAMS", 3060}, {"FG_DMA_PORT", 3080}, {"FG_CAM_PORT", 3090},
    {"FG_APC_STOP_TIMEOUT", 601},
};

using SelfcheckTables = SelfcheckFixture;

// Checks each index three ways: name by index, id by index, and id by name. A parameter that is
// reordered, renamed or renumbered shows up at its index, which SCOPED_TRACE reports.
TEST_F(SelfcheckTables, SixtySixParametersInRegistrationOrder) {
  const AppletExports& x = instance->exports();
  ASSERT_EQ(x.Fg_getNrOfParameter(instance->ref()), 66);
  for (int i = 0; i < 66; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(x.Fg_getParameterName(instance->ref(), i), kRegistered[i].name);
    EXPECT_EQ(x.Fg_getParameterId(instance->ref(), i), kRegistered[i].id);
    EXPECT_EQ(x.Fg_getParameterIdByName(instance->ref(), kRegistered[i].name), kRegistered[i].id);
  }
  // Index 66 is one past the last parameter, so the name lookup must return null.
  EXPECT_EQ(x.Fg_getParameterName(instance->ref(), 66), nullptr);
  // A name this design never registers is refused with kInvalid, not with a default id.
  EXPECT_EQ(x.Fg_getParameterIdByName(instance->ref(), "FG_XOFFSET"), kInvalid);
}

// The parameter name goes in through the buffer. Fg_getParameterWithType with id 24114 and type 6
// writes the description text over it in the same buffer, and the helper returns that text. The
// call's result is passed out only when the caller asks for it.
std::string description(Instance& instance, const char* name, unsigned port = 0, int* result = nullptr) {
  // 512 bytes holds every expected text. snprintf cuts a longer name to 511 characters and always
  // ends it with a zero.
  char buffer[512] = {};
  std::snprintf(buffer, sizeof buffer, "%s", name);
  const int r = instance.exports().Fg_getParameterWithType(instance.ref(), 24114, buffer, port, 6);
  if (result) *result = r;
  return buffer;
}

// Texts are compared byte for byte as the design holds them. FG_OVERFLOW shares the fill level's
// text, and the two host-answered parameters give an empty text with result 0.
TEST_F(SelfcheckTables, Descriptions) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"FG_OUTPUT_SELECT", "Select RAM test, DMA performance or camera output."},
      {"FG_FILLLEVEL", "Fill level of the buffers."},
      {"FG_OVERFLOW", "Fill level of the buffers."},
      {"FG_RAM_SIZE", "Memory size of one RAM module in Mebibyte"},
      {"FG_ERROR_COUNT_RAM1", "Error Count RAM 1"},
      {"FG_INJECT_ERRORS_RAM3", "Inject Errors on RAM 3."},
      {"FG_GENERATE_TEST_EVENT", "Generate a Test Event"},
      {"FG_TIMEOUT", "Internal framegrabber image timeout. This is independend of the runtime timeout value."},
      {"FG_HAP_FILE", "The name of the Hardware-Applet (HAP) file on which this Test Applet is based."},
      {"FG_SYSTEMMONITOR_FPGA_DNA", "Returns the FPGA DNA."},
      {"FG_TRANSFER_LEN", ""},
      {"FG_APC_STOP_TIMEOUT", ""},
  };
  for (const auto& c : cases) {
    // The result is preset non-zero, so EXPECT_EQ(result, 0) passes only when the call itself
    // reported success.
    int result = 1;
    EXPECT_EQ(description(*instance, c.name, 0, &result), c.text) << c.name;
    EXPECT_EQ(result, 0);
  }
  int result = 0;
  // A known name on port 1 is still refused, because this design describes only port 0.
  description(*instance, "FG_OUTPUT_SELECT", 1, &result);
  EXPECT_EQ(result, kInvalid);
  // On port 0, an unknown name is refused with the same code as a wrong port.
  description(*instance, "FG_XOFFSET", 0, &result);
  EXPECT_EQ(result, kInvalid);
}

// Port 0's records in tree order: eleven categories in order of first appearance,
// records in table order, no record for the seven the host answers.
const std::vector<std::string> kRecords = {
    "[Test Mode]",
    "Output Select|FG_OUTPUT_SELECT|100000|enum(10)|7|1|1||||",
    "[Image Dimension]",
    "Width|FG_WIDTH|100|int32|3|1|1|16|16384|16|pixel",
    "Height|FG_HEIGHT|200|int32|3|1|1|1|65536|1|pixel",
    "[DMA Performance]",
    "DMA Performance Output Mode|FG_DMA_PERFORMANCE_OUTPUT_MODE|400010|enum(3)|7|1|1||||",
    "DMA Performance Framerate|FG_DMA_PERFORMANCE_FRAMERATE|400009|double|7|1|1|0.931323|125000000|8e-09|fps",
    "[Camera]",
    "Camera Port|FG_CAMERA_PORT|400005|int32|7|1|1|0|1|1|",
    "CXP Trigger Select|FG_TRIGGERCAMERA_OUT_SELECT|200338|enum(2)|7|1|1||||",
    "CLHS Pulse Message|FG_CLHS_TRIGGER_PULSE_MESSAGE|200401|enum(2)|7|1|1||||",
    "[Buffer]",
    "Buffer fill level|FG_FILLLEVEL|110086|int32|1|1|1|0|100|1|%",
    "Buffer overflow|FG_OVERFLOW|110087|int32|1|1|1|0|1|1|",
    "[Output Format]",
    "Output Format|FG_FORMAT|700|enum(1)|7|1|1||||",
    "FPS|FG_FPS|200394|int32|1|1|1|0|125000000|1|",
    "[RAM Test]",
    "Number of RAMs|FG_NUMBER_OF_RAMS|400006|int32|1|1|1|1|4|1|",
    "RAM Size|FG_RAM_SIZE|400007|int32|1|1|1|1|512|1|MiB",
    "Erorr Occured|FG_ERROR_OCCURRED|300014|enum(2)|1|1|1||||",
    "Enable RAM 0|FG_ENABLE_RAM0|200390|enum(2)|7|1|1||||",
    "Enable RAM 1|FG_ENABLE_RAM1|200391|enum(2)|7|1|1||||",
    "Enable RAM 2|FG_ENABLE_RAM2|200392|enum(2)|7|1|1||||",
    "Enable RAM 3|FG_ENABLE_RAM3|200393|enum(2)|7|1|1||||",
    "Error Count RAM 0|FG_ERROR_COUNT_RAM0|300010|int32|1|1|1|0|-1|1|pixel errors",
    "Errors Count RAM 1|FG_ERROR_COUNT_RAM1|300011|int32|1|1|1|0|-1|1|pixel errors",
    "Errors Count RAM 2|FG_ERROR_COUNT_RAM2|300012|int32|1|1|1|0|-1|1|pixel errors",
    "Errors Count RAM 3|FG_ERROR_COUNT_RAM3|300013|int32|1|1|1|0|-1|1|pixel errors",
    "Image Count RAM 0|FG_IMAGE_COUNT_RAM0|300200|int32|1|1|1|0|-1|1|",
    "Image Count RAM 1|FG_IMAGE_COUNT_RAM1|300201|int32|1|1|1|0|-1|1|",
    "Image Count RAM 2|FG_IMAGE_COUNT_RAM2|300202|int32|1|1|1|0|-1|1|",
    "Image Count RAM 3|FG_IMAGE_COUNT_RAM3|300203|int32|1|1|1|0|-1|1|",
    "Inject Errors on RAM0|FG_INJECT_ERRORS_RAM0|300100|enum(2)|7|1|1||||",
    "Inject Errors on RAM1|FG_INJECT_ERRORS_RAM1|300101|enum(2)|7|1|1||||",
    "Inject Errors on RAM2|FG_INJECT_ERRORS_RAM2|300102|enum(2)|7|1|1||||",
    "Inject Errors on RAM3|FG_INJECT_ERRORS_RAM3|300103|enum(2)|7|1|1||||",
    "[GPIO]",
    "GPI Status bitmask|FG_GPI|140100|int32|1|1|1|0|255|1|",
    "Front GPI Status bitmask|FG_FRONT_GPI|200382|int32|1|1|1|0|3|1|",
    "Output bitmask|FG_GPO|400001|int32|7|1|1|0|255|1|",
    "Front Output bitmask|FG_FRONT_GPO|400002|int32|7|1|1|0|15|1|",
    "[User LED]",
    "LED Mode|FG_LED_MODE|400004|enum(2)|7|1|1||||",
    "LED pattern bitmask|FG_LED_PATTERN|400003|int32|7|1|1|0|15|1|",
    "[Events]",
    "Generate a Test Event|FG_GENERATE_TEST_EVENT|400008|enum(1)|7|1|1||||",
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

// dumpRecords flattens port 0 into category headers and record lines. Ports -1, 1 and 2 must give
// no information tree at all.
TEST_F(SelfcheckTables, RecordsOfPortZero) {
  EXPECT_EQ(dumpRecords(*instance, 0), kRecords);
  for (int port : {-1, 1, 2}) EXPECT_EQ(instance->exports().Fg_getParameterInfo(instance->ref(), port), nullptr);
  std::vector<std::string> newestFirst;
  // topLevel yields the category records newest first, so this list is kRecords' eleven headers in
  // reverse order.
  for (const ParameterRecord* r : topLevel(*instance, 0)) newestFirst.push_back(text(r, 8));
  EXPECT_EQ(newestFirst, (std::vector<std::string>{"Miscellaneous", "Events", "User LED", "GPIO", "RAM Test",
                                                   "Output Format", "Buffer", "Camera", "DMA Performance",
                                                   "Image Dimension", "Test Mode"}));
}

// Entries in list order with their display texts; the board detection lists On and Off.
TEST_F(SelfcheckTables, EnumerationEntries) {
  // Each case lists a parameter's enumeration entries as "display text=value=symbolic name", in
  // the order the record stores them.
  const struct {
    int id;
    std::vector<std::string> entries;
  } cases[] = {
      {FG_OUTPUT_SELECT,
       {"DMA Performance=257=FG_DMA_PERFORMANCE", "Camera=258=FG_CAMERA", "RAM 0 Difference=0=FG_RAM0_DIFFERENCE",
        "RAM 0 Errors=256=FG_RAM0_ERRORS", "RAM 1 Difference=16=FG_RAM1_DIFFERENCE", "RAM 1 Errors=272=FG_RAM1_ERRORS",
        "RAM 2 Difference=32=FG_RAM2_DIFFERENCE", "RAM 2 Errors=288=FG_RAM2_ERRORS",
        "RAM 3 Difference=48=FG_RAM3_DIFFERENCE", "RAM 3 Errors=304=FG_RAM3_ERRORS"}},
      {FG_DMA_PERFORMANCE_OUTPUT_MODE,
       {"DMA Performance Off=0=FG_DMA_PERFORMANCE_OFF", "DMA Performance Maximum=1=FG_DMA_PERFORMANCE_MAXIMUM",
        "DMA Performance Custom Framerate=2=FG_DMA_PERFORMANCE_CUSTOM_FRAMERATE"}},
      {FG_TRIGGERCAMERA_OUT_SELECT, {"On=1=FG_ON", "Off=0=FG_OFF"}},
      {FG_ALTERNATIVE_BOARD_DETECTION, {"On=1=FG_ON", "Off=0=FG_OFF"}},
      {FG_CLHS_TRIGGER_PULSE_MESSAGE, {"Pulse Immediate=1=FG_PULSE_IMMEDIATE", "Pulse Width=23=FG_PULSE_WIDTH"}},
      {FG_FORMAT, {"Gray 8bit=3=FG_GRAY"}},
      {FG_ERROR_OCCURRED, {"Yes=1=FG_YES", "No=0=FG_NO"}},
      {FG_ENABLE_RAM3, {"Yes=1=FG_YES", "No=0=FG_NO"}},
      {FG_INJECT_ERRORS_RAM0, {"Yes=1=FG_YES", "No=0=FG_NO"}},
      {FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT, {"Yes=1=FG_YES", "No=0=FG_NO"}},
      {FG_LED_MODE, {"Manual=0=FG_MANUAL", "Counter=1=FG_COUNTER"}},
      {FG_GENERATE_TEST_EVENT, {"Apply=1=FG_APPLY"}},
  };
  for (const auto& c : cases) {
    const ParameterRecord* r = findRecord(*instance, 0, c.id);
    // ASSERT stops the test at the first missing record, because the loop below would otherwise
    // read through a null pointer.
    ASSERT_NE(r, nullptr) << c.id;
    std::vector<std::string> entries;
    // texts, values and names are parallel arrays of length count. Each entry joins the three at
    // the same index.
    for (int n = 0; n < r->u.e.count; ++n)
      entries.push_back(std::string(r->u.e.texts[n]) + "=" + std::to_string(r->u.e.values[n]) + "=" + r->u.e.names[n]);
    // Order is checked, not just content. For example, Output Select lists DMA Performance (257)
    // and Camera (258) before the RAM entries, unlike the document below.
    EXPECT_EQ(entries, c.entries) << c.id;
  }
}

// The document is built for port 0. The result is preset to 1 so that the ASSERT proves the call
// returned 0.
TEST_F(SelfcheckTables, DescriptionDocument) {
  int result = 1;
  const std::string xml = xmlDocument(*instance, 0, &result);
  ASSERT_EQ(result, 0);
  EXPECT_NE(xml.find("ModelName=\"Selfcheck\""), std::string::npos);
  // Entries by ascending value.
  const std::size_t select = xml.find("<Enumeration Name='FG_OUTPUT_SELECT'>");
  ASSERT_NE(select, std::string::npos);
  std::size_t previous = select;
  // The closing quote after FG_DMA_PERFORMANCE keeps the search from matching the longer
  // FG_DMA_PERFORMANCE_ names.
  for (const char* entry : {"FG_RAM0_DIFFERENCE", "FG_RAM1_DIFFERENCE", "FG_RAM2_DIFFERENCE", "FG_RAM3_DIFFERENCE",
                            "FG_RAM0_ERRORS", "FG_DMA_PERFORMANCE\"", "FG_CAMERA", "FG_RAM1_ERRORS", "FG_RAM2_ERRORS",
                            "FG_RAM3_ERRORS"}) {
    // Each search starts at the enumeration, and each entry must lie after the one before it.
    const std::size_t at = xml.find(std::string("<EnumEntry Name=\"") + entry, select);
    EXPECT_GT(at, previous) << entry;
    previous = at;
  }
  // An int32 feature's node holds its description, a pValue naming its _Reg register, and the same
  // Min, Max and Inc as its record, including Max -1.
  EXPECT_NE(xml.find("<Integer Name='FG_ERROR_COUNT_RAM0'>\n<Description>Error Count RAM 0</Description>\n"
                     "<pValue>FG_ERROR_COUNT_RAM0_Reg</pValue>\n<Min>0</Min>\n<Max>-1</Max>\n<Inc>1</Inc>\n"),
            std::string::npos);
  // The frame rate's register uses its parameter id 400009 as address, eight bytes long for a
  // double, and is read-write.
  EXPECT_NE(xml.find("<Address>400009</Address>\n<Length>8</Length>\n<AccessMode>RW</AccessMode>"), std::string::npos);
  // FG_SYSTEMMONITOR_FPGA_DNA has an int64 record but no feature in the document. FG_TRANSFER_LEN
  // appears in neither.
  EXPECT_EQ(xml.find("FG_SYSTEMMONITOR_FPGA_DNA"), std::string::npos);
  EXPECT_EQ(xml.find("FG_TRANSFER_LEN"), std::string::npos);
  // Categories are referenced by names without spaces, e.g. "User LED" becomes UserLED.
  for (const char* category : {"TestMode", "ImageDimension", "DMAPerformance", "RAMTest", "UserLED", "Miscellaneous"})
    EXPECT_NE(xml.find(std::string("<pFeature>") + category + "</pFeature>"), std::string::npos) << category;
}

// The whole document, compared with the reviewed copy: the categories newest first,
// each feature's register and node, the category tree last. A difference leaves the
// new document beside the test for a diff.
TEST_F(SelfcheckTables, DescriptionDocumentMatchesTheGoldenFile) {
  // The expected copy is read from ORCA_SELFCHECK_TESTDATA. On a mismatch, the document just built
  // is written as Selfcheck_port0.actual.xml.
  EXPECT_TRUE(matchesGoldenFile(xmlDocument(*instance, 0), std::string(ORCA_SELFCHECK_TESTDATA) + "/Selfcheck_port0.xml",
                                "Selfcheck_port0.actual.xml"));
}

// The two public event names next to the design's own.
TEST_F(SelfcheckTables, EventAliases) {
  // Mask 4 is the overflow and mask 8 is the test event. Each is reachable under its public alias
  // and under the design's item name.
  const AppletExports& x = instance->exports();
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "FG_EVENT_OVERFLOW"), 4u);
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "Device1_Process0_Camera_Overflow_Overflow"), 4u);
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "FG_EVENT_TEST"), 8u);
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "Device0_Process1_Event_Event_Event0"), 8u);
  // Successful lookups leave lastError at 0, which the failed lookup below changes.
  EXPECT_EQ(instance->lastError(), 0);
  // By mask, the alias wins over the design's name for 4 and 8.
  EXPECT_STREQ(x.Fg_getEventName(instance->ref(), 4), "FG_EVENT_OVERFLOW");
  EXPECT_STREQ(x.Fg_getEventName(instance->ref(), 8), "FG_EVENT_TEST");
  // Mask 16 has no alias, so its design name is returned.
  EXPECT_STREQ(x.Fg_getEventName(instance->ref(), 16), "Device1_Process1_IO_GPIEvents_Pin0");
  // An unlisted name gives mask 0 and sets lastError to kInvalid. Callers must check lastError,
  // because 0 is not a valid mask.
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "FG_OVERFLOW_CAM0"), 0u);
  EXPECT_EQ(instance->lastError(), kInvalid);
}

// An image whose test event item is missing: its alias is simply absent, and the
// masks of the items after it move down one bit.
TEST(SelfcheckImage, WithoutTheTestEventItem) {
  // Starts from the installed design description and removes the test event's item line, so every
  // item listed after it takes the next lower bit.
  std::string design = installedDescription("Selfcheck");
  const std::string item = "item Device0_Process1_Event_Event_Event0 event\n";
  const std::size_t at = design.find(item);
  // ASSERT stops the test if the line is not found, because erase would otherwise be called with
  // npos.
  ASSERT_NE(at, std::string::npos);
  design.erase(at, item.size());

  Board board;
  ScratchDirectory folder("selfcheck_without_test_event");
  // The modified image is written into the scratch folder under the name the applet opens.
  writeFile(folder.file("Selfcheck.hap"), orca::sim::buildImage(design));
  // Set before the Instance is constructed, because the test expects the instance to run the image
  // just written rather than the installed one.
  ScopedEnvironment external("__ORCA_FORCE_EXTERNAL_HAP", "");
  Instance instance(applet("Selfcheck"), board);
  // On failure, startError gives the code the instance refused to start with.
  ASSERT_TRUE(instance.ok()) << instance.startError();
  const AppletExports& x = instance.exports();
  // With the item gone, FG_EVENT_TEST has no target. The lookup fails like any unknown name
  // instead of pointing at another bit.
  EXPECT_EQ(x.Fg_getEventMask(instance.ref(), "FG_EVENT_TEST"), 0u);
  EXPECT_EQ(instance.lastError(), kInvalid);
  // The overflow item comes before the removed line, so it keeps mask 4.
  EXPECT_EQ(x.Fg_getEventMask(instance.ref(), "FG_EVENT_OVERFLOW"), 4u);
  // The GPI pin moves from 16 to 8, into the freed bit. lastError is checked after it, so this
  // success clears the earlier failure.
  EXPECT_EQ(x.Fg_getEventMask(instance.ref(), "Device1_Process1_IO_GPIEvents_Pin0"), 8u);
  EXPECT_EQ(instance.lastError(), 0);
  // Mask 8 now names the GPI pin, because no alias is attached to it in this image.
  EXPECT_STREQ(x.Fg_getEventName(instance.ref(), 8), "Device1_Process1_IO_GPIEvents_Pin0");
}

}  // namespace
}  // namespace orca::test
