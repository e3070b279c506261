/*
 * Exposes a parsed design image through a C interface of opaque handles. open parses the image
 * into a Hap and builds C views: parameter infos, item records and entry arrays that point into
 * the Hap's own strings and vectors. It also builds two flat indexes for register lookup by name
 * and by address. Each exported function first checks the handle through valid and answers null,
 * zero or -1 for a bad one. Pointers handed out stay valid until hapClose of that handle, which
 * clears the magic before deleting and lowers the process-wide open count.
 */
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

// Positions of n keys in an open-addressing table of one allocation: a lookup is a
// hash and a short probe, and building it allocates nothing per key. Keys are unique.
class FlatIndex {
 public:
  // Returned by find when no key matches.
  static constexpr std::size_t npos = ~std::size_t{0};

  template <class HashOf>
  void build(std::size_t count, HashOf hashOf) {
    // The size is the smallest power of two that is at least 2 and at least twice the count: 5
    // keys give 16 slots. The table is therefore at most half full and always has an empty slot
    // that ends a probe.
    std::size_t size = 2;
    while (size < 2 * count) size <<= 1;
    slots.assign(size, 0);
    mask = size - 1;
    for (std::size_t i = 0; i < count; ++i) {
      // Linear probing from the masked hash to the next empty slot.
      std::size_t at = hashOf(i) & mask;
      while (slots[at] != 0) at = (at + 1) & mask;
      // Stores the position plus one, so 0 can mark an empty slot.
      slots[at] = i + 1;
    }
  }
  // The position whose key `matches`, npos when none.
  template <class Matches>
  std::size_t find(std::size_t hash, Matches matches) const {
    // An index never built has no slots and finds nothing.
    if (slots.empty()) return npos;
    // The walk stops at the first empty slot, which always exists because the table is at most
    // half full.
    for (std::size_t at = hash & mask; slots[at] != 0; at = (at + 1) & mask)
      if (matches(slots[at] - 1)) return slots[at] - 1;
    return npos;
  }

 private:
  std::vector<std::size_t> slots;  // position + 1, 0 for an empty slot
  std::size_t mask = 0;
};

std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
// Addresses are multiples of small powers of two: mix all bits into the low ones.
std::size_t hashOf(int address) {
  // Multiplying by an odd 64-bit constant spreads the low-bit patterns of aligned addresses into
  // the upper half, which the shift brings down for the mask.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(address)) * 0x9e3779b97f4a7c15ull) >> 32);
}

// An opened image: the parsed design plus the C views handed out by the operations.
struct Hap {
  std::uint32_t magic = 0x48415031;  // "HAP1"
  Design design;
  std::vector<HapItemRecord> items;
  std::vector<HapParameterInfo> parameters;
  // One inner vector per parameter; their data() pointers go into HapParameterInfo, so they must
  // not change after open.
  std::vector<std::vector<const char*>> entryNames, entryTexts;
  std::vector<std::vector<int>> entryValues;
  // Register positions by name and by address.
  FlatIndex registerByName, registerByAddress;
  // The register whose name hapRegisterName gave out last: callers walk the registers
  // by index and ask for each one's address by that very name.
  std::atomic<std::size_t> lastNamed{0};
};

// Counts live handles across all opens, as reported by hapOpenHandleCount.
std::atomic<int> openHandles{0};
// Each thread keeps its own last failure text.
thread_local std::string lastError;

HapValue view(const orca::sim::InitValue& v) {
  HapValue out{};
  out.kind = static_cast<int>(v.kind);
  out.integer = v.integer;
  out.real = v.real;
  // The text pointer refers into the InitValue and is null for any kind other than text.
  out.text = v.kind == orca::sim::InitValue::Text ? v.text.c_str() : nullptr;
  return out;
}

Hap* open(const void* image, std::size_t length) {
  auto hap = std::make_unique<Hap>();
  // On failure the unique_ptr frees the partly built Hap, and lastError holds the parser's
  // message.
  if (!orca::sim::parseImage(image, length, &hap->design, &lastError)) return nullptr;
  const Design& d = hap->design;
  // The outer vectors are sized once, before any data() pointer is taken, so the inner vectors
  // never move.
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
    // An empty unit is handed out as null rather than an empty string.
    info.unit = p.unit.empty() ? nullptr : p.unit.c_str();
    info.min = p.min;
    info.max = p.max;
    info.inc = p.inc;
    info.minInt = p.minInt;
    info.maxInt = p.maxInt;
    info.incInt = p.incInt;
    info.entryCount = static_cast<int>(p.entries.size());
    // The entry arrays are complete for this parameter before their data() pointers are stored.
    info.entryNames = hap->entryNames[i].data();
    info.entryValues = hap->entryValues[i].data();
    info.entryTexts = hap->entryTexts[i].data();
    info.init = view(p.init);
  }
  hap->registerByName.build(d.registers.size(), [&](std::size_t i) { return hashOf(d.registers[i].name); });
  hap->registerByAddress.build(d.registers.size(), [&](std::size_t i) { return hashOf(d.registers[i].address); });
  // The keys view the design's own item strings; if two parameters share an item name, emplace
  // keeps the first.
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
    // Items without a matching parameter keep the value-initialized null parameter pointer.
    if (parameter != parameterOf.end()) record.parameter = &hap->parameters[parameter->second];
    hap->items.push_back(record);
  }
  ++openHandles;
  // The caller owns the Hap and gives it back through hapClose.
  return hap.release();
}

Hap* valid(void* handle) {
  auto* hap = static_cast<Hap*>(handle);
  // A null handle or a handle whose magic differs gives null.
  return hap && hap->magic == 0x48415031 ? hap : nullptr;
}

const orca::sim::DesignRegister* byAddress(Hap* hap, int address) {
  if (!hap) return nullptr;
  const auto& registers = hap->design.registers;
  const std::size_t at =
      hap->registerByAddress.find(hashOf(address), [&](std::size_t i) { return registers[i].address == address; });
  return at == FlatIndex::npos ? nullptr : &registers[at];
}

}  // namespace

extern "C" {

void* hapOpenFile(const char* name, int version, int mode) {
  // Only this exact version and mode are accepted; anything else sets lastError and opens nothing.
  if (!name || version != 1874 || mode != 1) {
    lastError = "bad arguments";
    return nullptr;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    lastError = std::string("cannot open ") + name;
    return nullptr;
  }
  // The whole file is read into memory before parsing.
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
  // The magic is cleared before the delete.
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
  // Register indexes here are one-based: index 1 names registers[0].
  if (!hap || index < 1 || index > static_cast<int>(hap->design.registers.size())) return nullptr;
  // Relaxed ordering suffices because the value is only a hint; a stale one just falls back to the
  // hash lookup.
  hap->lastNamed.store(static_cast<std::size_t>(index - 1), std::memory_order_relaxed);
  return hap->design.registers[static_cast<std::size_t>(index - 1)].name.c_str();
}

int hapRegisterAddress(void* handle, const char* name) {
  Hap* hap = valid(handle);
  if (!hap || !name) return -1;
  const auto& registers = hap->design.registers;
  const std::size_t last = hap->lastNamed.load(std::memory_order_relaxed);
  // A pointer comparison, not a text comparison: it matches only when the caller passes back the
  // very string hapRegisterName returned; other strings fall through to the hash lookup.
  if (last < registers.size() && registers[last].name.c_str() == name) return registers[last].address;
  const std::string_view wanted(name);
  const std::size_t at = hap->registerByName.find(hashOf(wanted), [&](std::size_t i) { return registers[i].name == wanted; });
  // -1 means no register has that name.
  return at == FlatIndex::npos ? -1 : registers[at].address;
}

int hapRegisterWidth(void* handle, int address) {
  // valid may give null, which byAddress answers with null.
  const auto* r = byAddress(valid(handle), address);
  return r ? r->width : 0;
}

int hapRegisterWritable(void* handle, int address) {
  const auto* r = byAddress(valid(handle), address);
  return r && r->writable ? 1 : 0;
}

const HapItemRecord* hapItem(void* handle, int index) {
  Hap* hap = valid(handle);
  // Item indexes are zero-based, unlike register indexes.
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
  // An unknown address or a null output gives 0 and writes nothing.
  if (!r || !value) return 0;
  *value = view(r->init);
  return 1;
}

int hapOpenHandleCount(void) { return openHandles.load(); }

// The text belongs to the calling thread and holds that thread's last open failure.
const char* hapLastOpenError(void) { return lastError.c_str(); }
}
