#include "fgds_wrapper.h"

#include <cstring>

#include "../host/runtime.h"
#include "errors.h"

namespace orca::instance {

FgDsWrapper::FgDsWrapper() : binding(std::make_unique<host::HostBinding>()) {}

FgDsWrapper::~FgDsWrapper() noexcept(false) {
  binding.reset();
  portProperties.clear();
}

int FgDsWrapper::getParameterInfoXML(void*, int, char*, std::size_t*) { return errors::kNotProvided; }

void* FgDsWrapper::allocShading(void*, void*, void*) { return nullptr; }
int FgDsWrapper::freeShading(void*, void*, void*) { return errors::kNotProvided; }
int FgDsWrapper::setSubValueLine(void*, void*, void*, float) { return errors::kNotProvided; }
int FgDsWrapper::setMultValueLine(void*, void*, void*, float) { return errors::kNotProvided; }
int FgDsWrapper::setFixedPatternNoiseLine(void*, void*, void*, int) { return errors::kNotProvided; }
int FgDsWrapper::getMaxLine(void*, void*, void*) { return errors::kNotProvided; }
int FgDsWrapper::getAccess(void*, void*, void*) { return errors::kNotProvided; }
int FgDsWrapper::freeAccess(void*, void*, void*) { return errors::kNotProvided; }
int FgDsWrapper::writeActLine(void*, void*, void*) { return errors::kNotProvided; }

std::uint64_t FgDsWrapper::getEventMask(const char* name) {
  if (!name) return 0;
  host::Item item{};
  for (int i = 0; i < 64 && host::item(binding->hapHandle, i, &item); ++i)
    if (item.name && std::strcmp(item.name, name) == 0) return std::uint64_t{1} << i;
  return 0;
}

const char* FgDsWrapper::getEventName(std::uint64_t mask) {
  host::Item item{};
  for (int i = 0; i < 64 && host::item(binding->hapHandle, i, &item); ++i)
    if ((std::uint64_t{1} << i) == mask) return item.name;
  return nullptr;
}

}  // namespace orca::instance
