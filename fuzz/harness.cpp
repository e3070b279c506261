#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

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
  static std::map<std::string, std::unique_ptr<test::AppletLibrary>> loaded;
  auto& slot = loaded[applet.name];
  if (!slot) slot = std::make_unique<test::AppletLibrary>(applet.name);
  return *slot;
}

std::string difference(const std::string& expected, const std::string& actual) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t begin = 0;
    while (begin < text.size()) {
      std::size_t end = text.find('\n', begin);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(begin, end - begin));
      begin = end + 1;
    }
    return out;
  };
  const std::vector<std::string> a = lines(expected), b = lines(actual);
  std::string out;
  for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
    const std::string left = i < a.size() ? a[i] : "(none)", right = i < b.size() ? b[i] : "(none)";
    if (left != right) out += "line " + std::to_string(i + 1) + ": " + left + " | " + right + "\n";
  }
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
