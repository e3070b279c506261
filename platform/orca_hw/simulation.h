// The running board: its clock, the design model, the DMA channels that carry the
// model's frames into host memory, the design's events and the physical inputs and
// faults the control interface sets. One per board, used under the board's lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "design_model.h"
#include "simboard.h"
#include "train.h"

namespace orca::sim {

// The board's register store as the simulation reaches it.
class RegisterStore {
 public:
  virtual ~RegisterStore() = default;
  virtual int address(const std::string& name) const = 0;
  virtual std::uint64_t bits(int address) const = 0;
  virtual void setBits(int address, std::uint64_t value) = 0;  // not for preset registers
};

// Host memory a DMA channel writes its frames into: a ring of equally sized frames.
class DmaMemory {
 public:
  DmaMemory(unsigned frames, std::size_t frameBytes, int format, unsigned bytesPerPixel);
  // A frame of the acquisition, copied out with its description.
  int copy(std::int64_t picture, void* buffer, std::size_t size, SimFrameInfo* info);
  void reset();
  std::int64_t frames() const { return static_cast<std::int64_t>(infos.size()); }
  // The DMA channel holds this while it writes frames.
  std::mutex& guard() { return mutex; }
  // Room for a frame (the slot of its picture number); null when it is larger than a
  // slot: it is then lost, and copying it reports so.
  std::uint8_t* slot(std::int64_t picture, const SimFrameInfo& info);

  const int format;
  const unsigned bytesPerPixel;
  std::atomic<int> users{0};  // DMA channels writing into it

 private:
  std::mutex mutex;
  const std::size_t frameBytes;
  std::vector<std::uint8_t> data;
  std::vector<SimFrameInfo> infos;
};

class Simulation : public BoardAccess {
 public:
  Simulation() = default;
  ~Simulation() override;
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // A new design: its event items (item j is event bit j), its DMA count.
  void bind(RegisterStore* store, std::vector<std::string> eventNames, int dmaCount);
  bool bound() const { return model != nullptr; }

  void written(int address);
  void reading(int address);

  Time now() const { return clock; }
  void advanceTo(Time to);
  // Runs until `dma` has delivered `pictures` pictures or until `deadline`; whether it got there.
  bool runUntilDelivered(unsigned dma, std::int64_t pictures, Time deadline);
  // Runs until one of the events in `mask` is pending or until `deadline`; the pending
  // events of the mask, which are then cleared.
  std::uint64_t waitEvents(std::uint64_t mask, Time deadline);
  std::int64_t eventCount(const std::string& name) const;

  unsigned dmaCount() const { return static_cast<unsigned>(dmas.size()); }
  int startDma(unsigned dma, std::int64_t pictures, DmaMemory* memory);
  int stopDma(unsigned dma);
  std::int64_t delivered(unsigned dma) const { return dma < dmas.size() ? dmas[dma].delivered : 0; }
  bool running(unsigned dma) const { return dma < dmas.size() && dmas[dma].running; }
  DmaMemory* memoryOf(unsigned dma) const { return dma < dmas.size() ? dmas[dma].memory : nullptr; }
  std::int64_t produced(unsigned dma);
  FrameShape shape(unsigned dma);

  void setInput(int line, std::int64_t count, Time period);
  void setRamErrors(int module, std::uint32_t errorsPerImage);
  void setBrokenGpio(std::uint32_t gpi, std::uint32_t front);
  int ledState();

  // BoardAccess, for the model.
  int address(const std::string& registerName) const override;
  std::uint64_t integer(int address) const override;
  double real(int address) const override;
  void store(int address, std::uint64_t value) override;
  int eventBit(const std::string& itemName) const override;
  void raise(int bit, std::int64_t times) override;
  const Train& input(int line) const override;
  std::uint32_t ramErrors(int module) const override;
  std::uint32_t brokenGpi() const override { return gpiBroken; }
  std::uint32_t brokenFrontGpi() const override { return frontBroken; }

 private:
  struct Dma {
    bool running = false;
    std::int64_t limit = -1;  // pictures to deliver; -1 endless
    std::int64_t delivered = 0;
    Time freeFrom = 0;        // the transfer of the last frame ends
    DmaMemory* memory = nullptr;
    bool overflow = false;
  };
  void consume(unsigned dma, Time to);
  void deliver(unsigned dma, const Train& run);
  Time transferTime(unsigned dma);
  Time nextDelivery(unsigned dma) const;
  Time nextFrameEvent() const;
  void updateBufferRegisters(unsigned dma);

  RegisterStore* registers = nullptr;
  std::unique_ptr<DesignModel> model;
  std::vector<Dma> dmas;
  std::vector<std::string> events;
  std::array<std::int64_t, 64> counts{};
  std::uint64_t pending = 0;
  Time clock = 0;
  std::array<Train, 12> inputs{};
  std::array<std::uint32_t, 4> ramFaults{};
  std::uint32_t gpiBroken = 0;
  std::uint32_t frontBroken = 0;
  std::vector<std::uint8_t> line;  // one rendered line
};

}  // namespace orca::sim
