// Parameter sets and gets allocate nothing on their way through the applet. Counts
// every operator new of the process (the applet library's included) while accesses
// run. Linux only: there the program's operator new serves the libraries as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "../../tests/support/applet_test.h"

// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Allocations : public orca::test::TwinportTest {};

// Each row: an identifier with a value to set (0: get only) and a port. The rows take
// every route of the dispatch: handlers with register writes and reads, the host's
// own parameters, refusals, and the raw and design ranges. Buffers are 8 bytes, the
// widest form; a double parameter reads the set value's bytes as its own.
TEST_F(Allocations, NoneOnTheWayToTheHandler) {
  struct Access {
    int id;
    std::uint32_t set;
    unsigned port;
  } accesses[] = {
      {600, 77, 1},       // FG_TIMEOUT: handler and host parameter
      {600, 0, 0},        // cached get
      {100, 1024, 1},     // FG_WIDTH: register writes and a record update
      {90, 0, 0},         // FG_TRIGGER_FRAMESPERSECOND: a double computed from registers
      {200341, 0, 1},     // FG_SYSTEMMONITOR_FPGA_TEMPERATURE: register read
      {3050, 0, 1},       // answered by the host
      {24092, 1, 0},      // read-only set
      {200388, 5, 0},     // FG_TRIGGEROUT_SELECT_GPO_4 on port 0
      {123456, 0, 0},     // unknown identifier
      {600, 0, 5},        // unknown port
      {1000005, 9, 0},    // raw range, direct register access off
      {2000001, 3, 0},    // design access
  };
  for (const Access& a : accesses) {
    std::uint64_t value = a.set;
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) {
      if (a.set) library()->Fg_setParameterWithType(instance->ref(), a.id, &value, a.port, 2);
      library()->Fg_getParameterWithType(instance->ref(), a.id, &value, a.port, 2);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "identifier " << a.id;
  }
  char buffer[256] = "FG_TIMEOUT";
  allocations = 0;
  counting = true;
  library()->Fg_getParameterWithType(instance->ref(), 24114, buffer, 0, 6);
  counting = false;
  EXPECT_EQ(allocations.load(), 0) << "description query";

  // The count sees the applet's own allocations: rendering the description document
  // allocates inside the library.
  std::size_t length = 0;
  counting = true;
  library()->Fg_getParameterInfoXML(instance->ref(), 0, nullptr, &length);
  counting = false;
  EXPECT_GT(allocations.load(), 0);
}

// Selfcheck's table-driven handlers: checks against the row's record, several
// register writes in one set, a double written and read back, the derived status.
class SelfcheckAllocations : public orca::test::SelfcheckTest {};

TEST_F(SelfcheckAllocations, NoneOnTheWayToTheHandler) {
  struct Access {
    int id;
    std::uint64_t set;  // 0: get only
  } accesses[] = {
      {400004, 1},                    // FG_LED_MODE: four register writes
      {100, 1000},                    // FG_WIDTH refused off its step
      {400009, 0x4029000000000000u},  // FG_DMA_PERFORMANCE_FRAMERATE 12.5, read back from the design
      {2050, 0},                      // FG_CAMSTATUS_EXTENDED: registers and the host
      {400006, 0},                    // FG_NUMBER_OF_RAMS
  };
  for (const Access& a : accesses) {
    std::uint64_t value = a.set;
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) {
      if (a.set) library()->Fg_setParameterWithType(instance->ref(), a.id, &value, 0, 2);
      library()->Fg_getParameterWithType(instance->ref(), a.id, &value, 0, 2);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "identifier " << a.id;
  }
}

}  // namespace
