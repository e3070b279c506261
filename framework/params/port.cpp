/*
 * Forwards a port's operations to its owning instance: register accesses go through the instance's
 * register table with this port's index and the report flag set, host parameters go to the
 * instance's host and a nonzero result is thrown, and record updates change this port's
 * information record only when the instance finds one.
 */
#include "port.h"

#include "../instance/errors.h"
#include "../instance/instance.h"

namespace orca::params {

PortBase::PortBase(instance::FgDsWrapperImpl& instance, unsigned index, std::uint32_t banks, Value* values,
                   std::size_t count)
    : owner(instance), portIndex(index), bankMask(banks), cache(values), slots(count), applied(count, false) {}

// The base port has no list of its own for any key.
const EnumList* PortBase::enumeration(EnumKey) const { return nullptr; }

RegisterRef PortBase::declare(const std::string& registerName) { return owner.registers().declare(registerName); }

void PortBase::write(RegisterRef r, std::uint32_t value) const {
  owner.registers().write(r, &value, portIndex, errors::kTypeUInt32, true);
}

std::uint32_t PortBase::read(RegisterRef r) const {
  // Zeroed so the value is defined; a failed read throws instead of returning it.
  std::uint32_t value = 0;
  owner.registers().read(r, &value, portIndex, errors::kTypeUInt32, true);
  return value;
}

void PortBase::writeValue(RegisterRef r, const void* value, int type) const {
  owner.registers().write(r, value, portIndex, type, true);
}

void PortBase::readValue(RegisterRef r, void* buffer, int type) const {
  owner.registers().read(r, buffer, portIndex, type, true);
}

void PortBase::setHostParameter(int id, const void* value, int type) const {
  int result = owner.host().setHostParameter(id, value, portIndex, type);
  if (result != 0) throw result;
}

void PortBase::getHostParameter(int id, void* buffer, int type) const {
  int result = owner.host().getHostParameter(id, buffer, portIndex, type);
  if (result != 0) throw result;
}

void PortBase::setRecordAccess(int id, int flags) const {
  if (auto* r = owner.record(static_cast<int>(portIndex), id)) r->access = flags;
}

void PortBase::setRecordMinimum(int id, std::int32_t value) const {
  // Stores into the record's 32-bit integer bounds whatever the record type.
  if (auto* r = owner.record(static_cast<int>(portIndex), id)) r->u.i32.min = value;
}

void PortBase::setRecordMaximum(int id, std::int32_t value) const {
  if (auto* r = owner.record(static_cast<int>(portIndex), id)) r->u.i32.max = value;
}

void PortBase::setRecordDoubleMaximum(int id, double value) const {
  if (auto* r = owner.record(static_cast<int>(portIndex), id)) r->u.f64.max = value;
}

}  // namespace orca::params
