// Fuzz target: the reader of "inspect.conf". The input is the file; the store holds
// what a model of the documented rules gives (comments from '#', trimmed lines,
// "[name]" sections longer than two characters, "key = value" lines, the first entry
// of a key kept), reading the file again changes nothing, and every section lists
// exactly its own keys. Where the file has a section named after an applet, that
// applet, started with the file beside it, offers "DDSA_" entries for the keys of its
// section that switch design access on, in the store's order: at least those naming a
// design parameter, never one that is switched off.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../fuzz/harness.h"
#include "os.h"
#include "settings_store.h"

namespace {

// The blanks a line is trimmed of, form feed and vertical tab included.
const char* const kBlanks = " \t\r\n\f\v";

std::string trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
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

namespace os = orca::templates::platform::os;
using orca::fuzz::AppletRow;

// A copy of every applet library in one folder, so that the input can lie beside it.
const std::string& besideFolder() {
  static const std::string folder = [] {
    const std::string path = std::filesystem::absolute("beside").string();
    std::filesystem::create_directories(path);
    for (const AppletRow& applet : orca::fuzz::applets()) {
      const std::string file = os::pluginFileName(applet.name);
      orca::test::writeFile(orca::test::joinPath(path, file),
                            orca::test::readFile(orca::test::joinPath(orca::test::binaryDirectory(), file)));
    }
    return path;
  }();
  return folder;
}

orca::test::AppletLibrary& besideLibrary(const AppletRow& applet) {
  static std::map<std::string, std::unique_ptr<orca::test::AppletLibrary>> loaded;
  auto& slot = loaded[applet.name];
  if (!slot) slot = std::make_unique<orca::test::AppletLibrary>(applet.name, besideFolder());
  return *slot;
}

std::vector<std::string> designEntries(orca::test::Instance& instance) {
  std::vector<std::string> names;
  const auto& lib = instance.exports();
  for (int i = 0, n = lib.Fg_getNrOfParameter(instance.ref()); i < n; ++i) {
    const std::string name = lib.Fg_getParameterName(instance.ref(), i);
    if (name.rfind("DDSA_", 0) == 0) names.push_back(name);
  }
  return names;
}

// The entries design access for everything gives: every design parameter the walk takes.
const std::set<std::string>& designParameters(const AppletRow& applet) {
  static std::map<std::string, std::set<std::string>> known;
  auto found = known.find(applet.name);
  if (found != known.end()) return found->second;
  orca::test::ScopedEnvironment all("ORCA_ENABLE_DDSA", "1");
  orca::test::Board board;
  orca::test::Instance instance(orca::fuzz::library(applet), board);
  const std::vector<std::string> names = designEntries(instance);
  return known[applet.name] = std::set<std::string>(names.begin(), names.end());
}

bool switchesOn(std::string value) {
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value == "yes" || value == "true" || value == "on" || value == "1";
}

void checkDesignAccess(const AppletRow& applet, const orca::diagnostics::SettingsStore& store) {
  const std::set<std::string>& design = designParameters(applet);
  orca::test::writeFile(orca::test::joinPath(besideFolder(), "inspect.conf"), orca::test::readFile("inspect.conf"));
  orca::test::ScopedEnvironment none("ORCA_ENABLE_DDSA", nullptr);
  orca::test::Board board;
  orca::test::Instance instance(besideLibrary(applet), board);
  ORCA_FUZZ_CHECK(instance.ok(), "start-up failed with " + std::to_string(instance.startError()));
  const std::vector<std::string> offered = designEntries(instance);
  std::size_t at = 0;
  for (const auto& [key, value] : store.section(applet.name)) {
    const std::string name = "DDSA_" + key;
    const bool listed = at < offered.size() && offered[at] == name;
    ORCA_FUZZ_CHECK(!listed || switchesOn(value),
                    name + " is offered, its value '" + value + "' does not switch it on");
    ORCA_FUZZ_CHECK(listed || !switchesOn(value) || !design.count(name), name + " is switched on but not offered");
    at += listed ? 1 : 0;
  }
  ORCA_FUZZ_CHECK(at == offered.size(), "entries offered beyond the section's keys, from " + offered[at]);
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

  for (const AppletRow& applet : orca::fuzz::applets())
    if (sections.count(applet.name) && text.find('\x1a') == std::string::npos) checkDesignAccess(applet, store);
  return 0;
}
