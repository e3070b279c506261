// Info answers without an instance, per deliverable.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "../../tests/support/applet_test.h"

namespace {

using orca::test::applet;

// One expected constant: the name to look up and the value Info must return for it.
struct Constant {
  const char* name;
  int value;
};

// The complete table expected for Twinport. Several names share a value, for example FG_YES and
// FG_ON both being 1, because Info looks constants up by name.
const Constant kTwinportConstants[] = {
    {"FG_YES", 1}, {"FG_NO", 0}, {"FG_ON", 1}, {"FG_OFF", 0}, {"FG_APPLY", 1}, {"FG_GRAY", 3},
    {"FG_GRAY10", 21}, {"FG_GRAY12", 22}, {"FG_GRAY14", 23}, {"FG_GRAY16", 1}, {"FG_GRAY32", 20},
    {"FG_COL24", 2}, {"FG_COL30", 5}, {"FG_COL32", 4}, {"FG_COL36", 7}, {"FG_COL42", 9}, {"FG_COL48", 6},
    {"FG_RGBX32", 408}, {"FG_RGBX40", 410}, {"FG_RGBX48", 412}, {"FG_RGBX56", 414}, {"FG_RGBX64", 416},
    {"FG_BINARY", 8}, {"FG_RAW", 50}, {"FG_CAMPORT", 0}, {"FG_CAMERASIMULATOR", 1}, {"FG_HORIZONTAL", 1},
    {"FG_VERTICAL", 2}, {"FG_DIAGONAL", 3}, {"FG_PIXEL_FREQUENCY", 0}, {"FG_LINERATE", 1}, {"FG_FRAMERATE", 2},
    {"SIMULATION_FREE_RUN", 0}, {"RISING_EDGE_TRIGGERS_LINE", 8}, {"RISING_EDGE_TRIGGERS_FRAME", 9},
    {"ATM_GENERATOR", 1}, {"ATM_EXTERNAL", 2}, {"ATM_SYNCHRONIZED", 3}, {"ATM_SOFTWARE", 4}, {"TS_ACTIVE", 0},
    {"TS_ASYNC_STOP", 1}, {"TS_SYNC_STOP", 2}, {"TRGINSRC_GPI_0", 0}, {"TRGINSRC_GPI_1", 1},
    {"TRGINSRC_GPI_2", 2}, {"TRGINSRC_GPI_3", 3}, {"TRGINSRC_GPI_4", 4}, {"TRGINSRC_GPI_5", 5},
    {"TRGINSRC_GPI_6", 6}, {"TRGINSRC_GPI_7", 7}, {"TRGINSRC_FRONT_GPI_0", 16}, {"TRGINSRC_FRONT_GPI_1", 17},
    {"TRGINSRC_FRONT_GPI_2", 18}, {"TRGINSRC_FRONT_GPI_3", 19}, {"LOW_ACTIVE", 1}, {"HIGH_ACTIVE", 0},
    {"IS_BUSY", 1}, {"IS_NOT_BUSY", 0}, {"VCC", 5}, {"GND", 4}, {"PULSEGEN0", 0}, {"PULSEGEN1", 1},
    {"PULSEGEN2", 2}, {"PULSEGEN3", 3}, {"NOT_PULSEGEN0", 6}, {"NOT_PULSEGEN1", 7}, {"NOT_PULSEGEN2", 8},
    {"NOT_PULSEGEN3", 9}, {"CAM_A_PULSEGEN0", 50}, {"CAM_A_PULSEGEN1", 51}, {"CAM_A_PULSEGEN2", 52},
    {"CAM_A_PULSEGEN3", 53}, {"CAM_A_NOT_PULSEGEN0", 60}, {"CAM_A_NOT_PULSEGEN1", 61},
    {"CAM_A_NOT_PULSEGEN2", 62}, {"CAM_A_NOT_PULSEGEN3", 63}, {"CAM_B_PULSEGEN0", 54}, {"CAM_B_PULSEGEN1", 55},
    {"CAM_B_PULSEGEN2", 56}, {"CAM_B_PULSEGEN3", 57}, {"CAM_B_NOT_PULSEGEN0", 64}, {"CAM_B_NOT_PULSEGEN1", 65},
    {"CAM_B_NOT_PULSEGEN2", 66}, {"CAM_B_NOT_PULSEGEN3", 67}, {"BYPASS_GPI_0", 10}, {"BYPASS_GPI_1", 11},
    {"BYPASS_GPI_2", 12}, {"BYPASS_GPI_3", 13}, {"BYPASS_GPI_4", 14}, {"BYPASS_GPI_5", 15},
    {"BYPASS_GPI_6", 16}, {"BYPASS_GPI_7", 17}, {"NOT_BYPASS_GPI_0", 20}, {"NOT_BYPASS_GPI_1", 21},
    {"NOT_BYPASS_GPI_2", 22}, {"NOT_BYPASS_GPI_3", 23}, {"NOT_BYPASS_GPI_4", 24}, {"NOT_BYPASS_GPI_5", 25},
    {"NOT_BYPASS_GPI_6", 26}, {"NOT_BYPASS_GPI_7", 27}, {"BYPASS_FRONT_GPI_0", 30}, {"BYPASS_FRONT_GPI_1", 31},
    {"BYPASS_FRONT_GPI_2", 32}, {"BYPASS_FRONT_GPI_3", 33}, {"NOT_BYPASS_FRONT_GPI_0", 40},
    {"NOT_BYPASS_FRONT_GPI_1", 41}, {"NOT_BYPASS_FRONT_GPI_2", 42}, {"NOT_BYPASS_FRONT_GPI_3", 43},
    {"FG_PULSE_IMMEDIATE", 1}, {"FG_PULSE_WIDTH", 23},
};

// Selfcheck's table. It shares some names with Twinport, with the same values, and lacks most of
// the rest.
const Constant kSelfcheckConstants[] = {
    {"FG_DMA_PERFORMANCE", 257}, {"FG_CAMERA", 258}, {"FG_RAM0_DIFFERENCE", 0}, {"FG_RAM1_DIFFERENCE", 16},
    {"FG_RAM2_DIFFERENCE", 32}, {"FG_RAM3_DIFFERENCE", 48}, {"FG_RAM0_ERRORS", 256}, {"FG_RAM1_ERRORS", 272},
    {"FG_RAM2_ERRORS", 288}, {"FG_RAM3_ERRORS", 304}, {"FG_DMA_PERFORMANCE_OFF", 0},
    {"FG_DMA_PERFORMANCE_MAXIMUM", 1}, {"FG_DMA_PERFORMANCE_CUSTOM_FRAMERATE", 2}, {"FG_ON", 1}, {"FG_OFF", 0},
    {"FG_YES", 1}, {"FG_NO", 0}, {"FG_APPLY", 1}, {"FG_PULSE_IMMEDIATE", 1}, {"FG_PULSE_WIDTH", 23},
    {"FG_GRAY", 3}, {"FG_MANUAL", 0}, {"FG_COUNTER", 1},
};

// Picks the Twinport names that Widelane lacks: ATM_SYNCHRONIZED and every name starting with
// CAM_A_ or CAM_B_. rfind with position 0 acts as a starts-with test.
bool widelaneLacks(const std::string& name) {
  return name == "ATM_SYNCHRONIZED" || name.rfind("CAM_A_", 0) == 0 || name.rfind("CAM_B_", 0) == 0;
}

// The name travels through the data pointer of item 0x1100. The const_cast only satisfies Info's
// void* parameter, since that item only reads the name.
int constant(const std::string& appletName, const char* name) {
  return applet(appletName)->Info(0x1100, 0, 0, const_cast<char*>(name), nullptr);
}

// Every name of the constant tables and nothing else: each listed name answers its
// value, its lower-case form and the other applets' names answer -2070.
TEST(Info, ConstantTablesPerApplet) {
  // Counts the Twinport names that Widelane must also answer.
  int widelaneNames = 0;
  for (const Constant& c : kTwinportConstants) {
    EXPECT_EQ(constant("Twinport", c.name), c.value) << c.name;
    if (widelaneLacks(c.name)) {
      // -2070 is what Info returns as kInvalidParameter for an unknown name.
      EXPECT_EQ(constant("Widelane", c.name), -2070) << c.name;
    } else {
      EXPECT_EQ(constant("Widelane", c.name), c.value) << c.name;
      ++widelaneNames;
    }
    std::string lower = c.name;
    // The cast to unsigned char keeps tolower defined for characters whose char value is negative.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The lookup is case-sensitive, so a lower-case name must fail.
    EXPECT_EQ(constant("Twinport", lower.c_str()), -2070) << lower;
  }
  // Twinport lists 110 names and Widelane lacks 17 of them (ATM_SYNCHRONIZED plus eight CAM_A_ and
  // eight CAM_B_ names), which leaves 93.
  EXPECT_EQ(widelaneNames, 93);
  for (const Constant& c : kSelfcheckConstants) EXPECT_EQ(constant("Selfcheck", c.name), c.value) << c.name;
  // Names that belong only to another applet's table are unknown here.
  EXPECT_EQ(constant("Selfcheck", "ATM_SOFTWARE"), -2070);
  EXPECT_EQ(constant("Selfcheck", "FG_GRAY32"), -2070);
  EXPECT_EQ(constant("Twinport", "FG_DMA_PERFORMANCE"), -2070);
  // An empty name and a null data pointer are both rejected with the same code.
  EXPECT_EQ(constant("Twinport", ""), -2070);
  EXPECT_EQ(applet("Twinport")->Info(0x1100, 0, 0, nullptr, nullptr), -2070);
}

TEST(Info, NumericItemsPerApplet) {
  // Each row holds the item, the index and subIndex passed, and the result expected from each of
  // the three applets.
  struct Row {
    int item;
    unsigned index, subIndex;
    int twinport, widelane, selfcheck;
  } rows[] = {
      {0x350, 0, 0, 0, 0, 0},         {0x410, 0, 0, 0, 0, 0},        {0x870, 0, 0, 0, 0, 0},
      {0x890, 0, 0, 0, 0, 0},         {0xa00, 0, 0, 0, 0, 0},        {0xc00, 0, 0, 0, 0, 0},
      {0xd00, 0, 0, 0, 0, 0},         {0x415, 0, 0, 1, 1, 0},        {0x700, 0, 0, 2, 1, 1},
      {0x750, 0, 0, 2, 1, 1},         {0x760, 0, 0, 2, 1, 1},        {0x1200, 0, 0, 2, 1, 1},
      {0xb00, 0, 0, 1, 1, 1},         {0x800, 0, 0, 0x30000, 0x30000, 0x30000},
      {0x880, 0, 0, 1874, 1874, 1874}, {0x1210, 0, 0, 1, 1, 1},      {0x1210, 1, 0, 1, -2070, -2070},
      {0x1210, 2, 0, -2070, -2070, -2070}, {0x1220, 1, 0, 1, -2070, -2070}, {0x1250, 1, 0, 1, -2070, -2070},
      {0x1250, 2, 0, -2070, -2070, -2070}, {0x1230, 0, 0, 0, 0, 0},  {0x1230, 1, 0, 1, -2070, -2070},
      {0x1230, 0, 1, -2070, -2070, -2070}, {0x1240, 1, 0, 1, -2070, -2070}, {0x1240, 1, 1, -2070, -2070, -2070},
      {0x1260, 0, 0, 2, 2, 2},        {0x1260, 1, 0, 2, -2070, -2070}, {0x1260, 5, 0, -2070, -2070, -2070},
      {9999, 0, 0, -2130, -2130, -2130}, {0x1101, 0, 0, -2130, -2130, -2130},
  };
  // Every row is asked of all three applets with null outputs. The port-count items show two ports
  // for Twinport and one for the others, so index 1 is valid only on Twinport, and unknown items
  // give -2130.
  for (const Row& r : rows) {
    EXPECT_EQ(applet("Twinport")->Info(r.item, r.index, r.subIndex, nullptr, nullptr), r.twinport) << std::hex << r.item;
    EXPECT_EQ(applet("Widelane")->Info(r.item, r.index, r.subIndex, nullptr, nullptr), r.widelane) << std::hex << r.item;
    EXPECT_EQ(applet("Selfcheck")->Info(r.item, r.index, r.subIndex, nullptr, nullptr), r.selfcheck) << std::hex << r.item;
  }
  // data starts at 55, so the zero written by the item can be seen.
  std::int32_t data = 55;
  EXPECT_EQ(applet("Twinport")->Info(0x900, 0, 0, &data, nullptr), 0);
  EXPECT_EQ(data, 0);
}

// Also checks that the call succeeds. A null text becomes "(null)", so a failure prints readably
// instead of crashing on construction.
std::string text(const std::string& name, int item) {
  const char* t = nullptr;
  EXPECT_EQ(applet(name)->Info(item, 0, 0, nullptr, &t), 0);
  return t ? t : "(null)";
}

TEST(Info, TextsPerApplet) {
  EXPECT_EQ(text("Twinport", 0x1050), "Twinport");
  EXPECT_EQ(text("Widelane", 0x1050), "Widelane");
  EXPECT_EQ(text("Selfcheck", 0x1050), "Selfcheck");
  // Each applet's build version text begins with its version text.
  EXPECT_EQ(text("Twinport", 0x1060), "3.0.1.1");
  EXPECT_EQ(text("Selfcheck", 0x1060), "3.0.1.2");
  EXPECT_EQ(text("Twinport", 0x1070), "3.0.1.1.20170807.033034");
  EXPECT_EQ(text("Widelane", 0x1070), "3.0.1.1.20170807.034545");
  EXPECT_EQ(text("Selfcheck", 0x1070), "3.0.1.2.20170807.041552");
  EXPECT_EQ(text("Twinport", 0x1010), "CaptureModules:Area");
  EXPECT_EQ(text("Selfcheck", 0x1010), "Test Applets");
  // Widelane and Twinport share one description text.
  EXPECT_EQ(text("Widelane", 0x1000), text("Twinport", 0x1000));
  EXPECT_EQ(text("Selfcheck", 0x1000),
            "Frame Grabber Test Applet: DMA, RAM, Camera Interface, Trigger, IOs, LEDs, Events");
  EXPECT_EQ(text("Widelane", 0x1020),
            "class=standard,family=acquisition,type=single,sensortype=area,color=raw,interface=lchs,lag=2");
  EXPECT_EQ(text("Selfcheck", 0x1020), "class=standard,family=test,type=dual,sensortype=area,color=gray,interface=clhs");

  // Six identifier texts, all different, lower-case 8-4-4-4-12 hexadecimal.
  std::set<std::string> uuids;
  // Two identifier items per applet give six texts, each 36 characters long with hyphens at
  // positions 8, 13, 18 and 23 and lower-case hexadecimal elsewhere.
  for (const char* name : {"Twinport", "Widelane", "Selfcheck"})
    for (int item : {0x413, 0x414}) {
      std::string u = text(name, item);
      ASSERT_EQ(u.size(), 36u) << u;
      for (std::size_t i = 0; i < u.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) EXPECT_EQ(u[i], '-') << u;
        else EXPECT_TRUE((u[i] >= '0' && u[i] <= '9') || (u[i] >= 'a' && u[i] <= 'f')) << u;
      }
      uuids.insert(u);
    }
  // Six entries in the set prove that no two identifiers repeat.
  EXPECT_EQ(uuids.size(), 6u);
}

// The icon for every index, and the embedded image, as (length, start) pairs.
TEST(Info, IconAndImageBlocks) {
  // The expected byte lengths of each applet's icon and embedded image.
  struct Row {
    const char* name;
    std::uint64_t icon, image;
  } rows[] = {{"Twinport", 3115, 5947093}, {"Widelane", 3140, 5330929}, {"Selfcheck", 3220, 6070416}};
  for (const Row& r : rows) {
    std::uint64_t length = 0;
    const char* start = nullptr;
    // Index 5 and subIndex 7 are passed on purpose: the icon does not depend on them.
    EXPECT_EQ(applet(r.name)->Info(0x411, 5, 7, &length, &start), 0);
    EXPECT_EQ(length, r.icon);
    ASSERT_NE(start, nullptr);
    // The icon starts with the PNG file signature.
    EXPECT_EQ(std::memcmp(start, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(applet(r.name)->Info(0x412, 0, 0, &length, &start), 0);
    EXPECT_EQ(length, r.image);
    EXPECT_EQ(std::memcmp(start, "ORCAHAP 1 ", 10), 0);
    EXPECT_EQ(applet(r.name)->Info(0x412, 0, 0, nullptr, nullptr), 0) << "null outputs are skipped";
  }
}

}  // namespace
