// Fixture of the Selfcheck tests: an instance on a simulated board, and the board's
// access log in a compact form.
#pragma once

#include <string>
#include <vector>

#include "../tests/support/applet_test.h"

namespace orca::test {

class SelfcheckFixture : public SelfcheckTest {
 protected:
  // Every access since the log was last cleared, in order: "W name=value" and
  // "R name/type" for registers, "H id=value" and "H id?" for the host's own parameters.
  std::vector<std::string> accesses() const { return accesses(board); }
  static std::vector<std::string> accesses(const Board& b) {
    std::vector<std::string> out;
    for (const SimAccess& e : b.log()) {
      const std::string value = e.type == 5 ? number(e.real) : std::to_string(e.value);
      if (e.kind == SIM_ACCESS_REGISTER)
        out.push_back(e.write ? "W " + std::string(e.name) + "=" + value
                              : "R " + std::string(e.name) + "/" + std::to_string(e.type));
      else if (e.kind == SIM_ACCESS_HOST_PARAMETER)
        out.push_back("H " + std::to_string(e.id) + (e.write ? "=" + value : "?"));
    }
    return out;
  }
  static std::string number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
};

}  // namespace orca::test
