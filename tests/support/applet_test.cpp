#include "applet_test.h"

#include <map>

namespace orca::test {

AppletLibrary& applet(const std::string& name) {
  static std::map<std::string, std::unique_ptr<AppletLibrary>> loaded;
  auto& slot = loaded[name];
  if (!slot) slot = std::make_unique<AppletLibrary>(name);
  return *slot;
}

}  // namespace orca::test
