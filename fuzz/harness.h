// Support for the fuzz targets: checks that keep the input when a property breaks,
// the applets the instance targets open, and what every parameter answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../tests/support/environment.h"
#include "../tests/support/instance.h"

namespace orca::fuzz {

// A broken property: prints it and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* property, const std::string& detail);
#define ORCA_FUZZ_CHECK(condition, detail)                                  \
  do {                                                                      \
    if (!(condition)) ::orca::fuzz::fail(#condition, std::string(detail)); \
  } while (0)

// The applets the instance targets open, one row each.
struct AppletRow {
  const char* name;
  unsigned ports;
};
const std::vector<AppletRow>& applets();
test::AppletLibrary& library(const AppletRow& applet);

// What every get answers (tests/support/instance.h), with values or results alone.
inline std::string answers(test::Instance& instance, const AppletRow& applet) {
  return test::answers(instance, applet.ports);
}
inline std::string results(test::Instance& instance, const AppletRow& applet) {
  return test::answers(instance, applet.ports, false);
}

// A file holding exactly the given bytes.
inline void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  test::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
}

// Consumes the input from the front: bytes, little-endian numbers, zero when used up.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : at(data), end(data + size) {}
  bool empty() const { return at == end; }
  std::uint8_t byte() { return at == end ? 0 : *at++; }
  std::uint32_t u32();
  std::uint64_t u64();
  std::string rest() { std::string r(at, end); at = end; return r; }

 private:
  const std::uint8_t* at;
  const std::uint8_t* end;
};

}  // namespace orca::fuzz
