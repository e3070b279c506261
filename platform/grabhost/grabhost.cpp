/*
 * Exposes the host acquisition functions an applet looks up by name, over a simulated board and an
 * opened design image. Creation copies the design's registers and items into a Host and gives each
 * one a name-to-identifier entry. It also sizes one Dma slot per design channel and builds the
 * parameter record tree; only then is the Host added to the global set that valid() checks on
 * every call. Parameter calls route by identifier to the host's own table, the design items or the
 * registers, and store their result as the last error. Acquisition calls hold the Host's mutex and
 * ask the board for channel state.
 */
#include "grabhost.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../../framework/metadata/parameter_record.h"
#include "../bitrun/bitrun.h"
#include "../orca_hw/simboard.h"

using orca::metadata::ParameterRecord;

namespace {

// Written at construction and zeroed in Fg_FreeGrabber just before delete; valid() accepts a
// pointer only when it is in hosts and still carries this value.
constexpr std::uint32_t kHandleMagic = 0x484f5354;  // "HOST"

// The host's own parameters that applets use, with what the host answers by default.
struct HostParameter {
  int id;
  bool writable;
  std::int64_t byDefault;  // -1: derived from the design (counts, port numbers)
};
// Searched linearly by hostParameter; only 600 accepts writes. An entry with -1 is answered by
// hostValue's own switch, not by this number, unless the board holds a value for it.
constexpr HostParameter kHostParameters[] = {
    {600, true, 1000000},  // FG_TIMEOUT, per port
    {601, false, 5},       // FG_APC_STOP_TIMEOUT
    {2050, false, 0},      // FG_CAMSTATUS_EXTENDED, per port: no camera connected
    {24092, false, 1},     // FG_DMASTATUS
    {5210, false, 0},      // FG_TRANSFER_LEN
    {3070, false, -1},     // FG_NR_OF_PROCESSES
    {3050, false, -1},     // FG_NR_OF_DMAS
    {3060, false, -1},     // FG_NR_OF_CAMS
    {3080, false, -1},     // FG_DMA_PORT
    {3090, false, -1},     // FG_CAM_PORT
};

// The board's DMA channel does the transfers; the host remembers what it asked for.
struct Dma {
  // Set by a successful Fg_AcquireEx; Fg_stopAcquireEx does not clear it, so a stopped channel
  // still counts as started.
  bool started = false;
  // The count given to Fg_AcquireEx: positive, or -1, which Fg_getLastPicNumberBlockingEx's
  // picture limit check skips.
  std::int64_t count = 0;
};

// One per created handle, from Fg_InitHandle or Fg_InitHandleSlaveAware until Fg_FreeGrabber
// deletes it.
struct Host {
  std::uint32_t magic = kHandleMagic;
  SimBoard* board = nullptr;
  void* hap = nullptr;
  std::mutex mutex;
  std::atomic<int> lastError{0};  // written by parameter and acquisition calls of any thread
  // Slot 0 stays empty, so an identifier minus HOST_REGISTER_ID_BASE indexes this vector directly.
  std::vector<std::string> registerNames;  // index 1..n
  // Parallel to registerNames; -1 where hapRegisterName gave no name.
  std::vector<int> registerAddresses;
  std::vector<std::string> itemNames;
  // Position equals identifier minus HOST_ITEM_ID_BASE, the same index buildTree uses for each
  // record's id.
  std::vector<const HapItemRecord*> items;
  // Filled with emplace, so on a duplicate name the first entry wins, and registers are added
  // before items.
  std::map<std::string, int> ids;
  // One per design channel; its size also bounds the ports accepted for the host's own parameters.
  std::vector<Dma> dmas;
  // Every record allocated for the tree, so freeTree can release them without walking it.
  std::vector<ParameterRecord*> records;
  // The latest top-level category; older ones are reached through previousTop. Null when no item
  // has a parameter.
  ParameterRecord* newestTop = nullptr;
};

// Guards only the hosts set, not any Host's fields.
std::mutex hostsMutex;
std::set<Host*> hosts;
std::atomic<int> creationError{0};  // last error of a failed handle creation (Fg_getLastErrorNumber(null))

// Membership is tested before magic is read, so a pointer not in the set is never dereferenced.
Host* valid(void* handle) {
  std::lock_guard<std::mutex> lock(hostsMutex);
  auto* host = static_cast<Host*>(handle);
  return host && hosts.count(host) && host->magic == kHandleMagic ? host : nullptr;
}

int fail(Host* host, int code) {
  host->lastError = code;
  return code;
}

// Acquisition functions answer -1 and keep the reason in the last error.
[[maybe_unused]] int failAcquisition(Host* host, int code) {
  host->lastError = code;
  return HOST_ERR_FAILED;
}

// The state of a DMA channel on the board: pictures delivered, whether it runs.
[[maybe_unused]] std::int64_t delivered(Host* host, unsigned dma, bool* running = nullptr) {
  std::int64_t pictures = 0;
  int on = 0;
  simHostDmaState(host->board, dma, &pictures, &on);
  if (running) *running = on != 0;
  return pictures;
}

// Heap copy including the terminator, released with free as freeTree does; null stays null.
char* copy(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* out = static_cast<char*>(std::malloc(n));
  std::memcpy(out, text, n);
  return out;
}

// calloc zeroes every field, so depth, pointers and counts start at 0 or null unless set.
ParameterRecord* newRecord(Host* host) {
  auto* r = static_cast<ParameterRecord*>(std::calloc(1, sizeof(ParameterRecord)));
  host->records.push_back(r);
  return r;
}

// Children are gathered per category while the tree grows and become the categories'
// child arrays once it is complete.
using Children = std::map<ParameterRecord*, std::vector<ParameterRecord*>>;

// childIndex records the child's position in the array attachChildren will build.
void addChild(Children& children, ParameterRecord* parent, ParameterRecord* child) {
  std::vector<ParameterRecord*>& list = children[parent];
  child->childIndex = static_cast<std::int32_t>(list.size());
  list.push_back(child);
}

// Runs once, after buildTree has added every record, so each array gets its final size; next is
// set to the same value as count.
void attachChildren(const Children& children) {
  for (const auto& [parent, list] : children) {
    parent->u.c.children = static_cast<ParameterRecord**>(std::malloc(sizeof(ParameterRecord*) * list.size()));
    std::memcpy(parent->u.c.children, list.data(), sizeof(ParameterRecord*) * list.size());
    parent->u.c.count = static_cast<std::int32_t>(list.size());
    parent->u.c.next = parent->u.c.count;
  }
}

// Memoized by full path: a known path returns its record, otherwise its parent path is made first.
// For "P0/Stats", the last slash splits off "P0", which has no slash and becomes a top-level
// category at depth 0. Stats then gets depth 1, parentName "P0" and child index 0 in P0. A later
// "P0" lookup finds the existing record, so Hosted_Mode becomes P0's child 1.
ParameterRecord* category(Host* host, std::map<std::string, ParameterRecord*>& known, Children& children,
                          const std::string& path) {
  auto it = known.find(path);
  if (it != known.end()) return it->second;
  std::size_t slash = path.rfind('/');
  ParameterRecord* parent =
      slash == std::string::npos ? nullptr : category(host, known, children, path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  ParameterRecord* r = newRecord(host);
  r->type = orca::metadata::kCategory;
  r->displayName = copy(name.c_str());
  r->access = 1;
  r->hostAttribute = 1;
  r->xmlFlag = 1;
  if (parent) {
    r->depth = parent->depth + 1;
    r->parentName = copy(parent->displayName);
    addChild(children, parent, r);
  } else {
    // Top-level categories form a doubly linked list in creation order, with newestTop at its end.
    r->previousTop = host->newestTop;
    if (host->newestTop) host->newestTop->nextTop = r;
    host->newestTop = r;
  }
  known[path] = r;
  return r;
}

// The design's own parameter tree, in the record layout applets use.
void buildTree(Host* host) {
  // Walks items in design order. An item without parameter info is skipped, and one with no or an
  // empty category lands under "Design". Each record's id equals the identifier create gave that
  // item, so the tree and Fg_getParameterIdByName agree.
  std::map<std::string, ParameterRecord*> categories;
  Children children;
  for (std::size_t i = 0; i < host->items.size(); ++i) {
    const HapParameterInfo* p = host->items[i]->parameter;
    if (!p) continue;
    ParameterRecord* parent =
        category(host, categories, children, p->category && *p->category ? p->category : "Design");
    ParameterRecord* r = newRecord(host);
    r->type = p->type;
    // Falls back to the item name when no display text is given.
    r->displayName = copy(p->display ? p->display : host->itemNames[i].c_str());
    r->parameterName = copy(host->itemNames[i].c_str());
    r->access = p->writable ? 3 : 1;
    r->hostAttribute = 1;
    r->xmlFlag = 1;
    r->id = HOST_ITEM_ID_BASE + static_cast<int>(i);
    r->unit = copy(p->unit);
    switch (p->type) {
      // The 64-bit limits are narrowed with static_cast for these types.
      case 1: case 11:
        r->u.i32.min = static_cast<std::int32_t>(p->minInt);
        r->u.i32.max = static_cast<std::int32_t>(p->maxInt);
        r->u.i32.inc = static_cast<std::int32_t>(p->incInt);
        break;
      case 9: case 12:
        r->u.i64.min = p->minInt;
        r->u.i64.max = p->maxInt;
        r->u.i64.inc = p->incInt;
        break;
      case 6:
        r->u.f64.min = p->min;
        r->u.f64.max = p->max;
        r->u.f64.inc = p->inc;
        break;
      case 3: {
        int n = p->entryCount;
        r->u.e.count = n;
        // Each array has one extra zeroed slot, so the lists end in a null or zero entry; freeTree
        // frees only the first count strings.
        r->u.e.texts = static_cast<char**>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(char*)));
        r->u.e.names = static_cast<char**>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(char*)));
        r->u.e.values = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(std::int32_t)));
        for (int k = 0; k < n; ++k) {
          r->u.e.texts[k] = copy(p->entryTexts[k]);
          r->u.e.names[k] = copy(p->entryNames[k]);
          r->u.e.values[k] = p->entryValues[k];
        }
        break;
      }
      case 5:
        r->u.s.text = copy("");
        break;
      default:
        break;
    }
    addChild(children, parent, r);
  }
  attachChildren(children);
}

// Releases records through host->records. Category child arrays hold only pointers into that same
// list, so each record is freed once.
void freeTree(Host* host) {
  for (ParameterRecord* r : host->records) {
    std::free(r->displayName);
    std::free(r->parameterName);
    std::free(r->parentName);
    std::free(r->unit);
    if (r->type == orca::metadata::kCategory) std::free(r->u.c.children);
    if (r->type == orca::metadata::kEnumeration) {
      for (int k = 0; k < r->u.e.count; ++k) {
        std::free(r->u.e.texts[k]);
        std::free(r->u.e.names[k]);
      }
      std::free(r->u.e.texts);
      std::free(r->u.e.names);
      std::free(r->u.e.values);
    }
    if (r->type == orca::metadata::kString) std::free(r->u.s.text);
    std::free(r);
  }
  host->records.clear();
}

// Checks run in order: the board, a pending one-shot failure set on the board, then a design with
// a name. Each failure leaves its code in creationError and returns null. The Host joins hosts
// only after the tree is built and the board has noted the handle with its flags (-1 from
// Fg_InitHandle), so valid() never sees a half-built one.
[[maybe_unused]] void* create(const char* hapFileName, void* board, void* hap, int flags) {
  auto* sim = static_cast<SimBoard*>(board);
  if (!simHostIsBoard(sim)) {
    creationError = HOST_ERR_INVALID_HANDLE;
    return nullptr;
  }
  int code = 0;
  if (simHostTakeHandleFailure(sim, &code)) {
    creationError = code;
    return nullptr;
  }
  if (!hap || !hapFileName || !hapDesignName(hap)) {
    creationError = HOST_ERR_NO_DESIGN;
    return nullptr;
  }
  auto* host = new Host;
  host->board = sim;
  host->hap = hap;
  simBoardBindDesign(sim, hap);
  int count = hapRegisterCount(hap);
  // Sized count+1 so index i is register i; unnamed registers keep an empty name and address -1.
  host->registerNames.resize(static_cast<std::size_t>(count) + 1);
  host->registerAddresses.resize(static_cast<std::size_t>(count) + 1, -1);
  for (int i = 1; i <= count; ++i) {
    const char* name = hapRegisterName(hap, i);
    if (!name) continue;
    host->registerNames[static_cast<std::size_t>(i)] = name;
    host->registerAddresses[static_cast<std::size_t>(i)] = hapRegisterAddress(hap, name);
    host->ids.emplace(name, HOST_REGISTER_ID_BASE + i);
  }
  // hapItem answers null past the last item; the loop index becomes the item's identifier offset.
  for (int i = 0;; ++i) {
    const HapItemRecord* item = hapItem(hap, i);
    if (!item) break;
    host->items.push_back(item);
    host->itemNames.emplace_back(item->name);
    host->ids.emplace(item->name, HOST_ITEM_ID_BASE + i);
  }
  host->dmas.resize(static_cast<std::size_t>(hapDmaCount(hap)));
  buildTree(host);
  simHostNoteHandle(sim, flags, 1);
  std::lock_guard<std::mutex> lock(hostsMutex);
  hosts.insert(host);
  return host;
}

const HostParameter* hostParameter(int id) {
  for (const auto& p : kHostParameters)
    if (p.id == id) return &p;
  return nullptr;
}

// A value the board holds for this id and port wins. Otherwise counts come from the design: with 2
// DMA channels, 3050 and 3060 give 2 and 3070 gives 3. The port parameters answer the port asked
// for, and the rest give byDefault.
std::int64_t hostValue(Host* host, const HostParameter& p, unsigned port) {
  std::int64_t value = 0;
  if (simGetHostParameter(host->board, p.id, port, &value) == 0) return value;
  switch (p.id) {
    case 3070: return static_cast<std::int64_t>(host->dmas.size()) + 1;
    case 3050: case 3060: return static_cast<std::int64_t>(host->dmas.size());
    case 3080: case 3090: return port;
    default: return p.byDefault;
  }
}

// Logs address -1 since no register is involved; value is what was written or read, or 0 when the
// access failed.
void logHostParameter(Host* host, int id, bool write, unsigned port, int type, int result, std::int64_t value) {
  SimAccess e{};
  e.kind = SIM_ACCESS_HOST_PARAMETER;
  e.write = write ? 1 : 0;
  e.address = -1;
  e.id = id;
  e.port = port;
  e.type = type;
  e.result = result;
  e.value = static_cast<std::uint64_t>(value);
  simHostRecord(host->board, &e);
}

// The board's fault hook is asked even when a check has already failed, so its access countdown
// advances on every logged access; an earlier error wins over an injected fault. Type 2 moves 32
// bits, and 3 or 4 move 64. Example: writing 500 to 600 on port 1 stores it on the board for that
// port, while reading port 0 still answers the default 1000000.
int accessHostParameter(Host* host, const HostParameter& p, bool write, void* value, unsigned port, int type) {
  int result = 0;
  std::int64_t v = 0;
  // Ports run from 0 to one less than the number of DMA channels.
  if (port >= host->dmas.size()) result = HOST_ERR_INVALID_PORT;
  else if (type != 2 && type != 3 && type != 4) result = HOST_ERR_INVALID_VALUE;
  else if (write && !p.writable) result = HOST_ERR_READ_ONLY;
  // Asked for every logged access: the board's access countdown counts them all.
  const int fault = simHostFault(host->board, ("#" + std::to_string(p.id)).c_str(), write ? 1 : 0);
  if (result == 0) result = fault;
  if (result == 0 && write) {
    if (type == 2) {
      std::uint32_t in;
      std::memcpy(&in, value, sizeof in);
      v = in;
    } else {
      std::memcpy(&v, value, sizeof v);
    }
    simSetHostParameter(host->board, p.id, port, v);
  } else if (result == 0) {
    v = hostValue(host, p, port);
    if (type == 2) {
      // Type 2 reads keep only the low 32 bits.
      auto out = static_cast<std::uint32_t>(v);
      std::memcpy(value, &out, sizeof out);
    } else {
      std::memcpy(value, &v, sizeof v);
    }
  }
  logHostParameter(host, p.id, write, port, type, result, v);
  return result;
}

// An invalid handle returns its code without touching any last error. Identifiers are tried in
// turn: the host's own table, then the item range from HOST_ITEM_ID_BASE, then the register range
// above HOST_REGISTER_ID_BASE. That range is strict because index 0 is the empty slot. The result,
// 0 included, becomes the last error.
[[maybe_unused]] int access(void* handle, int id, void* value, unsigned port, int type, bool write) {
  Host* host = valid(handle);
  if (!host) return HOST_ERR_INVALID_HANDLE;
  if (!value) return fail(host, HOST_ERR_INVALID_VALUE);
  int result;
  if (const HostParameter* p = hostParameter(id)) {
    result = accessHostParameter(host, *p, write, value, port, type);
  } else if (id >= HOST_ITEM_ID_BASE && id - HOST_ITEM_ID_BASE < static_cast<int>(host->items.size())) {
    std::size_t index = static_cast<std::size_t>(id - HOST_ITEM_ID_BASE);
    const HapItemRecord* item = host->items[index];
    // An item without parameter info has an identifier but cannot be read or written.
    if (!item->parameter) result = HOST_ERR_UNKNOWN_PARAMETER;
    else if (write && !item->parameter->writable) result = HOST_ERR_READ_ONLY;
    else if (write) result = simHostNamedWrite(host->board, item->name, id, value, type, port);
    else result = simHostNamedRead(host->board, item->name, id, value, type, port);
  } else if (id > HOST_REGISTER_ID_BASE && id - HOST_REGISTER_ID_BASE < static_cast<int>(host->registerNames.size())) {
    int address = host->registerAddresses[static_cast<std::size_t>(id - HOST_REGISTER_ID_BASE)];
    result = write ? simHostRegisterWrite(host->board, address, value, type, port)
                   : simHostRegisterRead(host->board, address, value, type, port);
  } else {
    result = HOST_ERR_UNKNOWN_PARAMETER;
  }
  host->lastError = result;
  return result;
}

}  // namespace

extern "C" {

#if !defined(GRABHOST_WITHOUT_INIT)
#if !defined(GRABHOST_WITHOUT_SLAVE_AWARE)
// The board records the caller's flags here; Fg_InitHandle passes -1 instead.
void* Fg_InitHandleSlaveAware(const char* hapFileName, void* board, void* hap, int flags) {
  return create(hapFileName, board, hap, flags);
}
#endif

void* Fg_InitHandle(const char* hapFileName, void* board, void* hap) { return create(hapFileName, board, hap, -1); }
#endif

#if !defined(GRABHOST_WITHOUT_LAST_ERROR)
// A null handle asks about the last failed creation, which is global rather than per handle.
int Fg_getLastErrorNumber(void* handle) {
  if (!handle) return creationError;
  Host* host = valid(handle);
  return host ? host->lastError.load() : HOST_ERR_INVALID_HANDLE;
}
#endif

// Only design names resolve, matched case-sensitively; a name the board hides, a null name or an
// unknown one gives 0. The host's own parameters are not in ids, so they are used by number.
int Fg_getParameterIdByName(void* handle, const char* name) {
  Host* host = valid(handle);
  if (!host || !name || simHostIsHidden(host->board, name)) return 0;
  auto it = host->ids.find(name);
  return it == host->ids.end() ? 0 : it->second;
}

#if defined(GRABHOST_INSTANT_ACCESS)
// The physical limit of a parameter access, for benchmarks: typed set and get return
// at once, with no check, log or store.
int Fg_setParameterWithType(void*, int, const void*, unsigned, int) { return 0; }
int Fg_getParameterWithType(void*, int, void*, unsigned, int) { return 0; }
#else
// Shares access() with the read path; the const is cast away only to fit its signature.
int Fg_setParameterWithType(void* host, int id, const void* value, unsigned port, int type) {
  return access(host, id, const_cast<void*>(value), port, type, true);
}

int Fg_getParameterWithType(void* host, int id, void* value, unsigned port, int type) {
  return access(host, id, value, port, type, false);
}
#endif

#if !defined(GRABHOST_WITHOUT_PARAMETER_INFO)
// Only port 0 has a tree. The answer is the newest top-level category, or null when the design has
// no parameters.
void* Fg_getParameterInfo(void* handle, int port) {
  Host* host = valid(handle);
  return host && port == 0 ? host->newestTop : nullptr;
}
#endif

#if !defined(GRABHOST_WITHOUT_ACQUISITION)
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

// Succeeds for any valid handle and clears the last error.
int Fg_getAppletId(void* handle, void*) {
  Host* host = valid(handle);
  if (!host) return HOST_ERR_FAILED;
  host->lastError = 0;
  return hapAppletId(host->hap);
}

// Checks in order: the channel number, that the board channel is not already running, a count of
// -1 or above 0, and, if given, frame memory the board recognizes. The Dma slot changes only after
// the board has started the channel. Example: with a 2-channel design, channel 2 fails with
// HOST_ERR_INVALID_DMA.
int Fg_AcquireEx(void* handle, unsigned dma, std::int64_t count, int, void* memory) {
  Host* host = valid(handle);
  if (!host) return HOST_ERR_FAILED;
  std::lock_guard<std::mutex> lock(host->mutex);
  if (dma >= host->dmas.size()) return failAcquisition(host, HOST_ERR_INVALID_DMA);
  bool running = false;
  delivered(host, dma, &running);
  if (running) return failAcquisition(host, HOST_ERR_BUSY);
  if (count == 0 || count < -1) return failAcquisition(host, HOST_ERR_INVALID_VALUE);
  auto* frames = static_cast<SimMemory*>(memory);
  if (frames && !simHostMemoryValid(frames)) return failAcquisition(host, HOST_ERR_INVALID_VALUE);
  int result = simHostDmaStart(host->board, dma, count, frames);
  if (result != 0) return failAcquisition(host, result);
  host->dmas[dma] = Dma{true, count};
  host->lastError = 0;
  return 0;
}

// Uses the board's running state, not Dma::started; a channel that stopped after delivering its
// count fails with HOST_ERR_NOT_RUNNING.
int Fg_stopAcquireEx(void* handle, unsigned dma, void*, int) {
  Host* host = valid(handle);
  if (!host) return HOST_ERR_FAILED;
  std::lock_guard<std::mutex> lock(host->mutex);
  if (dma >= host->dmas.size()) return failAcquisition(host, HOST_ERR_INVALID_DMA);
  bool running = false;
  delivered(host, dma, &running);
  if (!running) return failAcquisition(host, HOST_ERR_NOT_RUNNING);
  simHostDmaStop(host->board, dma);
  host->lastError = 0;
  return 0;
}

// Simulated time runs until the channel delivers its next picture, for at most a second.
std::int64_t Fg_getLastPicNumberEx(void* handle, unsigned dma, void*) {
  Host* host = valid(handle);
  if (!host) return HOST_ERR_FAILED;
  std::lock_guard<std::mutex> lock(host->mutex);
  if (dma >= host->dmas.size()) return failAcquisition(host, HOST_ERR_INVALID_DMA);
  if (!host->dmas[dma].started) return failAcquisition(host, HOST_ERR_NOT_RUNNING);
  bool running = false;
  std::int64_t pictures = delivered(host, dma, &running);
  // Waits for one picture more than now, then answers the board's count whether or not it arrived;
  // a stopped channel is read without waiting. With 3 pictures requested, successive calls give 1,
  // then 2.
  if (running) simHostDmaWait(host->board, dma, pictures + 1, kNanosecondsPerSecond);
  host->lastError = 0;
  return delivered(host, dma);
}

// Simulated time runs until the picture is delivered or `timeout` seconds have passed.
std::int64_t Fg_getLastPicNumberBlockingEx(void* handle, std::int64_t picture, unsigned dma, int timeout, void*) {
  Host* host = valid(handle);
  if (!host) return HOST_ERR_FAILED;
  std::lock_guard<std::mutex> lock(host->mutex);
  if (dma >= host->dmas.size()) return failAcquisition(host, HOST_ERR_INVALID_DMA);
  const Dma& d = host->dmas[dma];
  bool running = false;
  std::int64_t pictures = delivered(host, dma, &running);
  // A stopped channel that has not reached the picture can never deliver it: HOST_ERR_TIMEOUT if
  // it had been started, HOST_ERR_NOT_RUNNING otherwise.
  if (!running && picture > pictures) return failAcquisition(host, d.started ? HOST_ERR_TIMEOUT : HOST_ERR_NOT_RUNNING);
  // A picture beyond the requested count fails at once without waiting.
  if (d.count > 0 && picture > d.count) return failAcquisition(host, HOST_ERR_TIMEOUT);
  // A timeout of 0 or less means no waiting.
  std::int64_t wait = timeout > 0 ? std::int64_t{timeout} * kNanosecondsPerSecond : 0;
  if (!simHostDmaWait(host->board, dma, picture, wait)) return failAcquisition(host, HOST_ERR_TIMEOUT);
  host->lastError = 0;
  // The answer is the delivered count, which may be above picture.
  return delivered(host, dma);
}

// Status queries: 1 pictures delivered so far, 2 whether the acquisition runs.
std::int64_t Fg_getStatusEx(void* handle, int parameter, std::int64_t, unsigned dma, void*) {
  Host* host = valid(handle);
  if (!host) return HOST_ERR_FAILED;
  std::lock_guard<std::mutex> lock(host->mutex);
  if (dma >= host->dmas.size()) return failAcquisition(host, HOST_ERR_INVALID_DMA);
  // Cleared before the query is checked, so an unknown query then overwrites it with
  // HOST_ERR_UNKNOWN_PARAMETER.
  host->lastError = 0;
  bool running = false;
  std::int64_t pictures = delivered(host, dma, &running);
  if (parameter == 1) return pictures;
  if (parameter == 2) return running ? 1 : 0;
  return failAcquisition(host, HOST_ERR_UNKNOWN_PARAMETER);
}
#endif

// Running channels are stopped through Fg_stopAcquireEx, which takes host->mutex itself, so this
// function must not hold it. The Host leaves hosts before its memory is released, so a second call
// finds it gone and answers HOST_ERR_INVALID_HANDLE.
int Fg_FreeGrabber(void* handle) {
  Host* host = valid(handle);
  if (!host) return HOST_ERR_INVALID_HANDLE;
#if !defined(GRABHOST_WITHOUT_ACQUISITION)
  // Freeing stops what still runs, through the host's own exported function.
  for (unsigned dma = 0; dma < host->dmas.size(); ++dma) {
    bool running = false;
    delivered(host, dma, &running);
    if (running) Fg_stopAcquireEx(handle, dma, nullptr, 0);
  }
#endif
  {
    std::lock_guard<std::mutex> lock(hostsMutex);
    hosts.erase(host);
  }
  simHostNoteHandle(host->board, 0, -1);
  freeTree(host);
  host->magic = 0;
  delete host;
  return 0;
}

// A null output pointer is refused; otherwise the board's error code is returned and *memory is
// whatever the board created.
int Fg_simAllocMem(unsigned frames, std::size_t frameBytes, int format, void** memory) {
  if (!memory) return HOST_ERR_INVALID_VALUE;
  int error = 0;
  *memory = simHostMemoryCreate(frames, frameBytes, format, &error);
  return error;
}

int Fg_simFreeMem(void* memory) { return simHostMemoryDestroy(static_cast<SimMemory*>(memory)); }

int Fg_simCopyFrame(void* memory, std::int64_t picture, void* buffer, std::size_t size, SimFrameInfo* info) {
  return simHostMemoryCopy(static_cast<SimMemory*>(memory), picture, buffer, size, info);
}
}
