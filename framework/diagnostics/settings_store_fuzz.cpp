// Fuzz target: the reader of "inspect.conf". The input is the file; the store holds
// what a model of the documented rules gives (comments from '#', trimmed lines,
// "[name]" sections longer than two characters, "key = value" lines, the first entry
// of a key kept), reading the file again changes nothing, and every section lists
// exactly its own keys.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../fuzz/harness.h"
#include "settings_store.h"

namespace {

std::string trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::map<std::string, std::string> model(const std::string& text, std::set<std::string>* sections) {
  std::map<std::string, std::string> entries;
  std::string section;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    line = trim(line.substr(0, line.find('#')));
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      section = trim(line.substr(1, line.size() - 2));
      sections->insert(section);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries.emplace(section + "::" + trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const char* const kPath = "inspect.conf";
  orca::fuzz::writeFile(kPath, data, size);

  orca::diagnostics::SettingsStore store;
  store.readFile(kPath);
  std::set<std::string> sections = {""};
  const std::map<std::string, std::string> expected = model(text, &sections);

  // Windows reads a text file's Ctrl-Z as its end; the model reads on.
  if (text.find('\x1a') == std::string::npos) {
    for (const auto& [key, value] : expected) {
      const std::size_t split = key.find("::");
      std::string found;
      ORCA_FUZZ_CHECK(store.get(key.substr(0, split), key.substr(split + 2), &found) && found == value,
                      "entry " + key + " reads '" + found + "', expected '" + value + "'");
    }
    std::size_t listed = 0;
    for (const std::string& section : sections) listed += store.section(section).size();
    // Keys are "section::key", so with a colon in a section name or key an entry can
    // list under two sections (section ":" key "" is also section "" key ":"); count
    // only where no name has one.
    if (text.find(':') == std::string::npos)
      ORCA_FUZZ_CHECK(listed == expected.size(), "sections list " + std::to_string(listed) + " entries, expected " +
                                                     std::to_string(expected.size()));
  }

  std::vector<std::vector<std::pair<std::string, std::string>>> before;
  for (const std::string& section : sections) before.push_back(store.section(section));
  store.readFile(kPath);
  std::size_t i = 0;
  for (const std::string& section : sections)
    ORCA_FUZZ_CHECK(store.section(section) == before[i++], "reading the file again changed section " + section);
  return 0;
}
