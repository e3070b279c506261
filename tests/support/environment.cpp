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
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string readTextFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

void removeFile(const std::string& path) { std::remove(path.c_str()); }

}  // namespace orca::test
