/*
 * Keeps each port's parameter records in C heap memory. create checks the port and parent,
 * zero-allocates a record and copies its strings. It then links the record into its parent
 * category's child array, or onto the port's chain of top-level categories, whose newest member is
 * the port's root. Every record also goes into the port's flat list, which the destructor walks to
 * free each record once with release. A frozen port accepts no new records, and the typed add
 * functions fill in limits, text or entry arrays after create.
 */
#include "info_tree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orca::metadata {
namespace {

// Null for null text or when malloc fails; the terminating zero is copied too.
char* copyText(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  auto* out = static_cast<char*>(std::malloc(n));
  if (out) std::memcpy(out, text, n);
  return out;
}

// Gives a category's child array room for `capacity` children; false when out of memory.
bool growChildren(ParameterRecord* parent, std::size_t capacity) {
  // The array never shrinks; a request at or below the current capacity succeeds without
  // reallocating.
  if (capacity <= static_cast<std::size_t>(parent->u.c.capacity)) return true;
  // The capacity is kept as an int32, so larger requests are refused before realloc.
  if (capacity > static_cast<std::size_t>(INT32_MAX)) return false;
  auto* grown = static_cast<ParameterRecord**>(std::realloc(parent->u.c.children, sizeof(ParameterRecord*) * capacity));
  // On failure the old array and its count stay valid.
  if (!grown) return false;
  parent->u.c.children = grown;
  parent->u.c.capacity = static_cast<std::int32_t>(capacity);
  return true;
}

bool appendChild(ParameterRecord* parent, ParameterRecord* child) {
  auto count = static_cast<std::size_t>(parent->u.c.count);
  // The array doubles when full, so that n children cost O(n) copies in all.
  if (!growChildren(parent, count < static_cast<std::size_t>(parent->u.c.capacity) ? count + 1 : 2 * count + 1))
    return false;
  ParameterRecord** grown = parent->u.c.children;
  grown[count] = child;
  // childIndex is the child's position in this array, taken before count moves past it.
  child->childIndex = parent->u.c.count;
  parent->u.c.count += 1;
  parent->u.c.next = parent->u.c.count;
  return true;
}

}  // namespace

// The flat per-port lists drive the release, not the child arrays, so each record is freed once
// whatever its place in the tree.
InfoTree::~InfoTree() {
  for (Port& port : ports)
    for (ParameterRecord* record : port.records) release(record);
}

// The newest top-level category; older ones are reached through previousTop.
ParameterRecord* InfoTree::root(int port) const {
  return port >= 0 && port < kPorts ? ports[port].newest : nullptr;
}

void InfoTree::setFrozen(int port, bool frozen) {
  if (port >= 0 && port < kPorts) ports[port].frozen = frozen;
}

bool InfoTree::frozen(int port) const { return port >= 0 && port < kPorts && ports[port].frozen; }

ParameterRecord* InfoTree::create(int port, ParameterRecord* parent, int type, const char* displayName,
                                  const char* name, int access, int hostAttribute, int xmlFlag, const char* unit,
                                  int id) {
  // Children go only under categories, and only categories stand at the top, so every parameter
  // record has a category parent.
  if (port < 0 || port >= kPorts || ports[port].frozen) return nullptr;
  if (parent && parent->type != kCategory) return nullptr;
  if (!parent && type != kCategory) return nullptr;
  // calloc leaves the union, depth, links and childIndex at zero, so a top-level category has
  // depth 0 and an empty child array.
  auto* r = static_cast<ParameterRecord*>(std::calloc(1, sizeof(ParameterRecord)));
  if (!r) return nullptr;
  r->type = type;
  // A null display name becomes an empty copy, while the parameter name and unit stay null when
  // not given.
  r->displayName = copyText(displayName ? displayName : "");
  r->parameterName = copyText(name);
  r->access = access;
  r->hostAttribute = hostAttribute;
  r->xmlFlag = xmlFlag;
  r->id = id;
  r->unit = copyText(unit);
  r->port = port;
  if (parent) {
    // The record is not yet in the port's list here, so this release is the only free it gets.
    if (!appendChild(parent, r)) {
      release(r);
      return nullptr;
    }
    if (type == kCategory) {
      r->depth = parent->depth + 1;
      // Only subcategories get a depth and a parent name; parameter records keep depth 0.
      r->parentName = copyText(parent->displayName);
    }
  } else {
    Port& p = ports[port];
    // A new top-level category is linked both ways and becomes the newest, which root then
    // returns.
    r->previousTop = p.newest;
    if (p.newest) p.newest->nextTop = r;
    p.newest = r;
  }
  ports[port].records.push_back(r);
  return r;
}

void InfoTree::reserveChildren(ParameterRecord* category, int count) {
  // Makes room for count more children beyond those present. A failed allocation is ignored, and
  // appendChild tries again when it needs the room.
  if (category && category->type == kCategory && count > 0)
    growChildren(category, static_cast<std::size_t>(category->u.c.count) + static_cast<std::size_t>(count));
}

ParameterRecord* InfoTree::addCategory(int port, ParameterRecord* parent, const char* name) {
  // Categories carry no parameter name, unit or id.
  return create(port, parent, kCategory, name, nullptr, 1, 1, 1, nullptr, 0);
}

ParameterRecord* InfoTree::addInteger(int port, ParameterRecord* parent, const char* displayName, const char* name,
                                      std::int32_t min, std::int32_t max, std::int32_t inc, int access,
                                      int hostAttribute, int xmlFlag, const char* unit, int id, int type) {
  ParameterRecord* r = create(port, parent, type, displayName, name, access, hostAttribute, xmlFlag, unit, id);
  if (r) {
    r->u.i32.min = min;
    r->u.i32.max = max;
    r->u.i32.inc = inc;
  }
  return r;
}

ParameterRecord* InfoTree::addDouble(int port, ParameterRecord* parent, const char* displayName, const char* name,
                                     double min, double max, double inc, int access, int hostAttribute, int xmlFlag,
                                     const char* unit, int id) {
  ParameterRecord* r = create(port, parent, kDouble, displayName, name, access, hostAttribute, xmlFlag, unit, id);
  if (r) {
    r->u.f64.min = min;
    r->u.f64.max = max;
    r->u.f64.inc = inc;
  }
  return r;
}

ParameterRecord* InfoTree::addInteger64(int port, ParameterRecord* parent, const char* displayName, const char* name,
                                        std::int64_t min, std::int64_t max, std::int64_t inc, int access,
                                        int hostAttribute, int xmlFlag, const char* unit, int id, int type) {
  ParameterRecord* r = create(port, parent, type, displayName, name, access, hostAttribute, xmlFlag, unit, id);
  if (r) {
    r->u.i64.min = min;
    r->u.i64.max = max;
    r->u.i64.inc = inc;
  }
  return r;
}

ParameterRecord* InfoTree::addEnumeration(int port, ParameterRecord* parent, const char* displayName,
                                          const char* name, int entryCount, int access, int hostAttribute,
                                          int xmlFlag, const char* unit, int id) {
  // A negative count is refused before any record exists.
  if (entryCount < 0) return nullptr;
  ParameterRecord* r = create(port, parent, kEnumeration, displayName, name, access, hostAttribute, xmlFlag, unit, id);
  if (!r) return nullptr;
  // Each array gets one zeroed slot more than the entry count.
  auto n = static_cast<std::size_t>(entryCount) + 1;
  r->u.e.count = entryCount;
  r->u.e.texts = static_cast<char**>(std::calloc(n, sizeof(char*)));
  r->u.e.names = static_cast<char**>(std::calloc(n, sizeof(char*)));
  r->u.e.values = static_cast<std::int32_t*>(std::calloc(n, sizeof(std::int32_t)));
  // If any array is missing, count drops to 0, so addEntry rejects every index. release still
  // frees whichever arrays were allocated, since free ignores null.
  if (!r->u.e.texts || !r->u.e.names || !r->u.e.values) r->u.e.count = 0;
  return r;
}

ParameterRecord* InfoTree::addString(int port, ParameterRecord* parent, const char* displayName, const char* name,
                                     const char* text, int access, int hostAttribute, int xmlFlag, const char* unit,
                                     int id) {
  ParameterRecord* r = create(port, parent, kString, displayName, name, access, hostAttribute, xmlFlag, unit, id);
  if (r) r->u.s.text = copyText(text ? text : "");
  return r;
}

int InfoTree::addEntry(ParameterRecord* record, int index, const char* text, std::int32_t value, const char* name) {
  // -500 covers a wrong record, an index outside count and a failed copy.
  if (!record || record->type != kEnumeration || index < 0 || index >= record->u.e.count) return -500;
  // An index may be filled again. Its previous copies are freed and the slot emptied first, so a
  // failure below leaves it empty.
  std::free(record->u.e.texts[index]);
  std::free(record->u.e.names[index]);
  record->u.e.texts[index] = nullptr;
  record->u.e.names[index] = nullptr;
  // Display texts pass through a 256-byte formatting buffer, as the host expects.
  char buffer[256];
  // Texts longer than 255 characters are cut by snprintf.
  std::snprintf(buffer, sizeof buffer, "%s", text ? text : "");
  char* textCopy = copyText(buffer);
  char* nameCopy = copyText(name);
  // A null name is allowed and stored as null; only a failed copy of a given text or name counts
  // as failure.
  if (!textCopy || (name && !nameCopy)) {
    std::free(textCopy);
    std::free(nameCopy);
    return -500;
  }
  record->u.e.texts[index] = textCopy;
  record->u.e.names[index] = nameCopy;
  // The value changes only with a successful copy; after a failure the old value stays.
  record->u.e.values[index] = value;
  return 0;
}

// Works on a partly built record, since free ignores the null fields calloc left. The type decides
// which union member owns memory.
void InfoTree::release(ParameterRecord* r) {
  std::free(r->displayName);
  std::free(r->parameterName);
  std::free(r->parentName);
  std::free(r->unit);
  switch (r->type) {
    case kCategory:
      std::free(r->u.c.children);
      break;
    case kEnumeration:
      for (int i = 0; i < r->u.e.count; ++i) {
        std::free(r->u.e.texts[i]);
        std::free(r->u.e.names[i]);
      }
      std::free(r->u.e.texts);
      std::free(r->u.e.names);
      std::free(r->u.e.values);
      break;
    case kString:
      std::free(r->u.s.text);
      break;
    default:
      break;
  }
  std::free(r);
}

}  // namespace orca::metadata
