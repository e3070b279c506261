/*
 * Keeps register names and host ids in parallel vectors indexed by RegisterRef: declare adds a
 * name once with id 0, bind fills every id from the host and keeps the binding, and write and read
 * pass the stored id with the caller's value, port and type to the host.
 */
#include "registers.h"

#include "../host/host_binding.h"
#include "../instance/errors.h"

namespace orca::params {

RegisterRef RegisterTable::declare(const std::string& name) {
  RegisterRef existing;
  // A repeated name returns its first reference.
  if (find(name, &existing)) return existing;
  names.push_back(name);
  ids.push_back(0);
  return static_cast<RegisterRef>(names.size() - 1);
}

bool RegisterTable::find(const std::string& name, RegisterRef* out) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) {
      *out = static_cast<RegisterRef>(i);
      return true;
    }
  return false;
}

void RegisterTable::bind(const host::HostBinding& host) {
  binding = &host;
  for (std::size_t i = 0; i < names.size(); ++i) ids[i] = host.parameterIdOf(names[i].c_str());
}

void RegisterTable::write(RegisterRef r, const void* value, unsigned port, int type, bool report) const {
  if (!value) {
    if (report) throw errors::kInvalidParameter;
    return;
  }
  // Without a binding the access fails with kHostFunctionMissing, thrown only when report is set.
  int result = binding ? binding->setHostParameter(ids[r], value, port, type) : errors::kHostFunctionMissing;
  if (result != 0 && report) throw result;
}

void RegisterTable::read(RegisterRef r, void* value, unsigned port, int type, bool report) const {
  if (!value) {
    if (report) throw errors::kInvalidParameter;
    return;
  }
  int result = binding ? binding->getHostParameter(ids[r], value, port, type) : errors::kHostFunctionMissing;
  if (result != 0 && report) throw result;
}

}  // namespace orca::params
