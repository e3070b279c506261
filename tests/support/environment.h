// Scoped changes of the process environment and working directory for one test.
#pragma once

#include <string>
#include <vector>

namespace orca::test {

// Sets (or with a null value removes) a variable and restores it at the end.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name, previous;
  bool wasSet;
};

// Works in a fresh, empty folder below the current one and returns at the end.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return full; }
  std::string file(const std::string& name) const;

 private:
  std::string previous, full;
};

void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
// In text mode: line ends as the process sees them ("\n" on every platform).
std::string readTextFile(const std::string& path);
bool fileExists(const std::string& path);
// The lines of a text (without their line feeds), and a report of the lines in which
// two texts differ ("" when they are equal).
std::vector<std::string> lines(const std::string& text);
std::string lineDifference(const std::string& expected, const std::string& actual);
void removeFile(const std::string& path);

}  // namespace orca::test
