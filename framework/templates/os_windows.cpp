/*
 * Implements the os interface with the Win32 ANSI API. LoadLibraryA and GetProcAddress handle
 * libraries, and GetModuleHandleExA finds module paths. The mutex is a CRITICAL_SECTION, which its
 * owning thread may enter again. The counter uses QueryPerformanceCounter. The environment goes
 * through the ANSI environment-variable functions.
 */
#include "os.h"

#include <windows.h>

#include <cstring>

namespace orca::templates::platform::os {

void* loadLibrary(const char* fileName) {
  return fileName ? reinterpret_cast<void*>(LoadLibraryA(fileName)) : nullptr;
}

// Windows resolves imports per module, so there is no separate global form.
void* loadLibraryGlobally(const char* fileName) { return loadLibrary(fileName); }

void* findSymbol(void* library, const char* name) {
  if (!library || !name) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void* library) {
  if (library) FreeLibrary(static_cast<HMODULE>(library));
}

// GetModuleHandleA does not add a reference, so nothing has to be freed.
bool libraryLoaded(const char* fileName) { return fileName && GetModuleHandleA(fileName) != nullptr; }

// Only the numeric error code is reported, not its text.
std::string lastLoaderError() { return "error " + std::to_string(GetLastError()); }

bool moduleFileName(const void* address, char* buffer, std::size_t bufferSize) {
  HMODULE module = nullptr;
  // FROM_ADDRESS finds the module containing the address; UNCHANGED_REFCOUNT leaves
  // its reference count alone, so nothing has to be freed afterwards.
  if (!address || bufferSize == 0 ||
      !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module))
    return false;
  DWORD length = GetModuleFileNameA(module, buffer, static_cast<DWORD>(bufferSize));
  // On truncation GetModuleFileNameA returns the buffer size, so only a shorter length means the
  // full path and terminator fit.
  return length > 0 && length < bufferSize;
}

struct Mutex {
  CRITICAL_SECTION native;
};

Mutex* createMutex() {
  auto* mutex = new Mutex;
  // A critical section is recursive for its owning thread, matching the Linux mutex.
  InitializeCriticalSection(&mutex->native);
  return mutex;
}

void destroyMutex(Mutex* mutex) {
  if (!mutex) return;
  DeleteCriticalSection(&mutex->native);
  delete mutex;
}

void lockMutex(Mutex* mutex) { EnterCriticalSection(&mutex->native); }
bool tryLockMutex(Mutex* mutex) { return TryEnterCriticalSection(&mutex->native) != 0; }
void unlockMutex(Mutex* mutex) { LeaveCriticalSection(&mutex->native); }

bool performanceCounter(std::int64_t* counts) {
  LARGE_INTEGER value;
  if (!counts || !QueryPerformanceCounter(&value)) return false;
  *counts = value.QuadPart;
  return true;
}

bool performanceFrequency(std::int64_t* countsPerSecond) {
  LARGE_INTEGER value;
  // A zero frequency is treated as no counter, so callers never divide by it.
  if (!countsPerSecond || !QueryPerformanceFrequency(&value) || value.QuadPart == 0) return false;
  *countsPerSecond = value.QuadPart;
  return true;
}

void sleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

bool getEnvironment(const char* name, std::string* value) {
  if (!name) return false;
  char small[512];
  // Reset, so the error read below comes from this call.
  SetLastError(0);
  DWORD length = GetEnvironmentVariableA(name, small, sizeof small);
  if (length == 0) {
    // An empty value also reports 0; only a missing variable sets this error.
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    if (value) value->clear();
    return true;
  }
  // A value that fits returns its length without the terminator; a value too large returns the
  // size it needs including the terminator, which is never below the buffer size.
  if (length < sizeof small) {
    if (value) value->assign(small, length);
    return true;
  }
  // Example: a 600-character value first returns 601, so the string holds 601 characters.
  std::string text(length, '\0');
  length = GetEnvironmentVariableA(name, &text[0], length);
  // The second call returns the length without the terminator, 600 in the example, which trims the
  // extra character.
  text.resize(length);
  if (value) *value = text;
  return true;
}

void setEnvironment(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }
// A null value deletes the variable.
void unsetEnvironment(const char* name) { SetEnvironmentVariableA(name, nullptr); }

std::string currentDirectory() {
  char buffer[MAX_PATH + 1];
  // Returns the needed size when the buffer is too small, so only a shorter length is a complete
  // path.
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

bool changeDirectory(const char* path) { return SetCurrentDirectoryA(path) != 0; }
// Null security attributes give the directory the default security.
bool makeDirectory(const char* path) { return CreateDirectoryA(path, nullptr) != 0; }
char pathSeparator() { return '\\'; }

std::string pluginFileName(const char* baseName) { return std::string(baseName) + ".dll"; }
const char* hostLibraryName() { return "grabhost.dll"; }

}  // namespace orca::templates::platform::os
