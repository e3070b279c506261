/*
 * Implements the simulated board's C interface: a registry of live boards, a register store built
 * from a design file at binding, fault injection and an access log for tests, and the entry points
 * the host library calls for register, design-parameter and DMA traffic. Each call checks its
 * handle against the registry before it takes the board's own mutex; host memories have their own
 * registry, whose lock is taken before a board's. Register writes and reads go through the board's
 * Simulation, so the design model can react after a write or before a read, and results the model
 * stores skip registers pinned by presets. Each typed or raw register access and each
 * design-parameter access from the host steps the failure countdown and appends one log entry,
 * whether it succeeds or not.
 */
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../bitrun/bitrun.h"
#include "simboard.h"
#include "simulation.h"

namespace {

// Set in every board and zeroed by simBoardDestroy just before delete; alive() requires it
// together with membership in the registry.
constexpr std::uint32_t kBoardMagic = 0x4f524341;  // "ORCA"
// strnlen stops here, so a text longer than this, or one without a terminator, is cut to 4096
// bytes when it is taken from a caller's buffer.
constexpr std::size_t kMaxText = 4096;

// One value cell. Integers and doubles alike are held as raw 64 bits in `bits`, text in `text`; a
// type 6 access touches only `text`, and every other type touches only `bits`.
struct Slot {
  std::uint64_t bits = 0;
  std::string text;
};

// Width and writability come from the design file at binding; `kind` stays integer unless the
// register's initial value is real or text.
struct Register {
  std::string name;
  int width = 32;
  bool writable = true;
  int kind = SIM_KIND_INTEGER;  // what its initial value is
};

// Per-name injected result codes, one for each direction; 0 lets that direction through.
struct Fault {
  int write = 0;
  int read = 0;
};

}  // namespace

struct SimBoard;

namespace orca::sim {
// The register store as the design model reaches it; results it stores leave a preset
// register as the control interface set it.
class StoreView : public RegisterStore {
 public:
  explicit StoreView(SimBoard* board) : board(board) {}
  int address(const std::string& name) const override;
  std::uint64_t bits(int address) const override;
  void setBits(int address, std::uint64_t value) override;

 private:
  // The view is a member of the board it points to, so this pointer lives exactly as long as the
  // view.
  SimBoard* board;
};
}  // namespace orca::sim

struct SimBoard {
  std::uint32_t magic = kBoardMagic;
  std::mutex mutex;
  std::string design;
  std::map<int, Register> registers;       // by address
  std::map<std::string, int> addresses;    // register name -> address
  std::map<int, Slot> store;               // register contents by address
  std::map<std::string, Slot> named;       // design parameters, and presets before binding
  // The transparent comparator lets namedFault look a name up by string_view without building a
  // std::string.
  std::map<std::string, Fault, std::less<>> faults;
  std::set<std::string> hidden;
  // Result code for every write that passes the countdown; 0 means off.
  int failAllWrites = 0;
  // Accesses left until the one that fails with countdownCode; 0 disables the countdown.
  long countdown = 0;
  int countdownCode = 0;
  std::optional<int> handleFailure;  // the host's last error for the next creation
  std::map<std::pair<int, unsigned>, std::int64_t> hostParameters;
  std::vector<SimAccess> log;
  // -1 until simHostNoteHandle records a first creation.
  int handleFlags = -1;
  int handles = 0;
  int creations = 0;
  std::set<int> pinned;  // registers preset through the control interface
  // Declared before `simulation`, so it already exists when binding hands its address to the
  // simulation.
  orca::sim::StoreView view{this};
  orca::sim::Simulation simulation;
  // Room for a test's accesses, so that steady-state accesses allocate nothing.
  SimBoard() { log.reserve(4096); }
};

namespace orca::sim {
int StoreView::address(const std::string& name) const {
  auto it = board->addresses.find(name);
  return it == board->addresses.end() ? -1 : it->second;
}
// An unknown address, -1 included, reads as 0 without creating a slot.
std::uint64_t StoreView::bits(int address) const {
  auto it = board->store.find(address);
  return it == board->store.end() ? 0 : it->second.bits;
}
void StoreView::setBits(int address, std::uint64_t value) {
  // A pinned register silently drops the model's result; an unpinned address without a slot gets
  // one through operator[].
  if (!board->pinned.count(address)) board->store[address].bits = value;
}
}  // namespace orca::sim

namespace {

// Registry of live boards, so that a stale or foreign handle is refused instead of used.
std::mutex boardsMutex;
std::set<SimBoard*> boards;

// A pointer counts only if it is registered and still carries the magic value; null is refused
// before the set is searched.
bool alive(SimBoard* board) {
  std::lock_guard<std::mutex> lock(boardsMutex);
  return board && boards.count(board) && board->magic == kBoardMagic;
}

// Copies at most size - 1 bytes and always terminates, so size must be at least 1. For example,
// the name "GAIN" with size 3 becomes "GA".
void copyName(char* target, std::size_t size, const std::string& name) {
  std::size_t n = name.size() < size - 1 ? name.size() : size - 1;
  std::memcpy(target, name.data(), n);
  target[n] = '\0';
}

// An address the design lacks yields an empty name; the function-local static keeps the returned
// reference valid after the call.
const std::string& nameAt(SimBoard* b, int address) {
  static const std::string none;
  auto it = b->registers.find(address);
  return it == b->registers.end() ? none : it->second.name;
}

// The access countdown steps once with every logged access, whether or not the access
// fails by itself; its code when this access is the one. Caller holds the board mutex.
int countdownStep(SimBoard* b) { return b->countdown > 0 && --b->countdown == 0 ? b->countdownCode : 0; }

// A fault injected by name; 0 when none. Caller holds the board mutex.
int namedFault(SimBoard* b, std::string_view name, bool write) {
  auto it = b->faults.find(name);
  // An unlisted name passes. A listed name whose code for this direction is 0 also passes, which
  // is how a one-direction fault leaves the other direction working.
  if (it == b->faults.end()) return 0;
  return write ? it->second.write : it->second.read;
}

// Injected faults for one register or design parameter access, `due` the countdown's
// step for it; 0 when the access may proceed.
int injected(SimBoard* b, const std::string& name, bool write, int due) {
  // Precedence: a countdown hit wins, then fail-all-writes (writes only), then the per-name code.
  // With failAllWrites = 5 and a read fault of 7 on the same name, a write gets 5 and a read gets
  // 7.
  if (due) return due;
  if (write && b->failAllWrites) return b->failAllWrites;
  return namedFault(b, name, write);
}

void record(SimBoard* b, int kind, bool write, int address, int id, const std::string& name, unsigned port,
            int type, int result, const Slot& value) {
  // Value-initialised, so fields this access does not use read as 0 in the log.
  SimAccess e{};
  e.kind = kind;
  e.write = write ? 1 : 0;
  e.address = address;
  e.id = id;
  e.port = port;
  e.type = type;
  e.result = result;
  e.value = value.bits;
  // Type 5 is a double, so its bit pattern is also copied into `real` for readers of the log.
  if (type == 5) std::memcpy(&e.real, &value.bits, sizeof e.real);
  copyName(e.name, sizeof e.name, name);
  copyName(e.text, sizeof e.text, value.text);
  b->log.push_back(e);
}

// Typed value <-> slot. Type codes: 2 = 32-bit, 3 and 4 = 64-bit, 5 = double, 6 = text.
int fromBuffer(const void* value, int type, Slot* slot) {
  if (!value) return SIM_ERR_NULL_VALUE;
  switch (type) {
    // Only four bytes are read from the caller's buffer, and the upper 32 bits of the slot become
    // 0.
    case 2: {
      std::uint32_t v;
      std::memcpy(&v, value, sizeof v);
      slot->bits = v;
      return 0;
    }
    // Both 64-bit integer types and doubles travel as the same raw 8 bytes.
    case 3: case 4: case 5:
      std::memcpy(&slot->bits, value, sizeof slot->bits);
      return 0;
    case 6: {
      const char* text = static_cast<const char*>(value);
      // Text is read only up to kMaxText bytes or its terminator, whichever comes first.
      slot->text.assign(text, strnlen(text, kMaxText));
      return 0;
    }
    default:
      return SIM_ERR_BAD_TYPE;
  }
}

int toBuffer(const Slot& slot, int type, void* value) {
  if (!value) return SIM_ERR_NULL_VALUE;
  switch (type) {
    case 2: {
      auto v = static_cast<std::uint32_t>(slot.bits);
      std::memcpy(value, &v, sizeof v);
      return 0;
    }
    case 3: case 4: case 5:
      std::memcpy(value, &slot.bits, sizeof slot.bits);
      return 0;
    case 6:
      // Writes the text plus its terminator, so the caller's buffer must hold text.size() + 1
      // bytes, which for text taken through fromBuffer is at most kMaxText + 1.
      std::memcpy(value, slot.text.c_str(), slot.text.size() + 1);
      return 0;
    default:
      return SIM_ERR_BAD_TYPE;
  }
}

Slot* findSlot(SimBoard* b, const char* name) {
  // A register wins over a design parameter of the same name. Binding gives every listed address a
  // store slot, so operator[] here finds an existing one.
  auto a = b->addresses.find(name);
  if (a != b->addresses.end()) return &b->store[a->second];
  auto n = b->named.find(name);
  return n == b->named.end() ? nullptr : &n->second;
}

// Where a preset goes: the register of that name, or (before binding, or for design
// parameters) the named store. A preset register keeps its value against the design
// model's results.
Slot* presetSlot(SimBoard* b, const char* name) {
  auto a = b->addresses.find(name);
  // Before binding no register exists, so every preset waits in `named` and is replayed into the
  // store when a design is bound.
  if (a == b->addresses.end()) return &b->named[name];
  // Pinning makes StoreView::setBits skip this register, so the model's results cannot overwrite
  // the preset.
  b->pinned.insert(a->second);
  return &b->store[a->second];
}

// The design model learns of a preset register after its value is in place.
void presetDone(SimBoard* b, const char* name) {
  auto a = b->addresses.find(name);
  // Presets of design parameters, or of registers before binding, reach the model only through
  // binding.
  if (a != b->addresses.end()) b->simulation.written(a->second);
}

// Nanoseconds from now as a simulated time, within the simulation's range.
orca::sim::Time after(SimBoard* b, std::int64_t nanoseconds) {
  using orca::sim::Time;
  const Time now = b->simulation.now();
  if (nanoseconds <= 0) return now;
  // Dividing the remaining room by kPerNanosecond before comparing keeps the multiplication below
  // from overflowing; any request at or beyond that room clamps to kEndOfTime.
  if (nanoseconds >= (orca::sim::kEndOfTime - now) / orca::sim::kPerNanosecond) return orca::sim::kEndOfTime;
  return now + nanoseconds * orca::sim::kPerNanosecond;
}

}  // namespace

extern "C" {

SimBoard* simBoardCreate(void) {
  // The board becomes visible to alive() only once it is inserted under the registry lock.
  auto* board = new SimBoard;
  std::lock_guard<std::mutex> lock(boardsMutex);
  boards.insert(board);
  return board;
}

void simBoardDestroy(SimBoard* board) {
  {
    std::lock_guard<std::mutex> lock(boardsMutex);
    // Erasing under the registry lock makes a second destroy of the same pointer, or a pointer
    // never created here, a no-op.
    if (!board || !boards.erase(board)) return;
  }
  board->magic = 0;
  delete board;
}

int simBoardBindDesign(SimBoard* board, void* hap) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  const char* design = hapDesignName(hap);
  // A hap without a design name is refused before the board is touched.
  if (!design) return SIM_ERR_NO_REGISTER;
  std::lock_guard<std::mutex> lock(board->mutex);
  // Rebinding the same design keeps what the hardware holds, as a reopened board would.
  if (board->design == design) return 0;
  board->design = design;
  // A different design drops all registers, their contents and their pins; `named`, which holds
  // parameters and pre-binding presets, survives until the swap below.
  board->registers.clear();
  board->addresses.clear();
  board->store.clear();
  board->pinned.clear();
  int count = hapRegisterCount(hap);
  // Register indices run from 1 to count inclusive; an index without a name is skipped.
  for (int i = 1; i <= count; ++i) {
    const char* name = hapRegisterName(hap, i);
    if (!name) continue;
    int address = hapRegisterAddress(hap, name);
    Register r{name, hapRegisterWidth(hap, address), hapRegisterWritable(hap, address) != 0, SIM_KIND_INTEGER};
    Slot slot;
    HapValue init{};
    // Init kinds are 1 integer, 2 real (bit pattern copied into the slot) and 3 text; a register
    // without an initial value keeps 0 and integer kind.
    if (hapRegisterInit(hap, address, &init)) {
      if (init.kind == 2) r.kind = SIM_KIND_REAL;
      if (init.kind == 3) r.kind = SIM_KIND_TEXT;
      if (init.kind == 1) slot.bits = init.integer;
      if (init.kind == 2) std::memcpy(&slot.bits, &init.real, sizeof slot.bits);
      if (init.kind == 3 && init.text) slot.text = init.text;
    }
    board->registers[address] = r;
    board->addresses[name] = address;
    board->store[address] = slot;
  }
  // Design parameters start at their initial values; earlier presets win over both.
  std::map<std::string, Slot> presets;
  // The swap leaves `named` empty, so only this design's parameters plus the replayed presets
  // remain; a replayed preset that names a register now pins it.
  presets.swap(board->named);
  for (int i = 0;; ++i) {
    const HapItemRecord* item = hapItem(hap, i);
    if (!item) break;
    if (!item->parameter) continue;
    Slot slot;
    const HapValue& init = item->parameter->init;
    if (init.kind == 1) slot.bits = init.integer;
    if (init.kind == 2) std::memcpy(&slot.bits, &init.real, sizeof slot.bits);
    if (init.kind == 3 && init.text) slot.text = init.text;
    board->named[item->name] = slot;
  }
  for (auto& preset : presets) *presetSlot(board, preset.first.c_str()) = preset.second;
  std::vector<std::string> events;
  for (int i = 0;; ++i) {
    const HapItemRecord* item = hapItem(hap, i);
    if (!item) break;
    // One entry per item index, empty for any item that is not of kind 1, so positions in the list
    // match item indices.
    events.emplace_back(item->kind == 1 ? item->name : "");
  }
  board->simulation.bind(&board->view, std::move(events), hapDmaCount(hap));
  return 0;
}

int simBoardAddress(SimBoard* board, const char* name) {
  if (!alive(board) || !name) return -1;
  std::lock_guard<std::mutex> lock(board->mutex);
  auto it = board->addresses.find(name);
  return it == board->addresses.end() ? -1 : it->second;
}

int simRegisterKind(SimBoard* board, const char* name) {
  if (!alive(board) || !name) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  auto it = board->addresses.find(name);
  // Every name in `addresses` was entered at binding together with its register, so operator[]
  // here finds an existing entry.
  return it == board->addresses.end() ? SIM_ERR_NO_REGISTER : board->registers[it->second].kind;
}

int simPresetInteger(SimBoard* board, const char* name, std::uint64_t value) {
  if (!alive(board) || !name) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  // The value is stored before presetDone tells the simulation, so the model sees the new preset
  // when it reacts.
  presetSlot(board, name)->bits = value;
  presetDone(board, name);
  return 0;
}

int simPresetReal(SimBoard* board, const char* name, double value) {
  std::uint64_t bits;
  // The double's bit pattern is stored as is, matching how real register values sit in `bits`.
  std::memcpy(&bits, &value, sizeof bits);
  return simPresetInteger(board, name, bits);
}

int simPresetText(SimBoard* board, const char* name, const char* text) {
  if (!alive(board) || !name || !text) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  presetSlot(board, name)->text = text;
  presetDone(board, name);
  return 0;
}

int simPeekInteger(SimBoard* board, const char* name, std::uint64_t* value) {
  if (!alive(board) || !name || !value) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  // Unlike a host read, a peek does not call simulation.reading(), so it shows the store as it
  // stands, with no countdown step and no log entry.
  Slot* slot = findSlot(board, name);
  if (!slot) return SIM_ERR_NO_REGISTER;
  *value = slot->bits;
  return 0;
}

int simPeekReal(SimBoard* board, const char* name, double* value) {
  std::uint64_t bits = 0;
  // A null destination is refused before the board is checked, which gives SIM_ERR_NULL_VALUE
  // rather than SIM_ERR_BAD_BOARD.
  int result = value ? simPeekInteger(board, name, &bits) : SIM_ERR_NULL_VALUE;
  if (result == 0) std::memcpy(value, &bits, sizeof bits);
  return result;
}

int simPeekText(SimBoard* board, const char* name, char* buffer, std::size_t size) {
  if (!alive(board) || !name || !buffer || size == 0) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  Slot* slot = findSlot(board, name);
  if (!slot) return SIM_ERR_NO_REGISTER;
  // Truncates to size - 1 bytes; a slot holding only a number peeks as empty text.
  copyName(buffer, size, slot->text);
  return 0;
}

int simPeekAddress(SimBoard* board, int address, std::uint64_t* value) {
  if (!alive(board) || !value) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  auto it = board->store.find(address);
  // Looks up by raw address, so it reaches slots that raw writes created for addresses the design
  // does not name.
  if (it == board->store.end()) return SIM_ERR_NO_REGISTER;
  *value = it->second.bits;
  return 0;
}

void simFailRegister(SimBoard* board, const char* name, int directions, int code) {
  if (!alive(board) || !name) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  Fault& fault = board->faults[name];
  // `directions` is a bit mask: 1 selects writes, 2 reads, 3 both. A code of 0 clears that
  // direction, and the name need not exist.
  if (directions & 1) fault.write = code;
  if (directions & 2) fault.read = code;
}

void simFailAccessNumber(SimBoard* board, long n, int code) {
  if (!alive(board)) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  // Counting starts with the next access: n = 3 makes the third access after this call fail with
  // `code`, while n <= 0 disables the countdown.
  board->countdown = n > 0 ? n : 0;
  board->countdownCode = code;
}

void simFailAllWrites(SimBoard* board, int code) {
  if (!alive(board)) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  board->failAllWrites = code;
}

void simFailHandleCreation(SimBoard* board, int code) {
  if (!alive(board)) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  // Held until simHostTakeHandleFailure consumes it, so exactly one handle creation sees the code.
  board->handleFailure = code;
}

void simHideName(SimBoard* board, const char* name) {
  if (!alive(board) || !name) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  board->hidden.insert(name);
}

void simClearFaults(SimBoard* board) {
  if (!alive(board)) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  // countdownCode is left as it is, but a zero countdown never yields it; the log, the handle
  // counters and the host parameters are untouched.
  board->faults.clear();
  board->hidden.clear();
  board->failAllWrites = 0;
  board->countdown = 0;
  board->handleFailure.reset();
}

void simSetHostParameter(SimBoard* board, int id, unsigned port, std::int64_t value) {
  if (!alive(board)) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  // Keyed by the (id, port) pair, so one id can hold different values per port.
  board->hostParameters[{id, port}] = value;
}

int simGetHostParameter(SimBoard* board, int id, unsigned port, std::int64_t* value) {
  if (!alive(board) || !value) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  auto it = board->hostParameters.find({id, port});
  if (it == board->hostParameters.end()) return SIM_ERR_NO_REGISTER;
  *value = it->second;
  return 0;
}

int simLogCount(SimBoard* board) {
  if (!alive(board)) return 0;
  std::lock_guard<std::mutex> lock(board->mutex);
  return static_cast<int>(board->log.size());
}

int simLogEntry(SimBoard* board, int index, SimAccess* entry) {
  if (!alive(board) || !entry) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  // An index out of range reuses SIM_ERR_NO_REGISTER.
  if (index < 0 || index >= static_cast<int>(board->log.size())) return SIM_ERR_NO_REGISTER;
  *entry = board->log[static_cast<std::size_t>(index)];
  return 0;
}

void simLogClear(SimBoard* board) {
  if (!alive(board)) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  board->log.clear();
}

int simHandleFlags(SimBoard* board) {
  if (!alive(board)) return -1;
  std::lock_guard<std::mutex> lock(board->mutex);
  return board->handleFlags;
}

int simHandleCount(SimBoard* board) {
  if (!alive(board)) return 0;
  std::lock_guard<std::mutex> lock(board->mutex);
  return board->handles;
}

int simHandleCreations(SimBoard* board) {
  if (!alive(board)) return 0;
  std::lock_guard<std::mutex> lock(board->mutex);
  return board->creations;
}

int simHostRegisterWrite(SimBoard* board, int address, const void* value, int type, unsigned port) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  // The countdown steps before any check, so an access that fails on its own still uses up its
  // numbered slot.
  const int due = countdownStep(board);
  const std::string& name = nameAt(board, address);
  Slot incoming;
  int result = fromBuffer(value, type, &incoming);
  auto reg = board->registers.find(address);
  // Check order: buffer and type, then unknown register, then read-only, and only then injected
  // faults.
  if (result == 0 && reg == board->registers.end()) result = SIM_ERR_NO_REGISTER;
  if (result == 0 && !reg->second.writable) result = SIM_ERR_READ_ONLY;
  if (result == 0) result = injected(board, name, true, due);
  if (result == 0) {
    Slot& slot = board->store[address];
    // A text write leaves `bits` alone and a numeric write leaves `text` alone.
    if (type == 6) slot.text = incoming.text;
    else slot.bits = incoming.bits;
    // The model hears of the write only after the new value is in the store.
    board->simulation.written(address);
  }
  // The incoming value is logged even when the write was refused.
  record(board, SIM_ACCESS_REGISTER, true, address, 0, name, port, type, result, incoming);
  return result;
}

int simHostRegisterRead(SimBoard* board, int address, void* value, int type, unsigned port) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  const int due = countdownStep(board);
  const std::string& name = nameAt(board, address);
  int result = board->registers.count(address) ? 0 : SIM_ERR_NO_REGISTER;
  if (result == 0 && !value) result = SIM_ERR_NULL_VALUE;
  // These are exactly the types toBuffer accepts, so its error path is not reached once this check
  // passes.
  if (result == 0 && type != 2 && type != 3 && type != 4 && type != 5 && type != 6) result = SIM_ERR_BAD_TYPE;
  if (result == 0) result = injected(board, name, false, due);
  Slot seen;
  if (result == 0) {
    // The model updates its results before the value is copied out of the store.
    board->simulation.reading(address);
    seen = board->store[address];
    result = toBuffer(seen, type, value);
  }
  // A failed read logs an empty value.
  record(board, SIM_ACCESS_REGISTER, false, address, 0, name, port, type, result, seen);
  return result;
}

int simHostNamedWrite(SimBoard* board, const char* name, int id, const void* value, int type, unsigned port) {
  if (!alive(board) || !name) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  const int due = countdownStep(board);
  Slot incoming;
  // Any name is accepted; an unknown one becomes a new design parameter, and the simulation is not
  // told of the write.
  int result = fromBuffer(value, type, &incoming);
  if (result == 0) result = injected(board, name, true, due);
  if (result == 0) {
    Slot& slot = board->named[name];
    if (type == 6) slot.text = incoming.text;
    else slot.bits = incoming.bits;
  }
  record(board, SIM_ACCESS_DESIGN_PARAMETER, true, -1, id, name, port, type, result, incoming);
  return result;
}

int simHostNamedRead(SimBoard* board, const char* name, int id, void* value, int type, unsigned port) {
  if (!alive(board) || !name) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  int result = injected(board, name, false, countdownStep(board));
  // operator[] creates an empty entry for an unknown name, which reads as 0 or empty text.
  Slot seen = board->named[name];
  if (result == 0) result = toBuffer(seen, type, value);
  record(board, SIM_ACCESS_DESIGN_PARAMETER, false, -1, id, name, port, type, result, seen);
  return result;
}

void simHostRecord(SimBoard* board, const SimAccess* entry) {
  if (!alive(board) || !entry) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  // Appended verbatim without stepping the countdown, for accesses the host side logs by itself.
  board->log.push_back(*entry);
}

int simHostTakeHandleFailure(SimBoard* board, int* code) {
  if (!alive(board) || !code) return 0;
  std::lock_guard<std::mutex> lock(board->mutex);
  if (!board->handleFailure) return 0;
  *code = *board->handleFailure;
  board->handleFailure.reset();
  // Returns 1 once and clears the stored code, so the next creation proceeds normally.
  return 1;
}

void simHostNoteHandle(SimBoard* board, int flags, int delta) {
  if (!alive(board)) return;
  std::lock_guard<std::mutex> lock(board->mutex);
  if (delta > 0) {
    // A positive delta counts a creation and keeps its flags; a negative one only lowers the count
    // of open handles.
    board->handleFlags = flags;
    ++board->creations;
  }
  board->handles += delta;
}

int simHostIsHidden(SimBoard* board, const char* name) {
  if (!alive(board) || !name) return 0;
  std::lock_guard<std::mutex> lock(board->mutex);
  return board->hidden.count(name) ? 1 : 0;
}

int simHostIsBoard(SimBoard* board) { return alive(board) ? 1 : 0; }

int simHostFault(SimBoard* board, const char* name, int write) {
  if (!alive(board) || !name) return 0;
  std::lock_guard<std::mutex> lock(board->mutex);
  const int due = countdownStep(board);
  // Steps the countdown but writes no log entry, and fail-all-writes does not apply here.
  return due ? due : namedFault(board, name, write != 0);
}

int hwWriteRegister(void* handle, int address, std::uint64_t value) {
  auto* board = static_cast<SimBoard*>(handle);
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  const std::string& name = nameAt(board, address);
  // Injected faults are checked before read-only. An address the design lacks has an empty name,
  // so only the countdown or fail-all-writes can refuse it.
  int result = injected(board, name, true, countdownStep(board));
  // A register the design marks read-only refuses raw writes as it refuses typed ones.
  auto reg = board->registers.find(address);
  if (result == 0 && reg != board->registers.end() && !reg->second.writable) result = SIM_ERR_READ_ONLY;
  Slot incoming;
  incoming.bits = value;
  if (result == 0) {
    // A write to an address the design lacks creates a new slot there.
    board->store[address].bits = value;
    board->simulation.written(address);
  }
  // Raw accesses log port 0 and type 0.
  record(board, SIM_ACCESS_RAW, true, address, 0, name, 0, 0, result, incoming);
  return result;
}

int hwReadRegister(void* handle, int address, std::uint64_t* value) {
  auto* board = static_cast<SimBoard*>(handle);
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  // A null destination returns before the countdown steps and without a log entry.
  if (!value) return SIM_ERR_NULL_VALUE;
  std::lock_guard<std::mutex> lock(board->mutex);
  const std::string& name = nameAt(board, address);
  int result = injected(board, name, false, countdownStep(board));
  Slot seen;
  if (result == 0) {
    board->simulation.reading(address);
    // Reading an address the design lacks creates an empty slot and yields 0.
    seen = board->store[address];
    *value = seen.bits;
  }
  record(board, SIM_ACCESS_RAW, false, address, 0, name, 0, 0, result, seen);
  return result;
}

// --- the design at work ---

std::int64_t simBoardTime(SimBoard* board) {
  if (!alive(board)) return -1;
  std::lock_guard<std::mutex> lock(board->mutex);
  // Truncates to whole nanoseconds.
  return board->simulation.now() / orca::sim::kPerNanosecond;
}

int simAdvanceTime(SimBoard* board, std::int64_t nanoseconds) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  if (nanoseconds < 0) return SIM_ERR_BAD_VALUE;
  std::lock_guard<std::mutex> lock(board->mutex);
  // A request past the simulation's range advances only to kEndOfTime.
  board->simulation.advanceTo(after(board, nanoseconds));
  return 0;
}

std::int64_t simFramesProduced(SimBoard* board, unsigned dma) {
  if (!alive(board)) return -1;
  std::lock_guard<std::mutex> lock(board->mutex);
  // -1 marks a channel the design does not have.
  return dma < board->simulation.dmaCount() ? board->simulation.produced(dma) : -1;
}

int simFrameGeometry(SimBoard* board, unsigned dma, std::uint32_t* bytesPerLine, std::uint32_t* lines) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  if (!bytesPerLine || !lines) return SIM_ERR_NULL_VALUE;
  std::lock_guard<std::mutex> lock(board->mutex);
  if (dma >= board->simulation.dmaCount()) return SIM_ERR_BAD_VALUE;
  orca::sim::FrameShape shape = board->simulation.shape(dma);
  *bytesPerLine = shape.bytesPerLine;
  *lines = shape.lines;
  return 0;
}

int simInputPulses(SimBoard* board, int line, std::int64_t count, std::int64_t periodNs) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  // A count of -1, 0 or more is accepted, and any count other than 0 needs a positive period. The
  // period cap keeps periodNs * kPerNanosecond within kEndOfTime.
  if (line < 0 || line > 11 || count < -1 || (count != 0 && periodNs <= 0) ||
      periodNs > orca::sim::kEndOfTime / orca::sim::kPerNanosecond)
    return SIM_ERR_BAD_VALUE;
  std::lock_guard<std::mutex> lock(board->mutex);
  board->simulation.setInput(line, count, periodNs * orca::sim::kPerNanosecond);
  return 0;
}

int simFaultyRam(SimBoard* board, int module, std::uint32_t errorsPerImage) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  // Modules are numbered 0 to 3.
  if (module < 0 || module > 3) return SIM_ERR_BAD_VALUE;
  std::lock_guard<std::mutex> lock(board->mutex);
  board->simulation.setRamErrors(module, errorsPerImage);
  return 0;
}

int simBreakGpio(SimBoard* board, std::uint32_t gpiLines, std::uint32_t frontGpiLines) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  board->simulation.setBrokenGpio(gpiLines, frontGpiLines);
  return 0;
}

int simLedState(SimBoard* board) {
  if (!alive(board)) return -1;
  std::lock_guard<std::mutex> lock(board->mutex);
  return board->simulation.ledState();
}

std::int64_t simEventCount(SimBoard* board, const char* name) {
  if (!alive(board) || !name) return -1;
  std::lock_guard<std::mutex> lock(board->mutex);
  return board->simulation.eventCount(name);
}

std::uint64_t simWaitEvents(SimBoard* board, std::uint64_t mask, std::int64_t timeoutNs) {
  if (!alive(board)) return 0;
  std::lock_guard<std::mutex> lock(board->mutex);
  // A zero or negative timeout becomes now through after(); a board that is not alive yields 0.
  return board->simulation.waitEvents(mask, after(board, timeoutNs));
}

// --- host memory and DMA channels ---

struct SimMemory : orca::sim::DmaMemory {
  using DmaMemory::DmaMemory;
};

namespace {
// Live memories, so that a stale or foreign pointer is refused; taken before a board's lock.
std::mutex memoriesMutex;
std::set<SimMemory*> memories;
}  // namespace

SimMemory* simHostMemoryCreate(unsigned frames, std::size_t frameBytes, int format, int* error) {
  int code = 0;
  // Formats 3 and 50 take one byte per pixel and format 1 takes two; any other format is refused.
  unsigned bytesPerPixel = format == 3 || format == 50 ? 1u : format == 1 ? 2u : 0u;
  if (bytesPerPixel == 0) code = SIM_ERR_FORMAT;
  else if (frames == 0 || frameBytes > (std::size_t{1} << 32) || frames > (std::size_t{1} << 34) / (frameBytes + 1))
    code = SIM_ERR_BAD_VALUE;
  SimMemory* memory = nullptr;
  if (code == 0) {
    try {
      memory = new SimMemory(frames, frameBytes, format, bytesPerPixel);
    } catch (const std::bad_alloc&) {
      code = SIM_ERR_BAD_VALUE;
    }
  }
  // `error` may be null; on success it receives 0.
  if (error) *error = code;
  if (!memory) return nullptr;
  std::lock_guard<std::mutex> lock(memoriesMutex);
  memories.insert(memory);
  return memory;
}

int simHostMemoryDestroy(SimMemory* memory) {
  std::lock_guard<std::mutex> lock(memoriesMutex);
  if (!memory || !memories.count(memory)) return SIM_ERR_BAD_VALUE;
  // A memory whose `users` count is above zero is refused with SIM_ERR_BUSY and stays registered.
  if (memory->users > 0) return SIM_ERR_BUSY;
  memories.erase(memory);
  delete memory;
  return 0;
}

int simHostMemoryCopy(SimMemory* memory, std::int64_t picture, void* buffer, std::size_t size, SimFrameInfo* info) {
  std::lock_guard<std::mutex> lock(memoriesMutex);
  if (!memory || !memories.count(memory)) return SIM_ERR_BAD_VALUE;
  // The copy runs under the registry lock, so a concurrent destroy cannot free the memory in the
  // middle of it.
  return memory->copy(picture, buffer, size, info);
}

int simHostMemoryValid(SimMemory* memory) {
  std::lock_guard<std::mutex> lock(memoriesMutex);
  return memory && memories.count(memory) ? 1 : 0;
}

int simHostDmaStart(SimBoard* board, unsigned dma, std::int64_t pictures, SimMemory* memory) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  // The memories lock is taken before the board's, and it is held through startDma, so the memory
  // checked here cannot be destroyed before the channel takes it. A null memory passes the check.
  std::lock_guard<std::mutex> memoryLock(memoriesMutex);
  if (memory && !memories.count(memory)) return SIM_ERR_BAD_VALUE;
  std::lock_guard<std::mutex> lock(board->mutex);
  return board->simulation.startDma(dma, pictures, memory);
}

int simHostDmaStop(SimBoard* board, unsigned dma) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  return board->simulation.stopDma(dma);
}

int simHostDmaState(SimBoard* board, unsigned dma, std::int64_t* delivered, int* running) {
  if (!alive(board)) return SIM_ERR_BAD_BOARD;
  std::lock_guard<std::mutex> lock(board->mutex);
  if (dma >= board->simulation.dmaCount()) return SIM_ERR_BAD_VALUE;
  // Either output pointer may be null, and only the non-null ones are filled.
  if (delivered) *delivered = board->simulation.delivered(dma);
  if (running) *running = board->simulation.running(dma) ? 1 : 0;
  return 0;
}

int simHostDmaWait(SimBoard* board, unsigned dma, std::int64_t pictures, std::int64_t timeoutNs) {
  if (!alive(board)) return 0;
  std::lock_guard<std::mutex> lock(board->mutex);
  // Returns 1 when runUntilDelivered reports success and 0 otherwise, the same 0 a board that is
  // not alive gives.
  return board->simulation.runUntilDelivered(dma, pictures, after(board, timeoutNs)) ? 1 : 0;
}
}
