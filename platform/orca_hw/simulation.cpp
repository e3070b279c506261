/*
 * Runs the simulated board in virtual time. Simulation::advanceTo moves the clock in steps that
 * never pass the model's next internal time, and after each step drains every DMA channel's frame
 * source: frames are counted as produced and raise events, and a running channel with free
 * capacity writes them into its DmaMemory. DmaMemory is a ring of frame slots indexed by picture
 * number that the host side copies frames out of. runUntilDelivered and waitEvents drive advanceTo
 * until their condition or deadline is met. bind has to come first; until then time only moves
 * forward and registers read as 0.
 */
#include "simulation.h"

#include "model_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orca::sim {

// --- host memory ---

DmaMemory::DmaMemory(unsigned frames, std::size_t frameBytes, int format, unsigned bytesPerPixel)
    : format(format), bytesPerPixel(bytesPerPixel), frameBytes(frameBytes), data(frames * frameBytes),
      infos(frames) {}

// Clears only the frame descriptions, not the pixel bytes; a cleared description has picture 0,
// which copy never matches because it rejects pictures below 1.
void DmaMemory::reset() {
  std::lock_guard<std::mutex> lock(mutex);
  std::fill(infos.begin(), infos.end(), SimFrameInfo{});
}

// Picture numbers start at 1 and map to slot (picture-1) mod ring size; with 4 slots, picture 6
// uses slot 1, and asking for 6 while that slot holds 2 or 10 gives SIM_ERR_NO_FRAME. The
// description is handed out before the stored check, so a caller learns the size even of a frame
// that did not fit; a null buffer fetches only the description.
int DmaMemory::copy(std::int64_t picture, void* buffer, std::size_t size, SimFrameInfo* info) {
  std::lock_guard<std::mutex> lock(mutex);
  if (picture < 1) return SIM_ERR_NO_FRAME;
  std::size_t index = static_cast<std::size_t>((picture - 1) % static_cast<std::int64_t>(infos.size()));
  const SimFrameInfo& slot = infos[index];
  if (slot.picture != picture) return SIM_ERR_NO_FRAME;
  if (info) *info = slot;
  if (!slot.stored) return SIM_ERR_FRAME_SIZE;
  if (!buffer) return 0;
  if (size < slot.size) return SIM_ERR_FRAME_SIZE;
  std::memcpy(buffer, data.data() + index * frameBytes, slot.size);
  return 0;
}

// Takes no lock itself; deliver calls it while holding guard(). The description is kept even when
// the frame is too large, so copy can report SIM_ERR_FRAME_SIZE for it.
std::uint8_t* DmaMemory::slot(std::int64_t picture, const SimFrameInfo& info) {
  std::size_t index = static_cast<std::size_t>((picture - 1) % static_cast<std::int64_t>(infos.size()));
  infos[index] = info;
  infos[index].stored = info.size <= frameBytes ? 1 : 0;
  return infos[index].stored ? data.data() + index * frameBytes : nullptr;
}

// --- the board ---

Simulation::~Simulation() {
  // Memories still attached to channels drop this simulation from their user count.
  for (Dma& d : dmas)
    if (d.memory) --d.memory->users;
}

// Releases the previous design's memories, clears event counts and pending bits and leaves every
// channel stopped. The clock is not reset, so the new model starts at the current time.
void Simulation::bind(RegisterStore* store, std::vector<std::string> eventNames, int dmaCount) {
  for (Dma& d : dmas)
    if (d.memory) --d.memory->users;
  registers = store;
  events = std::move(eventNames);
  counts.fill(0);
  pending = 0;
  dmas.assign(static_cast<std::size_t>(std::max(dmaCount, 0)), Dma{});
  model = makeModel(*this, dmaCount, clock);
}

void Simulation::written(int address) {
  if (model) model->written(address, clock);
}

// Fill-level and overflow registers of a channel are recomputed just before they are read, so they
// reflect the DMA state at this clock value rather than at the last write.
void Simulation::reading(int address) {
  if (!model) return;
  for (unsigned dma = 0; dma < dmas.size(); ++dma) {
    const FrameSource& s = model->source(dma);
    if (address >= 0 && (address == s.fillLevelRegister || address == s.overflowRegister)) updateBufferRegisters(dma);
  }
  model->reading(address, clock);
}

// Without a model the clock only moves forward. Otherwise each step ends at the earlier of `to`
// and the model's next internal time, so one model advance never spans a change inside the model.
void Simulation::advanceTo(Time to) {
  to = std::min(to, kEndOfTime);
  if (!model) {
    clock = std::max(clock, to);
    return;
  }
  while (clock < to) {
    Time t = std::min(to, model->nextInternal(clock));
    model->advance(clock, t);
    for (unsigned dma = 0; dma < dmas.size(); ++dma) consume(dma, t);
    clock = t;
  }
}

// Frames of the source up to `to` leave the design; a running DMA channel takes those
// that find it free, the others are lost (overflow). Trains are trimmed as they pass.
void Simulation::consume(unsigned dma, Time to) {
  FrameSource& source = model->source(dma);
  Dma& d = dmas[dma];
  // Time to transfer one frame; 0 for a stopped channel, whose frames are still produced and raise
  // events but are not taken.
  const Time busy = d.running ? transferTime(dma) : 0;
  while (!source.trains.empty()) {
    Train& train = source.trains.front();
    // Frames of the front train due by `to`; none ends the pass.
    std::int64_t n = train.upTo(to);
    if (n == 0) break;
    Train done = train.take(n);
    source.produced += n;
    raise(source.frameStartEvent, n);
    raise(source.frameEndEvent, n);
    if (d.running) {
      // Overflow while frames are lost, or while the source runs faster than the transfers.
      Train taken = accepted(done, d.freeFrom, busy);
      // A single-frame train has no period, so only lost frames count as overflow for it.
      bool overflow = taken.count < done.count || (train.count != 1 && busy > train.period);
      // The overflow event is raised only on entering overflow, not on every pass spent in it.
      if (overflow && !d.overflow) raise(source.overflowEvent, 1);
      d.overflow = overflow;
      // Trims to the pictures still owed; limit 10 with 8 delivered keeps at most 2 of the
      // accepted frames.
      if (d.limit >= 0) taken = taken.take(std::min(taken.count, d.limit - d.delivered));
      if (!taken.empty()) d.freeFrom = taken.last() + busy;
      deliver(dma, taken);
    }
    // An endless train, or one only partly passed, stays at the front from its next frame on; a
    // train passed completely is removed and the next one is examined.
    if (train.endless() || n < train.count) {
      train = train.from(n);
      break;
    }
    source.trains.pop_front();
  }
}

// Writes the last frames of a run into the channel's memory (the earlier ones would be
// overwritten by them anyway) and ends the acquisition once all pictures are there.
void Simulation::deliver(unsigned dma, const Train& run) {
  Dma& d = dmas[dma];
  // Picture numbers carry on from the earlier runs: frame i of this run becomes picture
  // before+i+1.
  const std::int64_t before = d.delivered;
  d.delivered += run.count;
  if (DmaMemory* memory = d.memory) {
    const FrameShape s = model->shape(dma);
    const unsigned bpp = memory->bytesPerPixel;
    SimFrameInfo info{};
    info.width = s.bytesPerLine / bpp;
    info.height = s.lines;
    info.bytesPerPixel = bpp;
    info.format = memory->format;
    // Computed in 64 bits; width is in pixels, so bytesPerLine 2048 at 2 bytes per pixel gives
    // 1024 pixels and 2048 bytes per line.
    info.size = std::uint64_t{info.width} * bpp * info.height;
    line.resize(info.width);
    std::lock_guard<std::mutex> lock(memory->guard());
    // With a ring of 4 and a run of 10, only i = 6..9 are written, as pictures before+7 to
    // before+10.
    for (std::int64_t i = std::max<std::int64_t>(0, run.count - memory->frames()); i < run.count; ++i) {
      info.picture = before + i + 1;
      info.frame = run.number(i);
      info.timeNs = run.at(i) / kPerNanosecond;
      std::uint8_t* out = memory->slot(info.picture, info);
      // The frame is larger than a slot; its description is kept as not stored and no lines are
      // rendered.
      if (!out) continue;
      for (std::uint32_t y = 0; y < info.height; ++y) {
        model->renderLine(dma, info.frame, s.firstLine + y, s.firstByte / bpp, info.width, line.data());
        if (bpp == 1) {
          std::memcpy(out, line.data(), info.width);
          out += info.width;
        } else {
          // Wider pixels carry the 8 bits in their most significant byte, little-endian.
          for (std::uint32_t x = 0; x < info.width; ++x, out += bpp) {
            std::memset(out, 0, bpp);
            // At 2 bytes per pixel a rendered value 0xAB becomes the bytes 00 AB.
            out[bpp - 1] = line[x];
          }
        }
      }
    }
  }
  // Reaching the limit stops the channel, which also releases its memory.
  if (d.limit >= 0 && d.delivered >= d.limit) stopDma(dma);
}

Time Simulation::transferTime(unsigned dma) { return sim::transferTime(model->shape(dma).bytes(), model->bandwidth()); }

// Time of the first frame the channel can take: at or after the later of the next tick and the end
// of the current transfer. Stopped channels and exhausted trains give kNever.
Time Simulation::nextDelivery(unsigned dma) const {
  const Dma& d = dmas[dma];
  if (!d.running) return kNever;
  for (const Train& train : model->source(dma).trains) {
    std::int64_t i = train.indexFrom(std::max(clock + 1, d.freeFrom));
    if (train.endless() || i < train.count) return train.at(i);
  }
  return kNever;
}

Time Simulation::nextFrameEvent() const {
  Time t = kNever;
  for (unsigned dma = 0; dma < dmas.size(); ++dma) {
    const FrameSource& s = model->source(dma);
    if (!s.trains.empty()) t = std::min(t, s.trains.front().start);
  }
  return t;
}

// False when there is no model, no such channel, the channel stopped before delivering enough (for
// example stopped by the host), the deadline passed, or nothing is left to happen.
bool Simulation::runUntilDelivered(unsigned dma, std::int64_t pictures, Time deadline) {
  if (!model || dma >= dmas.size()) return false;
  while (dmas[dma].delivered < pictures) {
    if (!dmas[dma].running || clock >= deadline) return false;
    Time t = std::min({nextDelivery(dma), model->nextInternal(clock), deadline});
    if (t == kNever) return false;
    advanceTo(t);
  }
  return true;
}

// Pending bits outside the mask stay pending for later calls.
std::uint64_t Simulation::waitEvents(std::uint64_t mask, Time deadline) {
  // Only frames raise events as time passes: frame start and end, overflow.
  std::uint64_t timed = 0;
  if (model)
    for (unsigned dma = 0; dma < dmas.size(); ++dma) {
      const FrameSource& s = model->source(dma);
      for (int bit : {s.frameStartEvent, s.frameEndEvent, s.overflowEvent})
        if (bit >= 0) timed |= std::uint64_t{1} << bit;
    }
  for (;;) {
    std::uint64_t bits = pending & mask;
    if (bits) {
      pending &= ~bits;
      return bits;
    }
    if (clock >= deadline) return 0;
    Time t = deadline;
    // When the mask holds no frame events, the step goes straight to the deadline; events the
    // model raises while advancing are still seen on the next loop pass.
    if (mask & timed) t = std::min({t, nextFrameEvent(), model->nextInternal(clock)});
    if (t == kNever) return 0;
    advanceTo(t);
  }
}

std::int64_t Simulation::eventCount(const std::string& name) const {
  int bit = eventBit(name);
  return bit < 0 ? -1 : counts[static_cast<std::size_t>(bit)];
}

// Only a stopped channel can start. The memory is reset and counted as used, delivery counts
// restart from 0 and the channel is free from the current clock; pictures becomes the limit, -1
// meaning endless.
int Simulation::startDma(unsigned dma, std::int64_t pictures, DmaMemory* memory) {
  if (dma >= dmas.size()) return SIM_ERR_NO_REGISTER;
  Dma& d = dmas[dma];
  if (d.running) return SIM_ERR_BUSY;
  if (memory) {
    ++memory->users;
    memory->reset();
  }
  d = Dma{true, pictures, 0, clock, memory, false};
  return 0;
}

// Can be called on a stopped channel; it then only clears the state again.
int Simulation::stopDma(unsigned dma) {
  if (dma >= dmas.size()) return SIM_ERR_NO_REGISTER;
  Dma& d = dmas[dma];
  if (d.memory) --d.memory->users;
  d.memory = nullptr;
  d.running = false;
  d.overflow = false;
  return 0;
}

std::int64_t Simulation::produced(unsigned dma) {
  return model && dma < dmas.size() ? model->source(dma).produced : 0;
}

FrameShape Simulation::shape(unsigned dma) { return model && dma < dmas.size() ? model->shape(dma) : FrameShape{}; }

// The buffer reads as full in overflow; otherwise its fill level is the load of the DMA
// path in percent: the transfer time of a frame against the source's frame period.
void Simulation::updateBufferRegisters(unsigned dma) {
  const Dma& d = dmas[dma];
  const FrameSource& s = model->source(dma);
  std::uint64_t fill = 0;
  if (d.running && d.overflow) {
    fill = 100;
  } else if (d.running && !s.trains.empty() && s.trains.front().count != 1) {
    double load = 100.0 * static_cast<double>(transferTime(dma)) / static_cast<double>(s.trains.front().period);
    fill = static_cast<std::uint64_t>(std::min(100.0, std::floor(load)));
  }
  store(s.fillLevelRegister, fill);
  store(s.overflowRegister, d.running && d.overflow ? 1 : 0);
}

// Lines outside the 12 inputs are ignored. A count of 0 or a non-positive period clears the line;
// otherwise the first pulse is one period from now, and a negative count is endless.
void Simulation::setInput(int line, std::int64_t count, Time period) {
  if (line < 0 || line >= static_cast<int>(inputs.size())) return;
  inputs[static_cast<std::size_t>(line)] =
      count == 0 || period <= 0 ? Train{} : Train{clock + period, period, count < 0 ? Train::kEndless : count};
  if (model) model->hardwareChanged(clock);
}

void Simulation::setRamErrors(int module, std::uint32_t errorsPerImage) {
  // Only modules 0 to 3 exist; others are ignored.
  if (module < 0 || module >= static_cast<int>(ramFaults.size())) return;
  if (model) model->hardwareChanged(clock);  // counts so far at the old rate
  ramFaults[static_cast<std::size_t>(module)] = errorsPerImage;
  if (model) model->hardwareChanged(clock);
}

void Simulation::setBrokenGpio(std::uint32_t gpi, std::uint32_t front) {
  gpiBroken = gpi;
  frontBroken = front;
  if (model) model->hardwareChanged(clock);
}

int Simulation::ledState() { return model ? model->leds(clock) : -1; }

int Simulation::address(const std::string& registerName) const {
  return registers ? registers->address(registerName) : -1;
}

std::uint64_t Simulation::integer(int address) const {
  return registers && address >= 0 ? registers->bits(address) : 0;
}

// The register holds a double's bit pattern, in the same way SimAccess keeps it in its integer
// view.
double Simulation::real(int address) const {
  std::uint64_t bits = integer(address);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void Simulation::store(int address, std::uint64_t value) {
  if (registers && address >= 0) registers->setBits(address, value);
}

// Only the first 64 event items get a bit, since the search stops at the size of counts.
int Simulation::eventBit(const std::string& itemName) const {
  for (std::size_t j = 0; j < events.size() && j < counts.size(); ++j)
    if (events[j] == itemName) return static_cast<int>(j);
  return -1;
}

// Out-of-range bits and non-positive counts are ignored; the pending bit is what waitEvents
// returns and clears.
void Simulation::raise(int bit, std::int64_t times) {
  if (bit < 0 || bit >= static_cast<int>(counts.size()) || times <= 0) return;
  counts[static_cast<std::size_t>(bit)] += times;
  pending |= std::uint64_t{1} << bit;
}

const Train& Simulation::input(int line) const {
  // Shared empty train for lines out of range.
  static const Train none{};
  return line >= 0 && line < static_cast<int>(inputs.size()) ? inputs[static_cast<std::size_t>(line)] : none;
}

std::uint32_t Simulation::ramErrors(int module) const {
  return module >= 0 && module < static_cast<int>(ramFaults.size()) ? ramFaults[static_cast<std::size_t>(module)] : 0;
}

}  // namespace orca::sim
