// The parameter information record: 128 bytes, read directly by the host. Every field
// sits at a fixed byte offset on 64-bit targets; the static_asserts below keep it so.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orca::metadata {

enum RecordType : std::int32_t {
  kCategory = 0,
  kInteger = 1,
  kEnumeration = 3,
  kString = 5,
  kDouble = 6,
  kInteger64 = 9,
  kDesignInteger = 11,    // 32-bit integer layout, only in copies of design parameters
  kDesignInteger64 = 12,  // 64-bit integer layout, only in copies of design parameters
};

struct ParameterRecord {
  std::int32_t type;        // 0
  std::int32_t childIndex;  // 4: index in the parent's child array
  char* displayName;        // 8
  char* parameterName;      // 16: null for categories
  std::int32_t access;      // 24: bit 0 readable, bit 1 writable
  std::int32_t hostAttribute;  // 28
  std::int32_t xmlFlag;        // 32: 0 leaves the parameter out of the XML
  std::int32_t id;             // 36
  union Limits {               // 40, type-specific
    struct { std::int32_t min, max, inc; } i32;               // 40, 44, 48
    struct { double min, max, inc; } f64;                     // 40, 48, 56
    struct { std::int64_t min, max, inc; } i64;               // 40, 48, 56
    struct {
      std::int32_t count;  // 40
      std::int32_t unused;
      char** texts;         // 48
      std::int32_t* values; // 56
      void* reserved;       // 64
      char** names;         // 72
    } e;
    struct { std::int64_t unused; char* text; } s;            // 48
    struct {
      std::int32_t count;  // 40
      std::int32_t unused;
      ParameterRecord** children;  // 48
      std::int32_t next;           // 56: index for the next child
      std::int32_t capacity;       // 60: room of the children array (the builder's own)
    } c;
    unsigned char raw[40];
  } u;
  ParameterRecord* previousTop;  // 80: top-level category added before this one
  ParameterRecord* nextTop;      // 88: top-level category added after this one
  std::int32_t depth;            // 96
  std::int32_t unused1;
  char* parentName;  // 104: categories only, null at top level
  char* unit;        // 112: null when none
  std::int32_t port;  // 120
  std::int32_t unused2;
};

static_assert(sizeof(ParameterRecord) == 128, "record size");
static_assert(offsetof(ParameterRecord, type) == 0, "type");
static_assert(offsetof(ParameterRecord, childIndex) == 4, "childIndex");
static_assert(offsetof(ParameterRecord, displayName) == 8, "displayName");
static_assert(offsetof(ParameterRecord, parameterName) == 16, "parameterName");
static_assert(offsetof(ParameterRecord, access) == 24, "access");
static_assert(offsetof(ParameterRecord, hostAttribute) == 28, "hostAttribute");
static_assert(offsetof(ParameterRecord, xmlFlag) == 32, "xmlFlag");
static_assert(offsetof(ParameterRecord, id) == 36, "id");
static_assert(offsetof(ParameterRecord, u.i32.min) == 40 && offsetof(ParameterRecord, u.i32.max) == 44 &&
                  offsetof(ParameterRecord, u.i32.inc) == 48, "int32 limits");
static_assert(offsetof(ParameterRecord, u.f64.min) == 40 && offsetof(ParameterRecord, u.f64.max) == 48 &&
                  offsetof(ParameterRecord, u.f64.inc) == 56, "double limits");
static_assert(offsetof(ParameterRecord, u.i64.min) == 40 && offsetof(ParameterRecord, u.i64.max) == 48 &&
                  offsetof(ParameterRecord, u.i64.inc) == 56, "int64 limits");
static_assert(offsetof(ParameterRecord, u.e.count) == 40 && offsetof(ParameterRecord, u.e.texts) == 48 &&
                  offsetof(ParameterRecord, u.e.values) == 56 && offsetof(ParameterRecord, u.e.names) == 72,
              "enumeration");
static_assert(offsetof(ParameterRecord, u.s.text) == 48, "string");
static_assert(offsetof(ParameterRecord, u.c.count) == 40 && offsetof(ParameterRecord, u.c.children) == 48 &&
                  offsetof(ParameterRecord, u.c.next) == 56, "category");
static_assert(offsetof(ParameterRecord, previousTop) == 80, "previousTop");
static_assert(offsetof(ParameterRecord, nextTop) == 88, "nextTop");
static_assert(offsetof(ParameterRecord, depth) == 96, "depth");
static_assert(offsetof(ParameterRecord, parentName) == 104, "parentName");
static_assert(offsetof(ParameterRecord, unit) == 112, "unit");
static_assert(offsetof(ParameterRecord, port) == 120, "port");

// The parameter record of an identifier in a record's subtree, null when none.
inline const ParameterRecord* findRecord(const ParameterRecord* r, int id) {
  if (!r) return nullptr;
  if (r->type != kCategory) return r->id == id ? r : nullptr;
  for (int i = 0; i < r->u.c.count; ++i)
    if (const ParameterRecord* found = findRecord(r->u.c.children[i], id)) return found;
  return nullptr;
}

}  // namespace orca::metadata
