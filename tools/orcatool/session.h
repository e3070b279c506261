// One applet library on one simulated board, driven command by command. Every
// command yields a JSON document; the tool prints it as such (--json) or as text.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../loader/applet_library.h"

struct SimBoard;

namespace orca::instance {
struct AppletDefinition;
}
namespace orca::metadata {
struct ParameterRecord;
}
namespace orca::params {
struct ParamSpec;
}

namespace orca::tool {

// Keys keep their insertion order, so documents read in a fixed order.
using Json = nlohmann::ordered_json;
using Words = std::vector<std::string>;

// A failed command: the applet's error code (0 when the failure has none) and a text.
struct Failure {
  int code;
  std::string message;
};

// Where and how results go: text or one JSON document per command on `out`,
// failures on `err` (and, with JSON, also as a document on `out`).
struct Output {
  std::ostream* out;
  std::ostream* err;
  bool json;
};

// Prints a failure of `command`: "orcatool: <command>: error -6000 (value out of range)".
void reportFailure(const Output& output, const std::string& command, const Failure& failure);
// A JSON document as the tool prints it: on one line.
std::string serialise(const Json& document);

class Session {
 public:
  // Loads <directory>/<applet>.so or .dll; throws Failure when it cannot.
  Session(const std::string& applet, const std::string& directory, Output output);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Std_entry on a new simulated board; throws Failure when no instance results.
  void open(int flags);
  void close();
  void setTrace(bool on) { trace = on; }
  // Runs one command line and prints its result or its failure; false when it failed.
  bool run(const std::string& line);

  // What the commands report; failures are thrown as Failure. The instance-less
  // info() works before open().
  Json info() const;
  Json list();
  Json get(const std::string& what, unsigned port);
  Json describe(const std::string& what, unsigned port);
  Json tree(unsigned port);
  Json events();

  const std::string& applet() const { return name; }
  // The declarations the applet was built from, read through its instance: the tool is
  // built from the same sources as the applets it ships with.
  const instance::AppletDefinition& definition() const;
  // The declaration of an ordinary parameter, null for generated and unknown ones.
  const params::ParamSpec* declaration(int id) const;
  // The information record of (port, identifier), null when there is none.
  const metadata::ParameterRecord* record(unsigned port, int id);
  // The identifier of the record with this parameter name on any port, -2070 when there
  // is none: design access names have their identifiers only there.
  int recordIdentifier(const std::string& parameterName);
  // The value of a named constant (Info item 4352), -2070 when unknown.
  int constant(const std::string& constantName) const;
  // How many of the 31 exports the library offers, and the names of the missing ones.
  int exportCount(std::string* missing) const;

  struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    std::size_t minArguments;
    Json (Session::*collect)(const Words& arguments);
    void (*print)(std::ostream& out, const Json& result);
  };
  // The commands of `open`, in the order help lists them.
  static const std::vector<Command>& commands();

 private:
  enum class Form { Integer, Enumeration, Double, UInt64, String };
  struct Target {
    int id;
    std::string name;
    Form form;
  };
  Target resolve(const std::string& what);
  Form formOf(int id, const std::string& hint);
  static const char* formName(Form form);
  std::vector<unsigned> portsOf(const std::string& parameterName);
  loader::Ref ref() { return &instance; }
  void requireInstance() const;
  void indexRecords();
  void printTrace(std::ostream& out, int from) const;

  Json runList(const Words& a);
  Json runGet(const Words& a);
  Json runSet(const Words& a);
  Json runDescribe(const Words& a);
  Json runEvents(const Words& a);
  Json runTree(const Words& a);
  Json runXml(const Words& a);
  Json runSave(const Words& a);
  Json runLoad(const Words& a);
  Json runDefaults(const Words& a);
  Json runAcquire(const Words& a);
  Json runStop(const Words& a);
  Json runTrace(const Words& a);
  Json runEcho(const Words& a);

  std::string name;
  Output output;
  std::unique_ptr<loader::AppletLibrary> library;
  SimBoard* board = nullptr;
  void* instance = nullptr;
  bool trace = false;
  // Built on first use: declarations by identifier, records by (port, identifier) and
  // record identifiers by parameter name, from one walk of every port's tree.
  mutable std::map<int, const params::ParamSpec*> declarations;
  std::map<std::pair<unsigned, int>, const metadata::ParameterRecord*> records;
  std::map<std::string, int> recordIdentifiers;
  bool recordsIndexed = false;
};

}  // namespace orca::tool
