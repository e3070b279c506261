// The abstract applet instance the exports forward to, and its virtual operations in
// slot order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "../host/host_binding.h"
#include "../metadata/parameter_record.h"

namespace orca::config {
class Fg_ConfigFileParser;
}

namespace orca::instance {

class FgDsWrapper {
 public:
  FgDsWrapper();
  FgDsWrapper(const FgDsWrapper&) = delete;
  FgDsWrapper& operator=(const FgDsWrapper&) = delete;

  virtual bool readConfigValues(config::Fg_ConfigFileParser& parser) = 0;
  virtual void writeConfigValues(config::Fg_ConfigFileParser& parser) = 0;
  virtual int processChannelToDma(unsigned channel) = 0;
  virtual int mapDmaToFormat(unsigned dma) = 0;
  virtual int setDmaAlignment(unsigned dma, int alignment) = 0;
  virtual int getDmaAlignment(unsigned dma) = 0;
  // Destroys the host binding (library, HAP handle, records), then the record map.
  virtual ~FgDsWrapper() noexcept(false);
  virtual void buildParameterInfo() = 0;
  virtual int setParameterWithType(int id, const void* value, unsigned port, int type) = 0;
  virtual int getParameterWithType(int id, void* value, unsigned port, int type) = 0;
  virtual int getParameterIdByName(const char* name) = 0;
  virtual const char* getParameterName(int index) = 0;
  virtual int getParameterId(int index) = 0;
  virtual int getNrOfParameter() = 0;
  virtual int saveConfig(void* hostHandle, const char* path);
  virtual int loadConfig(void* hostHandle, const char* path);
  // The port's register description, produced anew: a null buffer asks for the length
  // (text + 1); sets the last error.
  virtual int getParameterInfoXML(void* instanceRef, int port, char* buffer, std::size_t* length);
  virtual void* allocShading(void* a, void* b, void* c);
  virtual int freeShading(void* a, void* b, void* c);
  virtual int setSubValueLine(void* a, void* b, void* c, float value);
  virtual int setMultValueLine(void* a, void* b, void* c, float value);
  virtual int setFixedPatternNoiseLine(void* a, void* b, void* c, int value);
  virtual int getMaxLine(void* a, void* b, void* c);
  virtual int getAccess(void* a, void* b, void* c);
  virtual int freeAccess(void* a, void* b, void* c);
  virtual int writeActLine(void* a, void* b, void* c);
  // Fallbacks over the design's first 64 items (item i has mask bit i).
  virtual std::uint64_t getEventMask(const char* name);
  virtual const char* getEventName(std::uint64_t mask);
  virtual const char* getVendorName() = 0;
  virtual const char* getAppletName() = 0;
  virtual const char* getConfigVersion() = 0;
  virtual int getLoadAppletId() = 0;

  std::unique_ptr<host::HostBinding> binding;
  // (port, parameter identifier) -> the parameter's information record.
  std::map<int, std::map<int, metadata::ParameterRecord*>> portProperties;
  bool draEnabled = false;
};

}  // namespace orca::instance
