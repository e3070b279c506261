// An acquisition through an applet's exports into frame memory of the simulated board,
// and the frames it delivered.
#pragma once

#include <cstdint>
#include <vector>

#include "instance.h"
#include "simboard.h"

namespace orca::test {

// Simulated time, in the board's nanoseconds.
constexpr std::int64_t kMillisecond = 1000000;
constexpr std::int64_t kSecond = 1000 * kMillisecond;

struct Frame {
  int result = 0;  // of the copy
  SimFrameInfo info{};
  std::vector<std::uint8_t> bytes;
  // The 8-bit pixel at (x, y).
  unsigned at(std::uint32_t x, std::uint32_t y) const { return bytes[std::size_t{y} * info.width + x]; }
};

class Acquisition {
 public:
  // Fg_AcquireEx of `pictures` pictures on `dma` into memory of `slots` frames.
  Acquisition(Instance& instance, unsigned dma, std::int64_t pictures = -1, unsigned slots = 4,
              std::size_t frameBytes = std::size_t{1} << 22, int format = 3);
  ~Acquisition();
  Acquisition(const Acquisition&) = delete;
  Acquisition& operator=(const Acquisition&) = delete;

  int started() const { return result; }
  // Fg_getLastPicNumberBlockingEx for `picture`.
  std::int64_t waitFor(std::int64_t picture, int timeoutSeconds = 10);
  Frame frame(std::int64_t picture) const;

 private:
  Instance& instance;
  unsigned dma;
  SimMemory* memory = nullptr;
  int result = 0;
};

}  // namespace orca::test
