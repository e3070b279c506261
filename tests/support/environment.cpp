/*
 * Implements the scoped environment and working-directory helpers plus small file and text
 * utilities; each scoped helper saves the previous state in its constructor and puts it back in
 * its destructor, so nested instances unwind in reverse order.
 */
#include "environment.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "applet_library.h"
#include "os.h"

namespace orca::test {

namespace os = orca::templates::platform::os;

ScopedEnvironment::ScopedEnvironment(const char* variable, const char* value) : name(variable) {
  // Records whether the variable existed, so the destructor can tell an empty variable from an
  // absent one and remove it again.
  wasSet = os::getEnvironment(variable, &previous);
  if (value) os::setEnvironment(variable, value);
  else os::unsetEnvironment(variable);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (wasSet) os::setEnvironment(name.c_str(), previous.c_str());
  else os::unsetEnvironment(name.c_str());
}

ScratchDirectory::ScratchDirectory(const std::string& name) : previous(os::currentDirectory()) {
  full = joinPath(previous, name);
  std::error_code ignored;
  // Any existing folder of that name is removed first so the test starts empty; failures here are
  // ignored rather than reported.
  std::filesystem::remove_all(full, ignored);
  std::filesystem::create_directories(full, ignored);
  os::changeDirectory(full.c_str());
}

ScratchDirectory::~ScratchDirectory() { os::changeDirectory(previous.c_str()); }

std::string ScratchDirectory::file(const std::string& name) const { return joinPath(full, name); }

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string readTextFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

void removeFile(const std::string& path) { std::remove(path.c_str()); }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t begin = 0;
  // A final line feed ends the last line without adding an empty one: "a\n\nb\n" gives "a", "",
  // "b", and "" gives no lines.
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return out;
}

std::string lineDifference(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = lines(expected), b = lines(actual);
  std::string out;
  // Lines are compared by index, so one inserted line reports every later line as different; the
  // side that runs out shows (none).
  for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
    const std::string left = i < a.size() ? a[i] : "(none)", right = i < b.size() ? b[i] : "(none)";
    if (left != right) out += "  expected " + left + "\n  actual   " + right + "\n";
  }
  return out;
}

}  // namespace orca::test
