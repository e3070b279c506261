/*
 * Implements the applet instance from an AppletDefinition. The constructor reads the diagnostics
 * switch and the inspection settings found beside the library file, creates one port per
 * definition port, and presets the cached values. buildRegistry then fills the parameter registry,
 * the optional DRA_ and DDSA_ entries, the descriptions and the event table. buildParameterInfo
 * turns the definition's tree into per-port records kept in portProperties, and it finds
 * parameters only through the registry and the register list, so it depends on buildRegistry
 * having run first. writeDefaults pushes default values through each parameter's setter.
 */
#include "instance.h"

#include <cstring>
#include <stdexcept>

#include "../diagnostics/direct_access.h"
#include "../host/runtime.h"
#include "../metadata/info_builder.h"
#include "errors.h"
#include "os.h"

namespace orca::instance {

namespace os = orca::templates::platform::os;
using params::ParamSpec;
using params::PortBase;
using params::Value;

namespace {

// Any function of this library: its address finds the library's own file.
void moduleAnchor() {}

}  // namespace

// Splits at the last slash or backslash and drops everything from the last dot of the file name:
// "/opt/lib/a.b.so" gives "/opt/lib" and "a.b". A path with no separator gives an empty directory.
void splitModulePath(const std::string& path, std::string* directory, std::string* baseName) {
  std::size_t slash = path.find_last_of("\\/");
  *directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
  *baseName = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = baseName->rfind('.');
  if (dot != std::string::npos) baseName->erase(dot);
}

FgDsWrapperImpl::FgDsWrapperImpl(const AppletDefinition& applet) : definition(applet) {
  draEnabled = diagnostics::environmentEnables("ORCA_ENABLE_DRA");
  moduleName = "none";
  // If the path cannot be found, or lacks a directory or a base name, moduleName stays "none" and
  // no settings file is read.
  char path[261];
  if (os::moduleFileName(reinterpret_cast<const void*>(&moduleAnchor), path, sizeof path)) {
    std::string directory, file;
    splitModulePath(path, &directory, &file);
    if (!directory.empty() && !file.empty()) {
      moduleName = file;
      settingsFilePath = directory + os::pathSeparator() + "inspect.conf";
      inspectSettings.readFile(settingsFilePath);
    }
  }
  hapName = std::string(definition.name) + ".hap";
  // Port i is created with a reference to this instance and its index.
  for (unsigned i = 0; i < definition.portCount; ++i) ports.push_back(definition.createPort(*this, i));
  presetCaches();
}

FgDsWrapperImpl::~FgDsWrapperImpl() noexcept(false) = default;

// Initial values are written first and defaults overwrite them, so a default wins. Parameters with
// a negative slot have no cache entry, and a default matches every parameter carrying its id.
void FgDsWrapperImpl::presetCaches() {
  for (auto& port : ports) {
    for (const ParamSpec& parameter : definition.parameters)
      if (parameter.slot >= 0 && port->offers(parameter)) port->cached(parameter.slot) = parameter.initial;
    for (const DefaultEntry& entry : definition.defaults)
      for (const ParamSpec& parameter : definition.parameters)
        if (parameter.id == entry.id && parameter.slot >= 0 && port->offers(parameter)) port->cached(parameter.slot) = entry.value;
  }
}

void FgDsWrapperImpl::buildRegistry() {
  // Design access for every parameter of the host's design tree, on request.
  if (diagnostics::environmentEnables("ORCA_ENABLE_DDSA"))
    if (const auto* root = static_cast<const metadata::ParameterRecord*>(binding->hostParameterInfo()))
      diagnostics::DesignTree(root).enableAll(inspectSettings, moduleName);

  // Registry port i is mapped to instance port i.
  for (unsigned i = 0; i < ports.size(); ++i) parameterRegistry.mapPort(static_cast<int>(i), static_cast<int>(i));

  // With no registration order the definition's own order is used. Otherwise only ids that appear
  // in the list are added, in the list's order.
  if (definition.registrationOrder.empty()) {
    for (const ParamSpec& parameter : definition.parameters) parameterRegistry.addParameter(parameter);
  } else {
    for (int id : definition.registrationOrder)
      for (const ParamSpec& parameter : definition.parameters)
        if (parameter.id == id) parameterRegistry.addParameter(parameter);
  }

  if (draEnabled) {
    // Each design register becomes an entry named DRA_ followed by the register's name.
    registerAccess = diagnostics::designRegisters(binding->hapHandle);
    parameterRegistry.reserve(registerAccess.size());
    for (const diagnostics::DesignRegister& reg : registerAccess)
      parameterRegistry.addRegisterEntry(std::string("DRA_") + reg.name, reg.id);
  }

  // Design parameters enabled in the applet's section of the inspection settings,
  // when the host knows them.
  for (std::string& name : diagnostics::enabledNames(inspectSettings, moduleName)) {
    const int id = diagnostics::designAccessId(binding->parameterIdOf(name.c_str()));
    // A zero id is skipped, so that name gets neither a registry entry nor a record.
    if (id == 0) continue;
    parameterRegistry.addDesignEntry("DDSA_" + name, id);
    // The name is moved only after the "DDSA_" entry has been built from it.
    designAccess.push_back({std::move(name), id});
  }

  for (unsigned i = 0; i < ports.size(); ++i)
    for (const ParamSpec& parameter : definition.parameters)
      if (ports[i]->offers(parameter))
        parameterRegistry.addDescription(static_cast<int>(i), parameter.name, parameter.hostAnswered ? "" : parameter.description);

  events.build(binding->hapHandle, definition.eventAliases);
}

void FgDsWrapperImpl::bindRegisters() { registerTable.bind(*binding); }

// Walks the definition's tree once per port. A category node opens a section; any other node is
// looked up by id in the registry and skipped if it is unknown or not offered by that port.
void FgDsWrapperImpl::buildParameterInfo() {
  // The host's design tree, indexed once for the design access records of every port.
  std::unique_ptr<diagnostics::DesignTree> design;
  if (!designAccess.empty())
    design = std::make_unique<diagnostics::DesignTree>(
        static_cast<const metadata::ParameterRecord*>(binding->hostParameterInfo()));
  for (auto& port : ports) {
    const int index = static_cast<int>(port->index());
    metadata::InfoBuilder builder(*binding->parameterInfo, index);
    for (const metadata::TreeNode& node : definition.tree) {
      if (node.category) {
        builder.open(node.category);
        continue;
      }
      const ParamSpec* parameter = parameterRegistry.find(node.id);
      if (!parameter || !port->offers(*parameter)) continue;
      const params::EnumList* entries =
          parameter->info.type == metadata::kEnumeration ? port->enumeration(parameter->info.enumKey) : nullptr;
      // builder.add may return null, and only non-null records are kept.
      if (metadata::ParameterRecord* r = builder.add(*parameter, entries)) portProperties[index][parameter->id] = r;
    }
    if (draEnabled)
      diagnostics::addRegisterAccessRecords(*binding->parameterInfo, index, registerAccess, portProperties[index]);
    if (design)
      diagnostics::addDesignAccessRecords(*binding->parameterInfo, index, *design, designAccess, portProperties[index]);
  }
  // The register list served the registry and the records; it is not kept.
  std::vector<diagnostics::DesignRegister>().swap(registerAccess);
}

void FgDsWrapperImpl::postInitialise() {
  if (definition.postInitialise) definition.postInitialise(*this);
}

// Sends every default to every port that offers the parameter; setter failures are ignored.
void FgDsWrapperImpl::writeDefaults() {
  for (auto& port : ports)
    for (const DefaultEntry& entry : definition.defaults) {
      const ParamSpec* parameter = parameterRegistry.find(entry.id);
      if (parameter && port->offers(*parameter)) applyQuietly(*port, *parameter, entry.value);
    }
}

// Returns false when there is no setter, when the parameter is read-only, or when the setter
// throws an int. Exceptions of any other type propagate to the caller.
bool FgDsWrapperImpl::applyQuietly(PortBase& port, const ParamSpec& parameter, Value value) {
  if (!parameter.set || parameter.access == params::Access::ReadOnly) return false;
  try {
    parameter.set(port, parameter, value);
    return true;
  } catch (int) {
    return false;
  }
}

// Returns null when either the port or the id is missing, and never inserts an entry, unlike the
// operator[] used in buildParameterInfo.
metadata::ParameterRecord* FgDsWrapperImpl::record(int port, int id) const {
  auto table = portProperties.find(port);
  if (table == portProperties.end()) return nullptr;
  auto it = table->second.find(id);
  return it == table->second.end() ? nullptr : it->second;
}

int FgDsWrapperImpl::getNrOfParameter() { return parameterRegistry.count(); }

const char* FgDsWrapperImpl::getParameterName(int index) {
  const char* name = parameterRegistry.nameAt(index);
  binding->lastError = name ? 0 : errors::kInvalidParameter;
  return name;
}

int FgDsWrapperImpl::getParameterId(int index) {
  int id = parameterRegistry.idAt(index);
  // idAt reports failure by returning kInvalidParameter itself, and that value is mirrored into
  // lastError.
  binding->lastError = id == errors::kInvalidParameter ? errors::kInvalidParameter : 0;
  return id;
}

int FgDsWrapperImpl::getParameterIdByName(const char* name) {
  int id = parameterRegistry.idByName(name);
  binding->lastError = id == errors::kInvalidParameter ? errors::kInvalidParameter : 0;
  return id;
}

// Uses the event table built in buildRegistry instead of the base item walk and, unlike the base,
// sets lastError; a zero mask counts as failure.
std::uint64_t FgDsWrapperImpl::getEventMask(const char* name) {
  std::uint64_t mask = events.mask(name);
  binding->lastError = mask ? 0 : errors::kInvalidParameter;
  return mask;
}

const char* FgDsWrapperImpl::getEventName(std::uint64_t mask) {
  const char* name = events.name(mask);
  binding->lastError = name ? 0 : errors::kInvalidParameter;
  return name;
}


// This DMA operation, like the three that follow, throws std::runtime_error instead of returning a
// code.
int FgDsWrapperImpl::processChannelToDma(unsigned) {
  throw std::runtime_error("processChannelToDma() is not implemented.");
}
int FgDsWrapperImpl::mapDmaToFormat(unsigned) { throw std::runtime_error("mapDmaToFormat() is not implemented."); }
int FgDsWrapperImpl::setDmaAlignment(unsigned, int) {
  throw std::runtime_error("setDmaAlignment() is not implemented.");
}
int FgDsWrapperImpl::getDmaAlignment(unsigned) { throw std::runtime_error("getDmaAlignment() is not implemented."); }

}  // namespace orca::instance
