// What a parameter handler works on: one camera port, with its index, its parameter
// cache, its registers and its information records. Applets derive their port types
// from it; the handlers of a feature group are written once for every port.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parameter.h"
#include "registers.h"

namespace orca::instance {
class FgDsWrapperImpl;
}

namespace orca::params {

class PortBase {
 public:
  PortBase(instance::FgDsWrapperImpl& owner, unsigned index, std::uint32_t banks, Value* cache, std::size_t slots);
  PortBase(const PortBase&) = delete;
  PortBase& operator=(const PortBase&) = delete;
  virtual ~PortBase() = default;

  unsigned index() const { return portIndex; }
  bool offers(const ParamSpec& parameter) const { return (bankMask >> parameter.bank) & 1u; }
  std::uint32_t banks() const { return bankMask; }
  instance::FgDsWrapperImpl& instance() const { return owner; }

  // The port's own enumeration list for a key, null when it has none.
  virtual const EnumList* enumeration(EnumKey key) const;

  Value& cached(int slot) { return cache[slot]; }
  const Value& cached(int slot) const { return cache[slot]; }
  std::size_t slotCount() const { return slots; }

  // Cached values a handler put into effect on behalf of another parameter: the
  // configuration loader keeps a loaded value that a refused handler applied before
  // it failed, and returns the others to their pre-load values.
  void markApplied(int slot) { applied[static_cast<std::size_t>(slot)] = true; }
  bool wasApplied(int slot) const { return applied[static_cast<std::size_t>(slot)]; }
  void clearApplied() { applied.assign(slots, false); }

  // Register access on behalf of this port (its index goes with every access), report
  // flag set: a failure throws the host's code.
  RegisterRef declare(const std::string& registerName);
  void write(RegisterRef r, std::uint32_t value) const;
  std::uint32_t read(RegisterRef r) const;
  void writeValue(RegisterRef r, const void* value, int type) const;
  void readValue(RegisterRef r, void* buffer, int type) const;
  // The host's own parameters, on behalf of this port; a failure throws the host's code.
  void setHostParameter(int id, const void* value, int type) const;
  void getHostParameter(int id, void* buffer, int type) const;

  // Updates of this port's information records; a parameter without a record is ignored.
  void setRecordAccess(int id, int flags) const;
  void setRecordMinimum(int id, std::int32_t value) const;
  void setRecordMaximum(int id, std::int32_t value) const;
  void setRecordDoubleMaximum(int id, double value) const;

 private:
  instance::FgDsWrapperImpl& owner;
  unsigned portIndex;
  std::uint32_t bankMask;
  Value* cache;
  std::size_t slots;
  std::vector<bool> applied;
};

// Throws an error code; the one way handlers report failures.
[[noreturn]] inline void raise(int code) { throw code; }

// Restores a cached value unless commit() was called: set handlers store the new value
// first and keep it only when every register write succeeded.
class CacheRestore {
 public:
  CacheRestore(Value& slot) : target(slot), saved(slot) {}
  CacheRestore(const CacheRestore&) = delete;
  CacheRestore& operator=(const CacheRestore&) = delete;
  ~CacheRestore() {
    if (!kept) target = saved;
  }
  void commit() { kept = true; }
  const Value& previous() const { return saved; }

 private:
  Value& target;
  Value saved;
  bool kept = false;
};

}  // namespace orca::params
