/*
 * Fills and queries the parameter registry. Ports map to design processes in a vector that grows
 * on demand. Names map to identifiers, the index vector keeps the enumeration order, and
 * declarations are found by identifier in an open-addressing table. addParameter feeds the name
 * table, the index and the identifier table together. addRegisterEntry and addDesignEntry feed
 * only the index and one of the two name maps. idAt resolves an index through the name table
 * alone.
 */
#include "registry.h"

#include <string_view>

#include "../instance/errors.h"

namespace orca::params {

// Negative ports are ignored; gaps left by growth read as -1, so process() reports them as
// unknown.
void Registry::mapPort(int port, int process) {
  if (port < 0) return;
  // Example: mapPort(3, 0) on an empty map gives {-1, -1, -1, 0}.
  if (static_cast<std::size_t>(port) >= portMap.size()) portMap.resize(static_cast<std::size_t>(port) + 1, -1);
  portMap[static_cast<std::size_t>(port)] = process;
}

void Registry::addParameter(const ParamSpec& parameter) {
  // A repeated name keeps the later identifier, but the index gains a second entry for it.
  names[parameter.name] = parameter.id;
  index.emplace_back(parameter.name);
  // The table keeps the declaration's address, so the ParamSpec must outlive the registry.
  insertById(parameter.id, &parameter);
}

void Registry::insertById(int id, const ParamSpec* parameter) {
  // Grows before the insert would leave the table more than half full; the first insert makes 16
  // slots, and later growth doubles the size.
  if (2 * (byIdCount + 1) > byId.size()) {
    std::vector<std::pair<int, const ParamSpec*>> old;
    old.swap(byId);
    byId.assign(old.empty() ? 16 : 2 * old.size(), {0, nullptr});
    byIdShift = 64;
    // The shift is 64 minus log2 of the size: for 16 slots the loop runs at 16, 8, 4 and 2, giving
    // 60, so slotOf keeps the top 4 bits, 0 to 15.
    for (std::size_t size = byId.size(); size > 1; size >>= 1) --byIdShift;
    // Reinserting the old entries counts them again.
    byIdCount = 0;
    for (const auto& entry : old)
      if (entry.second) insertById(entry.first, entry.second);
  }
  // The size is a power of two, so masking wraps the probe to the start.
  const std::size_t mask = byId.size() - 1;
  std::size_t at = slotOf(id, byIdShift);
  while (byId[at].second && byId[at].first != id) at = (at + 1) & mask;
  // Only a newly used slot raises the count; an identifier already present replaces its entry in
  // place.
  if (!byId[at].second) ++byIdCount;
  byId[at] = {id, parameter};  // a later declaration of an identifier replaces the earlier one
}

void Registry::addRegisterEntry(std::string name, int id) {
  names[name] = id;
  index.push_back(std::move(name));
}

void Registry::addDesignEntry(std::string name, int id) {
  designAccess[name] = id;
  index.push_back(std::move(name));
}

const char* Registry::nameAt(int i) const {
  return i >= 0 && i < count() ? index[static_cast<std::size_t>(i)].c_str() : nullptr;
}

int Registry::idAt(int i) const {
  // Out-of-range indexes answer errors::kInvalidParameter, as do names missing from the name
  // table.
  if (i < 0 || i >= count()) return errors::kInvalidParameter;
  auto name = names.find(index[static_cast<std::size_t>(i)]);
  return name == names.end() ? errors::kInvalidParameter : name->second;
}

int Registry::idByName(const char* name) const {
  // Null and empty names are refused before any lookup.
  if (!name || !*name) return errors::kInvalidParameter;
  auto it = names.find(std::string_view(name));
  return it == names.end() ? errors::kInvalidParameter : it->second;
}

const char* Registry::description(int port, const char* name) const {
  auto table = descriptions.find(port);
  // A null name is answered only after the port's table is found; both cases give null.
  if (table == descriptions.end() || !name) return nullptr;
  auto it = table->second.find(std::string_view(name));
  return it == table->second.end() ? nullptr : it->second.c_str();
}

}  // namespace orca::params
