// Parameter set and get of the instance: null check, the parameter lock for the whole
// access, routing of the three identifier ranges, the per-port handler, and the last
// error. Thrown integer codes become results here and nowhere else.
#include <cstring>

#include "../host/runtime.h"
#include "../instance/errors.h"
#include "../instance/instance.h"

namespace orca::instance {

using params::Form;
using params::ParamSpec;
using params::PortBase;
using params::Value;
using templates::platform::CriticalSectionGuard;

namespace {

// The caller's value in the parameter's own form; the type code is not consulted.
Value readValue(const void* buffer, Form form) {
  Value v;
  switch (form) {
    case Form::Int32: std::memcpy(&v.u32, buffer, sizeof v.u32); break;
    case Form::Double: std::memcpy(&v.f64, buffer, sizeof v.f64); break;
    case Form::UInt64: std::memcpy(&v.u64, buffer, sizeof v.u64); break;
    // String parameters carry nothing through a Value, so none of its members is filled here.
    case Form::String: break;
  }
  return v;
}

}  // namespace

// The null check comes before the lock, so a null buffer is refused at once even while another
// thread holds the lock; both paths record the result as the last error.
int FgDsWrapperImpl::setParameterWithType(int id, const void* value, unsigned port, int type) {
  if (!value) {
    binding->lastError = errors::kInvalidParameter;
    return errors::kInvalidParameter;
  }
  // Held through routing and the handler, so a handler that reads, changes and writes back its
  // cached value cannot interleave with another access to this instance.
  CriticalSectionGuard guard(parameterLock);
  int result = routeSet(id, value, port, type);
  binding->lastError = result;
  return result;
}

int FgDsWrapperImpl::getParameterWithType(int id, void* value, unsigned port, int type) {
  if (!value) {
    binding->lastError = errors::kInvalidParameter;
    return errors::kInvalidParameter;
  }
  CriticalSectionGuard guard(parameterLock);
  int result = routeGet(id, value, port, type);
  binding->lastError = result;
  return result;
}

int FgDsWrapperImpl::routeSet(int id, const void* value, unsigned port, int type) {
  // Ranges are tested from the top: an identifier above 2000000 is a design item (2000004 is host
  // item 4, on the caller's port); with direct register access on, 2000000 and anything above
  // 1000000 is a raw address (1000005 is address 5); with it off, such identifiers reach ordinary
  // dispatch and are refused there.
  if (id > errors::kDirectDesignBase)
    return binding->setHostParameter(id - errors::kDirectDesignBase, value, port, type);
  if (draEnabled && id > errors::kDirectRegisterBase)
    return host::rawWrite(binding->boardHandle, binding->hapHandle, id - errors::kDirectRegisterBase, value);
  try {
    PortBase* p = portFor(port);
    if (!p) return errors::kInvalidParameter;
    // The description query is get-only and gives the read-only code here; it is checked before
    // the registry lookup, so the buffer's contents do not matter.
    if (id == errors::kDescriptionQuery) return errors::kHostFunctionMissing;
    const ParamSpec* parameter = parameterRegistry.find(id);
    // An identifier the port does not serve is refused like an unknown one.
    if (!parameter || !p->offers(*parameter)) return errors::kInvalidParameter;
    if (parameter->access == params::Access::ReadOnly) return errors::kHostFunctionMissing;
    if (!parameter->set) return errors::kInvalidParameter;
    parameter->set(*p, *parameter, readValue(value, parameter->form));
    return errors::kOk;
  } catch (int code) {
    return code;
  }
}

int FgDsWrapperImpl::routeGet(int id, void* value, unsigned port, int type) {
  if (id > errors::kDirectDesignBase)
    return binding->getHostParameter(id - errors::kDirectDesignBase, value, port, type);
  if (draEnabled && id > errors::kDirectRegisterBase)
    return host::rawRead(binding->boardHandle, binding->hapHandle, id - errors::kDirectRegisterBase, value);
  try {
    PortBase* p = portFor(port);
    if (!p) return errors::kInvalidParameter;
    // Here the port argument picks whose description table is searched and the buffer holds the
    // name; the text, terminator included, overwrites it through memmove, so the caller's buffer
    // must hold the longest description.
    if (id == errors::kDescriptionQuery) {
      // The buffer holds a parameter name and receives its description.
      const char* text = parameterRegistry.description(static_cast<int>(port), static_cast<const char*>(value));
      if (!text) return errors::kInvalidParameter;
      std::memmove(value, text, std::strlen(text) + 1);
      return errors::kOk;
    }
    const ParamSpec* parameter = parameterRegistry.find(id);
    if (!parameter || !p->offers(*parameter)) return errors::kInvalidParameter;
    // Host-answered parameters go to the host with the caller's own port and type code, so a
    // type-4 get receives 8 bytes.
    if (parameter->hostAnswered) return binding->getHostParameter(id, value, port, type);
    if (!parameter->get) return errors::kInvalidParameter;
    parameter->get(*p, *parameter, value);
    return errors::kOk;
  } catch (int code) {
    return code;
  }
}

}  // namespace orca::instance
