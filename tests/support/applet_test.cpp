/*
 * Shares loaded applet libraries among tests and extracts the description text from an installed
 * image.
 */
#include "applet_test.h"

#include <map>

#include "environment.h"

namespace orca::test {

AppletLibrary& applet(const std::string& name) {
  // One library per name, loaded on its first request and kept for the rest of the program.
  static std::map<std::string, std::unique_ptr<AppletLibrary>> loaded;
  auto& slot = loaded[name];
  if (!slot) slot = std::make_unique<AppletLibrary>(name);
  return *slot;
}

std::string installedDescription(const std::string& appletName) {
  const std::string image = readFile(joinPath(binaryDirectory(), appletName + ".hap"));
  const std::size_t headerEnd = image.find('\n');
  const std::string header = image.substr(0, headerEnd);  // "ORCAHAP 1 <length> <sha256>"
  // Skips past the second space: for the header "ORCAHAP 1 120 ab" the length starts at index 10
  // and reads "120".
  const std::size_t lengthStart = header.find(' ', header.find(' ') + 1) + 1;
  const std::size_t length = std::stoul(header.substr(lengthStart, header.find(' ', lengthStart) - lengthStart));
  return image.substr(headerEnd + 1, length);
}

}  // namespace orca::test
