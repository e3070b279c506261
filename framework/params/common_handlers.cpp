/*
 * Shared handlers: getCached copies a port's cached slot to the caller in the parameter's form.
 * setTimeout checks the range, caches the value and forwards it to the host, and CacheRestore puts
 * the old value back if the host refuses before commit.
 */
#include "common_handlers.h"

#include <cstring>

#include "../instance/errors.h"

namespace orca::params {

void getCached(PortBase& port, const ParamSpec& parameter, void* buffer) {
  const Value& v = port.cached(parameter.slot);
  switch (parameter.form) {
    case Form::Int32: std::memcpy(buffer, &v.u32, sizeof v.u32); break;
    case Form::Double: std::memcpy(buffer, &v.f64, sizeof v.f64); break;
    case Form::UInt64: std::memcpy(buffer, &v.u64, sizeof v.u64); break;
    case Form::String: break;
  }
}

void setTimeout(PortBase& port, const ParamSpec& parameter, Value value) {
  if (value.u32 < 2 || value.u32 > 2147483646u) raise(errors::kOutOfRange);
  CacheRestore restore(port.cached(parameter.slot));
  port.cached(parameter.slot) = value;
  port.setHostParameter(kHostTimeoutParameter, &value.u32, errors::kTypeUInt32);
  restore.commit();
}

}  // namespace orca::params
