// One declaration per parameter: identifier and name, value form, access, the port
// bank it belongs to, its handlers, its cache slot, its description and the contents
// of its information record. The applets' tables are arrays of these; the registry,
// the dispatch, the information tree, the XML, the defaults and the configuration
// files are all built from them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "span.h"

namespace orca::params {

enum class Form : std::uint8_t { Int32, Double, UInt64, String };
enum class Access : std::uint8_t { ReadWrite, ReadOnly };

// A value in the form of its parameter, as the dispatch reads it from the caller.
union Value {
  std::uint32_t u32;
  std::int32_t i32;
  double f64;
  std::uint64_t u64;
  constexpr Value() : u64(0) {}
  constexpr explicit Value(std::uint32_t v) : u32(v) {}
  constexpr explicit Value(double v) : f64(v) {}
  static constexpr Value ofInt(std::int64_t v) { return Value(static_cast<std::uint32_t>(v)); }
  static constexpr Value ofDouble(double v) { return Value(v); }
};

// An enumeration entry: display text, value, symbolic name. One list validates values,
// fills the information records and the XML and feeds the constants of Info.
struct EnumEntry {
  const char* text;
  std::int32_t value;
  const char* name;
};

struct EnumList {
  const EnumEntry* entries = nullptr;
  std::size_t count = 0;
  template <std::size_t N>
  constexpr EnumList(const EnumEntry (&list)[N]) : entries(list), count(N) {}
  constexpr EnumList(const EnumEntry* list, std::size_t n) : entries(list), count(n) {}
  constexpr EnumList() = default;
  constexpr const EnumEntry* begin() const { return entries; }
  constexpr const EnumEntry* end() const { return entries + count; }
  const EnumEntry* find(std::int32_t value) const {
    for (const EnumEntry& e : *this)
      if (e.value == value) return &e;
    return nullptr;
  }
  bool contains(std::int32_t value) const { return find(value) != nullptr; }
};

// Applets number their enumeration lists; a port resolves a key to its own list
// (port 1 of Twinport has one more trigger mode, for example). 0 means none.
using EnumKey = std::uint8_t;

// Contents of the parameter's information record (type 0 means no record).
struct InfoSpec {
  const char* displayName = nullptr;
  std::int8_t type = 0;  // record type: 1, 3, 5, 6, 9
  std::int8_t access = 1;
  std::int8_t hostAttribute = 1;
  std::int8_t xmlFlag = 1;
  std::int64_t minInt = 0, maxInt = 0, incInt = 0;
  double min = 0, max = 0, inc = 0;
  const char* unit = nullptr;
  const char* text = nullptr;  // fixed text of a string record
  EnumKey enumKey = 0;

  constexpr InfoSpec withAccess(int flags) const { InfoSpec c = *this; c.access = static_cast<std::int8_t>(flags); return c; }
  constexpr InfoSpec withAttribute(int a) const { InfoSpec c = *this; c.hostAttribute = static_cast<std::int8_t>(a); return c; }
  constexpr InfoSpec withUnit(const char* u) const { InfoSpec c = *this; c.unit = u; return c; }
  constexpr InfoSpec withXml(int flag) const { InfoSpec c = *this; c.xmlFlag = static_cast<std::int8_t>(flag); return c; }
};

constexpr InfoSpec integerInfo(const char* display, std::int64_t min, std::int64_t max, std::int64_t inc) {
  InfoSpec s;
  s.displayName = display;
  s.type = 1;
  s.minInt = min;
  s.maxInt = max;
  s.incInt = inc;
  return s;
}
constexpr InfoSpec integer64Info(const char* display, std::int64_t min, std::int64_t max, std::int64_t inc) {
  InfoSpec s = integerInfo(display, min, max, inc);
  s.type = 9;
  return s;
}
constexpr InfoSpec doubleInfo(const char* display, double min, double max, double inc) {
  InfoSpec s;
  s.displayName = display;
  s.type = 6;
  s.min = min;
  s.max = max;
  s.inc = inc;
  return s;
}
constexpr InfoSpec enumInfo(const char* display, EnumKey key) {
  InfoSpec s;
  s.displayName = display;
  s.type = 3;
  s.enumKey = key;
  return s;
}
constexpr InfoSpec stringInfo(const char* display, const char* text) {
  InfoSpec s;
  s.displayName = display;
  s.type = 5;
  s.text = text;
  return s;
}

class PortBase;
struct ParamSpec;
// Set handlers throw the error code (an int) after restoring their cached value; get
// handlers fill the caller's buffer in the parameter's form, or throw.
using SetHandler = void (*)(PortBase& port, const ParamSpec& parameter, Value value);
using GetHandler = void (*)(PortBase& port, const ParamSpec& parameter, void* buffer);

struct ParamSpec {
  int id = 0;
  const char* name = nullptr;
  Form form = Form::Int32;
  Access access = Access::ReadWrite;
  // A port serves the parameters of the banks it offers (Twinport's port 0 has the
  // outputs of bank 1, port 1 those of bank 2; bank 0 is on every port).
  std::uint8_t bank = 0;
  // Answered by the host: a get is forwarded with the caller's port and type code.
  bool hostAnswered = false;
  std::int16_t slot = -1;  // port cache slot holding the value, -1 none
  std::int16_t arg = 0;    // handler argument: generator, output or module number
  Value initial;           // what the constructor stores in the slot, unless a default overrides it
  const char* description = "";
  // What the parameter reference adds to the description; never answered to callers.
  const char* note = nullptr;
  SetHandler set = nullptr;
  GetHandler get = nullptr;
  InfoSpec info;

  constexpr ParamSpec readOnly() const { ParamSpec c = *this; c.access = Access::ReadOnly; return c; }
  constexpr ParamSpec inBank(int b) const { ParamSpec c = *this; c.bank = static_cast<std::uint8_t>(b); return c; }
  constexpr ParamSpec answeredByHost() const { ParamSpec c = readOnly(); c.hostAnswered = true; return c; }
  constexpr ParamSpec cachedIn(int s) const { ParamSpec c = *this; c.slot = static_cast<std::int16_t>(s); return c; }
  constexpr ParamSpec startsAt(Value v) const { ParamSpec c = *this; c.initial = v; return c; }
  constexpr ParamSpec withArg(int a) const { ParamSpec c = *this; c.arg = static_cast<std::int16_t>(a); return c; }
  constexpr ParamSpec describedAs(const char* text) const { ParamSpec c = *this; c.description = text; return c; }
  constexpr ParamSpec notedAs(const char* text) const { ParamSpec c = *this; c.note = text; return c; }
  constexpr ParamSpec handledBy(SetHandler s, GetHandler g) const { ParamSpec c = *this; c.set = s; c.get = g; return c; }
  constexpr ParamSpec readBy(GetHandler g) const { ParamSpec c = *this; c.get = g; return c; }
  constexpr ParamSpec withInfo(const InfoSpec& i) const { ParamSpec c = *this; c.info = i; return c; }
};

constexpr ParamSpec param(int id, const char* name, Form form) {
  ParamSpec s;
  s.id = id;
  s.name = name;
  s.form = form;
  return s;
}

// Writes the parameter's name once: P(FG_WIDTH) is the identifier and its text.
#define ORCA_PARAM(id) id, #id

}  // namespace orca::params
