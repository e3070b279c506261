// Event names and masks. Item j of the design has mask 2^j (at most 64 items); every
// event item is known by its design name, and an applet's aliases bind public names
// to design event names.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "span.h"

namespace orca::params {

struct EventAlias {
  const char* publicName;
  const char* designName;
};

class EventTables {
 public:
  // Reads the design's items through the runtime and enters the events and aliases.
  void build(void* hap, Span<EventAlias> aliases);
  // 0 when the name is unknown (or null).
  std::uint64_t mask(const char* name) const;
  // Null when no name has this mask.
  const char* name(std::uint64_t mask) const;

 private:
  std::map<std::string, std::uint64_t, std::less<>> byName;
  std::map<std::uint64_t, std::string> byMask;
};

}  // namespace orca::params
