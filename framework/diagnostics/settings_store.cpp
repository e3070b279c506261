/*
 * Parses INI-style settings into one sorted map keyed "section::key" and serves single lookups and
 * whole-section listings from it. Each method holds the recursive mutex throughout, so loads, sets
 * and reads never interleave.
 */
#include "settings_store.h"

#include <fstream>

namespace orca::diagnostics {

using templates::platform::RecursiveMutexGuard;

namespace {
const char* const kBlanks = " \t\r\n\f\v";

std::string trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string::npos) return "";
  std::size_t end = text.find_last_not_of(kBlanks);
  return text.substr(begin, end - begin + 1);
}
}  // namespace

void SettingsStore::readFile(const std::string& path) {
  RecursiveMutexGuard guard(mutex);
  std::ifstream file(path);
  if (!file) return;
  std::string line, sectionName;
  while (std::getline(file, line)) {
    std::size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    line = trim(line);
    // A header needs a character between the brackets, so "[]" is skipped as a line without '='.
    // Keys before any header get the empty section, as in "::gain".
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      sectionName = trim(line.substr(1, line.size() - 2));
      continue;
    }
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = sectionName + "::" + trim(line.substr(0, equals));
    // emplace keeps an existing key, so the first value of a repeated key wins and a reload never
    // overwrites values from set().
    entries.emplace(key, trim(line.substr(equals + 1)));
  }
}

void SettingsStore::set(const std::string& section, const std::string& key, const std::string& value) {
  RecursiveMutexGuard guard(mutex);
  entries[section + "::" + key] = value;
}

bool SettingsStore::get(const std::string& section, const std::string& key, std::string* value) const {
  RecursiveMutexGuard guard(mutex);
  auto it = entries.find(section + "::" + key);
  if (it == entries.end()) return false;
  if (value) *value = it->second;
  return true;
}

std::vector<std::pair<std::string, std::string>> SettingsStore::section(const std::string& name) const {
  RecursiveMutexGuard guard(mutex);
  std::vector<std::pair<std::string, std::string>> out;
  std::string prefix = name + "::";
  // Keys sharing the prefix form one run in the sorted map, starting at lower_bound. The loop
  // stops at the first key outside that run, so for section "cam" the key "cam::gain" lists as
  // "gain".
  for (auto it = entries.lower_bound(prefix); it != entries.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    out.emplace_back(it->first.substr(prefix.size()), it->second);
  return out;
}

}  // namespace orca::diagnostics
