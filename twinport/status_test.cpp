// Board status, applet identity, camera status words and the image selector of both
// Twinport ports through the exports.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/support/applet_test.h"
#include "param_ids.h"

namespace {

using namespace orca::acquisition;
using orca::test::TwinportTest;

// The result every refused image selector set is expected to return.
constexpr int kOutOfRange = -6000;
// Each per-port case runs on both ports.
constexpr unsigned kPorts[] = {0, 1};
// Prefix of the board monitor registers of process 0, which serve both ports.
const std::string kBoard = "Device1_Process0_BoardStatus_";

// Example: port 1 and "Overflow_OverflowOccurred" give
// "Device1_Process1_Overflow_OverflowOccurred".
std::string processRegister(unsigned port, const std::string& suffix) {
  return "Device1_Process" + std::to_string(port) + "_" + suffix;
}

class StatusTest : public TwinportTest {
 protected:
  // The register reads of the log, as "name/port/type".
  std::vector<std::string> reads() const {
    std::vector<std::string> out;
    // Writes and non-register accesses such as host parameter queries are skipped.
    for (const SimAccess& e : board.log())
      if (!e.write && e.kind == SIM_ACCESS_REGISTER)
        out.push_back(std::string(e.name) + "/" + std::to_string(e.port) + "/" + std::to_string(e.type));
    return out;
  }
  // Presets the two registers the extended camera status reads for the port's buffer.
  void bufferState(unsigned port, std::uint32_t overflow, std::uint32_t fillLevel) {
    board.preset(processRegister(port, "Overflow_OverflowOccurred"), overflow);
    board.preset(processRegister(port, "Buffer_0_DRAM_A_0_FillLevel"), fillLevel);
  }
};

// Each of the twenty read-only status parameters refuses both set forms with -12 and a typed get
// into a null buffer with -2070, writing no register.
TEST_F(StatusTest, ReadOnlyParametersRefuseSetsAndNullBuffers) {
  const int ids[] = {FG_APPLET_VERSION,
                     FG_APPLET_REVISION,
                     FG_APPLET_ID,
                     FG_APPLET_BUILD_TIME,
                     FG_HAP_FILE,
                     FG_DMASTATUS,
                     FG_CAMSTATUS,
                     FG_CAMSTATUS_EXTENDED,
                     FG_SYSTEMMONITOR_FPGA_TEMPERATURE,
                     FG_SYSTEMMONITOR_FPGA_VCC_INT,
                     FG_SYSTEMMONITOR_FPGA_VCC_AUX,
                     FG_SYSTEMMONITOR_FPGA_VCC_BRAM,
                     FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH,
                     FG_SYSTEMMONITOR_CURRENT_LINK_SPEED,
                     FG_SYSTEMMONITOR_PCIE_LINK_GEN2_CAPABLE,
                     FG_SYSTEMMONITOR_PCIE_LINK_PARTNER_GEN2_CAPABLE,
                     FG_SYSTEMMONITOR_PCIE_TRAINED_PAYLOAD_SIZE,
                     FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT,
                     FG_ALTERNATIVE_BOARD_DETECTION,
                     FG_SYSTEMMONITOR_FPGA_DNA};
  for (int id : ids) {
    // Set without a port, then with port 1.
    EXPECT_EQ(instance->set(id, 1), -12) << id;
    EXPECT_EQ(instance->set(id, 1, 1), -12) << id;
    EXPECT_EQ(instance->exports().Fg_getParameterWithType(instance->ref(), id, nullptr, 1, 2), -2070) << id;
  }
  // No refused set may reach the board.
  EXPECT_TRUE(board.writes().empty());
}

// Version and revision are fixed values; the applet id and build time come from process 0
// registers for either port, and the HAP file name needs no register.
TEST_F(StatusTest, AppletIdentityAndHapFile) {
  board.presetText("Device1_Process0_AppletProperties_AppletUid", "uid-of-this-board");
  board.presetText("Device1_Process0_AppletProperties_BuildTime", "2017-08-07 03:30:34");
  for (unsigned port : kPorts) {
    SCOPED_TRACE(port);
    EXPECT_EQ(instance->getInt(FG_APPLET_VERSION, port), 3u);
    EXPECT_EQ(instance->getInt(FG_APPLET_REVISION, port), 0u);
    // Starts at 1 so the check proves the get clears it to 0.
    int result = 1;
    EXPECT_EQ(instance->getString(FG_APPLET_ID, port, &result), "uid-of-this-board");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(instance->getString(FG_APPLET_BUILD_TIME, port), "2017-08-07 03:30:34");
    EXPECT_EQ(instance->getString(FG_HAP_FILE, port, &result), "Twinport.hap");
    EXPECT_EQ(result, 0);
  }
  // Only the two string gets read, once each per port, as type 6 from process 0 with the asking
  // port's number.
  EXPECT_EQ(reads(), (std::vector<std::string>{"Device1_Process0_AppletProperties_AppletUid/0/6",
                                               "Device1_Process0_AppletProperties_BuildTime/0/6",
                                               "Device1_Process0_AppletProperties_AppletUid/1/6",
                                               "Device1_Process0_AppletProperties_BuildTime/1/6"}));
}

// Every board monitor value comes from its process 0 register, read with the parameter's own type
// (5 double, 4 64-bit, 2 integer) and logged with the asking port.
TEST_F(StatusTest, BoardMonitorReadsProcessZeroOnBehalfOfTheAskingPort) {
  struct Case {
    int id;
    const char* suffix;
    int type;
    double real;       // for type 5
    std::uint64_t integer;  // otherwise
  } cases[] = {
      {FG_SYSTEMMONITOR_FPGA_TEMPERATURE, "FpgaTemperature", 5, 51.5, 0},
      {FG_SYSTEMMONITOR_FPGA_VCC_INT, "FpgaVccInt", 5, 0.997, 0},
      {FG_SYSTEMMONITOR_FPGA_VCC_AUX, "FpgaVccAux", 5, 1.81, 0},
      {FG_SYSTEMMONITOR_FPGA_VCC_BRAM, "FpgaVccBram", 5, 1.003, 0},
      {FG_SYSTEMMONITOR_CURRENT_LINK_SPEED, "PcieCurrentLinkSpeed", 5, 4.0, 0},
      {FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH, "PcieCurrentLinkWidth", 2, 0, 8},
      {FG_SYSTEMMONITOR_PCIE_LINK_GEN2_CAPABLE, "PcieLinkGen2Capable", 2, 0, 0},
      {FG_SYSTEMMONITOR_PCIE_LINK_PARTNER_GEN2_CAPABLE, "PcieLinkPartnerGen2Capable", 2, 0, 1},
      {FG_SYSTEMMONITOR_PCIE_TRAINED_PAYLOAD_SIZE, "PcieTrainedPayloadSize", 2, 0, 3},
      {FG_SYSTEMMONITOR_EXTENSION_CONNECTOR_PRESENT, "ExtensionConnectorPresent", 2, 0, 1},
      {FG_SYSTEMMONITOR_FPGA_DNA, "FpgaDNA", 4, 0, 0x0123456789abcdefull},
  };
  // Each register is preset with the kind of value its type needs.
  for (const Case& c : cases) {
    if (c.type == 5) board.presetReal(kBoard + c.suffix, c.real);
    else board.preset(kBoard + c.suffix, c.integer);
  }
  for (unsigned port : kPorts)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.suffix << " on port " << port);
      // Cleared per case so reads() holds only this get's accesses.
      board.clearLog();
      int result = 1;
      if (c.type == 5) EXPECT_DOUBLE_EQ(instance->getDouble(c.id, port, &result), c.real);
      else if (c.type == 4) EXPECT_EQ(instance->get64(c.id, port, &result), c.integer);
      else EXPECT_EQ(instance->getInt(c.id, port, &result), c.integer);
      EXPECT_EQ(result, 0);
      // Exactly one read, of the process 0 register, with the asking port and the case's type.
      EXPECT_EQ(reads(), std::vector<std::string>{kBoard + c.suffix + "/" + std::to_string(port) + "/" +
                                                  std::to_string(c.type)});
    }

  // A failing read's code becomes both the get's result and the last error.
  board.failReads(kBoard + "FpgaTemperature", -41);
  int result = 0;
  instance->getDouble(FG_SYSTEMMONITOR_FPGA_TEMPERATURE, 1, &result);
  EXPECT_EQ(result, -41);
  EXPECT_EQ(instance->lastError(), -41);
}

// Register 0 maps to 1, 1 to 0, and any other value gives 0 with result -2031.
TEST_F(StatusTest, BoardDetectionMapsTheRegister) {
  struct Case {
    std::uint64_t reg;
    std::uint32_t value;
    int result;
  } cases[] = {{0, 1, 0}, {1, 0, 0}, {2, 0, -2031}, {0xffffffff, 0, -2031}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reg);
    board.preset(kBoard + "AlternativeBoardDetection", c.reg);
    int result = 1;
    EXPECT_EQ(instance->getInt(FG_ALTERNATIVE_BOARD_DETECTION, 1, &result), c.value);
    EXPECT_EQ(result, c.result);
  }
}

// Each port's DMA status is its own host answer, asked once per get with that port.
TEST_F(StatusTest, DmaStatusComesFromTheHostForThePort) {
  board.hostParameter(FG_DMASTATUS, 0, 5);
  board.hostParameter(FG_DMASTATUS, 1, 9);
  EXPECT_EQ(instance->getInt(FG_DMASTATUS, 0), 5u);
  EXPECT_EQ(instance->getInt(FG_DMASTATUS, 1), 9u);
  std::vector<unsigned> ports;
  for (const SimAccess& e : board.log())
    if (e.kind == SIM_ACCESS_HOST_PARAMETER && e.id == FG_DMASTATUS) ports.push_back(e.port);
  EXPECT_EQ(ports, (std::vector<unsigned>{0, 1}));
}

// Bit 0 comes from the host or is forced by the simulator, bits 5 to 7 are replaced by overflow
// and fill quarter. Example: host 0x11e with simulator gives 0x11f, fill 50 adds 0x80, so 0x19f;
// overflow reports fill 100, so 0x20 plus 0xc0 gives 0xe0.
TEST_F(StatusTest, ExtendedCameraStatusCombinesHostBufferAndSimulator) {
  struct Case {
    const char* what;
    std::uint32_t simulator, overflow, fillLevel;
    std::int64_t host;
    std::uint32_t expected;
  } cases[] = {
      {"simulator, no camera", 1, 0, 0, 0, 0x01},
      {"camera without clock", 0, 0, 0, 0, 0x00},
      {"overflow", 0, 1, 0, 0, 0xe0},
      {"fill 24", 0, 0, 24, 0, 0x00},
      {"fill 25", 0, 0, 25, 0, 0x40},
      {"fill 49", 0, 0, 49, 0, 0x40},
      {"fill 50", 0, 0, 50, 0, 0x80},
      {"fill 74", 0, 0, 74, 0, 0x80},
      {"fill 75", 0, 0, 75, 0, 0xc0},
      {"host bits pass, buffer bits replaced", 0, 0, 0, 0xffffffff, 0xffffff1f},
      {"host signals with simulator", 1, 0, 50, 0x11e, 0x19f},
  };
  for (unsigned port : kPorts)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " on port " << port);
      // The simulator switch decides whether the pixel clock bit is forced.
      ASSERT_EQ(instance->set(FG_CAMERASIMULATOR_ENABLE, c.simulator, port), 0);
      bufferState(port, c.overflow, c.fillLevel);
      board.hostParameter(FG_CAMSTATUS_EXTENDED, port, c.host);
      int result = 1;
      EXPECT_EQ(instance->getInt(FG_CAMSTATUS_EXTENDED, port, &result), c.expected);
      EXPECT_EQ(result, 0);
      // The plain camera status is bit 0 of the extended word.
      EXPECT_EQ(instance->getInt(FG_CAMSTATUS, port, &result), c.expected & 1u);
      EXPECT_EQ(result, 0);
    }
}

// One get reads the overflow flag, the fill level, the flag again and then asks the host, all on
// port 1.
TEST_F(StatusTest, ExtendedCameraStatusReadsFillLevelThenOverflowThenHost) {
  bufferState(1, 0, 30);
  instance->getInt(FG_CAMSTATUS_EXTENDED, 1);
  std::vector<std::string> order;
  for (const SimAccess& e : board.log()) {
    // Every access, register or host query, carries port 1.
    EXPECT_EQ(e.port, 1u);
    order.push_back(e.kind == SIM_ACCESS_HOST_PARAMETER ? "host " + std::to_string(e.id) : e.name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Device1_Process1_Overflow_OverflowOccurred",
                                              "Device1_Process1_Buffer_0_DRAM_A_0_FillLevel",
                                              "Device1_Process1_Overflow_OverflowOccurred", "host 2050"}));

  // In overflow the fill level register is not read.
  board.clearLog();
  // With overflow set the fill level is not read and the word is 0xe0.
  bufferState(1, 1, 3);
  EXPECT_EQ(instance->getInt(FG_CAMSTATUS_EXTENDED, 1), 0xe0u);
  for (const SimAccess& e : board.log()) EXPECT_STRNE(e.name, "Device1_Process1_Buffer_0_DRAM_A_0_FillLevel");

  // A failing fill level read also ends the plain camera status get, which builds on the extended
  // word.
  board.failReads("Device1_Process1_Buffer_0_DRAM_A_0_FillLevel", -33);
  bufferState(1, 0, 3);
  int result = 0;
  instance->getInt(FG_CAMSTATUS, 1, &result);
  EXPECT_EQ(result, -33);
}

TEST_F(StatusTest, AFailingReadEndsTheGetWithItsCode) {
  // The extended status reads the overflow flag (for the fill level), the fill level,
  // the overflow flag again and then asks the host; each step can fail the get.
  struct Case {
    int id;
    std::string failing;  // a register, or "#<id>" for the host's own parameter
    long nthAccess;       // or: the n-th register access of the get fails
  } cases[] = {
      {FG_CAMSTATUS_EXTENDED, processRegister(1, "Overflow_OverflowOccurred"), 0},
      {FG_CAMSTATUS_EXTENDED, processRegister(1, "Buffer_0_DRAM_A_0_FillLevel"), 0},
      {FG_CAMSTATUS_EXTENDED, "", 3},
      {FG_CAMSTATUS_EXTENDED, "#2050", 0},
      {FG_CAMSTATUS, "#2050", 0},
      {FG_DMASTATUS, "#24092", 0},
      {FG_APPLET_ID, "Device1_Process0_AppletProperties_AppletUid", 0},
      {FG_APPLET_BUILD_TIME, "Device1_Process0_AppletProperties_BuildTime", 0},
      {FG_ALTERNATIVE_BOARD_DETECTION, kBoard + "AlternativeBoardDetection", 0},
      {FG_SYSTEMMONITOR_FPGA_DNA, kBoard + "FpgaDNA", 0},
  };
  // Each case gets a fresh code, -31, -32 and so on, so no result can stem from an earlier case.
  int code = -30;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.failing << " " << c.nthAccess);
    --code;
    simClearFaults(board.get());
    // Access number 3 is the second read of the overflow flag, as checked below.
    if (c.nthAccess) simFailAccessNumber(board.get(), c.nthAccess, code);
    else board.failReads(c.failing, code);
    board.clearLog();
    // Large enough for the string parameters.
    char buffer[256] = {};
    // The failing code is the get's return value as well as the last error.
    EXPECT_EQ(instance->exports().Fg_getParameterWithType(instance->ref(), c.id, buffer, 1, 2), code);
    EXPECT_EQ(instance->lastError(), code);
    // The failing access is the last one.
    const std::vector<SimAccess> log = board.log();
    // The get stops at the failing access, so it is the last one logged.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().result, code);
    EXPECT_EQ(log.back().port, 1u);
    if (c.nthAccess) {
      // Checks that the third access is the second overflow flag read.
      EXPECT_STREQ(log.back().name, processRegister(1, "Overflow_OverflowOccurred").c_str());
    }
  }
}

// Period starts at 1 and phase at 0; the phase must stay below the period, refused sets write
// nothing, and each port keeps its own values.
TEST_F(StatusTest, ImageSelectorKeepsThePhaseBelowThePeriod) {
  for (unsigned port : kPorts) {
    SCOPED_TRACE(port);
    const std::string divisor = processRegister(port, "ImageSelector_FG_IMG_SELECT_PERIOD_Divisor");
    const std::string phase = processRegister(port, "ImageSelector_FG_IMG_SELECT_PHASE_Number");
    EXPECT_EQ(instance->getInt(FG_IMG_SELECT_PERIOD, port), 1u);
    EXPECT_EQ(instance->getInt(FG_IMG_SELECT, port), 0u);
    board.clearLog();
    ASSERT_EQ(instance->set(FG_IMG_SELECT_PERIOD, 4, port), 0);
    ASSERT_EQ(instance->set(FG_IMG_SELECT, 3, port), 0);
    EXPECT_EQ(board.writeTrace(), (std::vector<std::string>{divisor + "=4", phase + "=3"}));

    board.clearLog();
    struct Case {
      int id;
      std::uint32_t value;
    } refused[] = {{FG_IMG_SELECT_PERIOD, 3},   {FG_IMG_SELECT_PERIOD, 0}, {FG_IMG_SELECT_PERIOD, 257},
                   {FG_IMG_SELECT, 4},          {FG_IMG_SELECT, 5},        {FG_IMG_SELECT, 256},
                   {FG_IMG_SELECT, 0xffffffffu}};
    for (const Case& c : refused) EXPECT_EQ(instance->set(c.id, c.value, port), kOutOfRange) << c.id << " " << c.value;
    EXPECT_TRUE(board.writes().empty());
    EXPECT_EQ(instance->getInt(FG_IMG_SELECT_PERIOD, port), 4u);
    EXPECT_EQ(instance->getInt(FG_IMG_SELECT, port), 3u);

    // Phase 0 first so the period can go to 256; then phase 255 fits, and period 1 is refused
    // because it would not exceed the phase.
    ASSERT_EQ(instance->set(FG_IMG_SELECT, 0, port), 0);
    EXPECT_EQ(instance->set(FG_IMG_SELECT_PERIOD, 256, port), 0);
    EXPECT_EQ(instance->set(FG_IMG_SELECT, 255, port), 0);
    EXPECT_EQ(instance->set(FG_IMG_SELECT_PERIOD, 1, port), kOutOfRange);
  }
  // Port 1's sets left port 0's period at 256.
  EXPECT_EQ(instance->getInt(FG_IMG_SELECT_PERIOD, 0), 256u) << "ports keep their own values";

  // A failing divisor write returns its code and the stored period stays 256.
  board.failWrites(processRegister(0, "ImageSelector_FG_IMG_SELECT_PERIOD_Divisor"), -21);
  ASSERT_EQ(instance->set(FG_IMG_SELECT, 0, 0), 0);
  EXPECT_EQ(instance->set(FG_IMG_SELECT_PERIOD, 200, 0), -21);
  EXPECT_EQ(instance->getInt(FG_IMG_SELECT_PERIOD, 0), 256u);
}

}  // namespace
