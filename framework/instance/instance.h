// The applet instance of every deliverable: the framework's FgDsWrapperImpl, built
// from the applet's declarations (applet_definition.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../diagnostics/direct_access.h"
#include "../diagnostics/settings_store.h"
#include "../params/events.h"
#include "../params/port.h"
#include "../params/registers.h"
#include "../params/registry.h"
#include "applet_definition.h"
#include "fgds_wrapper.h"
#include "locks.h"

namespace orca::instance {

// Splits a module's file path at its last '\\' or '/' and cuts the file name at its
// last '.': "dir/Twin.port.so" gives directory "dir" and base name "Twin.port".
void splitModulePath(const std::string& path, std::string* directory, std::string* baseName);

class FgDsWrapperImpl : public FgDsWrapper {
 public:
  explicit FgDsWrapperImpl(const AppletDefinition& definition);
  ~FgDsWrapperImpl() noexcept(false) override;

  // Start-up steps after the host handle exists, in the order Std_entry calls them.
  void buildRegistry();
  void bindRegisters();
  void buildParameterInfo() override;
  void postInitialise();
  void writeDefaults();

  int setParameterWithType(int id, const void* value, unsigned port, int type) override;
  int getParameterWithType(int id, void* value, unsigned port, int type) override;
  int getParameterIdByName(const char* name) override;
  const char* getParameterName(int index) override;
  int getParameterId(int index) override;
  int getNrOfParameter() override;
  std::uint64_t getEventMask(const char* name) override;
  const char* getEventName(std::uint64_t mask) override;
  const char* getVendorName() override { return "Orcavision GmbH"; }
  const char* getAppletName() override { return definition.name; }
  const char* getConfigVersion() override { return definition.configVersion; }
  int getLoadAppletId() override { return 0; }
  bool readConfigValues(config::Fg_ConfigFileParser& parser) override;
  void writeConfigValues(config::Fg_ConfigFileParser& parser) override;
  int processChannelToDma(unsigned channel) override;
  int mapDmaToFormat(unsigned dma) override;
  int setDmaAlignment(unsigned dma, int alignment) override;
  int getDmaAlignment(unsigned dma) override;

  // --- services for ports, handlers and the framework's other parts ---
  const AppletDefinition& applet() const { return definition; }
  params::RegisterTable& registers() { return registerTable; }
  const params::Registry& registry() const { return parameterRegistry; }
  host::HostBinding& host() { return *binding; }
  unsigned portCount() const { return static_cast<unsigned>(ports.size()); }
  params::PortBase& portAt(unsigned cameraIndex) { return *ports[cameraIndex]; }
  // The port of a port index through the port map; null for an unknown index.
  params::PortBase* portFor(unsigned portIndex) {
    int process = 0;
    if (!parameterRegistry.process(portIndex, &process)) return nullptr;
    return process >= 0 && static_cast<std::size_t>(process) < ports.size() ? ports[static_cast<std::size_t>(process)].get()
                                                                            : nullptr;
  }
  // A parameter's set handler called directly with the report flag clear: failures
  // are dropped (the handler has restored its cached value). False when it failed.
  bool applyQuietly(params::PortBase& port, const params::ParamSpec& parameter, params::Value value);
  // The information record of (port, identifier), null when there is none.
  metadata::ParameterRecord* record(int port, int id) const;
  const std::string& hapFileName() const { return hapName; }

  templates::platform::CriticalSection parameterLock;
  diagnostics::SettingsStore inspectSettings;
  std::string moduleName;
  std::string settingsFilePath;  // "inspect.conf" in the library's directory
  const std::int32_t zeroWord = 0;
  const std::int32_t oneWord = 1;

 private:
  int routeSet(int id, const void* value, unsigned port, int type);
  int routeGet(int id, void* value, unsigned port, int type);
  void presetCaches();

  const AppletDefinition& definition;
  std::string hapName;
  params::RegisterTable registerTable;
  params::Registry parameterRegistry;
  params::EventTables events;
  std::vector<std::unique_ptr<params::PortBase>> ports;
  diagnostics::DesignAccessList designAccess;  // enabled design parameters, in registry order
  std::vector<diagnostics::DesignRegister> registerAccess;  // until the information tree is built
};

}  // namespace orca::instance
