/*
 * Maps event names to single-bit masks and back: item j of up to 64 design items gets mask 1<<j,
 * kind-1 items enter under their own name, and each alias matching a named item enters under its
 * public name.
 */
#include "events.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "../host/runtime.h"

namespace orca::params {

void EventTables::build(void* hap, Span<EventAlias> aliases) {
  std::vector<host::Item> items;
  host::Item item{};
  while (items.size() < 64 && host::item(hap, static_cast<int>(items.size()), &item)) items.push_back(item);
  for (std::size_t j = 0; j < items.size(); ++j) {
    if (items[j].kind != 1 || !items[j].name) continue;
    std::uint64_t mask = std::uint64_t{1} << j;
    byName[items[j].name] = mask;
    byMask[mask] = items[j].name;
  }
  for (const EventAlias& alias : aliases) {
    for (std::size_t j = 0; j < items.size(); ++j) {
      if (!items[j].name || std::strcmp(items[j].name, alias.designName) != 0) continue;
      std::uint64_t mask = std::uint64_t{1} << j;
      byName[alias.publicName] = mask;
      // Replaces the design name in byMask, so name() returns the alias while mask() still accepts
      // both names.
      byMask[mask] = alias.publicName;
      break;
    }
  }
}

std::uint64_t EventTables::mask(const char* name) const {
  if (!name) return 0;
  auto it = byName.find(std::string_view(name));
  return it == byName.end() ? 0 : it->second;
}

const char* EventTables::name(std::uint64_t mask) const {
  auto it = byMask.find(mask);
  return it == byMask.end() ? nullptr : it->second.c_str();
}

}  // namespace orca::params
