// Direct register access ("DRA_") and direct design access ("DDSA_"): the switches,
// the walk of the host's design parameter tree, and the information records of both
// categories. The instance calls these while it builds its registry and its tree;
// nothing here is applet-specific.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../metadata/info_tree.h"
#include "settings_store.h"

namespace orca::diagnostics {

// "yes", "true", "on" or "1" after lower-casing, nothing else (no blanks, no other digit).
bool enablesAccess(std::string value);
// Whether the environment variable is set to a value that enablesAccess.
bool environmentEnables(const char* variable);

// A design access entry: the design parameter's name (without "DDSA_") and its identifier.
struct DesignAccessEntry {
  std::string name;
  int id;
};
using DesignAccessList = std::vector<DesignAccessEntry>;

// The identifier of a design parameter's host handle, or 0 when the handle has none
// (0, negative, or too large to stay in the design access range).
int designAccessId(int handle);
// The identifier of a register address, or 0 when the address lies outside the range
// of direct register access (1 to 1000000): identifier 1000000 is an ordinary one and
// 1000001 on design access, so a register at address 0 or past 1000000 has none.
int registerAccessId(int address);

// The host's design parameter tree, walked breadth-first through every category's
// children and the chain of top-level categories, each record visited once.
class DesignTree {
 public:
  explicit DesignTree(const metadata::ParameterRecord* root);

  // Every parameter of a kind the walk accepts (1, 3, 5, 6, 9, 11, 12) set to "On" in
  // `section` (what "ORCA_ENABLE_DDSA" asks for).
  void enableAll(SettingsStore& settings, const std::string& section) const;
  // The first parameter record with this host handle in walk order, null when none.
  const metadata::ParameterRecord* find(int handle) const;
  // The category that holds a record (a parameter or a category), null at top level.
  const metadata::ParameterRecord* parentOf(const metadata::ParameterRecord* record) const;

 private:
  struct Visit {
    const metadata::ParameterRecord* record;
    const metadata::ParameterRecord* parent;
  };
  std::vector<Visit> order;  // parameters in walk order
  std::unordered_map<const metadata::ParameterRecord*, const metadata::ParameterRecord*> parents;
  std::unordered_map<int, const metadata::ParameterRecord*> byHandle;
};

// The enabled keys of `section`, in the store's order; a key holding a NUL byte is none.
std::vector<std::string> enabledNames(const SettingsStore& settings, const std::string& section);

// A register of the design as the runtime describes it; the name is the runtime's.
struct DesignRegister {
  const char* name;
  int id;  // 1000000 + address
  int width;
  bool writable;
};
// The registers of the opened design that have a direct access identifier, in the
// runtime's order (indexes 1 to its register count).
std::vector<DesignRegister> designRegisters(void* hap);

using RecordLookup = std::map<int, metadata::ParameterRecord*>;

// The "Direct Register Access" category of a port, one record per register; every
// record also enters `lookup` under its identifier.
void addRegisterAccessRecords(metadata::InfoTree& tree, int port, const std::vector<DesignRegister>& registers,
                              RecordLookup& lookup);

// The "Direct DS Access" category of a port: for each entry the chain of its design
// categories (each created once) and a copy of its design record.
void addDesignAccessRecords(metadata::InfoTree& tree, int port, const DesignTree& design,
                            const DesignAccessList& entries, RecordLookup& lookup);

}  // namespace orca::diagnostics
