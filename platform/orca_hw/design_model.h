// The behaviour of an FPGA design on the simulated board: what it does with the values
// the applet writes, what its result registers read, and the frames it sends to each
// DMA channel. A model reads and writes the board's registers by name (resolved once to
// addresses); the board's DMA channels (simulation.h) carry its frames to the host.
// See README.md for the models of the three designs.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "train.h"

namespace orca::sim {

// What a model sees of the board. Every call happens under the board's lock.
class BoardAccess {
 public:
  virtual ~BoardAccess() = default;
  virtual int address(const std::string& registerName) const = 0;  // -1 when the design has none
  virtual std::uint64_t integer(int address) const = 0;              // 0 for -1
  virtual double real(int address) const = 0;
  // Stores a result; a register the control interface preset keeps its preset.
  virtual void store(int address, std::uint64_t value) = 0;
  virtual int eventBit(const std::string& itemName) const = 0;  // -1 when the design has no such event
  virtual void raise(int bit, std::int64_t times) = 0;
  // The board's physical inputs and faults (control interface).
  virtual const Train& input(int line) const = 0;  // trigger input edges, lines 0 to 11
  virtual std::uint32_t ramErrors(int module) const = 0;
  virtual std::uint32_t brokenGpi() const = 0;
  virtual std::uint32_t brokenFrontGpi() const = 0;
};

// Frames of one DMA channel's source: trains of frame completion times after now, in
// time order and without overlap; the frame path consumes them as time passes.
struct FrameSource {
  std::deque<Train> trains;
  std::int64_t produced = 0;  // frames completed up to now
  // Registers and events the frame path keeps for this channel (-1: none).
  int fillLevelRegister = -1;
  int overflowRegister = -1;
  int overflowEvent = -1;
  int frameStartEvent = -1;
  int frameEndEvent = -1;

  // The frame number the next new train starts with.
  std::int64_t nextNumber() const {
    std::int64_t n = produced;
    for (const Train& t : trains) n = t.endless() ? n : t.number(t.count - 1) + 1;
    return n;
  }
  void restart(const Train& t) {
    trains.clear();
    if (!t.empty()) trains.push_back(t);
  }
};

// Geometry of the frames a channel sends: bytes per line and lines, as the region
// registers say; the first byte and line of the region within the generated image.
struct FrameShape {
  std::uint32_t bytesPerLine = 0;
  std::uint32_t lines = 0;
  std::uint32_t firstByte = 0;
  std::uint32_t firstLine = 0;
  std::uint64_t bytes() const { return std::uint64_t{bytesPerLine} * lines; }
};

class DesignModel {
 public:
  virtual ~DesignModel() = default;
  virtual unsigned dmaCount() const = 0;
  virtual FrameSource& source(unsigned dma) = 0;
  virtual FrameShape shape(unsigned dma) = 0;
  // Pixels [x, x + n) of line y of the generated image for frame `frame`, 8 bits each.
  virtual void renderLine(unsigned dma, std::int64_t frame, std::uint32_t y, std::uint32_t x, std::uint32_t n,
                          std::uint8_t* out) = 0;
  // Bytes per second the DMA path to the host carries.
  virtual double bandwidth() = 0;

  // A register was written, or is about to be read, at `now`.
  virtual void written(int address, Time now) = 0;
  virtual void reading(int address, Time now) = 0;
  // The board's inputs or faults changed at `now`.
  virtual void hardwareChanged(Time now) = 0;
  // The next time the design acts by itself (an input edge), kNever when it will not;
  // advance() handles what happens up to and including `to`.
  virtual Time nextInternal(Time now) = 0;
  virtual void advance(Time now, Time to) = 0;
  // The user LEDs lit at `now`, one bit each; -1 for a design without user LEDs.
  virtual int leds(Time now) = 0;
};

// The model for the design the board was bound to: the camera designs (camera paths
// with simulator, buffer and trigger channels), the board test design, or, for any
// other design, one frame per millisecond on every DMA channel without image content.
std::unique_ptr<DesignModel> makeModel(BoardAccess& board, int dmaCount, Time now);
std::unique_ptr<DesignModel> makeCameraDesign(BoardAccess& board, int dmaCount, Time now);  // null when not one
std::unique_ptr<DesignModel> makeTestDesign(BoardAccess& board, int dmaCount, Time now);    // null when not one

}  // namespace orca::sim
