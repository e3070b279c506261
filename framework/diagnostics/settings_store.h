// The inspection settings read from "inspect.conf" beside the library: keys are the
// section name, "::" and the key, case-sensitive. Every access holds the store's
// recursive mutex.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "locks.h"

namespace orca::diagnostics {

class SettingsStore {
 public:
  // Adds the entries of a settings file; existing entries are kept. A missing file adds nothing.
  void readFile(const std::string& path);
  void set(const std::string& section, const std::string& key, const std::string& value);
  bool get(const std::string& section, const std::string& key, std::string* value) const;
  // The (key, value) pairs of one section, in the store's order.
  std::vector<std::pair<std::string, std::string>> section(const std::string& name) const;

 private:
  mutable templates::platform::RecursiveMutex mutex;
  std::map<std::string, std::string> entries;
};

}  // namespace orca::diagnostics
