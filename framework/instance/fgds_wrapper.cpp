/*
 * Supplies the default bodies of the abstract applet instance: its destructor, the per-port
 * register description returned as text, a group of operations that only report not-provided, and
 * event lookups that walk the design's items through the host binding. All of these bodies read
 * through binding, which the constructor creates, so binding must be non-null whenever they run.
 */
#include "fgds_wrapper.h"

#include <cstring>
#include <new>
#include <string>

#include "../host/runtime.h"
#include "../metadata/parameter_info_xml.h"
#include "errors.h"

namespace orca::instance {

FgDsWrapper::FgDsWrapper() : binding(std::make_unique<host::HostBinding>()) {}

FgDsWrapper::~FgDsWrapper() noexcept(false) {
  // Members are destroyed in reverse declaration order, so without this explicit reset
  // portProperties would go before binding; resetting here releases the binding first.
  binding.reset();
  portProperties.clear();
}

int FgDsWrapper::getParameterInfoXML(void*, int port, char* buffer, std::size_t* length) {
  // Every exit goes through finish, so lastError is written on success as well as on each failure.
  auto finish = [this](int code) {
    binding->lastError = code;
    return code;
  };
  if (!length) return finish(errors::kInvalidParameter);
  // A buffer with zero capacity cannot hold even the terminator, while a null buffer with zero
  // length is a valid size query.
  if (*length == 0 && buffer) return finish(errors::kBufferTooSmall);
  // Also a port outside the container's four has no tree.
  if (!binding->parameterInfo->root(port)) return finish(errors::kNoParameterInfo);
  std::string text;
  try {
    text = metadata::ParameterInfoBuilderXML(*binding->parameterInfo, getAppletName(), port).build();
  } catch (const std::bad_alloc&) {
    return finish(errors::kBufferTooSmall);
  }
  if (buffer) {
    // The text must fit together with its terminator: 10 characters need a length of at least 11,
    // and with 10 the call fails and leaves *length unchanged.
    if (text.size() >= *length) return finish(errors::kBufferTooSmall);
    std::memcpy(buffer, text.data(), text.size());
    // The rest of the caller's buffer is zeroed, terminator included: 10 characters in a 16-byte
    // buffer leave bytes 10 to 15 zero.
    std::memset(buffer + text.size(), 0, *length - text.size());
  }
  *length = text.size() + 1;
  return finish(errors::kOk);
}

// Shading and line defaults: allocation yields null, the rest return kNotProvided, and none of
// them touch lastError.
void* FgDsWrapper::allocShading(void*, void*, void*) { return nullptr; }
int FgDsWrapper::freeShading(void*, void*, void*) { return errors::kNotProvided; }
int FgDsWrapper::setSubValueLine(void*, void*, void*, float) { return errors::kNotProvided; }
int FgDsWrapper::setMultValueLine(void*, void*, void*, float) { return errors::kNotProvided; }
int FgDsWrapper::setFixedPatternNoiseLine(void*, void*, void*, int) { return errors::kNotProvided; }
int FgDsWrapper::getMaxLine(void*, void*, void*) { return errors::kNotProvided; }
int FgDsWrapper::getAccess(void*, void*, void*) { return errors::kNotProvided; }
int FgDsWrapper::freeAccess(void*, void*, void*) { return errors::kNotProvided; }
int FgDsWrapper::writeActLine(void*, void*, void*) { return errors::kNotProvided; }

// The scan stops at index 64, because bit 64 cannot be shifted into the mask, or earlier at the
// first index the host does not fill. The first exact, case-sensitive name match at index i gives
// bit i. lastError is left alone.
std::uint64_t FgDsWrapper::getEventMask(const char* name) {
  if (!name) return 0;
  host::Item item{};
  for (int i = 0; i < 64 && host::item(binding->hapHandle, i, &item); ++i)
    if (item.name && std::strcmp(item.name, name) == 0) return std::uint64_t{1} << i;
  return 0;
}

// Only a single-bit mask can equal 1 << i. Masks 0, 3 or all-ones therefore return null, and mask
// 4 returns the name of item 2.
const char* FgDsWrapper::getEventName(std::uint64_t mask) {
  host::Item item{};
  for (int i = 0; i < 64 && host::item(binding->hapHandle, i, &item); ++i)
    if ((std::uint64_t{1} << i) == mask) return item.name;
  return nullptr;
}

}  // namespace orca::instance
