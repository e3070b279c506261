// The registry and the dispatch through the exports: enumeration, identifier ranges,
// ports, the description query, the last error and the parameter lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "../../platform/grabhost/grabhost.h"
#include "../../tests/support/applet_test.h"
#include "../../tests/support/environment.h"

namespace {

using orca::test::applet;
using orca::test::Board;
using orca::test::Instance;
using orca::test::ScopedEnvironment;

// Testlet's parameters (tests/testlet): three ports, TL_RATIO only on ports 0 and 2.
enum { TL_GAIN = 5, TL_RATIO = 7, TL_STATUS = 9, TL_REENTER = 11, TL_ADD = 13, TL_WAIT = 15, TL_TIMEOUT = 600,
       TL_DMAS = 3050 };
// The host's identifier of Testlet's design item "Testlet_Level" (item 4).
constexpr int kLevelItem = HOST_ITEM_ID_BASE + 4;

class TwinportRegistry : public orca::test::TwinportTest {};

// Twinport lists 116 ordinary parameters; an index outside 0..115 gives a null name or -2070 and
// sets the last error, while successful lookups reset it to 0.
TEST_F(TwinportRegistry, EnumeratesTheOrdinaryParameters) {
  const auto& x = *library();
  void** ref = instance->ref();
  EXPECT_EQ(x.Fg_getNrOfParameter(ref), 116);
  EXPECT_STREQ(x.Fg_getParameterName(ref, 0), "FG_TIMEOUT");
  EXPECT_EQ(x.Fg_getParameterId(ref, 0), 600);
  EXPECT_STREQ(x.Fg_getParameterName(ref, 115), "FG_TRIGGEROUT_SELECT_FRONT_GPO_1");
  EXPECT_EQ(x.Fg_getParameterId(ref, 115), 200393);
  EXPECT_EQ(instance->lastError(), 0);
  // The valid name lookup between the two bad calls clears the error, so the -2070 that follows
  // comes from getParameterId itself.
  for (int index : {116, -1}) {
    EXPECT_EQ(x.Fg_getParameterName(ref, index), nullptr);
    EXPECT_EQ(instance->lastError(), -2070);
    x.Fg_getParameterName(ref, 0);
    EXPECT_EQ(x.Fg_getParameterId(ref, index), -2070);
    EXPECT_EQ(instance->lastError(), -2070);
  }
  EXPECT_EQ(x.Fg_getParameterIdByName(ref, "FG_WIDTH"), 100);
  EXPECT_EQ(instance->lastError(), 0);
  // Name lookup is exact: another case, a trailing space, the empty name and a DRA name while
  // direct register access is off all fail.
  for (const char* bad : {"fg_width", "FG_WIDTH ", "", "DRA_Device1_Process0_Buffer_0_XROI_ROIRange_from"}) {
    EXPECT_EQ(x.Fg_getParameterIdByName(ref, bad), -2070) << bad;
    EXPECT_EQ(instance->lastError(), -2070);
  }
  EXPECT_EQ(x.Fg_getParameterIdByName(ref, nullptr), -2070);
  EXPECT_EQ(x.Fg_getNrOfParameter(ref), 116) << "the count leaves the last error alone";
  EXPECT_EQ(instance->lastError(), -2070);
}

// Identifier 24114 with type 6 turns the buffer into a parameter name on the way in and its
// description on the way out, looked up in the given port's table.
TEST_F(TwinportRegistry, DescriptionQuery) {
  char buffer[256] = "FG_WIDTH";
  EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), 24114, buffer, 0, 6), 0);
  EXPECT_STREQ(buffer, "Image width of the acquisition ROI.");
  std::strcpy(buffer, "FG_NR_OF_DMAS");
  EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), 24114, buffer, 1, 6), 0);
  EXPECT_STREQ(buffer, "") << "host-answered parameters have empty texts";
  std::strcpy(buffer, "FG_TRIGGEROUT_SELECT_GPO_4");
  // The parameter exists but only port 1 offers it, so port 0 answers as for an unknown name.
  EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), 24114, buffer, 0, 6), -2070) << "port 1 only";
  std::strcpy(buffer, "FG_NO_SUCH");
  EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), 24114, buffer, 0, 6), -2070);
  EXPECT_EQ(instance->lastError(), -2070);
  // Setting the query identifier gives -12 even with an unknown name in the buffer: the set path
  // checks the identifier before looking anything up.
  EXPECT_EQ(library()->Fg_setParameterWithType(instance->ref(), 24114, buffer, 0, 6), -12);
}

// Port-bound parameters refuse the other port, and ports 2, 3 and 0xffffffff are refused for both
// get and set.
TEST_F(TwinportRegistry, PortsOfOrdinaryParameters) {
  int result = 0;
  // The third argument receives the access's result code.
  instance->getInt(200388, 0, &result);
  EXPECT_EQ(result, -2070) << "FG_TRIGGEROUT_SELECT_GPO_4 is port 1's";
  instance->getInt(200384, 1, &result);
  EXPECT_EQ(result, -2070) << "FG_TRIGGEROUT_SELECT_GPO_0 is port 0's";
  for (unsigned port : {2u, 3u, 0xffffffffu}) {
    instance->getInt(600, port, &result);
    EXPECT_EQ(result, -2070);
    EXPECT_EQ(instance->set(600, 5, port), -2070);
  }
  // A known read-only parameter gives -12 while an unknown identifier gives -2070, since the
  // read-only check follows the lookup.
  EXPECT_EQ(instance->set(24092, 1), -12) << "read-only";
  EXPECT_EQ(instance->set(123, 1), -2070) << "unknown identifier";
  EXPECT_EQ(instance->lastError(), -2070);
}

TEST_F(TwinportRegistry, HostAnsweredParametersTakeTheCallersPortAndType) {
  // Seeds the host's value of parameter 5210 on port 1, which the dispatch forwards rather than
  // answering itself.
  board.hostParameter(5210, 1, 0x1234567890ll);
  std::uint64_t wide = 0;
  EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), 5210, &wide, 1, 4), 0);
  EXPECT_EQ(wide, 0x1234567890ull);
  auto log = board.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().id, 5210);
  EXPECT_EQ(log.back().port, 1u);
  EXPECT_EQ(log.back().type, 4);
  // Its set is refused with -12, the code read-only parameters give.
  EXPECT_EQ(instance->set(5210, 1), -12);
}

// Register names are resolved once, at start-up: a name the host cannot resolve then
// fails only the parameter that needs it, on every port; hiding a name later changes
// nothing.
TEST(TwinportRegisterBinding, AnUnresolvedRegisterFailsOnlyItsParameter) {
  constexpr int kTemperature = 200341, kVccInt = 200342;
  Board board;
  // Hidden before the instance is built, so the name fails to resolve at start-up.
  simHideName(board.get(), "Device1_Process0_BoardStatus_FpgaTemperature");
  Instance instance(applet("Twinport"), board);
  ASSERT_TRUE(instance.ok());
  // Hidden after start-up: the address resolved earlier stays in use.
  simHideName(board.get(), "Device1_Process0_BoardStatus_FpgaVccInt");
  for (unsigned port : {0u, 1u}) {
    int result = 0;
    instance.getDouble(kTemperature, port, &result);
    EXPECT_EQ(result, HOST_ERR_UNKNOWN_PARAMETER) << "port " << port;
    EXPECT_EQ(instance.lastError(), HOST_ERR_UNKNOWN_PARAMETER);
    instance.getDouble(kVccInt, port, &result);
    EXPECT_EQ(result, 0) << "resolved before the name was hidden";
    // An ordinary write on the same port still succeeds, so the failure stays with the temperature
    // parameter.
    EXPECT_EQ(instance.set(100, 512, port), 0);
  }
}

class TwinportDirectRegisterAccess : public ::testing::Test {
 protected:
  // Declared first so the variable is already set when board and instance are constructed, since
  // members initialise in declaration order.
  ScopedEnvironment dra{"ORCA_ENABLE_DRA", "TRUE"};
  Board board;
  Instance instance{applet("Twinport"), board};
};

TEST_F(TwinportDirectRegisterAccess, EntriesFollowTheOrdinaryNames) {
  ASSERT_TRUE(instance.ok());
  const auto& x = instance.exports();
  void** ref = instance.ref();
  // With direct register access 199 DRA entries follow the 116 ordinary ones, at indexes 116 to
  // 314.
  EXPECT_EQ(x.Fg_getNrOfParameter(ref), 116 + 199);
  EXPECT_STREQ(x.Fg_getParameterName(ref, 115), "FG_TRIGGEROUT_SELECT_FRONT_GPO_1");
  EXPECT_STREQ(x.Fg_getParameterName(ref, 116), "DRA_Device1_Process0_Buffer_0_XROI_ROIRange_from");
  // A DRA entry's identifier is 1000000 plus the board address of the register its name carries
  // after the DRA_ prefix.
  EXPECT_EQ(x.Fg_getParameterId(ref, 116),
            1000000 + simBoardAddress(board.get(), "Device1_Process0_Buffer_0_XROI_ROIRange_from"));
  EXPECT_STREQ(x.Fg_getParameterName(ref, 314),
               "DRA_Device1_Process2_Trigger_TriggerOutput_SelectFrontOutput_Select1_Polarity_Invert");
  EXPECT_EQ(x.Fg_getParameterIdByName(ref, "DRA_Device1_Process1_Buffer_0_DRAM_A_0_XLength"),
            1000000 + simBoardAddress(board.get(), "Device1_Process1_Buffer_0_DRAM_A_0_XLength"));
  EXPECT_EQ(instance.lastError(), 0);
  EXPECT_EQ(x.Fg_getParameterName(ref, 315), nullptr);
  EXPECT_EQ(instance.lastError(), -2070);
}

class TestletDispatch : public orca::test::AppletTest {
 protected:
  TestletDispatch() : AppletTest("Testlet") {}
};

// Index 0 is TL_STATUS although TL_GAIN has a lower identifier, so the order follows the tables.
// Each port of a bank keeps its own value: port 0 keeps its 0.5 preset after port 2 is set to 2.5.
TEST_F(TestletDispatch, RegistrationOrderAndBanksComeFromTheTables) {
  const auto& x = *library();
  EXPECT_EQ(x.Fg_getNrOfParameter(instance->ref()), 8);
  EXPECT_STREQ(x.Fg_getParameterName(instance->ref(), 0), "TL_STATUS");
  EXPECT_STREQ(x.Fg_getParameterName(instance->ref(), 3), "TL_TIMEOUT");
  EXPECT_EQ(instance->getInt(TL_GAIN, 2), 10u) << "the default on every port";
  EXPECT_EQ(instance->setDouble(TL_RATIO, 2.5, 2), 0);
  EXPECT_EQ(instance->setDouble(TL_RATIO, 2.5, 1), -2070) << "bank 1 is served by ports 0 and 2";
  EXPECT_EQ(instance->setDouble(TL_RATIO, 2.5, 3), -2070);
  EXPECT_EQ(instance->getDouble(TL_RATIO, 0), 0.5) << "preset";
  EXPECT_EQ(instance->getDouble(TL_RATIO, 2), 2.5);
}

TEST_F(TestletDispatch, ValuesAreReadInTheParametersOwnForm) {
  double ratio = 1.25;
  // The buffer holds a double while the type code says 2; TL_RATIO is a double parameter, so all
  // eight bytes are read as one.
  EXPECT_EQ(library()->Fg_setParameterWithType(instance->ref(), TL_RATIO, &ratio, 0, 2), 0) << "type code ignored";
  EXPECT_DOUBLE_EQ(instance->getDouble(TL_RATIO, 0), 1.25);
  EXPECT_DOUBLE_EQ(board.peekReal("Testlet_Ratio"), 1.25);
  auto log = board.log();
  EXPECT_EQ(log.back().type, 5) << "the register writer passes its own code";
}

TEST_F(TestletDispatch, ARefusedRegisterFailsOnlyItsParameters) {
  // Only port 0's gain register refuses writes; the host's code comes back unchanged as result and
  // last error.
  board.failWrites("Testlet_Port0_Gain", -3333);
  EXPECT_EQ(instance->set(TL_GAIN, 20, 0), -3333);
  EXPECT_EQ(instance->lastError(), -3333);
  EXPECT_EQ(instance->getInt(TL_GAIN, 0), 10u) << "cache restored";
  EXPECT_EQ(instance->set(TL_GAIN, 20, 1), 0);
  EXPECT_EQ(instance->setDouble(TL_RATIO, 3.0, 0), 0);
  // 101 is refused with -6000, the same out-of-range code as the timeout check, and port 1 keeps
  // its 20.
  EXPECT_EQ(instance->set(TL_GAIN, 101, 1), -6000);
  EXPECT_EQ(instance->getInt(TL_GAIN, 1), 20u);
}

TEST_F(TestletDispatch, RegisterReadsCarryThePortOfTheAccess) {
  int result = 0;
  // getInt returns the value, 5 here, and stores the result code in the third argument.
  EXPECT_EQ(instance->getInt(TL_STATUS, 1, &result), 5u);
  EXPECT_EQ(result, 0);
  auto log = board.log();
  ASSERT_FALSE(log.empty());
  EXPECT_STREQ(log.back().name, "Testlet_Status");
  EXPECT_EQ(log.back().port, 1u);
  // A failing read on port 2 surfaces its host code as the access result.
  board.failReads("Testlet_Status", -77);
  instance->getInt(TL_STATUS, 2, &result);
  EXPECT_EQ(result, -77);
}

TEST_F(TestletDispatch, TimeoutGoesToTheHostForThePort) {
  EXPECT_EQ(instance->getInt(TL_TIMEOUT, 1), 77u);
  // The bounds of setTimeout in numbers: 1 and 2147483647 fall outside 2..2147483646 and give
  // -6000; the ends themselves are accepted.
  EXPECT_EQ(instance->set(TL_TIMEOUT, 1, 1), -6000);
  EXPECT_EQ(instance->set(TL_TIMEOUT, 2147483647u, 1), -6000);
  EXPECT_EQ(instance->set(TL_TIMEOUT, 2, 1), 0);
  EXPECT_EQ(instance->set(TL_TIMEOUT, 2147483646u, 2), 0);
  std::int64_t host = 0;
  // The host's parameter 600 for port 2 now holds the value, written with type code 2 as the log
  // shows.
  simGetHostParameter(board.get(), 600, 2, &host);
  EXPECT_EQ(host, 2147483646);
  auto log = board.log();
  EXPECT_EQ(log.back().port, 2u);
  EXPECT_EQ(log.back().type, 2);
  // A host that refuses keeps the old value.
  board.failWrites("#600", -9);
  EXPECT_EQ(instance->set(TL_TIMEOUT, 1000, 2), -9);
  EXPECT_EQ(instance->getInt(TL_TIMEOUT, 2), 2147483646u);
}

TEST_F(TestletDispatch, NullValuePointers) {
  EXPECT_EQ(library()->Fg_setParameterWithType(instance->ref(), TL_GAIN, nullptr, 0, 2), -2070);
  EXPECT_EQ(instance->lastError(), -2070);
  // The successful set in between clears the last error, so the next -2070 is the get's own.
  EXPECT_EQ(instance->set(TL_GAIN, 1), 0);
  EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), TL_GAIN, nullptr, 0, 2), -2070);
  EXPECT_EQ(instance->lastError(), -2070);
}

TEST_F(TestletDispatch, DesignAccessGoesToTheHostWhateverThePort) {
  std::uint32_t level = 0;
  // Port 7 is none of Testlet's ports, yet design access goes through with the caller's port
  // unchanged and exactly one design access logged.
  for (unsigned port : {0u, 2u, 7u}) {
    board.clearLog();
    EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), 2000000 + kLevelItem, &level, port, 2), 0);
    EXPECT_EQ(level, 4u);
    auto log = board.log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, SIM_ACCESS_DESIGN_PARAMETER);
    EXPECT_EQ(log[0].port, port);
  }
  level = 6;
  // Set takes the same route: port 3, also outside Testlet's ports, writes the design item through
  // to Testlet_Level.
  EXPECT_EQ(library()->Fg_setParameterWithType(instance->ref(), 2000000 + kLevelItem, &level, 3, 2), 0);
  EXPECT_EQ(board.peek("Testlet_Level"), 6u);
  EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), 2000001, &level, 0, 2), HOST_ERR_UNKNOWN_PARAMETER)
      << "design item 1 unknown to this host: its code passes through";
  EXPECT_EQ(instance->lastError(), HOST_ERR_UNKNOWN_PARAMETER);
}

// Without direct register access the raw range is ordinary dispatch, which knows no
// such identifiers: nothing reaches the board.
TEST_F(TestletDispatch, RawIdentifiersAreUnknownWithoutDirectRegisterAccess) {
  std::uint32_t v = 9;
  // 1000005 and 1000256 lie in the raw range, and 2000000 is not above the design base; with DRA
  // off all three fall to ordinary dispatch.
  for (int id : {1000005, 1000000 + 0x100, 2000000}) {
    EXPECT_EQ(library()->Fg_setParameterWithType(instance->ref(), id, &v, 0, 2), -2070) << id;
    EXPECT_EQ(library()->Fg_getParameterWithType(instance->ref(), id, &v, 0, 2), -2070) << id;
    EXPECT_EQ(instance->lastError(), -2070);
  }
  // The refused gets left the buffer untouched.
  EXPECT_EQ(v, 9u);
  EXPECT_TRUE(board.log().empty());
  EXPECT_EQ(library()->Fg_getParameterIdByName(instance->ref(), "DRA_Testlet_Port0_Gain"), -2070);
}

TEST(DirectRegisterAccess, EntriesAndRawAccessWithTheWidthRule) {
  // "on" enables direct register access as "TRUE" does above; Testlet then gains 11 DRA entries
  // after its 8 parameters.
  ScopedEnvironment dra("ORCA_ENABLE_DRA", "on");
  Board board;
  Instance instance(applet("Testlet"), board);
  ASSERT_TRUE(instance.ok());
  const auto& x = instance.exports();
  EXPECT_EQ(x.Fg_getNrOfParameter(instance.ref()), 8 + 11);
  EXPECT_STREQ(x.Fg_getParameterName(instance.ref(), 8), "DRA_Testlet_Port0_Gain");
  EXPECT_EQ(x.Fg_getParameterId(instance.ref(), 8), 1000000 + 0x100);
  // 0x138 is Testlet_Short's address, the register the narrow-width checks below use.
  EXPECT_EQ(x.Fg_getParameterIdByName(instance.ref(), "DRA_Testlet_Short"), 1000000 + 0x138);

  // 64-bit register: all 8 bytes; 16-bit register: the 32-bit value zero-extended, unmasked.
  std::uint64_t wide = 0x1122334455667788ull;
  EXPECT_EQ(x.Fg_setParameterWithType(instance.ref(), 1000000 + 0x130, &wide, 0, 4), 0);
  EXPECT_EQ(board.peek("Testlet_Wide"), 0x1122334455667788ull);
  unsigned char narrow[8] = {0x78, 0x56, 0x34, 0x12, 0xee, 0xee, 0xee, 0xee};
  // Type 2 with a 16-bit register: only the first 4 bytes are taken, so the trailing 0xee bytes
  // never reach the board.
  EXPECT_EQ(x.Fg_setParameterWithType(instance.ref(), 1000000 + 0x138, narrow, 0, 2), 0);
  EXPECT_EQ(board.peek("Testlet_Short"), 0x12345678u);
  unsigned char out[8];
  std::memset(out, 0xaa, sizeof out);
  EXPECT_EQ(x.Fg_getParameterWithType(instance.ref(), 1000000 + 0x138, out, 0, 2), 0);
  EXPECT_EQ(std::memcmp(out, narrow, 4), 0);
  EXPECT_EQ(out[4], 0xaa) << "a 32-bit register fills exactly 4 bytes";
  std::uint64_t back = 0;
  EXPECT_EQ(x.Fg_getParameterWithType(instance.ref(), 1000000 + 0x130, &back, 0, 2), 0);
  EXPECT_EQ(back, 0x1122334455667788ull) << "wide registers fill 8 bytes whatever the type code";

  // 1000005 is address 5; 2000000 is address 1000000, still a raw access.
  board.clearLog();
  std::uint32_t v = 9;
  EXPECT_EQ(x.Fg_setParameterWithType(instance.ref(), 1000005, &v, 0, 2), 0);
  EXPECT_EQ(x.Fg_setParameterWithType(instance.ref(), 2000000, &v, 0, 2), 0);
  auto log = board.log();
  // One log entry per set, each a raw access with the address left after subtracting 1000000.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, SIM_ACCESS_RAW);
  EXPECT_EQ(log[0].address, 5);
  EXPECT_EQ(log[1].address, 1000000);

  // A failed raw read leaves the buffer untouched and returns the code.
  board.failReads("Testlet_Wide", -55);
  std::memset(out, 0xaa, sizeof out);
  EXPECT_EQ(x.Fg_getParameterWithType(instance.ref(), 1000000 + 0x130, out, 0, 4), -55);
  EXPECT_EQ(out[0], 0) << "the export cleared the 8 bytes of a type-4 read first";
  EXPECT_EQ(out[7], 0);
  EXPECT_EQ(instance.lastError(), -55);
}

// Two threads on one instance serialise: a handler that reads, changes and writes
// back its cached value loses no update.
TEST_F(TestletDispatch, OneInstanceSerialisesItsParameterAccesses) {
  // Two threads each add 1 on port 1 five hundred times; an unserialised read-change-write would
  // lose increments and leave the totals below 1000 in both the cache and the board register.
  auto work = [&] {
    for (int i = 0; i < 500; ++i) EXPECT_EQ(instance->set(TL_ADD, 1, 1), 0);
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(instance->getInt(TL_ADD, 1), 1000u);
  EXPECT_EQ(board.peek("Testlet_Port1_Total"), 1000u);
}

TEST_F(TestletDispatch, AccessesWaitForTheLockButNullChecksDoNot) {
  std::atomic<bool> waiting{true};
  // TL_WAIT's handler keeps the lock until the board's Testlet_Release reads 1, preset only near
  // the end of the test.
  std::thread holder([&] {
    EXPECT_EQ(instance->set(TL_WAIT, 1), 0);
    waiting = false;
  });
  // Gives the holder time to enter its handler; the assert checks it is still blocked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(waiting.load());
  // Refused before the lock: returns while the other thread holds it.
  EXPECT_EQ(library()->Fg_setParameterWithType(instance->ref(), TL_GAIN, nullptr, 0, 2), -2070);
  std::atomic<bool> gainDone{false};
  // A second access on the same instance must block behind the holder.
  std::thread second([&] {
    EXPECT_EQ(instance->set(TL_GAIN, 3), 0);
    gainDone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(gainDone.load()) << "the second access waits for the first";

  // Another instance does not wait.
  Board other;
  // A separate instance from the same library, on another board, completes while the first
  // instance's lock is still held, so the lock is per instance.
  Instance independent(library(), other);
  ASSERT_TRUE(independent.ok());
  EXPECT_EQ(independent.set(TL_GAIN, 4), 0);
  EXPECT_TRUE(waiting.load());

  // Releasing the holder frees the lock, after which the waiting gain set can complete.
  board.preset("Testlet_Release", 1);
  holder.join();
  second.join();
  EXPECT_TRUE(gainDone.load());
}

TEST_F(TestletDispatch, ReenteringTheDispatchFromAHandlerIsRefused) {
  // The misuse raises a logic error inside the instance; the export keeps it from
  // crossing the boundary and the lock is free afterwards.
  EXPECT_EQ(instance->set(TL_REENTER, 1), -2070);
  EXPECT_EQ(instance->set(TL_GAIN, 7), 0);
  EXPECT_EQ(instance->getInt(TL_GAIN), 7u);
}

TEST_F(TestletDispatch, EventTablesAndAliases) {
  const auto& x = *library();
  // Design name and alias give the same mask, 8 for TL_EVENT_B and Testlet_EventB; the name lookup
  // returns the alias when one exists and the design name otherwise.
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "Testlet_EventA"), 2u);
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "TL_EVENT_B"), 8u);
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "Testlet_EventB"), 8u);
  EXPECT_STREQ(x.Fg_getEventName(instance->ref(), 8), "TL_EVENT_B");
  EXPECT_STREQ(x.Fg_getEventName(instance->ref(), 2), "Testlet_EventA");
  EXPECT_EQ(instance->lastError(), 0);
  // A design item that is not an event, and an alias whose design event is absent, both give mask
  // 0 and set -2070.
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "Testlet_Module"), 0u) << "not an event";
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), "TL_MISSING"), 0u) << "alias of an absent design event";
  EXPECT_EQ(instance->lastError(), -2070);
  EXPECT_EQ(x.Fg_getEventMask(instance->ref(), nullptr), 0u);
  // Masks 0 and 10 name no single event: 10 is 2 and 8 together.
  EXPECT_EQ(x.Fg_getEventName(instance->ref(), 0), nullptr);
  EXPECT_EQ(x.Fg_getEventName(instance->ref(), 10), nullptr);
  EXPECT_EQ(instance->lastError(), -2070);
}

}  // namespace
