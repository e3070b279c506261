// The parameter registry: port map, name table, design-access table, index table
// (the enumeration order), per-port description tables and the lookup of a
// parameter's declaration by identifier. Built once at start-up, read-only after.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "parameter.h"

namespace orca::params {

class Registry {
 public:
  void mapPort(int port, int process) { portMap[port] = process; }
  // The design process (camera index) of a port index; false for an unknown port.
  bool process(unsigned port, int* out) const;

  // Ordinary parameter: name table, index table and identifier lookup.
  void addParameter(const ParamSpec& parameter);
  // Generated entries: "DRA_" names enter the name table, "DDSA_" names the
  // design-access table; both take the next indexes.
  void addRegisterEntry(std::string name, int id);
  void addDesignEntry(std::string name, int id);
  // Room for `count` more index entries.
  void reserve(std::size_t count) { index.reserve(index.size() + count); }
  void addDescription(int port, const std::string& name, const std::string& text) {
    descriptions[port][name] = text;
  }

  int count() const { return static_cast<int>(index.size()); }
  const char* nameAt(int i) const;  // null when absent
  int idAt(int i) const;            // -2070 when absent
  int idByName(const char* name) const;  // -2070 for null, empty or unknown names
  const ParamSpec* find(int id) const;
  // The port's description text of a parameter name, null when absent.
  const char* description(int port, const char* name) const;
  bool hasDescription(int port, const char* name) const { return description(port, name) != nullptr; }
  const std::map<std::string, int, std::less<>>& designEntries() const { return designAccess; }

 private:
  std::map<int, int> portMap;
  std::map<std::string, int, std::less<>> names;
  std::map<std::string, int, std::less<>> designAccess;
  std::vector<std::string> index;  // the enumeration order, indexes 0 to count - 1
  std::map<int, std::map<std::string, std::string, std::less<>>> descriptions;
  std::vector<std::pair<int, const ParamSpec*>> byId;  // sorted by identifier
};

}  // namespace orca::params
