// The design registers an applet uses, by name, and the register identifiers the host
// gave for them. Ports declare the registers they need at construction; binding asks
// the host once per name; the writer and reader hand values to the host unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orca::host {
class HostBinding;
}

namespace orca::params {

using RegisterRef = std::uint16_t;

class RegisterTable {
 public:
  // The register of that name, declared once however many ports use it.
  RegisterRef declare(const std::string& name);
  // Resolves every name through the host (no check: an unresolved name keeps what the
  // host answered, and the host refuses accesses with it later).
  void bind(const host::HostBinding& host);
  void attach(const host::HostBinding& host) { binding = &host; }

  // With report set, a null value raises -2070 and a host failure raises its code;
  // with report clear, both are ignored.
  void write(RegisterRef r, const void* value, unsigned port, int type, bool report) const;
  void read(RegisterRef r, void* value, unsigned port, int type, bool report) const;

  std::size_t size() const { return names.size(); }
  const std::string& name(RegisterRef r) const { return names[r]; }
  std::int32_t id(RegisterRef r) const { return ids[r]; }
  bool find(const std::string& name, RegisterRef* out) const;

 private:
  std::vector<std::string> names;
  std::vector<std::int32_t> ids;
  const host::HostBinding* binding = nullptr;
};

}  // namespace orca::params
