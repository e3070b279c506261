#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "os.h"

namespace orca::fuzz {

void fail(const char* property, const std::string& detail) {
  std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

const std::vector<AppletRow>& applets() {
  // Selfcheck's parameters arrive with its test functions; its row stays as it is.
  static const std::vector<AppletRow> rows = {{"Twinport", 2}, {"Widelane", 1}, {"Selfcheck", 1}};
  return rows;
}

test::AppletLibrary& library(const AppletRow& applet) {
  // The host library stays loaded for the whole run: instances unload it when they
  // end, and libFuzzer keeps counting into the code of every library it has seen.
  static void* const host =
      templates::platform::os::loadLibrary(test::joinPath(test::binaryDirectory(), templates::platform::os::hostLibraryName()).c_str());
  (void)host;
  static std::map<std::string, std::unique_ptr<test::AppletLibrary>> loaded;
  auto& slot = loaded[applet.name];
  if (!slot) slot = std::make_unique<test::AppletLibrary>(applet.name);
  return *slot;
}

std::uint32_t Input::u32() {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
  return v;
}

std::uint64_t Input::u64() {
  std::uint64_t low = u32();
  return low | static_cast<std::uint64_t>(u32()) << 32;
}

}  // namespace orca::fuzz
