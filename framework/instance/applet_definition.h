// What an applet declares and the framework builds from: its names, embedded images,
// applet information, parameter table, ports, defaults, event aliases and the layout
// of its parameter information tree. Each applet
// library defines applet() once; the framework never names an applet.
#pragma once

#include <cstddef>
#include <memory>

#include "../config/config_keys.h"
#include "../metadata/tree_layout.h"
#include "../params/events.h"
#include "../params/parameter.h"
#include "../params/port.h"

namespace orca::instance {

class FgDsWrapperImpl;

struct ImageBlock {
  const unsigned char* begin = nullptr;
  const unsigned char* end = nullptr;
  std::size_t size() const { return static_cast<std::size_t>(end - begin); }
};

// The answers of Info that differ between applets.
struct InfoDefinition {
  const char* description;
  const char* category;
  const char* tags;
  const char* version;
  const char* buildVersion;
  const char* firstUuid;
  const char* secondUuid;
  ImageBlock icon;
  int item1045;  // 1 for the acquisition applets, 0 for the test applet
  // The enumeration lists whose entry names item 4352 answers, in table order.
  Span<const params::EnumList*> constants;
};

// What start-up flag bit 0 does.
enum class FlagBit0 { SkipsDefaults, IsRejected };

// One step of the default configuration: a set handler call with the report flag
// clear. Applied to every port that serves the parameter, port by port.
struct DefaultEntry {
  int id;
  params::Value value;
};

struct AppletDefinition {
  const char* name;           // applet name; the HAP file is name + ".hap"
  const char* configVersion;  // "Version" of configuration files
  FlagBit0 flagBit0;
  ImageBlock image;           // the embedded hardware applet image
  InfoDefinition info;
  Span<params::ParamSpec> parameters;  // one declaration per ordinary parameter
  Span<int> registrationOrder;         // identifiers in enumeration order; empty: table order
  unsigned portCount;
  std::unique_ptr<params::PortBase> (*createPort)(FgDsWrapperImpl& instance, unsigned index);
  Span<DefaultEntry> defaults;
  void (*postInitialise)(FgDsWrapperImpl& instance);  // null when the applet has none
  Span<params::EventAlias> eventAliases;
  Span<config::ConfigKey> configKeys;  // the per-port keys of configuration files
  Span<metadata::TreeNode> tree;  // the parameter information tree, built for every port
};

// Defined by each applet library.
const AppletDefinition& applet();

}  // namespace orca::instance
