/*
 * Builds the diagnostic parameters that read and write design registers and design records
 * directly. Enabling comes from environment variables or settings values that read as yes, true,
 * on or 1 in any case. DesignTree walks the host's record tree once and indexes its parameters by
 * handle and by parent. The add functions then append two top categories to an InfoTree, each new
 * record being entered in the lookup under its identifier. Register identifiers are addresses
 * offset by kDirectRegisterBase and design identifiers are handles offset by kDirectDesignBase, in
 * ranges that never overlap.
 */
#include "direct_access.h"

#include <climits>
#include <deque>
#include <unordered_set>

#include "../host/runtime.h"
#include "../instance/errors.h"
#include "os.h"

namespace orca::diagnostics {

namespace os = orca::templates::platform::os;
using metadata::ParameterRecord;

namespace {

const char* const kRegisterCategory = "Direct Register Access";
const char* const kDesignCategory = "Direct DS Access";

// Record kinds the design access can copy; others stay off under "ORCA_ENABLE_DDSA".
bool accepted(int type) {
  switch (type) {
    case metadata::kInteger:
    case metadata::kEnumeration:
    case metadata::kString:
    case metadata::kDouble:
    case metadata::kInteger64:
    case metadata::kDesignInteger:
    case metadata::kDesignInteger64:
      return true;
    default:
      return false;
  }
}

// 2^width - 1, all ones from 64 bits on.
std::uint64_t widthMaximum(int width) {
  // Width 12 gives 4095 and width 0 gives 0; from 64 on, the early return avoids shifting a 64-bit
  // one by its full width.
  if (width <= 0) return 0;
  if (width >= 64) return ~std::uint64_t{0};
  return (std::uint64_t{1} << width) - 1;
}

// A copy of a design record under `parent`: type, texts, access, attributes, limits
// and enumeration entries as the host gave them; the name and identifier are ours.
ParameterRecord* copyRecord(metadata::InfoTree& tree, int port, ParameterRecord* parent, const ParameterRecord& d,
                            const std::string& name, int id) {
  switch (d.type) {
    case metadata::kInteger:
    case metadata::kDesignInteger:
      return tree.addInteger(port, parent, d.displayName, name.c_str(), d.u.i32.min, d.u.i32.max, d.u.i32.inc,
                             d.access, d.hostAttribute, d.xmlFlag, d.unit, id, d.type);
    case metadata::kInteger64:
    case metadata::kDesignInteger64:
      return tree.addInteger64(port, parent, d.displayName, name.c_str(), d.u.i64.min, d.u.i64.max, d.u.i64.inc,
                               d.access, d.hostAttribute, d.xmlFlag, d.unit, id, d.type);
    case metadata::kDouble:
      return tree.addDouble(port, parent, d.displayName, name.c_str(), d.u.f64.min, d.u.f64.max, d.u.f64.inc,
                            d.access, d.hostAttribute, d.xmlFlag, d.unit, id);
    case metadata::kString:
      return tree.addString(port, parent, d.displayName, name.c_str(), d.u.s.text, d.access, d.hostAttribute,
                            d.xmlFlag, d.unit, id);
    case metadata::kEnumeration: {
      // Entries are copied only when the count is positive and all three arrays exist; otherwise
      // the copy is an enumeration with no entries.
      const bool complete = d.u.e.count > 0 && d.u.e.texts && d.u.e.values && d.u.e.names;
      const int count = complete ? d.u.e.count : 0;
      ParameterRecord* r = tree.addEnumeration(port, parent, d.displayName, name.c_str(), count, d.access,
                                               d.hostAttribute, d.xmlFlag, d.unit, id);
      for (int i = 0; r && i < count; ++i) tree.addEntry(r, i, d.u.e.texts[i], d.u.e.values[i], d.u.e.names[i]);
      return r;
    }
    default:
      // A kind without a known layout keeps its type; its limits stay empty.
      return tree.addInteger(port, parent, d.displayName, name.c_str(), 0, 0, 0, d.access, d.hostAttribute, d.xmlFlag,
                             d.unit, id, d.type);
  }
}

}  // namespace

bool enablesAccess(std::string value) {
  // Only ASCII letters are folded, so "On" matches while "On " with a trailing blank does not.
  for (char& c : value)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return value == "yes" || value == "true" || value == "on" || value == "1";
}

bool environmentEnables(const char* variable) {
  std::string value;
  // An unset variable disables access.
  return os::getEnvironment(variable, &value) && enablesAccess(std::move(value));
}

int designAccessId(int handle) {
  // Handle 5 becomes kDirectDesignBase + 5; a handle of zero or less, or one whose sum would pass
  // INT_MAX, gets 0, meaning no identifier.
  if (handle <= 0 || handle > INT_MAX - errors::kDirectDesignBase) return 0;
  return handle + errors::kDirectDesignBase;
}

int registerAccessId(int address) {
  // Addresses 1 to kDirectDesignBase - kDirectRegisterBase map onto identifiers up to
  // kDirectDesignBase itself, just below the lowest design identifier.
  if (address < 1 || address > errors::kDirectDesignBase - errors::kDirectRegisterBase) return 0;
  return address + errors::kDirectRegisterBase;
}

// A null root leaves all three indexes empty.
DesignTree::DesignTree(const ParameterRecord* root) {
  if (!root) return;
  // A work list of categories; a record met twice (a malformed tree) is walked once.
  std::deque<const ParameterRecord*> work{root};
  std::unordered_set<const ParameterRecord*> seen{root};
  parents.emplace(root, nullptr);
  while (!work.empty()) {
    const ParameterRecord* category = work.front();
    work.pop_front();
    // A root that is not a category is kept in parents only, and nothing below it is walked.
    if (category->type != metadata::kCategory) continue;
    const int count = category->u.c.children ? category->u.c.count : 0;
    for (int i = 0; i < count; ++i) {
      const ParameterRecord* child = category->u.c.children[i];
      // A null child or one already seen is skipped, so a cycle cannot loop forever.
      if (!child || !seen.insert(child).second) continue;
      parents.emplace(child, category);
      if (child->type == metadata::kCategory) {
        work.push_back(child);
      } else {
        // Keeps first-seen breadth-first order, which enableAll follows.
        order.push_back({child, category});
        // With two records sharing a handle, emplace keeps the first one found.
        byHandle.emplace(child->id, child);
      }
    }
    // A category chained through previousTop is another top level: it gets a null parent and is
    // walked like the root.
    const ParameterRecord* previous = category->previousTop;
    if (previous && previous->type == metadata::kCategory && seen.insert(previous).second) {
      parents.emplace(previous, nullptr);
      work.push_back(previous);
    }
  }
}

void DesignTree::enableAll(SettingsStore& settings, const std::string& section) const {
  for (const Visit& v : order)
    if (accepted(v.record->type) && v.record->parameterName) settings.set(section, v.record->parameterName, "On");
}

const ParameterRecord* DesignTree::find(int handle) const {
  auto it = byHandle.find(handle);
  return it == byHandle.end() ? nullptr : it->second;
}

const ParameterRecord* DesignTree::parentOf(const ParameterRecord* record) const {
  auto it = parents.find(record);
  // Null both for a top-level record and for one the walk never reached; addDesignAccessRecords
  // stops its chain at either.
  return it == parents.end() ? nullptr : it->second;
}

std::vector<std::string> enabledNames(const SettingsStore& settings, const std::string& section) {
  std::vector<std::string> names;
  // A key holding a NUL byte would reach the host cut short, naming something else.
  for (auto& [key, value] : settings.section(section))
    if (enablesAccess(value) && key.find('\0') == std::string::npos) names.push_back(key);
  return names;
}

std::vector<DesignRegister> designRegisters(void* hap) {
  std::vector<DesignRegister> registers;
  const int count = host::registerCount(hap);
  // A negative count reserves nothing and leaves the loop empty.
  if (count > 0) registers.reserve(static_cast<std::size_t>(count));
  // Registers are numbered from 1; a nameless index is skipped.
  for (int i = 1; i <= count; ++i) {
    const char* name = host::registerName(hap, i);
    if (!name) continue;
    const int address = host::registerAddress(hap, name);
    // A register whose address leaves the range has no identifier of its own.
    const int id = registerAccessId(address);
    // Width and writability are looked up by address, not by index.
    if (id != 0) registers.push_back({name, id, host::registerWidth(hap, address), host::registerWritable(hap, address)});
  }
  return registers;
}

void addRegisterAccessRecords(metadata::InfoTree& tree, int port, const std::vector<DesignRegister>& registers,
                              RecordLookup& lookup) {
  ParameterRecord* category = tree.addCategory(port, nullptr, kRegisterCategory);
  if (!category) return;
  tree.reserveChildren(category, static_cast<int>(registers.size()));
  std::string display, name;
  for (const DesignRegister& reg : registers) {
    // A 12-bit register named CTRL shows as "CTRL (12)", is named DRA_CTRL and gets the range 0 to
    // 4095 in steps of 1.
    display.assign(reg.name).append(" (").append(std::to_string(reg.width)).append(")");
    name.assign("DRA_").append(reg.name);
    const int access = reg.writable ? 7 : 1;
    const std::uint64_t maximum = widthMaximum(reg.width);
    // Widths above 32 need the 64-bit record kind.
    ParameterRecord* r =
        reg.width > 32 ? tree.addInteger64(port, category, display.c_str(), name.c_str(), 0,
                                           static_cast<std::int64_t>(maximum), 1, access, 1, 1, nullptr, reg.id)
                       : tree.addInteger(port, category, display.c_str(), name.c_str(), 0,
                                         static_cast<std::int32_t>(static_cast<std::uint32_t>(maximum)), 1, access, 1,
                                         1, nullptr, reg.id);
    // emplace_hint never replaces, so for a repeated identifier the first record stays in the
    // lookup.
    if (r) lookup.emplace_hint(lookup.end(), reg.id, r);
  }
}

// Entry identifiers are design identifiers, so subtracting kDirectDesignBase gives back the host
// handle.
void addDesignAccessRecords(metadata::InfoTree& tree, int port, const DesignTree& design,
                            const DesignAccessList& entries, RecordLookup& lookup) {
  ParameterRecord* top = tree.addCategory(port, nullptr, kDesignCategory);
  if (!top) return;
  // Our copy of each design category, so that a chain shared by records appears once.
  std::unordered_map<const ParameterRecord*, ParameterRecord*> copies;
  std::vector<const ParameterRecord*> chain;
  std::string name;
  for (const DesignAccessEntry& entry : entries) {
    const ParameterRecord* record = design.find(entry.id - errors::kDirectDesignBase);
    if (!record) continue;
    chain.clear();
    // The chain runs from the record's parent up to its top-level category; walking it reversed
    // creates copies from the top down.
    for (const ParameterRecord* c = design.parentOf(record); c; c = design.parentOf(c)) chain.push_back(c);
    ParameterRecord* parent = top;
    // A category that cannot be added ends the walk with a null parent, and the record is then
    // skipped.
    for (auto c = chain.rbegin(); c != chain.rend() && parent; ++c) {
      auto known = copies.find(*c);
      if (known != copies.end()) {
        parent = known->second;
      } else {
        parent = tree.addCategory(port, parent, (*c)->displayName);
        if (parent) copies.emplace(*c, parent);
      }
    }
    if (!parent) continue;
    name.assign("DDSA_").append(entry.name);
    // Unlike the register records, operator[] lets a later entry with the same identifier replace
    // the earlier one in the lookup.
    if (ParameterRecord* r = copyRecord(tree, port, parent, *record, name, entry.id)) lookup[entry.id] = r;
  }
}

}  // namespace orca::diagnostics
