/*
 * Implements the os interface on Linux with the dynamic loader and POSIX. dlopen and dlsym handle
 * libraries, and dladdr finds module paths. The mutex is a pthread mutex set to recursive. The
 * counter uses CLOCK_MONOTONIC in nanoseconds. The environment goes through getenv and setenv.
 */
#include "os.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace orca::templates::platform::os {

void* loadLibrary(const char* fileName) {
  // RTLD_NOW resolves every symbol at load, so unresolved ones fail here; RTLD_LOCAL keeps this
  // library's symbols from serving libraries loaded later.
  return fileName ? dlopen(fileName, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void* loadLibraryGlobally(const char* fileName) {
  return fileName ? dlopen(fileName, RTLD_NOW | RTLD_GLOBAL) : nullptr;
}

void* findSymbol(void* library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}

void unloadLibrary(void* library) {
  if (library) dlclose(library);
}

bool libraryLoaded(const char* fileName) {
  // RTLD_NOLOAD returns a handle only for a library already loaded and adds a reference, which the
  // dlclose balances.
  void* handle = fileName ? dlopen(fileName, RTLD_NOW | RTLD_NOLOAD) : nullptr;
  if (handle) dlclose(handle);
  return handle != nullptr;
}

std::string lastLoaderError() {
  // dlerror reports the failure since its previous call and then clears it, so a second call gives
  // an empty string.
  const char* text = dlerror();
  return text ? text : "";
}

bool moduleFileName(const void* address, char* buffer, std::size_t bufferSize) {
  Dl_info info{};
  // dladdr looks the module up without taking a reference on it.
  if (!address || bufferSize == 0 || dladdr(address, &info) == 0 || !info.dli_fname) return false;
  std::size_t length = std::strlen(info.dli_fname);
  // The path needs room for its terminator: a 10-character path needs an 11-byte buffer.
  if (length + 1 > bufferSize) return false;
  std::memcpy(buffer, info.dli_fname, length + 1);
  return true;
}

struct Mutex {
  pthread_mutex_t native;
};

Mutex* createMutex() {
  auto* mutex = new Mutex;
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Recursive, so the owner can lock again; GenericLock relies on this to detect re-entry through
  // its flag.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mutex->native, &attributes);
  pthread_mutexattr_destroy(&attributes);
  return mutex;
}

void destroyMutex(Mutex* mutex) {
  if (!mutex) return;
  pthread_mutex_destroy(&mutex->native);
  delete mutex;
}

void lockMutex(Mutex* mutex) { pthread_mutex_lock(&mutex->native); }
bool tryLockMutex(Mutex* mutex) { return pthread_mutex_trylock(&mutex->native) == 0; }
void unlockMutex(Mutex* mutex) { pthread_mutex_unlock(&mutex->native); }

bool performanceCounter(std::int64_t* counts) {
  timespec now{};
  if (!counts || clock_gettime(CLOCK_MONOTONIC, &now) != 0) return false;
  *counts = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  return true;
}

bool performanceFrequency(std::int64_t* countsPerSecond) {
  if (!countsPerSecond) return false;
  *countsPerSecond = 1000000000;
  return true;
}

void sleepMilliseconds(unsigned milliseconds) {
  // nanosleep needs nanoseconds below one second: 1500 ms becomes 1 s and 500000000 ns.
  timespec pause{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

bool getEnvironment(const char* name, std::string* value) {
  const char* text = name ? std::getenv(name) : nullptr;
  if (!text) return false;
  // The value pointer is optional, so callers can test for presence alone.
  if (value) *value = text;
  return true;
}

// The final argument overwrites an existing value.
void setEnvironment(const char* name, const char* value) { setenv(name, value, 1); }
void unsetEnvironment(const char* name) { unsetenv(name); }

std::string currentDirectory() {
  char buffer[4096];
  // A path longer than the buffer makes getcwd fail, and the result is empty.
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

bool changeDirectory(const char* path) { return chdir(path) == 0; }
// The mode is further reduced by the process umask.
bool makeDirectory(const char* path) { return mkdir(path, 0755) == 0; }
char pathSeparator() { return '/'; }

std::string pluginFileName(const char* baseName) { return std::string(baseName) + ".so"; }
const char* hostLibraryName() { return "libgrabhost.so"; }

}  // namespace orca::templates::platform::os
