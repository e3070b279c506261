// Saving and loading configurations: the header keys, then one section per port with
// the applet's keys. Loading checks the whole file first, stores phase-1 values into
// the port caches and applies phase-2 values through the set handlers directly (no
// lock, last error untouched), port by port.
#include <clocale>
#include <cstring>
#include <vector>

#include "../instance/errors.h"
#include "../instance/instance.h"
#include "config_file_parser.h"

namespace orca::instance {

using config::ConfigKey;
using config::Fg_ConfigFileParser;
using params::Form;
using params::ParamSpec;
using params::PortBase;
using params::Value;

namespace {

// The locale the configuration operations select for the process. Numbers in the
// files do not depend on it (the parser formats and reads them locale-free).
void selectEnglishLocale() { std::setlocale(LC_ALL, "English"); }

// Reads one key of a port section in its parameter's form.
bool readKey(Fg_ConfigFileParser& parser, int port, const ParamSpec& parameter, Value* value) {
  if (parameter.form == Form::Double) return parser.readPortDouble(port, parameter.name, &value->f64) == 0;
  int v = 0;
  if (parser.readPortInt(port, parameter.name, &v) != 0) return false;
  value->u32 = static_cast<std::uint32_t>(v);
  return true;
}

}  // namespace

int FgDsWrapper::saveConfig(void*, const char* path) {
  selectEnglishLocale();
  Fg_ConfigFileParser parser;
  if (!parser.setSaveFile(path)) {
    binding->lastError = errors::kConfigSaveFailed;
    return errors::kConfigSaveFailed;
  }
  parser.writeConfigFileHeader();
  parser.writeConfigFile("Hersteller", getVendorName());
  parser.writeConfigFile("Typ", getAppletName());
  parser.writeConfigFile("Version", getConfigVersion());
  parser.writeConfigFileIntKey("LoadAppletId", getLoadAppletId());
  parser.writeConfigFileIntKey("AktivePort", 0);
  writeConfigValues(parser);
  binding->lastError = errors::kOk;
  return errors::kOk;
}

int FgDsWrapper::loadConfig(void*, const char* path) {
  selectEnglishLocale();
  Fg_ConfigFileParser parser(path, true);
  if (!parser.checkFileExist(path) || !parser.checkFileType(path)) {
    binding->lastError = errors::kConfigLoadFailed;
    return errors::kConfigFileMissing;
  }
  char value[Fg_ConfigFileParser::kValueSize];
  int activePort = 0;
  if (parser.parseKeyFromLine("Hersteller", value) != 0 || parser.parseKeyFromLine("Typ", value) != 0 ||
      std::strcmp(value, getAppletName()) != 0 || parser.parseIntKeyFromHeader("AktivePort", &activePort) != 0 ||
      !readConfigValues(parser)) {
    binding->lastError = errors::kConfigLoadFailed;
    return errors::kConfigLoadFailed;
  }
  binding->lastError = errors::kOk;
  return errors::kOk;
}

void FgDsWrapperImpl::writeConfigValues(Fg_ConfigFileParser& parser) {
  for (unsigned i = 0; i < ports.size(); ++i) {
    PortBase& port = *ports[i];
    parser.writePortSection(static_cast<int>(i));
    for (const ConfigKey& key : definition.configKeys) {
      const ParamSpec* parameter = parameterRegistry.find(key.id);
      if (!parameter || !port.offers(*parameter)) continue;
      Value value;
      if (key.source == config::Source::Cache) {
        value = port.cached(parameter->slot);
      } else {
        try {
          parameter->get(port, *parameter, &value);
        } catch (int) {
          continue;  // a value that cannot be read is left out
        }
      }
      if (parameter->form == Form::Double) parser.wrtiteConfigFileDoubleKey(parameter->name, value.f64);
      else parser.writeConfigFileIntKey(parameter->name, static_cast<int>(value.u32));
    }
  }
}

bool FgDsWrapperImpl::readConfigValues(Fg_ConfigFileParser& parser) {
  // Every key either phase will read must be there before anything changes: a file
  // cut short leaves the instance as it was.
  for (unsigned i = 0; i < ports.size(); ++i)
    for (const ConfigKey& key : definition.configKeys) {
      const ParamSpec* parameter = parameterRegistry.find(key.id);
      Value ignored;
      if (parameter && ports[i]->offers(*parameter) && key.loading != config::kNotRead &&
          !readKey(parser, static_cast<int>(i), *parameter, &ignored))
        return false;
    }

  for (unsigned i = 0; i < ports.size(); ++i) {
    PortBase& port = *ports[i];
    const int section = static_cast<int>(i);
    // What the cache held before the load: every value that does not take effect
    // returns to it, so that a get never reports what the hardware does not hold.
    std::vector<Value> before(port.slotCount());
    for (std::size_t s = 0; s < before.size(); ++s) before[s] = port.cached(static_cast<int>(s));
    auto restore = [&](int slot) {
      if (slot >= 0) port.cached(slot) = before[static_cast<std::size_t>(slot)];
    };

    for (const ConfigKey& key : definition.configKeys) {
      const ParamSpec* parameter = parameterRegistry.find(key.id);
      Value value;
      if (!parameter || !port.offers(*parameter) || !(key.loading & config::kStore) || parameter->slot < 0) continue;
      if (!readKey(parser, section, *parameter, &value)) return false;
      port.cached(parameter->slot) = value;
    }
    for (const ConfigKey& key : definition.configKeys) {
      const ParamSpec* parameter = parameterRegistry.find(key.id);
      Value value;
      if (!parameter || !port.offers(*parameter) || !(key.loading & config::kApply)) continue;
      if (!readKey(parser, section, *parameter, &value)) return false;
      port.clearApplied();
      if (applyQuietly(port, *parameter, value)) continue;
      // Refused: its own value, and the stored values it was to put into effect but
      // did not reach before it failed.
      restore(parameter->slot);
      for (const ConfigKey& stored : definition.configKeys) {
        const ParamSpec* dependent = stored.appliedWith == key.id ? parameterRegistry.find(stored.id) : nullptr;
        if (dependent && dependent->slot >= 0 && port.offers(*dependent) && !port.wasApplied(dependent->slot))
          restore(dependent->slot);
      }
    }
  }
  return true;
}

}  // namespace orca::instance
