// The simulated board: one register store behind the host and the raw access, presets,
// fault injection and the ordered access log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../tests/support/sim_board.h"
#include "../bitrun/bitrun.h"
#include "../bitrun/hap_format.h"
#include "orca_hw.h"
#include "simboard.h"

namespace {

using orca::test::Board;

// Five registers, one per kind the tests cover: rw with and without an initial value, ro integer,
// ro real and ro text. The tests rely on these addresses and initial values (Store_A 7,
// Store_Status 3, 47.5, "board").
const std::string kImage = orca::sim::buildImage(
    "design Store\n"
    "register Store_A 0x100 32 rw init 7\n"
    "register Store_B 0x104 64 rw\n"
    "register Store_Status 0x108 32 ro init 3\n"
    "register Store_Temperature 0x110 64 ro init 47.5\n"
    "register Store_Name 0x120 256 ro init \"board\"\n");

// Each test gets a freshly opened design and a new board; binding is left to the tests so some can
// act on an unbound board first.
class SimBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hap = hapOpenMemory(kImage.data(), kImage.size(), 1);
    ASSERT_NE(hap, nullptr);
  }
  // The board member outlives this, being destroyed with the fixture after TearDown.
  void TearDown() override { hapClose(hap); }
  Board board;
  void* hap = nullptr;
};

// Type code 2 carries a 32-bit integer, 4 a 64-bit one, 5 a double and 6 text, as the buffers
// passed here show. A value written through one path reads back through the other at the same
// address.
TEST_F(SimBoardTest, HostAndRawAccessShareOneStore) {
  ASSERT_EQ(simBoardBindDesign(board.get(), hap), 0);
  std::uint32_t v = 0x1234;
  ASSERT_EQ(simHostRegisterWrite(board.get(), 0x100, &v, 2, 1), 0);
  std::uint64_t raw = 0;
  ASSERT_EQ(hwReadRegister(board, 0x100, &raw), 0);
  EXPECT_EQ(raw, 0x1234u);
  ASSERT_EQ(hwWriteRegister(board, 0x104, 0x1122334455667788ull), 0);
  std::uint64_t wide = 0;
  ASSERT_EQ(simHostRegisterRead(board.get(), 0x104, &wide, 4, 0), 0);
  EXPECT_EQ(wide, 0x1122334455667788ull);
  EXPECT_EQ(board.peek("Store_A"), 0x1234u);

  double temperature = 0;
  ASSERT_EQ(simHostRegisterRead(board.get(), 0x110, &temperature, 5, 0), 0);
  EXPECT_DOUBLE_EQ(temperature, 47.5);
  char text[64] = {};
  ASSERT_EQ(simHostRegisterRead(board.get(), 0x120, text, 6, 0), 0);
  EXPECT_STREQ(text, "board");
  // Store_Status is read-only on both paths, and the refused writes leave its initial 3, as the
  // raw read below shows.
  EXPECT_EQ(simHostRegisterWrite(board.get(), 0x108, &v, 2, 0), SIM_ERR_READ_ONLY);
  EXPECT_EQ(hwWriteRegister(board.get(), 0x108, 9), SIM_ERR_READ_ONLY);
  std::uint64_t status = 0;
  ASSERT_EQ(hwReadRegister(board.get(), 0x108, &status), 0);
  EXPECT_EQ(status, 3u);
  EXPECT_EQ(simHostRegisterRead(board.get(), 0x100, &v, 7, 0), SIM_ERR_BAD_TYPE);
  EXPECT_EQ(hwWriteRegister(nullptr, 0x100, 1), SIM_ERR_BAD_BOARD);
}

// Presets made by name before binding override the design's initial values; registers not preset
// still start from theirs (Store_A 7).
TEST_F(SimBoardTest, PresetsMadeBeforeBindingSurviveIt) {
  board.preset("Store_Status", 9);
  board.presetText("Store_Name", "renamed");
  ASSERT_EQ(simBoardBindDesign(board.get(), hap), 0);
  EXPECT_EQ(board.peek("Store_Status"), 9u);
  EXPECT_EQ(board.peek("Store_A"), 7u);
  char text[64] = {};
  simPeekText(board.get(), "Store_Name", text, sizeof text);
  EXPECT_STREQ(text, "renamed");
}

// Tools preset a reading by name and need to know whether it holds a number or a text.
TEST_F(SimBoardTest, KnowsTheKindOfEachRegisterFromItsInitialValue) {
  // Before binding the board knows no register names at all.
  EXPECT_EQ(simRegisterKind(board.get(), "Store_A"), SIM_ERR_NO_REGISTER);  // not bound yet
  ASSERT_EQ(simBoardBindDesign(board.get(), hap), 0);
  EXPECT_EQ(simRegisterKind(board.get(), "Store_A"), SIM_KIND_INTEGER);
  EXPECT_EQ(simRegisterKind(board.get(), "Store_B"), SIM_KIND_INTEGER);  // no initial value
  EXPECT_EQ(simRegisterKind(board.get(), "Store_Temperature"), SIM_KIND_REAL);
  EXPECT_EQ(simRegisterKind(board.get(), "Store_Name"), SIM_KIND_TEXT);
  EXPECT_EQ(simRegisterKind(board.get(), "Store_Missing"), SIM_ERR_NO_REGISTER);
  EXPECT_EQ(simRegisterKind(nullptr, "Store_A"), SIM_ERR_BAD_BOARD);
}

// A write fault on Store_A refuses host and raw writes alike, but leaves reads of it and writes to
// Store_B working.
TEST_F(SimBoardTest, InjectedFaultsHitOnlyTheirAccesses) {
  ASSERT_EQ(simBoardBindDesign(board.get(), hap), 0);
  std::uint32_t v = 1;
  board.failWrites("Store_A", -77);
  EXPECT_EQ(simHostRegisterWrite(board.get(), 0x100, &v, 2, 0), -77);
  EXPECT_EQ(hwWriteRegister(board, 0x100, 5), -77);
  EXPECT_EQ(board.peek("Store_A"), 7u) << "a refused write leaves the register";
  EXPECT_EQ(simHostRegisterRead(board.get(), 0x100, &v, 2, 0), 0) << "reads still work";
  EXPECT_EQ(simHostRegisterWrite(board.get(), 0x104, &v, 2, 0), 0);

  // Clearing first keeps the Store_A write fault from answering before the numbered one.
  simClearFaults(board.get());
  // Counting starts from now: the write is access 1 and succeeds, the read is access 2 and fails
  // with -5, and after firing the fault is gone.
  simFailAccessNumber(board.get(), 2, -5);
  EXPECT_EQ(simHostRegisterWrite(board.get(), 0x100, &v, 2, 0), 0);
  EXPECT_EQ(simHostRegisterRead(board.get(), 0x100, &v, 2, 0), -5);
  EXPECT_EQ(simHostRegisterRead(board.get(), 0x100, &v, 2, 0), 0) << "fires once";

  // Refuses raw writes too, while reads still succeed.
  simFailAllWrites(board.get(), -9);
  EXPECT_EQ(hwWriteRegister(board, 0x104, 1), -9);
  std::uint64_t raw = 0;
  EXPECT_EQ(hwReadRegister(board, 0x104, &raw), 0);
}

TEST_F(SimBoardTest, LogsEveryAccessInOrder) {
  ASSERT_EQ(simBoardBindDesign(board.get(), hap), 0);
  // Clearing after binding leaves exactly the three accesses below in the log.
  board.clearLog();
  std::uint32_t v = 42;
  simHostRegisterWrite(board.get(), 0x100, &v, 2, 1);
  double d = 0;
  simHostRegisterRead(board.get(), 0x110, &d, 5, 0);
  hwWriteRegister(board, 0x104, 9);
  auto log = board.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, SIM_ACCESS_REGISTER);
  EXPECT_EQ(log[0].write, 1);
  EXPECT_STREQ(log[0].name, "Store_A");
  EXPECT_EQ(log[0].value, 42u);
  EXPECT_EQ(log[0].port, 1u);
  EXPECT_EQ(log[0].type, 2);
  EXPECT_EQ(log[1].write, 0);
  EXPECT_DOUBLE_EQ(log[1].real, 47.5);
  EXPECT_EQ(log[2].kind, SIM_ACCESS_RAW);
  EXPECT_EQ(log[2].address, 0x104);
  // The trace holds only writes as name=value; the raw write to 0x104 is logged under Store_B, its
  // name found from the address.
  EXPECT_EQ(board.writeTrace(), (std::vector<std::string>{"Store_A=42", "Store_B=9"}));
}

}  // namespace
