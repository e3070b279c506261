// Selfcheck's set and get handlers through the exports: the accepted values of every
// writable parameter, the registers each set writes, the register reads of the results
// and the failures of both.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "param_ids.h"
#include "selfcheck_test.h"

namespace orca::test {
namespace {

using namespace orca::selfcheck;
using Trace = std::vector<std::string>;

// These are the codes the handlers return and that lastError() then repeats. kInvalid covers a
// wrong port, an unknown identifier and a null buffer; kReadOnly covers sets of results;
// kNotSupported covers design values the applet refuses.
constexpr int kOutOfRange = -6000;
constexpr int kMisaligned = -7080;
constexpr int kInvalid = -2070;
constexpr int kReadOnly = -12;
constexpr int kNotSupported = -2031;

// Register name prefixes. The tests expect trace entries of the form "W name=value" for a write,
// "R name/type" for a read, and "H number" for a host call, followed by "=value" for a host write
// or "?" for a host read.
const std::string P0 = "Device1_Process0_Parameters_";
const std::string P1 = "Device1_Process1_Parameters_";
const std::string RAM = P0 + "RAM_Test_";
const std::string kOverflow = "Device1_Process0_Implementation_Camera_Overflow_OverflowOccurred";
const std::string kFillLevel = P0 + "FillLevel";

using SelfcheckSet = SelfcheckFixture;

// A refused value leaves cache and hardware as they were; an accepted one writes
// exactly its registers and a get reports it.
TEST_F(SelfcheckSet, AcceptedValuesAndTheirRegisters) {
  // One set and its expected outcome. For example, 1000 is inside the width range but 1000 % 16 =
  // 8, so it is misaligned. 16392 is both above 16384 and off the step, and it reports out of
  // range because the range is checked first. 273 is absent from the output select list.
  // 0xffffffff is refused as an unsigned value above its maximum.
  const struct Case {
    int id;
    std::uint32_t value;
    int result;
    // Empty for every refused row, and also for an accepted row whose handler touches no register,
    // as the format row shows.
    Trace writes;  // of an accepted value
  } cases[] = {
      {FG_WIDTH, 1000, kMisaligned, {}},
      {FG_WIDTH, 8, kOutOfRange, {}},
      {FG_WIDTH, 16400, kOutOfRange, {}},
      {FG_WIDTH, 16384 + 8, kOutOfRange, {}},  // out of range comes before the step
      {FG_WIDTH, 16, 0, {"W " + P0 + "Width=16"}},
      {FG_WIDTH, 16384, 0, {"W " + P0 + "Width=16384"}},
      {FG_HEIGHT, 0, kOutOfRange, {}},
      {FG_HEIGHT, 65537, kOutOfRange, {}},
      {FG_HEIGHT, 65536, 0, {"W " + P0 + "Height=65536"}},
      {FG_OUTPUT_SELECT, 1, kOutOfRange, {}},
      {FG_OUTPUT_SELECT, 257 + 16, kOutOfRange, {}},
      {FG_OUTPUT_SELECT, 304, 0, {"W Device1_Process0_Implementation_TranslateOutputSelect_Value=304"}},
      {FG_OUTPUT_SELECT, 0, 0, {"W Device1_Process0_Implementation_TranslateOutputSelect_Value=0"}},
      {FG_DMA_PERFORMANCE_OUTPUT_MODE, 3, kOutOfRange, {}},
      {FG_DMA_PERFORMANCE_OUTPUT_MODE, 2, 0, {"W " + P0 + "DMAPerformanceMode=2"}},
      {FG_CAMERA_PORT, 2, kOutOfRange, {}},
      {FG_CAMERA_PORT, 0xffffffffu, kOutOfRange, {}},
      {FG_CAMERA_PORT, 1, 0, {"W " + P0 + "CameraPort=1"}},
      {FG_TRIGGERCAMERA_OUT_SELECT, 2, kOutOfRange, {}},
      {FG_TRIGGERCAMERA_OUT_SELECT, 1, 0, {"W " + P1 + "Trigger_Trigger=1"}},
      {FG_CLHS_TRIGGER_PULSE_MESSAGE, 2, kOutOfRange, {}},
      {FG_CLHS_TRIGGER_PULSE_MESSAGE, 23, 0, {"W " + P1 + "Trigger_CLHSPulseMessage=23"}},
      {FG_FORMAT, 1, kOutOfRange, {}},
      {FG_FORMAT, 3, 0, {}},  // accepted without any register access
      {FG_ENABLE_RAM2, 2, kOutOfRange, {}},
      {FG_ENABLE_RAM2, 0, 0, {"W " + RAM + "EnableRAM2=0"}},
      {FG_ENABLE_RAM3, 1, 0, {"W " + RAM + "EnableRAM3=1"}},
      {FG_INJECT_ERRORS_RAM0, 2, kOutOfRange, {}},
      {FG_INJECT_ERRORS_RAM1, 1, 0, {"W " + RAM + "InjectErrorRAM1=1"}},
      {FG_GPO, 0xffffffffu, kOutOfRange, {}},  // -1 compared unsigned
      {FG_GPO, 256, kOutOfRange, {}},
      {FG_GPO, 255, 0, {"W " + P1 + "IO_GPO=255"}},
      {FG_GPO, 0, 0, {"W " + P1 + "IO_GPO=0"}},
      {FG_FRONT_GPO, 16, kOutOfRange, {}},
      {FG_FRONT_GPO, 0xfffffff0u, kOutOfRange, {}},
      {FG_FRONT_GPO, 9, 0, {"W " + P1 + "IO_FrontGPO=9"}},
      {FG_LED_MODE, 2, kOutOfRange, {}},
      {FG_LED_MODE, 1, 0, {"W Device1_Process1_LED_0_Source_Select=1", "W Device1_Process1_LED_1_Source_Select=1",
                           "W Device1_Process1_LED_2_Source_Select=1", "W Device1_Process1_LED_3_Source_Select=1"}},
      {FG_LED_PATTERN, 16, kOutOfRange, {}},
      {FG_LED_PATTERN, 0xffffffffu, kOutOfRange, {}},
      {FG_LED_PATTERN, 10, 0, {"W " + P1 + "IO_LEDPattern=10"}},
      {FG_GENERATE_TEST_EVENT, 0, kOutOfRange, {}},
      {FG_GENERATE_TEST_EVENT, 2, kOutOfRange, {}},
      {FG_GENERATE_TEST_EVENT, 1, 0, {"W " + P1 + "Events_GenerateCallbackEvent=2"}},
      {FG_TIMEOUT, 1, kOutOfRange, {}},
      {FG_TIMEOUT, 2147483647, kOutOfRange, {}},
      {FG_TIMEOUT, 2, 0, {"H 600=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " := " + std::to_string(c.value));
    // The value is taken before the log is cleared, so the reads of this get are not counted in
    // the trace.
    const std::uint32_t before = instance->getInt(c.id);
    board.clearLog();
    // The set's return value and lastError() must agree on every row.
    EXPECT_EQ(instance->set(c.id, c.value), c.result);
    EXPECT_EQ(instance->lastError(), c.result);
    EXPECT_EQ(accesses(), c.writes);
    // A refused set keeps the earlier value, while an accepted one reports what was set, even
    // where the handler wrote something else: the test event reads back 1 although 2 was written.
    EXPECT_EQ(instance->getInt(c.id), c.result == 0 ? c.value : before);
  }
}

// The frame rate limits are inclusive: 0.931323 and 125000000.0 are accepted, while 0.9313229 and
// 125000000.5, just beyond them, are refused. NaN is refused because every comparison with it is
// false.
TEST_F(SelfcheckSet, FrameRateLimitsAndReadBack) {
  const std::string reg = P0 + "DMAPerformanceFramerate";
  for (double accepted : {0.931323, 125000000.0, 57.5}) {
    board.clearLog();
    EXPECT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, accepted), 0) << accepted;
    // number() formats the double as the trace prints it, and peekReal confirms that the design
    // register holds it exactly.
    EXPECT_EQ(accesses(), Trace{"W " + reg + "=" + number(accepted)});
    EXPECT_EQ(board.peekReal(reg), accepted);
  }
  for (double refused : {0.9, 0.9313229, 125000000.5, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    board.clearLog();
    EXPECT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, refused), kOutOfRange) << refused;
    EXPECT_TRUE(accesses().empty());
  }
  // A get reports what the design holds, read as a double, not the value last set.
  board.presetReal(reg, 33.25);
  board.clearLog();
  EXPECT_EQ(instance->getDouble(FG_DMA_PERFORMANCE_FRAMERATE), 33.25);
  // Exactly one read, whose /5 is the type code the trace records for this double read.
  EXPECT_EQ(accesses(), Trace{"R " + reg + "/5"});
}

// Every set writes 2 to the event register, the second set exactly as the first. The cache keeps
// the 1 that was set, and the get reports it.
TEST_F(SelfcheckSet, TestEventWritesTwoOnEverySet) {
  for (int n = 0; n < 2; ++n) {
    board.clearLog();
    EXPECT_EQ(instance->set(FG_GENERATE_TEST_EVENT, 1), 0);
    EXPECT_EQ(board.writeTrace(), Trace{P1 + "Events_GenerateCallbackEvent=2"});
  }
  EXPECT_EQ(instance->getInt(FG_GENERATE_TEST_EVENT), 1u);
}

TEST_F(SelfcheckSet, OutputsReportTheirConstructorValuesUntilTheFirstSet) {
  // These are the cached starting values: 255 for GPO, 15 for front GPO and 0 for the camera port.
  EXPECT_EQ(instance->getInt(FG_GPO), 255u);
  EXPECT_EQ(instance->getInt(FG_FRONT_GPO), 15u);
  EXPECT_EQ(instance->getInt(FG_CAMERA_PORT), 0u);
  EXPECT_TRUE(accesses().empty()) << "cached values read no register";
}

// Writes before the failing one stay; the cache returns to the value before the set
// and the host's code is the result.
TEST_F(SelfcheckSet, FailingLedWriteKeepsEarlierWritesAndRestoresTheCache) {
  // The third of the four LED writes fails with -77. The trace lists it as attempted, the first
  // two stay in the design, the fourth is never written, and the LED mode reads back its earlier
  // 0.
  board.failWrites("Device1_Process1_LED_2_Source_Select", -77);
  EXPECT_EQ(instance->set(FG_LED_MODE, 1), -77);
  EXPECT_EQ(instance->lastError(), -77);
  EXPECT_EQ(board.writeTrace(), (Trace{"Device1_Process1_LED_0_Source_Select=1", "Device1_Process1_LED_1_Source_Select=1",
                                       "Device1_Process1_LED_2_Source_Select=1"}));
  EXPECT_EQ(board.peek("Device1_Process1_LED_1_Source_Select"), 1u);
  EXPECT_EQ(board.peek("Device1_Process1_LED_3_Source_Select"), 0u);
  EXPECT_EQ(instance->getInt(FG_LED_MODE), 0u);
}

// Each failing target returns its own code, and the cache falls back to its value before the set:
// 1024 for the height and 1000000 for the timeout. "#600" names the host call that the trace shows
// as "H 600".
TEST_F(SelfcheckSet, FailingWritesAndHostCallsRestoreTheCache) {
  board.failWrites(P0 + "DMAPerformanceFramerate", -41);
  EXPECT_EQ(instance->setDouble(FG_DMA_PERFORMANCE_FRAMERATE, 12.0), -41);
  board.failWrites(P0 + "Height", -42);
  EXPECT_EQ(instance->set(FG_HEIGHT, 480), -42);
  EXPECT_EQ(instance->getInt(FG_HEIGHT), 1024u);
  board.failWrites("#600", -43);
  EXPECT_EQ(instance->set(FG_TIMEOUT, 50), -43);
  EXPECT_EQ(instance->getInt(FG_TIMEOUT), 1000000u);
}

// Port index 1 is refused with kInvalid for both sets and gets, as are identifiers that this
// applet lacks. A null buffer with type 2 is refused too, and none of these cases reaches a
// register.
TEST_F(SelfcheckSet, OnlyPortZeroAndKnownIdentifiers) {
  for (int id : std::vector<int>{FG_OUTPUT_SELECT, FG_WIDTH, FG_GPO, FG_FPS, FG_TIMEOUT, FG_CAMSTATUS, FG_TRANSFER_LEN}) {
    EXPECT_EQ(instance->set(id, 16, 1), kInvalid) << id;
    int result = 0;
    // The code arrives through the third argument; the returned value is not checked.
    instance->getInt(id, 1, &result);
    EXPECT_EQ(result, kInvalid) << id;
  }
  // Twinport's parameters are not Selfcheck's.
  for (int id : std::vector<int>{FG_XOFFSET, FG_CAMERASIMULATOR_ENABLE, FG_TRIGGERIN_SRC, FG_IMG_SELECT}) {
    EXPECT_EQ(instance->set(id, 0), kInvalid) << id;
    int result = 0;
    instance->getInt(id, 0, &result);
    EXPECT_EQ(result, kInvalid) << id;
  }
  EXPECT_EQ(instance->exports().Fg_setParameterWithType(instance->ref(), FG_WIDTH, nullptr, 0, 2), kInvalid);
  EXPECT_EQ(instance->exports().Fg_getParameterWithType(instance->ref(), FG_WIDTH, nullptr, 0, 2), kInvalid);
  EXPECT_TRUE(accesses().empty());
}

TEST_F(SelfcheckSet, ResultsAreReadOnly) {
  // Every result and constant is read-only to a set, and the refusal comes before any register
  // access, so the trace stays empty.
  for (int id : std::vector<int>{FG_FILLLEVEL, FG_OVERFLOW, FG_FPS, FG_NUMBER_OF_RAMS, FG_RAM_SIZE, FG_ERROR_OCCURRED,
                 FG_ERROR_COUNT_RAM0, FG_ERROR_COUNT_RAM3, FG_IMAGE_COUNT_RAM1, FG_GPI, FG_FRONT_GPI, FG_CAMSTATUS,
                 FG_CAMSTATUS_EXTENDED, FG_APPLET_VERSION, FG_HAP_FILE, FG_DMASTATUS, FG_SYSTEMMONITOR_FPGA_DNA,
                 FG_ALTERNATIVE_BOARD_DETECTION, FG_NR_OF_DMAS, FG_APC_STOP_TIMEOUT, 24114})
    EXPECT_EQ(instance->set(id, 0), kReadOnly) << id;
  EXPECT_TRUE(accesses().empty());
}

using SelfcheckGet = SelfcheckFixture;

// Each result is one read of its register with type code 2 on port index 0.
TEST_F(SelfcheckGet, ResultsReadTheirRegisters) {
  const struct {
    int id;
    std::string reg;
  } cases[] = {
      {FG_OVERFLOW, kOverflow},
      {FG_FPS, P0 + "FPS"},
      {FG_RAM_SIZE, RAM + "MemorySizePerRAM"},
      {FG_ERROR_OCCURRED, RAM + "ErrorOccurred"},
      {FG_ERROR_COUNT_RAM0, RAM + "ErrorCountRAM0"},
      {FG_ERROR_COUNT_RAM3, RAM + "ErrorCountRAM3"},
      {FG_IMAGE_COUNT_RAM0, RAM + "ImageCountRAM0"},
      {FG_IMAGE_COUNT_RAM2, RAM + "ImageCountRAM2"},
      {FG_GPI, P1 + "IO_GPI"},
      {FG_FRONT_GPI, P1 + "IO_FrontGPI"},
  };
  // The value is incremented before each preset, so the ten registers hold 0xfffffff1 to
  // 0xfffffffa: all distinct and all above the signed range.
  std::uint32_t value = 0xfffffff0u;  // counters use the whole unsigned range
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reg);
    board.preset(c.reg, ++value);
    board.clearLog();
    // It starts at 1, so a successful get must overwrite it with 0.
    int result = 1;
    EXPECT_EQ(instance->getInt(c.id, 0, &result), value);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(accesses(), Trace{"R " + c.reg + "/2"});
    for (const SimAccess& e : board.log()) EXPECT_EQ(e.port, 0u);
    // From here on this register fails, and the get must pass -31 through. Each row fails a
    // different register, so the next row's read is unaffected.
    board.failReads(c.reg, -31);
    instance->getInt(c.id, 0, &result);
    EXPECT_EQ(result, -31);
  }
}

TEST_F(SelfcheckGet, OnlyFourRamModulesAreSupported) {
  // The simulated design reports four modules before any preset. The values 2, 0 and 5 are each
  // refused with kNotSupported.
  EXPECT_EQ(instance->getInt(FG_NUMBER_OF_RAMS), 4u);
  for (std::uint32_t count : {2u, 0u, 5u}) {
    board.preset(RAM + "NumberOfRAMModules", count);
    int result = 0;
    instance->getInt(FG_NUMBER_OF_RAMS, 0, &result);
    EXPECT_EQ(result, kNotSupported) << count;
    EXPECT_EQ(instance->lastError(), kNotSupported);
  }
}

TEST_F(SelfcheckGet, AppletConstantsAndBoardStatus) {
  EXPECT_EQ(instance->getInt(FG_APPLET_VERSION), 3u);
  EXPECT_EQ(instance->getInt(FG_APPLET_REVISION), 0u);
  EXPECT_EQ(instance->getString(FG_HAP_FILE), "Selfcheck.hap");
  EXPECT_EQ(instance->getString(FG_APPLET_ID), "a41c7f30-2d5b-4e19-9c6a-0b8e1f2d3c4b");
  EXPECT_EQ(instance->getString(FG_APPLET_BUILD_TIME), "2017-08-07 04:15:52");
  EXPECT_EQ(instance->getDouble(FG_SYSTEMMONITOR_FPGA_TEMPERATURE), 47.25);
  EXPECT_EQ(instance->getDouble(FG_SYSTEMMONITOR_CURRENT_LINK_SPEED), 2.0);
  EXPECT_EQ(instance->getInt(FG_SYSTEMMONITOR_CURRENT_LINK_WIDTH), 4u);
  EXPECT_EQ(instance->get64(FG_SYSTEMMONITOR_FPGA_DNA), 81985529216486895u);
  // DMA status and DMA count come from host parameters set on the board, not from design
  // registers.
  board.hostParameter(FG_DMASTATUS, 0, 7);
  EXPECT_EQ(instance->getInt(FG_DMASTATUS), 7u);
  board.hostParameter(FG_NR_OF_DMAS, 0, 1);
  EXPECT_EQ(instance->getInt(FG_NR_OF_DMAS), 1u);

  const std::string detection = "Device1_Process0_BoardStatus_AlternativeBoardDetection";
  // The detection register is reported inverted: 0 reads as 1 and 1 reads as 0, while 2 is not
  // supported.
  EXPECT_EQ(instance->getInt(FG_ALTERNATIVE_BOARD_DETECTION), 1u) << "register 0 reports 1";
  board.preset(detection, 1);
  EXPECT_EQ(instance->getInt(FG_ALTERNATIVE_BOARD_DETECTION), 0u);
  board.preset(detection, 2);
  int result = 0;
  instance->getInt(FG_ALTERNATIVE_BOARD_DETECTION, 0, &result);
  EXPECT_EQ(result, kNotSupported);
}

// The derived status words: fill level, then the overflow flag, then the host's status.
class SelfcheckStatus : public SelfcheckFixture {
 protected:
  // Presets the overflow flag, the fill level and the host's extended status, then clears the log
  // so that each check sees only the accesses of its own get.
  void buffer(std::uint32_t overflow, std::uint32_t level, std::int64_t host = 0) {
    board.preset(kOverflow, overflow);
    board.preset(kFillLevel, level);
    board.hostParameter(FG_CAMSTATUS_EXTENDED, 0, host);
    board.clearLog();
  }
};

// With the default output select, which is not the camera's 258, bit 0 is forced. Fill level 30
// falls in the 25 to 49 class, worth 64, and adding 1 gives 65. The get reads the flag, the level,
// the flag again and then the host status, and FG_CAMSTATUS reports bit 0 alone.
TEST_F(SelfcheckStatus, OutsideTheCameraTestBitZeroIsForced) {
  buffer(0, 30);
  EXPECT_EQ(instance->getInt(FG_CAMSTATUS_EXTENDED), 65u);
  EXPECT_EQ(accesses(), (Trace{"R " + kOverflow + "/2", "R " + kFillLevel + "/2", "R " + kOverflow + "/2", "H 2050?"}));
  EXPECT_EQ(instance->getInt(FG_CAMSTATUS), 1u);
  EXPECT_EQ(instance->getInt(FG_FILLLEVEL), 30u);
}

TEST_F(SelfcheckStatus, OverflowReadsAsFullWithoutTheFillLevelRegister) {
  // 258 selects the camera, so bit 0 is no longer forced.
  ASSERT_EQ(instance->set(FG_OUTPUT_SELECT, 258), 0);
  buffer(1, 12);
  EXPECT_EQ(instance->getInt(FG_FILLLEVEL), 100u);
  EXPECT_EQ(accesses(), Trace{"R " + kOverflow + "/2"});
  board.clearLog();
  // The overflow makes the fill level 100, so the word is class 192 plus overflow bit 32, which
  // gives 224, with bit 0 clear.
  EXPECT_EQ(instance->getInt(FG_CAMSTATUS_EXTENDED), 224u);
  EXPECT_EQ(accesses(), (Trace{"R " + kOverflow + "/2", "R " + kOverflow + "/2", "H 2050?"}));
  EXPECT_EQ(instance->getInt(FG_CAMSTATUS), 0u);
}

// Fill levels fall into classes of 25: 0 to 24 give 0, 25 to 49 give 64, 50 to 74 give 128, and 75
// and up give 192. Host bits pass through except bits 5 to 7, which the derived values replace:
// 0xe0 at level 0 gives 0, 0x1f at 25 gives 0x5f, and 0x1 at 80 gives 0xc1.
TEST_F(SelfcheckStatus, FillLevelClassesAndHostBits) {
  ASSERT_EQ(instance->set(FG_OUTPUT_SELECT, 258), 0);
  const struct {
    std::uint32_t level;
    std::int64_t host;
    std::uint32_t status;
  } cases[] = {
      {0, 0, 0},        {24, 0, 0},       {25, 0, 64},           {49, 0, 64},
      {50, 0, 128},     {74, 0, 128},     {75, 0, 192},          {100, 0, 192},
      {25, 0x1f, 0x5f}, {0, 0xe0, 0},     {0, 0x12300, 0x12300}, {80, 0x1, 0xc1},
  };
  for (const auto& c : cases) {
    buffer(0, c.level, c.host);
    EXPECT_EQ(instance->getInt(FG_CAMSTATUS_EXTENDED), c.status) << c.level << " " << c.host;
    // FG_CAMSTATUS is bit 0 of the extended word in every case.
    EXPECT_EQ(instance->getInt(FG_CAMSTATUS), c.status & 1u);
  }
  // Any overflow flag other than 0 is an overflow; it sets bit 5 alone.
  buffer(2, 10);
  EXPECT_EQ(instance->getInt(FG_FILLLEVEL), 100u);
  EXPECT_EQ(instance->getInt(FG_CAMSTATUS_EXTENDED), 224u);
}

// A register fault fails every get that reads that register. FG_OVERFLOW reads only the flag, so
// it is absent from the fill-level and host rows.
TEST_F(SelfcheckStatus, EveryFailingReadFailsTheGet) {
  const struct {
    std::string name;
    std::vector<int> ids;
  } faults[] = {
      {kOverflow, {FG_FILLLEVEL, FG_CAMSTATUS_EXTENDED, FG_CAMSTATUS, FG_OVERFLOW}},
      {kFillLevel, {FG_FILLLEVEL, FG_CAMSTATUS_EXTENDED, FG_CAMSTATUS}},
      {"#2050", {FG_CAMSTATUS_EXTENDED, FG_CAMSTATUS}},
  };
  for (const auto& f : faults) {
    buffer(0, 40);
    board.failReads(f.name, -55);
    for (int id : f.ids) {
      int result = 0;
      instance->getInt(id, 0, &result);
      EXPECT_EQ(result, -55) << f.name << " " << id;
    }
    // Sets this register's fault code back to 0 before the next row presets its values.
    board.failReads(f.name, 0);
  }
  // The second overflow read alone fails too: access 1 reads the flag, 2 the level, 3 the flag.
  buffer(0, 40);
  // Fails only the third access after the log clear, the repeated flag read, with -56.
  simFailAccessNumber(board.get(), 3, -56);
  int result = 0;
  instance->getInt(FG_CAMSTATUS_EXTENDED, 0, &result);
  EXPECT_EQ(result, -56);
}

}  // namespace
}  // namespace orca::test
