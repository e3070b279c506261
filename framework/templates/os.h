// The one interface to the operating system. Linux and Windows each implement it
// (os_linux.cpp, os_windows.cpp); no other file includes a platform header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orca::templates::platform::os {

// Dynamic libraries. load() uses the platform's standard search order for a bare
// file name; every function returns null on failure.
void* loadLibrary(const char* fileName);
// As loadLibrary, but the library's symbols also serve libraries loaded later (what a
// host process does with the host library on Linux; the same as loadLibrary on Windows).
void* loadLibraryGlobally(const char* fileName);
void* findSymbol(void* library, const char* name);
void unloadLibrary(void* library);
// Whether a library of that file name is loaded in the process (without loading it).
bool libraryLoaded(const char* fileName);
// Text of the last loader failure, for diagnostics of tools and tests.
std::string lastLoaderError();

// Full path of the module (executable or library) that contains `address`, found
// without changing the module's reference count. False when it cannot be found.
bool moduleFileName(const void* address, char* buffer, std::size_t bufferSize);

// A recursive, process-local mutex.
struct Mutex;
Mutex* createMutex();
void destroyMutex(Mutex* mutex);
void lockMutex(Mutex* mutex);
bool tryLockMutex(Mutex* mutex);
void unlockMutex(Mutex* mutex);

// High-resolution performance counter. False where the platform offers none.
bool performanceCounter(std::int64_t* counts);
bool performanceFrequency(std::int64_t* countsPerSecond);
void sleepMilliseconds(unsigned milliseconds);

// Process environment. getEnvironment() tells set (also to an empty value) from unset.
bool getEnvironment(const char* name, std::string* value);
void setEnvironment(const char* name, const char* value);
void unsetEnvironment(const char* name);

// Working directory, for tools and tests that place files beside the process.
std::string currentDirectory();
bool changeDirectory(const char* path);
bool makeDirectory(const char* path);
char pathSeparator();

// File name of a library as the platform spells it: "name.dll" or "name.so",
// and of the host library that an applet loads by bare name.
std::string pluginFileName(const char* baseName);
const char* hostLibraryName();

}  // namespace orca::templates::platform::os
