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

// Each row: an identifier with a value to set (0: get only) and a port.
TEST_F(Allocations, NoneOnTheWayToTheHandler) {
  struct Access {
    int id;
    std::uint32_t set;
    unsigned port;
  } accesses[] = {{600, 77, 1}, {600, 0, 0}, {3050, 0, 1}, {123456, 0, 0}, {600, 0, 5}};
  for (const Access& a : accesses) {
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) {
      if (a.set) instance->set(a.id, a.set, a.port);
      instance->getInt(a.id, a.port);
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
}

}  // namespace
