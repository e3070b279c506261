/*
 * Implements the checked lock and its guards. enter and leave wrap the subclass's lockImpl and
 * unlockImpl and keep the locked flag, which the destructor checks. The os mutex is recursive, so
 * a second enter by the owner succeeds at the platform level, and only the flag detects it. The
 * guards acquire in their constructors and release in their destructors, which may throw.
 */
#include "locks.h"

#include <stdexcept>

namespace orca::templates::patterns {

GenericLock::~GenericLock() noexcept(false) {
  if (locked) throw std::logic_error("GenericLock object destroyed with lock still held");
}

void GenericLock::enter() {
  // The lock is taken before the flag is read, so the flag is only ever read or written by the
  // owning thread.
  lockImpl();
  if (locked) {
    // Gives back the extra recursive level just taken, so the earlier hold stays in force exactly
    // once.
    unlockImpl();
    throw std::logic_error("GenericLock object got lock but is already marked as locked");
  }
  locked = true;
}

void GenericLock::leave() {
  if (!locked) throw std::logic_error("GenericLock::leave() called with lock not held");
  // Cleared while still owned, before another thread can acquire and set it.
  locked = false;
  unlockImpl();
}

GenericLockGuard::GenericLockGuard(GenericLock& lock, bool ownsTarget_)
    : Guard<GenericLock*>(&lock), ownsTarget(ownsTarget_) {
  target->enter();
}

GenericLockGuard::~GenericLockGuard() noexcept(false) {
  // Copied first, because leave() may throw and the lock may be deleted.
  GenericLock* lock = target;
  bool deleteLock = ownsTarget;
  if (active) {
    // Cleared before release, so the release happens at most once for this guard.
    active = false;
    lock->leave();
  }
  // An owning guard deletes the lock only after it has been released, so the destructor's
  // held-lock check passes.
  if (deleteLock) delete lock;
}

}  // namespace orca::templates::patterns

namespace orca::templates::platform {

CriticalSection::CriticalSection() : section(os::createMutex()) {}

CriticalSection::~CriticalSection() noexcept(false) {
  // A platform lock may not be deleted while owned; give it back first so that the
  // GenericLock check below can report the misuse without undefined behaviour.
  if (isMarkedLocked()) os::unlockMutex(section);
  os::destroyMutex(section);
}

void CriticalSection::lockImpl() { os::lockMutex(section); }
bool CriticalSection::tryLockImpl() { return os::tryLockMutex(section); }
void CriticalSection::unlockImpl() { os::unlockMutex(section); }

RecursiveMutex::RecursiveMutex() : handle(os::createMutex()) {}
RecursiveMutex::~RecursiveMutex() { os::destroyMutex(handle); }
void RecursiveMutex::lock() { os::lockMutex(handle); }
void RecursiveMutex::unlock() { os::unlockMutex(handle); }

RecursiveMutexGuard::RecursiveMutexGuard(RecursiveMutex& mutex) : Guard<RecursiveMutex*>(&mutex) {
  target->lock();
}

RecursiveMutexGuard::~RecursiveMutexGuard() noexcept(false) {
  // A guard no longer active does not release.
  if (active) target->unlock();
}

}  // namespace orca::templates::platform
