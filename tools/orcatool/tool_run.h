// The tool run in-process for tests: exit status, standard output and error.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "session.h"

namespace orca::test {

struct ToolRun {
  int status;
  std::string out;
  std::string err;

  // One JSON document per line of the output; a line that is no JSON fails the test.
  std::vector<tool::Json> documents() const {
    std::vector<tool::Json> list;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      tool::Json document = tool::Json::parse(line, nullptr, false);
      EXPECT_FALSE(document.is_discarded()) << "not JSON: " << line;
      list.push_back(document);
    }
    return list;
  }
};

inline ToolRun tool(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"orcatool"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  std::ostringstream out, err;
  int status = tool::runTool(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

inline ToolRun tool(std::initializer_list<const char*> arguments) {
  return tool(std::vector<std::string>(arguments.begin(), arguments.end()));
}

}  // namespace orca::test
