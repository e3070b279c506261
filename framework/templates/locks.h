// Lock classes and scope guards. A GenericLock marks itself held, so that a second
// acquisition by its owner, a release without acquisition and a destruction while
// held are reported as std::logic_error instead of passing unnoticed.
#pragma once

#include "os.h"

namespace orca::templates::patterns {

class GenericLock {
 public:
  GenericLock(const GenericLock&) = delete;
  GenericLock& operator=(const GenericLock&) = delete;
  // Raises "GenericLock object destroyed with lock still held" when still held.
  virtual ~GenericLock() noexcept(false);

  // Blocks until the calling thread owns the lock. Raises "GenericLock object got lock
  // but is already marked as locked" (after giving back the level just taken) when the
  // owner enters again.
  void enter();
  // Raises "GenericLock::leave() called with lock not held" when not held.
  void leave();

 protected:
  GenericLock() = default;
  bool isMarkedLocked() const { return locked; }
  virtual void lockImpl() = 0;
  virtual bool tryLockImpl() = 0;
  virtual void unlockImpl() = 0;

 private:
  bool locked = false;
};

template <class T>
class Guard;

template <class T>
class Guard<T*> {
 public:
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  virtual ~Guard() noexcept(false) = default;

 protected:
  explicit Guard(T* guarded) : target(guarded) {}
  T* target;
  bool active = true;
};

class GenericLockGuard : public Guard<GenericLock*> {
 public:
  // Enters the lock; when ownsTarget is set the guard also deletes the lock at the end.
  GenericLockGuard(GenericLock& lock, bool ownsTarget);
  ~GenericLockGuard() noexcept(false) override;

 private:
  bool ownsTarget;
};

}  // namespace orca::templates::patterns

namespace orca::templates::platform {

// The parameter lock: a platform critical section behind the GenericLock checks.
class CriticalSection : public patterns::GenericLock {
 public:
  CriticalSection();
  ~CriticalSection() noexcept(false) override;

 protected:
  void lockImpl() override;
  bool tryLockImpl() override;
  void unlockImpl() override;

 private:
  os::Mutex* section;
};

// A recursive, process-local mutex without the GenericLock marks.
class RecursiveMutex {
 public:
  RecursiveMutex();
  RecursiveMutex(const RecursiveMutex&) = delete;
  RecursiveMutex& operator=(const RecursiveMutex&) = delete;
  virtual ~RecursiveMutex();
  void lock();
  void unlock();

 private:
  os::Mutex* handle;
};

class CriticalSectionGuard : public patterns::GenericLockGuard {
 public:
  explicit CriticalSectionGuard(CriticalSection& lock) : GenericLockGuard(lock, false) {}
  ~CriticalSectionGuard() noexcept(false) override = default;
};

class RecursiveMutexGuard : public patterns::Guard<RecursiveMutex*> {
 public:
  explicit RecursiveMutexGuard(RecursiveMutex& mutex);
  ~RecursiveMutexGuard() noexcept(false) override;
};

}  // namespace orca::templates::platform
