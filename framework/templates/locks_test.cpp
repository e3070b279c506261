// The lock classes report misuse with their three messages and otherwise behave as
// platform locks: exclusive between threads, recursive mutex re-entrant.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "locks.h"

namespace {

using orca::templates::platform::CriticalSection;
using orca::templates::platform::CriticalSectionGuard;
using orca::templates::platform::RecursiveMutex;
using orca::templates::platform::RecursiveMutexGuard;
using orca::templates::patterns::GenericLockGuard;

// Returns the message of a std::logic_error thrown by f, or an empty string when nothing is
// thrown; other exceptions propagate.
template <class F>
std::string logicErrorOf(F&& f) {
  try {
    f();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(Locks, SecondEnterByTheOwnerIsRefusedAndTheFirstStaysInForce) {
  CriticalSection lock;
  lock.enter();
  // The refused second enter must give back its extra recursive level.
  EXPECT_EQ(logicErrorOf([&] { lock.enter(); }), "GenericLock object got lock but is already marked as locked");
  // Still held once: another thread cannot take it until the single leave().
  std::atomic<bool> taken{false};
  std::thread other([&] {
    CriticalSectionGuard guard(lock);
    taken = true;
  });
  // Gives the other thread time to block on the lock; taken still false shows it is blocked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(taken.load());
  // One leave suffices because the refused enter left a single hold.
  lock.leave();
  other.join();
  EXPECT_TRUE(taken.load());
}

TEST(Locks, LeaveWithoutEnterIsRefused) {
  CriticalSection lock;
  EXPECT_EQ(logicErrorOf([&] { lock.leave(); }), "GenericLock::leave() called with lock not held");
  // The guard's destructor calls leave() after the manual release and throws from the destructor,
  // which is allowed because it is noexcept(false).
  EXPECT_EQ(logicErrorOf([&] {
              CriticalSectionGuard guard(lock);
              lock.leave();
            }),
            "GenericLock::leave() called with lock not held")
      << "the guard's release after a manual one";
}

TEST(Locks, DestructionWhileHeldIsRefused) {
  // Heap-allocated, so the throwing destructor runs inside the lambda via delete.
  auto* lock = new CriticalSection;
  lock->enter();
  EXPECT_EQ(logicErrorOf([&] { delete lock; }), "GenericLock object destroyed with lock still held");
}

TEST(Locks, OwningGuardDeletesItsLock) {
  auto* lock = new CriticalSection;
  { GenericLockGuard guard(*lock, true); }
  // Only the sanitizers can observe a failure here.
  SUCCEED() << "no leak reported by the sanitizers";
}

TEST(Locks, ThreadsSerialiseOnACriticalSection) {
  CriticalSection lock;
  int counter = 0;
  auto work = [&] {
    // 20000 increments per thread; 40000 in total only if the guard keeps them from interleaving.
    for (int i = 0; i < 20000; ++i) {
      CriticalSectionGuard guard(lock);
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

TEST(Locks, RecursiveMutexMayBeTakenAgainByItsOwner) {
  RecursiveMutex mutex;
  // A second guard taken by the same thread must not deadlock.
  RecursiveMutexGuard outer(mutex);
  { RecursiveMutexGuard inner(mutex); }
  SUCCEED();
}

}  // namespace
