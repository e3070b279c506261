// The parameter registry: port map, name table, design-access table, index table
// (the enumeration order), per-port description tables and the lookup of a
// parameter's declaration by identifier. Built once at start-up, read-only after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "parameter.h"

namespace orca::params {

class Registry {
 public:
  void mapPort(int port, int process);
  // The design process (camera index) of a port index; false for an unknown port.
  bool process(unsigned port, int* out) const {
    if (port >= portMap.size() || portMap[port] < 0) return false;
    *out = portMap[port];
    return true;
  }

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
  const ParamSpec* find(int id) const {
    if (byId.empty()) return nullptr;
    const std::size_t mask = byId.size() - 1;
    for (std::size_t at = slotOf(id, byIdShift); byId[at].second; at = (at + 1) & mask)
      if (byId[at].first == id) return byId[at].second;
    return nullptr;
  }
  // The port's description text of a parameter name, null when absent.
  const char* description(int port, const char* name) const;
  bool hasDescription(int port, const char* name) const { return description(port, name) != nullptr; }
  const std::map<std::string, int, std::less<>>& designEntries() const { return designAccess; }

 private:
  std::vector<int> portMap;  // design process by port index, -1 for an unknown port
  std::map<std::string, int, std::less<>> names;
  std::map<std::string, int, std::less<>> designAccess;
  std::vector<std::string> index;  // the enumeration order, indexes 0 to count - 1
  std::map<int, std::map<std::string, std::string, std::less<>>> descriptions;
  // Declarations by identifier, hashed with open addressing into a power-of-two table
  // at most half full: a get or set finds its parameter in one or two probes.
  void insertById(int id, const ParamSpec* parameter);
  // Fibonacci hashing: the top bits of the identifier times 2^64 / golden ratio.
  static std::size_t slotOf(int id, int shift) {
    return static_cast<std::size_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9e3779b97f4a7c15ull) >> shift);
  }
  std::vector<std::pair<int, const ParamSpec*>> byId;  // a null declaration marks a free slot
  std::size_t byIdCount = 0;
  int byIdShift = 64;
};

}  // namespace orca::params
