// The exported call surface: null checks, forwarding to the instance or to the host,
// and the last-error rules. No exception crosses an export.
#include "exports.h"

#include <cstring>
#include <new>

#include "../host/runtime.h"
#include "errors.h"
#include "instance.h"
#include "os.h"

using orca::host::HostBinding;
using orca::host::HostFunctionTable;
using orca::instance::FgDsWrapper;
namespace errors = orca::errors;

namespace {

// A reference counts as null if either the caller's variable or the instance pointer it holds is
// null. Fg_FreeGrabber nulls the held pointer, so later calls through the same variable take this
// branch instead of touching a freed instance.
bool isNull(OrcaInstanceRef ref) { return !ref || !*ref; }

// Keeps anything but integer codes from crossing the boundary: an exhausted heap
// reports -500, any other escaped exception (a misused lock) -2070.
template <class R, class F>
R contained(R onFailure, F&& body) {
  // Every exception is caught here, so none crosses into the C caller. The result is decided by
  // the onFailure value the export passes in.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Only a fallback of kInvalidParameter is remapped on bad_alloc. For example, a set that runs
    // out of memory returns kBufferTooSmall, while Fg_saveConfig keeps kConfigSaveFailed and
    // Fg_getEventMask keeps 0.
    return onFailure == R(errors::kInvalidParameter) ? R(errors::kBufferTooSmall) : onFailure;
  } catch (...) {
    return onFailure;
  }
}

// Host-forwarding exports: -12 without the host function or the host handle; a
// negative host result takes the host's own last error, any other result clears it.
template <class R, class Fn, class... Args>
R forward(OrcaInstanceRef ref, Fn HostFunctionTable::*entry, Args... args) {
  if (isNull(ref)) return R(errors::kNullInstance);
  // Assumes that every live instance has a binding, and that the binding has a function table;
  // neither is checked here.
  HostBinding& b = *(*ref)->binding;
  // The pointer-to-member picks one host entry, so every acquisition export shares the same checks
  // and last-error handling.
  Fn function = (*b.functions).*entry;
  if (!function || !b.hostHandle) {
    // The missing-function case is recorded as the last error as well as returned, so
    // Fg_getLastErrorNumber reports it too.
    b.lastError = errors::kHostFunctionMissing;
    return R(errors::kHostFunctionMissing);
  }
  R result = function(b.hostHandle, args...);
  // The host's own error is consulted only when the result is negative. Zero or a positive count,
  // such as a picture number, resets the last error to 0.
  b.lastError = result < 0 ? b.hostLastError() : 0;
  return result;
}

// Unlike Fg_setParameterWithType, every shading result is stored as the last error, success
// included. An exception stores the contained fallback.
template <class F>
int shading(OrcaInstanceRef ref, F&& call) {
  if (isNull(ref)) return errors::kNullInstance;
  int result = contained(errors::kInvalidParameter, [&] { return call(**ref); });
  (*ref)->binding->lastError = result;
  return result;
}

}  // namespace

extern "C" {

// This export does not write lastError. Any exception becomes kInvalidParameter, or
// kBufferTooSmall when memory runs out.
int Fg_setParameterWithType(OrcaInstanceRef ref, int id, void* value, unsigned port, int type) {
  if (isNull(ref)) return errors::kNullInstance;
  return contained(errors::kInvalidParameter, [&] { return (*ref)->setParameterWithType(id, value, port, type); });
}

int Fg_getParameterWithType(OrcaInstanceRef ref, int id, void* value, unsigned port, int type) {
  if (isNull(ref)) return errors::kNullInstance;
  // 64-bit reads of 32-bit parameters arrive zero-extended.
  if (value && (type == errors::kTypeInt64 || type == errors::kTypeUInt64)) std::memset(value, 0, 8);
  // The zero-fill above must happen before the instance writes into value. If the order were
  // reversed, the memset would overwrite the value that was read.
  return contained(errors::kInvalidParameter, [&] { return (*ref)->getParameterWithType(id, value, port, type); });
}

int Fg_getNrOfParameter(OrcaInstanceRef ref) {
  // The count and the index lookups below forward directly, without contained.
  return isNull(ref) ? errors::kNullInstance : (*ref)->getNrOfParameter();
}

const char* Fg_getParameterName(OrcaInstanceRef ref, int index) {
  return isNull(ref) ? nullptr : (*ref)->getParameterName(index);
}

int Fg_getParameterId(OrcaInstanceRef ref, int index) {
  return isNull(ref) ? errors::kNullInstance : (*ref)->getParameterId(index);
}

int Fg_getParameterIdByName(OrcaInstanceRef ref, const char* name) {
  if (isNull(ref)) return errors::kNullInstance;
  return contained(errors::kInvalidParameter, [&] { return (*ref)->getParameterIdByName(name); });
}

std::uint64_t Fg_getEventMask(OrcaInstanceRef ref, const char* name) {
  if (isNull(ref)) return 0;
  return contained(std::uint64_t{0}, [&] { return (*ref)->getEventMask(name); });
}

const char* Fg_getEventName(OrcaInstanceRef ref, std::uint64_t mask) {
  if (isNull(ref)) return nullptr;
  return contained(static_cast<const char*>(nullptr), [&] { return (*ref)->getEventName(mask); });
}

// The presence of the host's getParameterInfo entry only gates the call. The tree itself comes
// from the binding's parameterInfo, and the last error is left unchanged.
void* Fg_getParameterInfo(OrcaInstanceRef ref, int port) {
  if (isNull(ref)) return nullptr;
  HostBinding& b = *(*ref)->binding;
  if (!b.functions->getParameterInfo || !b.hostHandle) return nullptr;
  return b.parameterInfo->root(port);
}

int Fg_getParameterInfoXML(OrcaInstanceRef ref, int port, char* buffer, std::size_t* length) {
  if (isNull(ref)) return errors::kNullInstance;
  // The caller's variable itself is passed to the instance as an untyped pointer. Because the
  // fallback is kBufferTooSmall, memory exhaustion yields kBufferTooSmall as well.
  return contained(errors::kBufferTooSmall,
                   [&] { return (*ref)->getParameterInfoXML(static_cast<void*>(ref), port, buffer, length); });
}

int Fg_saveConfig(OrcaInstanceRef ref, const char* path) {
  if (isNull(ref)) return errors::kNullInstance;
  // The host handle is passed along so that saving can reach the host; an escaped exception
  // reports kConfigSaveFailed.
  return contained(errors::kConfigSaveFailed, [&] { return (*ref)->saveConfig((*ref)->binding->hostHandle, path); });
}

int Fg_loadConfig(OrcaInstanceRef ref, const char* path) {
  if (isNull(ref)) return errors::kNullInstance;
  // The same pattern as saving applies, with kConfigLoadFailed as the code for an escaped
  // exception.
  return contained(errors::kConfigLoadFailed, [&] { return (*ref)->loadConfig((*ref)->binding->hostHandle, path); });
}

int Fg_AcquireEx(OrcaInstanceRef ref, unsigned dma, std::int64_t count, int flags, void* memory) {
  return forward<int>(ref, &HostFunctionTable::acquireEx, dma, count, flags, memory);
}

int Fg_stopAcquireEx(OrcaInstanceRef ref, unsigned dma, void* memory, int flags) {
  return forward<int>(ref, &HostFunctionTable::stopAcquireEx, dma, memory, flags);
}

std::int64_t Fg_getLastPicNumberEx(OrcaInstanceRef ref, unsigned dma, void* memory) {
  return forward<std::int64_t>(ref, &HostFunctionTable::getLastPicNumberEx, dma, memory);
}

std::int64_t Fg_getLastPicNumberBlockingEx(OrcaInstanceRef ref, std::int64_t picture, unsigned dma, int timeout,
                                           void* memory) {
  // The arguments reach the host in the order given here, which differs from the order of the
  // other Ex calls: the picture number comes first.
  return forward<std::int64_t>(ref, &HostFunctionTable::getLastPicNumberBlockingEx, picture, dma, timeout, memory);
}

std::int64_t Fg_getStatusEx(OrcaInstanceRef ref, int parameter, std::int64_t data, unsigned dma, void* memory) {
  return forward<std::int64_t>(ref, &HostFunctionTable::getStatusEx, parameter, data, dma, memory);
}

int Fg_getAppletId(OrcaInstanceRef ref, void* argument) {
  return forward<int>(ref, &HostFunctionTable::getAppletId, argument);
}

int Fg_FreeGrabber(OrcaInstanceRef ref) {
  if (isNull(ref)) return errors::kNullInstance;
  FgDsWrapper* instance = *ref;
  HostBinding& b = *instance->binding;
  // The host is released while the instance and its binding still exist. With no host function or
  // handle, the result is 0.
  int result = b.functions->freeGrabber && b.hostHandle ? b.functions->freeGrabber(b.hostHandle) : 0;
  *ref = nullptr;
  // Exceptions from the destructor are swallowed, and the host's result is returned. The last
  // error is not touched, because the binding may be gone.
  contained(0, [&] {
    delete instance;
    return 0;
  });
  return result;
}

int Fg_getLastErrorNumber(OrcaInstanceRef ref) {
  // Reads the stored code without changing it, so repeated calls return the same value.
  return isNull(ref) ? errors::kNullInstance : (*ref)->binding->lastError;
}

void* Fg_AllocShading(OrcaInstanceRef ref, void* a, void* b, void* c) {
  if (isNull(ref)) return nullptr;
  // This call is not wrapped in contained. A null result becomes kShadingUnavailable, and any
  // other result clears the last error.
  void* result = (*ref)->allocShading(a, b, c);
  (*ref)->binding->lastError = result ? 0 : errors::kShadingUnavailable;
  return result;
}

int Fg_FreeShading(OrcaInstanceRef ref, void* a, void* b, void* c) {
  return shading(ref, [&](FgDsWrapper& w) { return w.freeShading(a, b, c); });
}

int Shad_SetSubValueLine(OrcaInstanceRef ref, void* a, void* b, void* c, float value) {
  return shading(ref, [&](FgDsWrapper& w) { return w.setSubValueLine(a, b, c, value); });
}

int Shad_SetMultValueLine(OrcaInstanceRef ref, void* a, void* b, void* c, float value) {
  return shading(ref, [&](FgDsWrapper& w) { return w.setMultValueLine(a, b, c, value); });
}

int Shad_SetFixedPatternNoiseLine(OrcaInstanceRef ref, void* a, void* b, void* c, int value) {
  return shading(ref, [&](FgDsWrapper& w) { return w.setFixedPatternNoiseLine(a, b, c, value); });
}

int Shad_GetMaxLine(OrcaInstanceRef ref, void* a, void* b, void* c) {
  return shading(ref, [&](FgDsWrapper& w) { return w.getMaxLine(a, b, c); });
}

int Shad_GetAccess(OrcaInstanceRef ref, void* a, void* b, void* c) {
  return shading(ref, [&](FgDsWrapper& w) { return w.getAccess(a, b, c); });
}

int Shad_FreeAccess(OrcaInstanceRef ref, void* a, void* b, void* c) {
  return shading(ref, [&](FgDsWrapper& w) { return w.freeAccess(a, b, c); });
}

int Shad_WriteActLine(OrcaInstanceRef ref, void* a, void* b, void* c) {
  return shading(ref, [&](FgDsWrapper& w) { return w.writeActLine(a, b, c); });
}
}
