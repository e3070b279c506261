// One applet library on one simulated board, driven command by command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../loader/applet_library.h"

struct SimBoard;

namespace orca::tool {

class Session {
 public:
  // Loads <directory>/<applet> (the library folder by default).
  explicit Session(const std::string& applet, const std::string& directory = loader::binaryDirectory());
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool loaded() const { return library != nullptr; }
  void printExports() const;
  void printInfo(bool brief) const;
  bool open(int flags);
  void close();
  void setTrace(bool on) { trace = on; }
  // Runs one command line; false when it failed.
  bool run(const std::string& line);

 private:
  enum class Form { Integer, Enumeration, Double, UInt64, String, Unknown };
  bool resolve(const std::string& text, int* id) const;
  Form formOf(int id, const std::string& hint) const;
  const void* recordOf(int id) const;
  const void* recordNamed(const std::string& parameterName) const;
  bool get(const std::string& what, unsigned port);
  bool set(const std::string& what, const std::string& value, unsigned port);
  bool list(bool summary);
  bool events(bool summary);
  bool tree(int port);
  bool xml(int port, const std::string& file);
  bool defaults(unsigned port);
  bool report(const char* what, int result) const;
  void printTrace(int from) const;

  std::string name;
  std::unique_ptr<loader::AppletLibrary> library;
  SimBoard* board = nullptr;
  void* instance = nullptr;
  bool trace = false;
};

}  // namespace orca::tool
