/*
 * Locates the folder of the running program and loads applet libraries from it, resolving each
 * export by name into a table of function pointers. binaryDirectory computes that folder once:
 * from the file name of the module holding this code, else the ORCA_BIN_DIR environment variable,
 * else ".", and made absolute against the working directory. A namespace-scope constant calls it
 * during static initialisation, so the folder is fixed before anything changes directory.
 * AppletLibrary's constructor aborts the program when the library does not load.
 */
#include "applet_library.h"

#include <cstdio>
#include <cstdlib>

#include "os.h"

namespace orca::loader {

namespace os = orca::templates::platform::os;

namespace {
// Its address lies inside this module, so moduleFileName reports the file that holds this code.
void anchor() {}
}  // namespace

namespace {
bool isAbsolute(const std::string& path) {
  // Leading "/" or "\" counts as absolute, as does a colon in second place, such as "C:\bin";
  // "bin" is relative.
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

std::string findBinaryDirectory() {
  char path[4096];
  std::string directory;
  if (os::moduleFileName(reinterpret_cast<const void*>(&anchor), path, sizeof path)) {
    std::string full(path);
    std::size_t slash = full.find_last_of("\\/");
    // A bare file name with no separator yields ".".
    directory = slash == std::string::npos ? "." : full.substr(0, slash);
  } else if (!os::getEnvironment("ORCA_BIN_DIR", &directory)) {
    directory = ".";
  }
  // Absolute, so that it stays right when a test changes the working directory.
  return isAbsolute(directory) ? directory : os::currentDirectory() + os::pathSeparator() + directory;
}
}  // namespace

std::string binaryDirectory() {
  // Computed on the first call only; later calls return the same string even after the working
  // directory changes.
  static const std::string directory = findBinaryDirectory();
  return directory;
}

namespace {
// Found at start-up, before anything changes the working directory.
const std::string kBinaryDirectoryAtStart = binaryDirectory();
}  // namespace

std::string joinPath(const std::string& directory, const std::string& file) {
  return directory + os::pathSeparator() + file;
}

AppletLibrary::AppletLibrary(const std::string& name, const std::string& directory) {
  std::string path = joinPath(directory, os::pluginFileName(name.c_str()));
  library = os::loadLibrary(path.c_str());
  if (!library) {
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), os::lastLoaderError().c_str());
    std::abort();
  }
// #fn turns the field name into the symbol string, so each field is looked up under its own name.
#define ORCA_RESOLVE(fn) exports.fn = reinterpret_cast<decltype(exports.fn)>(os::findSymbol(library, #fn))
  ORCA_RESOLVE(Std_entry);
  ORCA_RESOLVE(Info);
  ORCA_RESOLVE(Fg_setParameterWithType);
  ORCA_RESOLVE(Fg_getParameterWithType);
  ORCA_RESOLVE(Fg_getNrOfParameter);
  ORCA_RESOLVE(Fg_getParameterName);
  ORCA_RESOLVE(Fg_getParameterId);
  ORCA_RESOLVE(Fg_getParameterIdByName);
  ORCA_RESOLVE(Fg_getEventMask);
  ORCA_RESOLVE(Fg_getEventName);
  ORCA_RESOLVE(Fg_getParameterInfo);
  ORCA_RESOLVE(Fg_getParameterInfoXML);
  ORCA_RESOLVE(Fg_saveConfig);
  ORCA_RESOLVE(Fg_loadConfig);
  ORCA_RESOLVE(Fg_AcquireEx);
  ORCA_RESOLVE(Fg_stopAcquireEx);
  ORCA_RESOLVE(Fg_getLastPicNumberEx);
  ORCA_RESOLVE(Fg_getLastPicNumberBlockingEx);
  ORCA_RESOLVE(Fg_getStatusEx);
  ORCA_RESOLVE(Fg_getAppletId);
  ORCA_RESOLVE(Fg_FreeGrabber);
  ORCA_RESOLVE(Fg_getLastErrorNumber);
  ORCA_RESOLVE(Fg_AllocShading);
  ORCA_RESOLVE(Fg_FreeShading);
  ORCA_RESOLVE(Shad_SetSubValueLine);
  ORCA_RESOLVE(Shad_SetMultValueLine);
  ORCA_RESOLVE(Shad_SetFixedPatternNoiseLine);
  ORCA_RESOLVE(Shad_GetMaxLine);
  ORCA_RESOLVE(Shad_GetAccess);
  ORCA_RESOLVE(Shad_FreeAccess);
  ORCA_RESOLVE(Shad_WriteActLine);
#undef ORCA_RESOLVE
}

// After this the resolved function pointers must not be called.
AppletLibrary::~AppletLibrary() { os::unloadLibrary(library); }

void* AppletLibrary::symbol(const char* name) const { return os::findSymbol(library, name); }

}  // namespace orca::loader
