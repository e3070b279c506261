// Loads an applet library the way the host does and resolves its 31 exports (used by
// the tool and the tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orca::loader {

using Ref = void**;

struct AppletExports {
  void* (*Std_entry)(void* board, int* error, int flags);
  int (*Info)(int item, unsigned index, unsigned subIndex, void* data, const char** text);
  int (*Fg_setParameterWithType)(Ref, int, void*, unsigned, int);
  int (*Fg_getParameterWithType)(Ref, int, void*, unsigned, int);
  int (*Fg_getNrOfParameter)(Ref);
  const char* (*Fg_getParameterName)(Ref, int);
  int (*Fg_getParameterId)(Ref, int);
  int (*Fg_getParameterIdByName)(Ref, const char*);
  std::uint64_t (*Fg_getEventMask)(Ref, const char*);
  const char* (*Fg_getEventName)(Ref, std::uint64_t);
  void* (*Fg_getParameterInfo)(Ref, int);
  int (*Fg_getParameterInfoXML)(Ref, int, char*, std::size_t*);
  int (*Fg_saveConfig)(Ref, const char*);
  int (*Fg_loadConfig)(Ref, const char*);
  int (*Fg_AcquireEx)(Ref, unsigned, std::int64_t, int, void*);
  int (*Fg_stopAcquireEx)(Ref, unsigned, void*, int);
  std::int64_t (*Fg_getLastPicNumberEx)(Ref, unsigned, void*);
  std::int64_t (*Fg_getLastPicNumberBlockingEx)(Ref, std::int64_t, unsigned, int, void*);
  std::int64_t (*Fg_getStatusEx)(Ref, int, std::int64_t, unsigned, void*);
  int (*Fg_getAppletId)(Ref, void*);
  int (*Fg_FreeGrabber)(Ref);
  int (*Fg_getLastErrorNumber)(Ref);
  void* (*Fg_AllocShading)(Ref, void*, void*, void*);
  int (*Fg_FreeShading)(Ref, void*, void*, void*);
  int (*Shad_SetSubValueLine)(Ref, void*, void*, void*, float);
  int (*Shad_SetMultValueLine)(Ref, void*, void*, void*, float);
  int (*Shad_SetFixedPatternNoiseLine)(Ref, void*, void*, void*, int);
  int (*Shad_GetMaxLine)(Ref, void*, void*, void*);
  int (*Shad_GetAccess)(Ref, void*, void*, void*);
  int (*Shad_FreeAccess)(Ref, void*, void*, void*);
  int (*Shad_WriteActLine)(Ref, void*, void*, void*);
};

// Folder of the running test program (libraries and images lie beside it).
std::string binaryDirectory();
std::string joinPath(const std::string& directory, const std::string& file);

class AppletLibrary {
 public:
  // Loads <directory>/<name>.so or .dll; aborts the test program when that fails.
  explicit AppletLibrary(const std::string& name, const std::string& directory = binaryDirectory());
  ~AppletLibrary();
  AppletLibrary(const AppletLibrary&) = delete;
  AppletLibrary& operator=(const AppletLibrary&) = delete;

  const AppletExports& operator*() const { return exports; }
  const AppletExports* operator->() const { return &exports; }
  void* handle() const { return library; }
  // Address of an export by name, null when absent.
  void* symbol(const char* name) const;

 private:
  void* library = nullptr;
  AppletExports exports{};
};

}  // namespace orca::loader
