/*
 * Loads the host library at run time and resolves its functions by name into the HostFunctionTable
 * and a few direct pointers. It then forwards parameter and error calls through them to the host
 * handle. bind must run first, because createHostHandle looks up its creation functions in the
 * library bind loaded. Each forwarding call tests its pointer and returns a code instead of
 * calling through null. Successful creations also record their board and design handles
 * process-wide.
 */
#include "host_binding.h"

#include <atomic>

#include "../instance/errors.h"
#include "os.h"
#include "runtime.h"

namespace orca::host {

namespace os = orca::templates::platform::os;

namespace {
// Start-ups on several threads write them at once; atomic, each slot holds one
// start-up's value whole (the two slots may come from different start-ups).
std::atomic<void*> gLastBoardHandle{nullptr};
std::atomic<void*> gLastHapHandle{nullptr};

// Casts the found address to the target's function-pointer type; callers test each slot for null
// before calling it.
template <class F>
void lookUp(void* library, const char* name, F* target) {
  *target = reinterpret_cast<F>(os::findSymbol(library, name));
}
}  // namespace

// Relaxed loads are enough because each slot is read on its own, with no other memory ordered
// against it.
void* lastBoardHandle() { return gLastBoardHandle.load(std::memory_order_relaxed); }
void* lastHapHandle() { return gLastHapHandle.load(std::memory_order_relaxed); }

HostBinding::HostBinding()
    : functions(std::make_unique<HostFunctionTable>()), parameterInfo(std::make_unique<metadata::InfoTree>()) {}

HostBinding::~HostBinding() {
  if (library) os::unloadLibrary(library);
  library = nullptr;
  if (hapHandle) closeDesign(hapHandle);
  hapHandle = nullptr;
  functions.reset();
  parameterInfo.reset();
}

int HostBinding::bind(const char* libraryName) {
  library = os::loadLibrary(libraryName);
  if (!library) {
    lastError = errors::kNotSupported;
    return errors::kNotSupported;
  }
  // Lookups fill whatever names exist and bind still returns success, so every forwarding method
  // must check its own slot.
  HostFunctionTable& f = *functions;
  lookUp(library, "Fg_getAppletId", &f.getAppletId);
  lookUp(library, "Fg_setParameterWithType", &f.setParameterWithType);
  lookUp(library, "Fg_getParameterWithType", &f.getParameterWithType);
  lookUp(library, "Fg_getLastPicNumberEx", &f.getLastPicNumberEx);
  lookUp(library, "Fg_getLastPicNumberBlockingEx", &f.getLastPicNumberBlockingEx);
  lookUp(library, "Fg_FreeGrabber", &f.freeGrabber);
  lookUp(library, "Fg_getLastErrorNumber", &f.getLastErrorNumber);
  lookUp(library, "Fg_getStatusEx", &f.getStatusEx);
  lookUp(library, "Fg_AcquireEx", &f.acquireEx);
  lookUp(library, "Fg_stopAcquireEx", &f.stopAcquireEx);
  lookUp(library, "Fg_getParameterInfo", &f.getParameterInfo);
  lookUp(library, "Fg_getParameterIdByName", &parameterIdByName);
  return errors::kOk;
}

int HostBinding::createHostHandle(const char* hapFileName, void* board, void* hap, int flags) {
  lookUp(library, "Fg_InitHandleSlaveAware", &initHandleSlaveAware);
  lookUp(library, "Fg_InitHandle", &initHandle);
  lookUp(library, "Fg_getLastErrorNumber", &lastErrorNumber);
  if (!initHandleSlaveAware && !initHandle) {
    lastError = errors::kNotSupported;
    return errors::kNotSupported;
  }
  // The slave-aware creator is preferred and receives flags. The plain creator has no flags
  // parameter, so flags are dropped on that path.
  hostHandle = initHandleSlaveAware ? initHandleSlaveAware(hapFileName, board, hap, flags)
                                    : initHandle(hapFileName, board, hap);
  if (!hostHandle) {
    // With no handle to pass, the host's last error is asked for with a null host.
    int code = lastErrorNumber ? lastErrorNumber(nullptr) : errors::kHapNotOpened;
    // No handle is a failure even when the host's last error does not say so.
    if (code >= 0) code = errors::kHapNotOpened;
    lastError = code;
    return code;
  }
  // Only non-null handles are stored, so a start-up without a board leaves the previously recorded
  // board in place.
  if (board) gLastBoardHandle.store(board, std::memory_order_relaxed);
  if (hap) gLastHapHandle.store(hap, std::memory_order_relaxed);
  return errors::kOk;
}

int HostBinding::parameterIdOf(const char* name) const {
  // Gives 0, not an error code, when the host lacks the lookup function.
  return parameterIdByName ? parameterIdByName(hostHandle, name) : 0;
}

int HostBinding::setHostParameter(int id, const void* value, unsigned port, int type) const {
  if (!functions->setParameterWithType) return errors::kHostFunctionMissing;
  return functions->setParameterWithType(hostHandle, id, value, port, type);
}

int HostBinding::getHostParameter(int id, void* value, unsigned port, int type) const {
  if (!functions->getParameterWithType) return errors::kHostFunctionMissing;
  return functions->getParameterWithType(hostHandle, id, value, port, type);
}

void* HostBinding::hostParameterInfo() const {
  return functions->getParameterInfo && hostHandle ? functions->getParameterInfo(hostHandle, 0) : nullptr;
}

int HostBinding::hostLastError() const {
  if (!functions->getLastErrorNumber || !hostHandle) return errors::kHostFunctionMissing;
  return functions->getLastErrorNumber(hostHandle);
}

}  // namespace orca::host
