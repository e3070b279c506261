// The host stand-in: handle creation, name resolution, typed access, its own
// parameters, the design's parameter tree and the acquisition model.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../../framework/metadata/parameter_record.h"
#include "../../tests/support/sim_board.h"
#include "../bitrun/bitrun.h"
#include "../bitrun/hap_format.h"
#include "../orca_hw/orca_hw.h"
#include "grabhost.h"

namespace {

using orca::metadata::ParameterRecord;
using orca::test::Board;

// A design with 2 DMA channels, applet id 77, three registers and three items. Hosted_Event has no
// parameter line, so it gets an identifier but no tree record. The two parameters share the top
// category P0.
const std::string kImage = orca::sim::buildImage(
    "design Hosted\n"
    "dma 2\n"
    "applet-id 77\n"
    "register Hosted_A 0x100 32 rw init 5\n"
    "register Hosted_Status 0x104 32 ro\n"
    "register Hosted_Temperature 0x108 64 ro init 40.25\n"
    "item Hosted_Event event\n"
    "item Hosted_Count parameter\n"
    "item Hosted_Mode parameter\n"
    "parameter Hosted_Count int32 ro category \"P0/Stats\" display \"Count\" min 0 max 99 inc 1 init 12\n"
    "parameter Hosted_Mode enum rw category \"P0\" display \"Mode\" entry OFF 0 \"Off\" entry ON 1 \"On\"\n");

// Each test gets a fresh handle created with flags 5; TearDown frees the handle before closing the
// design it points to.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hap = hapOpenMemory(kImage.data(), kImage.size(), 1);
    ASSERT_NE(hap, nullptr);
    host = Fg_InitHandleSlaveAware("Hosted.hap", board, hap, 5);
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    if (host) Fg_FreeGrabber(host);
    hapClose(hap);
  }
  Board board;
  void* hap = nullptr;
  void* host = nullptr;
};

// Design identifiers start at HOST_REGISTER_ID_BASE or HOST_ITEM_ID_BASE, far above 1000000; five
// names giving five identifiers shows none collide.
TEST_F(HostTest, ResolvesDesignNamesAboveItsOwnIdentifiers) {
  std::set<int> ids;
  for (const char* name : {"Hosted_A", "Hosted_Status", "Hosted_Temperature", "Hosted_Event", "Hosted_Count"}) {
    int id = Fg_getParameterIdByName(host, name);
    EXPECT_GT(id, 1000000) << name;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 5u);
  // Lookup is case-sensitive, and the host's own parameter names do not resolve.
  EXPECT_EQ(Fg_getParameterIdByName(host, "hosted_a"), 0);
  EXPECT_EQ(Fg_getParameterIdByName(host, "FG_TIMEOUT"), 0);
  EXPECT_EQ(Fg_getParameterIdByName(host, nullptr), 0);
  // Hiding a name on the board makes an already known name resolve to 0.
  simHideName(board.get(), "Hosted_A");
  EXPECT_EQ(Fg_getParameterIdByName(host, "Hosted_A"), 0);
  EXPECT_EQ(simHandleFlags(board.get()), 5);
}

TEST_F(HostTest, TypedAccessOfRegistersAndDesignParameters) {
  int a = Fg_getParameterIdByName(host, "Hosted_A");
  std::uint32_t v = 99;
  // A 32-bit write and then a 64-bit read into an all-ones buffer: getting 99 back shows all 64
  // bits were written.
  EXPECT_EQ(Fg_setParameterWithType(host, a, &v, 0, 2), 0);
  std::uint64_t wide = 0xffffffffffffffffull;
  EXPECT_EQ(Fg_getParameterWithType(host, a, &wide, 0, 4), 0);
  EXPECT_EQ(wide, 99u);
  double t = 0;
  EXPECT_EQ(Fg_getParameterWithType(host, Fg_getParameterIdByName(host, "Hosted_Temperature"), &t, 1, 5), 0);
  EXPECT_DOUBLE_EQ(t, 40.25);
  int status = Fg_getParameterIdByName(host, "Hosted_Status");
  // Hosted_Status is read-only; only the sign of the error is checked.
  EXPECT_LT(Fg_setParameterWithType(host, status, &v, 0, 2), 0);
  std::uint32_t count = 0;
  EXPECT_EQ(Fg_getParameterWithType(host, Fg_getParameterIdByName(host, "Hosted_Count"), &count, 0, 2), 0);
  EXPECT_EQ(count, 12u);
  // 123456 is neither a host parameter nor in either design range.
  EXPECT_EQ(Fg_getParameterWithType(host, 123456, &v, 0, 2), HOST_ERR_UNKNOWN_PARAMETER);
  EXPECT_EQ(Fg_getLastErrorNumber(host), HOST_ERR_UNKNOWN_PARAMETER);

  // An error the board injects for a named register is returned as is and kept as the last error.
  board.failWrites("Hosted_A", -31);
  EXPECT_EQ(Fg_setParameterWithType(host, a, &v, 0, 2), -31);
  EXPECT_EQ(Fg_getLastErrorNumber(host), -31);
}

// With 2 DMA channels, only ports 0 and 1 exist. FG_TIMEOUT keeps a value per port, and 2050
// returns what the board was given and refuses writes. 3050 is derived as the channel count, 2.
TEST_F(HostTest, OwnParametersPerPort) {
  std::uint32_t timeout = 500;
  EXPECT_EQ(Fg_setParameterWithType(host, 600, &timeout, 1, 2), 0);
  std::uint32_t back = 0;
  EXPECT_EQ(Fg_getParameterWithType(host, 600, &back, 1, 2), 0);
  EXPECT_EQ(back, 500u);
  EXPECT_EQ(Fg_getParameterWithType(host, 600, &back, 0, 2), 0);
  EXPECT_EQ(back, 1000000u);
  EXPECT_EQ(Fg_getParameterWithType(host, 600, &back, 2, 2), HOST_ERR_INVALID_PORT);
  board.hostParameter(2050, 1, 0x1f);
  EXPECT_EQ(Fg_getParameterWithType(host, 2050, &back, 1, 2), 0);
  EXPECT_EQ(back, 0x1fu);
  EXPECT_EQ(Fg_setParameterWithType(host, 2050, &back, 1, 2), HOST_ERR_READ_ONLY);
  EXPECT_EQ(Fg_getParameterWithType(host, 3050, &back, 0, 2), 0);
  EXPECT_EQ(back, 2u);
}

// The n-th access countdown counts every access the log shows: the host's own
// parameters and accesses that fail for a reason of their own too.
TEST_F(HostTest, AccessCountdownCountsEveryLoggedAccess) {
  const int a = Fg_getParameterIdByName(host, "Hosted_A");
  const int count = Fg_getParameterIdByName(host, "Hosted_Count");
  // Seven logged accesses, the direct register read among them; two fail by their own checks, for
  // port 2 and type 7.
  auto accesses = [&] {
    std::uint32_t v = 3;
    std::uint64_t raw = 0;
    Fg_setParameterWithType(host, a, &v, 0, 2);
    Fg_setParameterWithType(host, 600, &v, 1, 2);       // the host's timeout
    Fg_getParameterWithType(host, count, &v, 0, 2);     // a design parameter
    Fg_getParameterWithType(host, 600, &v, 2, 2);       // no such port: fails by itself
    hwReadRegister(board, 0x100, &raw);
    Fg_getParameterWithType(host, a, &v, 0, 7);         // no such type: fails by itself
    Fg_getParameterWithType(host, 600, &v, 0, 2);
  };
  board.clearLog();
  accesses();
  const std::vector<SimAccess> clean = board.log();
  ASSERT_EQ(clean.size(), 7u);
  // For each k the board fails its k-th access with -5.
  for (std::size_t k = 1; k <= clean.size(); ++k) {
    SCOPED_TRACE(k);
    board.clearLog();
    simFailAccessNumber(board.get(), static_cast<long>(k), -5);
    accesses();
    const std::vector<SimAccess> log = board.log();
    ASSERT_EQ(log.size(), clean.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
      // An access that already failed keeps its own error, since the host's checks take precedence
      // over the injected fault; only an otherwise successful k-th access shows -5.
      const bool refused = i + 1 == k && clean[i].result == 0;
      EXPECT_EQ(log[i].result, refused ? -5 : clean[i].result) << "access " << i + 1;
    }
  }
}

TEST_F(HostTest, PublishesTheDesignParameterTree) {
  // P0 is the only top-level category, so it is the newest and has no previousTop. Its children
  // follow creation order: Stats, made while placing Hosted_Count, then Hosted_Mode.
  auto* root = static_cast<ParameterRecord*>(Fg_getParameterInfo(host, 0));
  ASSERT_NE(root, nullptr);
  // Only port 0 publishes a tree.
  EXPECT_EQ(Fg_getParameterInfo(host, 1), nullptr);
  EXPECT_EQ(root->type, 0);
  EXPECT_STREQ(root->displayName, "P0");
  EXPECT_EQ(root->previousTop, nullptr);
  ASSERT_EQ(root->u.c.count, 2);
  ParameterRecord* stats = root->u.c.children[0];
  EXPECT_STREQ(stats->displayName, "Stats");
  EXPECT_EQ(stats->depth, 1);
  ASSERT_EQ(stats->u.c.count, 1);
  EXPECT_STREQ(stats->u.c.children[0]->parameterName, "Hosted_Count");
  EXPECT_EQ(stats->u.c.children[0]->id, Fg_getParameterIdByName(host, "Hosted_Count"));
  EXPECT_EQ(stats->u.c.children[0]->u.i32.max, 99);
  ParameterRecord* mode = root->u.c.children[1];
  EXPECT_EQ(mode->type, 3);
  ASSERT_EQ(mode->u.e.count, 2);
  EXPECT_STREQ(mode->u.e.names[1], "ON");
}

// Channel 1 with 3 pictures: each Fg_getLastPicNumberEx advances simulated time by one picture,
// and the blocking call reaches 3. The channel then stops by itself, so asking for picture 4 and
// stopping both fail. A -1 count runs until stopped.
TEST_F(HostTest, AcquisitionAdvancesWhileRunning) {
  EXPECT_EQ(Fg_getAppletId(host, nullptr), 77);
  EXPECT_EQ(Fg_getLastPicNumberEx(host, 0, nullptr), -1);
  EXPECT_EQ(Fg_getLastErrorNumber(host), HOST_ERR_NOT_RUNNING);
  EXPECT_EQ(Fg_AcquireEx(host, 2, 10, 0, nullptr), -1);
  EXPECT_EQ(Fg_getLastErrorNumber(host), HOST_ERR_INVALID_DMA);
  EXPECT_EQ(Fg_AcquireEx(host, 1, 3, 0, nullptr), 0);
  EXPECT_EQ(Fg_getLastPicNumberEx(host, 1, nullptr), 1);
  EXPECT_EQ(Fg_getLastPicNumberEx(host, 1, nullptr), 2);
  EXPECT_EQ(Fg_getStatusEx(host, 2, 0, 1, nullptr), 1);
  EXPECT_EQ(Fg_getLastPicNumberBlockingEx(host, 3, 1, 100, nullptr), 3);
  EXPECT_EQ(Fg_getStatusEx(host, 2, 0, 1, nullptr), 0) << "all pictures delivered";
  EXPECT_EQ(Fg_getLastPicNumberBlockingEx(host, 4, 1, 100, nullptr), -1);
  EXPECT_EQ(Fg_stopAcquireEx(host, 1, nullptr, 0), -1);
  EXPECT_EQ(Fg_AcquireEx(host, 0, -1, 0, nullptr), 0);
  EXPECT_EQ(Fg_stopAcquireEx(host, 0, nullptr, 0), 0);
}

// A requested handle failure applies to one creation only, and its code is read through a null
// handle. Freeing twice and creating without a board both fail.
TEST(Host, HandleCreationFailsOnRequest) {
  Board board;
  std::string image = kImage;
  void* hap = hapOpenMemory(image.data(), image.size(), 1);
  simFailHandleCreation(board.get(), -4321);
  EXPECT_EQ(Fg_InitHandle("Hosted.hap", board, hap), nullptr);
  EXPECT_EQ(Fg_getLastErrorNumber(nullptr), -4321);
  void* host = Fg_InitHandle("Hosted.hap", board, hap);
  ASSERT_NE(host, nullptr) << "the failure is for one creation";
  EXPECT_EQ(simHandleFlags(board.get()), -1) << "no flags without the slave-aware creation";
  EXPECT_EQ(simHandleCount(board.get()), 1);
  EXPECT_EQ(Fg_FreeGrabber(host), 0);
  EXPECT_EQ(simHandleCount(board.get()), 0);
  EXPECT_EQ(Fg_FreeGrabber(host), HOST_ERR_INVALID_HANDLE);
  EXPECT_EQ(Fg_InitHandle("Hosted.hap", nullptr, hap), nullptr);
  hapClose(hap);
}

}  // namespace
