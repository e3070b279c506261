// What an applet saves in a configuration file and how loading restores it: an
// ordered list of references to parameters, the same list for every port section
// (a port writes the keys of the parameters it serves).
#pragma once

#include <cstdint>

namespace orca::config {

enum class Source : std::uint8_t {
  Cache,  // the port's cached value
  Get,    // what the parameter's get handler reports (a failing get skips the key)
};

enum Loading : std::uint8_t {
  kNotRead = 0,
  kStore = 1,          // phase 1: stored into the port's cache
  kApply = 2,          // phase 2: handed to the set handler
  kStoreAndApply = 3,
};

struct ConfigKey {
  int id;
  Source source;
  Loading loading;
  // A value stored in phase 1 that the set handler of this other key puts into effect
  // in phase 2 (0: its own handler, or none). When that handler refuses its value, the
  // stored value returns to its pre-load value unless the handler applied it first.
  int appliedWith = 0;
};

}  // namespace orca::config
