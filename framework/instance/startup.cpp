// Std_entry: the whole start-up of an applet instance, in order. A failure before the
// registry returns null with its code and releases everything created so far; the
// later steps swallow their own failures.
#include <memory>
#include <new>
#include <string>

#include "../host/runtime.h"
#include "errors.h"
#include "exports.h"
#include "instance.h"
#include "os.h"

using orca::instance::AppletDefinition;
using orca::instance::FgDsWrapper;
using orca::instance::FgDsWrapperImpl;
using orca::instance::FlagBit0;
namespace errors = orca::errors;

extern "C" FgDsWrapper* Std_entry(void* boardHandle, int* errorOut, int flags) {
  int discarded = 0;
  int& error = errorOut ? *errorOut : discarded;
  const AppletDefinition& applet = orca::instance::applet();
  const bool flagBit0 = (flags & 1) != 0;
  if (applet.flagBit0 == FlagBit0::IsRejected && flagBit0) {
    error = errors::kInvalidParameter;
    return nullptr;
  }
  try {
    auto instance = std::make_unique<FgDsWrapperImpl>(applet);
    error = instance->binding->bind(orca::templates::platform::os::hostLibraryName());
    if (error != errors::kOk) return nullptr;

    const std::string hapFile = instance->hapFileName();
    void* hap = orca::host::openDesign(hapFile.c_str(), applet.image.begin, applet.image.size());
    if (!hap) {
      error = errors::kHapNotOpened;
      return nullptr;
    }
    error = instance->binding->createHostHandle(hapFile.c_str(), boardHandle, hap, flags);
    if (error != errors::kOk) {
      orca::host::closeDesign(hap);
      return nullptr;
    }
    // From here on the instance owns the HAP handle.
    instance->binding->boardHandle = boardHandle;
    instance->binding->hapHandle = hap;

    instance->buildRegistry();
    instance->bindRegisters();
    instance->buildParameterInfo();
    instance->postInitialise();
    if (!(applet.flagBit0 == FlagBit0::SkipsDefaults && flagBit0)) instance->writeDefaults();
    return instance.release();
  } catch (const std::bad_alloc&) {
    error = errors::kBufferTooSmall;
  } catch (...) {
    error = errors::kInvalidParameter;
  }
  return nullptr;
}
