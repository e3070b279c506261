#include "bitrun.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hap_format.h"

namespace {

using orca::sim::Design;

// An opened image: the parsed design plus the C views handed out by the operations.
struct Hap {
  std::uint32_t magic = 0x48415031;  // "HAP1"
  Design design;
  std::vector<HapItemRecord> items;
  std::vector<HapParameterInfo> parameters;
  std::vector<std::vector<const char*>> entryNames, entryTexts;
  std::vector<std::vector<int>> entryValues;
  // Register positions by name and by address, so that every lookup is one probe.
  std::unordered_map<std::string_view, std::size_t> registerByName;
  std::unordered_map<int, std::size_t> registerByAddress;
};

std::atomic<int> openHandles{0};
thread_local std::string lastError;

HapValue view(const orca::sim::InitValue& v) {
  HapValue out{};
  out.kind = static_cast<int>(v.kind);
  out.integer = v.integer;
  out.real = v.real;
  out.text = v.kind == orca::sim::InitValue::Text ? v.text.c_str() : nullptr;
  return out;
}

Hap* open(const void* image, std::size_t length) {
  auto hap = std::make_unique<Hap>();
  if (!orca::sim::parseImage(image, length, &hap->design, &lastError)) return nullptr;
  const Design& d = hap->design;
  hap->parameters.resize(d.parameters.size());
  hap->entryNames.resize(d.parameters.size());
  hap->entryTexts.resize(d.parameters.size());
  hap->entryValues.resize(d.parameters.size());
  for (std::size_t i = 0; i < d.parameters.size(); ++i) {
    const auto& p = d.parameters[i];
    for (const auto& e : p.entries) {
      hap->entryNames[i].push_back(e.name.c_str());
      hap->entryTexts[i].push_back(e.text.c_str());
      hap->entryValues[i].push_back(e.value);
    }
    HapParameterInfo& info = hap->parameters[i];
    info.type = p.type;
    info.writable = p.writable ? 1 : 0;
    info.category = p.category.c_str();
    info.display = p.display.c_str();
    info.unit = p.unit.empty() ? nullptr : p.unit.c_str();
    info.min = p.min;
    info.max = p.max;
    info.inc = p.inc;
    info.minInt = p.minInt;
    info.maxInt = p.maxInt;
    info.incInt = p.incInt;
    info.entryCount = static_cast<int>(p.entries.size());
    info.entryNames = hap->entryNames[i].data();
    info.entryValues = hap->entryValues[i].data();
    info.entryTexts = hap->entryTexts[i].data();
    info.init = view(p.init);
  }
  hap->registerByName.reserve(d.registers.size());
  hap->registerByAddress.reserve(d.registers.size());
  for (std::size_t i = 0; i < d.registers.size(); ++i) {
    hap->registerByName.emplace(d.registers[i].name, i);
    hap->registerByAddress.emplace(d.registers[i].address, i);
  }
  std::unordered_map<std::string_view, std::size_t> parameterOf;
  for (std::size_t k = 0; k < d.parameters.size(); ++k) parameterOf.emplace(d.parameters[k].item, k);
  hap->items.reserve(d.items.size());
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    HapItemRecord record{};
    record.magic = 0x4d455449;
    record.index = static_cast<std::int32_t>(i);
    record.name = d.items[i].name.c_str();
    record.kind = d.items[i].kind;
    auto parameter = parameterOf.find(d.items[i].name);
    if (parameter != parameterOf.end()) record.parameter = &hap->parameters[parameter->second];
    hap->items.push_back(record);
  }
  ++openHandles;
  return hap.release();
}

Hap* valid(void* handle) {
  auto* hap = static_cast<Hap*>(handle);
  return hap && hap->magic == 0x48415031 ? hap : nullptr;
}

const orca::sim::DesignRegister* byAddress(Hap* hap, int address) {
  if (!hap) return nullptr;
  auto it = hap->registerByAddress.find(address);
  return it == hap->registerByAddress.end() ? nullptr : &hap->design.registers[it->second];
}

}  // namespace

extern "C" {

void* hapOpenFile(const char* name, int version, int mode) {
  if (!name || version != 1874 || mode != 1) {
    lastError = "bad arguments";
    return nullptr;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    lastError = std::string("cannot open ") + name;
    return nullptr;
  }
  std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return open(image.data(), image.size());
}

void* hapOpenMemory(const void* image, std::size_t length, int mode) {
  if (!image || mode != 1) {
    lastError = "bad arguments";
    return nullptr;
  }
  return open(image, length);
}

void hapClose(void* handle) {
  Hap* hap = valid(handle);
  if (!hap) return;
  hap->magic = 0;
  delete hap;
  --openHandles;
}

int hapRegisterCount(void* handle) {
  Hap* hap = valid(handle);
  return hap ? static_cast<int>(hap->design.registers.size()) : 0;
}

const char* hapRegisterName(void* handle, int index) {
  Hap* hap = valid(handle);
  if (!hap || index < 1 || index > static_cast<int>(hap->design.registers.size())) return nullptr;
  return hap->design.registers[static_cast<std::size_t>(index - 1)].name.c_str();
}

int hapRegisterAddress(void* handle, const char* name) {
  Hap* hap = valid(handle);
  if (!hap || !name) return -1;
  auto it = hap->registerByName.find(name);
  return it == hap->registerByName.end() ? -1 : hap->design.registers[it->second].address;
}

int hapRegisterWidth(void* handle, int address) {
  const auto* r = byAddress(valid(handle), address);
  return r ? r->width : 0;
}

int hapRegisterWritable(void* handle, int address) {
  const auto* r = byAddress(valid(handle), address);
  return r && r->writable ? 1 : 0;
}

const HapItemRecord* hapItem(void* handle, int index) {
  Hap* hap = valid(handle);
  if (!hap || index < 0 || index >= static_cast<int>(hap->items.size())) return nullptr;
  return &hap->items[static_cast<std::size_t>(index)];
}

const char* hapDesignName(void* handle) {
  Hap* hap = valid(handle);
  return hap ? hap->design.name.c_str() : nullptr;
}

int hapDmaCount(void* handle) {
  Hap* hap = valid(handle);
  return hap ? hap->design.dmaCount : 0;
}

int hapAppletId(void* handle) {
  Hap* hap = valid(handle);
  return hap ? hap->design.appletId : 0;
}

int hapRegisterInit(void* handle, int address, HapValue* value) {
  const auto* r = byAddress(valid(handle), address);
  if (!r || !value) return 0;
  *value = view(r->init);
  return 1;
}

int hapOpenHandleCount(void) { return openHandles.load(); }

const char* hapLastOpenError(void) { return lastError.c_str(); }
}
