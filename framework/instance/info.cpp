// Info: answers about the applet without an instance, from constants of the library.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "../host/host_binding.h"
#include "applet_definition.h"
#include "errors.h"
#include "exports.h"

namespace errors = orca::errors;
using orca::instance::AppletDefinition;

namespace {

// Symbolic constants of every enumeration value the applet's parameters take, built
// once; repeated names carry the same value, the later one wins.
const std::map<std::string, int, std::less<>>& constants(const AppletDefinition& applet) {
  // This is a function-local static, built from the applet passed on the first call and reused
  // afterwards. The argument given on later calls does not change the table.
  static const std::map<std::string, int, std::less<>> table = [&] {
    std::map<std::string, int, std::less<>> names;
    for (const orca::params::EnumList* list : applet.info.constants)
      for (const orca::params::EnumEntry& entry : *list) names[entry.name] = entry.value;
    return names;
  }();
  return table;
}

// Both output helpers skip a null destination. setLength always writes eight bytes, so data must
// point to at least a 64-bit slot.
void setText(const char** text, const char* value) {
  if (text) *text = value;
}

void setLength(void* data, std::uint64_t length) {
  if (data) std::memcpy(data, &length, sizeof length);
}

}  // namespace

// Items are dispatched by number. For the per-port items, index counts as a port only when it is
// below the definition's port count.
extern "C" int Info(int item, unsigned index, unsigned subIndex, void* data, const char** text) {
  const AppletDefinition& applet = orca::instance::applet();
  const unsigned ports = applet.portCount;
  const bool knownPort = index < ports;
  switch (item) {
    // These items are answered with 0 and no output.
    case 0x350: case 0x410: case 0x870: case 0x890: case 0xa00: case 0xc00: case 0xd00:
      return 0;
    case 0x411:
      setLength(data, applet.info.icon.size());
      // The icon comes back as a pointer to raw bytes through text and is not terminated; its byte
      // count goes out through data.
      setText(text, reinterpret_cast<const char*>(applet.info.icon.begin));
      return 0;
    case 0x412:
      setLength(data, applet.image.size());
      setText(text, reinterpret_cast<const char*>(applet.image.begin));
      return 0;
    case 0x413: setText(text, applet.info.firstUuid); return 0;
    case 0x414: setText(text, applet.info.secondUuid); return 0;
    case 0x415: return applet.info.item1045;
    case 0x700: case 0x750: case 0x760: case 0x1200:
      return static_cast<int>(ports);
    case 0xb00: return 1;
    case 0x800: return 0x30000;
    case 0x880: return 1874;
    case 0x900:
      // This item writes a 32-bit zero, unlike the 64-bit lengths written by setLength.
      if (data) {
        std::int32_t zero = 0;
        std::memcpy(data, &zero, sizeof zero);
      }
      return 0;
    case 0x1000: setText(text, applet.info.description); return 0;
    case 0x1010: setText(text, applet.info.category); return 0;
    case 0x1020: setText(text, applet.info.tags); return 0;
    case 0x1030:
      if (data) {
        // The handle's pointer value itself is copied into the caller's slot.
        void* handle = orca::host::lastBoardHandle();
        std::memcpy(data, &handle, sizeof handle);
      }
      return 0;
    case 0x1040:
      if (data) {
        void* handle = orca::host::lastHapHandle();
        std::memcpy(data, &handle, sizeof handle);
      }
      return 0;
    case 0x1050: setText(text, applet.name); return 0;
    case 0x1060: setText(text, applet.info.version); return 0;
    case 0x1070: setText(text, applet.info.buildVersion); return 0;
    case 0x1100: {
      // Here data is an input: a terminated name to look up. A null pointer and an unknown name
      // both give kInvalidParameter.
      if (!data) return errors::kInvalidParameter;
      const auto& table = constants(applet);
      auto it = table.find(std::string_view(static_cast<const char*>(data)));
      return it == table.end() ? errors::kInvalidParameter : it->second;
    }
    case 0x1210: case 0x1220: case 0x1250:
      // A valid port answers with a fixed value; index 2 on a two-port applet is rejected.
      return knownPort ? 1 : errors::kInvalidParameter;
    case 0x1230: case 0x1240:
      // The port index is echoed back only when subIndex is 0. On a two-port applet, index 1 with
      // subIndex 0 gives 1, and with subIndex 1 it gives kInvalidParameter.
      return knownPort && subIndex == 0 ? static_cast<int>(index) : errors::kInvalidParameter;
    case 0x1260:
      return knownPort ? 2 : errors::kInvalidParameter;
    default:
      // Any item not listed above gives kNotProvided.
      return errors::kNotProvided;
  }
}
