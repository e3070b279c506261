// The register table over a host stand-in made of plain functions: names resolved once,
// values and arguments handed to the host unchanged, and the report flag deciding
// whether a failure is raised or dropped.
#include "registers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../host/host_binding.h"

namespace orca::params {
namespace {

// One host access as received, so tests can compare each argument with what the table was given.
struct Call {
  int id;
  const void* value;
  unsigned port;
  int type;
};

std::vector<std::string> lookups;
std::vector<Call> calls;
int hostResult = 0;

int lookUp(void*, const char* name) {
  lookups.push_back(name);
  // Unknown resolves to 0; any other name gets 40 plus the lookup count, so Device_A, looked up
  // first, gets 41.
  return name == std::string("Unknown") ? 0 : 40 + static_cast<int>(lookups.size());
}
int hostSet(void*, int id, const void* value, unsigned port, int type) {
  calls.push_back({id, value, port, type});
  return hostResult;
}
int hostGet(void*, int id, void* value, unsigned port, int type) {
  calls.push_back({id, value, port, type});
  return hostResult;
}

class Registers : public ::testing::Test {
 protected:
  void SetUp() override {
    lookups.clear();
    calls.clear();
    hostResult = 0;
    host.parameterIdByName = lookUp;
    host.functions->setParameterWithType = hostSet;
    host.functions->getParameterWithType = hostGet;
    // Both names are declared before bind, so bind looks up Device_A then Unknown, once each.
    a = table.declare("Device_A");
    unknown = table.declare("Unknown");
    table.bind(host);
  }
  host::HostBinding host;
  RegisterTable table;
  RegisterRef a = 0, unknown = 0;
};

TEST_F(Registers, EachNameIsResolvedOnceAndItsAnswerKept) {
  EXPECT_EQ(table.declare("Device_A"), a) << "a name used by several ports is one register";
  EXPECT_EQ(table.size(), 2u);
  // The repeated declare triggered no further lookup.
  EXPECT_EQ(lookups, (std::vector<std::string>{"Device_A", "Unknown"}));
  EXPECT_EQ(table.id(a), 41);
  EXPECT_EQ(table.id(unknown), 0) << "an unresolved name keeps the host's answer";
}

TEST_F(Registers, ValuesAndArgumentsGoToTheHostUnchanged) {
  const double value = 2.5;
  table.write(a, &value, 1, 5, true);
  char buffer[8];
  table.read(unknown, buffer, 3, 6, true);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].id, 41);
  EXPECT_EQ(calls[0].value, &value);
  EXPECT_EQ(calls[0].port, 1u);
  EXPECT_EQ(calls[0].type, 5);
  // The unresolved register reaches the host with id 0; refusing it is left to the host.
  EXPECT_EQ(calls[1].id, 0);
  EXPECT_EQ(calls[1].value, buffer);
  EXPECT_EQ(calls[1].port, 3u);
  EXPECT_EQ(calls[1].type, 6);
}

TEST_F(Registers, TheReportFlagDecidesWhetherFailuresAreRaised) {
  std::uint32_t value = 7;
  // Every host call now fails with -4001, for both the writer and the reader.
  hostResult = -4001;
  for (bool write : {true, false}) {
    auto access = [&](void* v, bool report) {
      if (write) table.write(a, v, 0, 2, report);
      else table.read(a, v, 0, 2, report);
    };
    SCOPED_TRACE(write ? "writer" : "reader");
    calls.clear();
    EXPECT_NO_THROW(access(&value, false));
    EXPECT_NO_THROW(access(nullptr, false));
    // Only the first access reached the host, and its failure was dropped because report was
    // clear.
    EXPECT_EQ(calls.size(), 1u) << "a null value never reaches the host";
    try {
      access(&value, true);
      ADD_FAILURE() << "no code raised";
    } catch (int code) {
      EXPECT_EQ(code, -4001);
    }
    try {
      access(nullptr, true);
      ADD_FAILURE() << "no code raised";
    } catch (int code) {
      // A reported null value raises the invalid-parameter code before any host call.
      EXPECT_EQ(code, -2070);
    }
  }
  // Once the host succeeds again, a reported write raises nothing.
  hostResult = 0;
  EXPECT_NO_THROW(table.write(a, &value, 0, 2, true));
}

}  // namespace
}  // namespace orca::params
