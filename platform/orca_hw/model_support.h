// Small helpers the design models share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design_model.h"

namespace orca::sim {

// Time to move `bytes` at `bytesPerSecond`, rounded up; 0 for an unlimited path.
inline Time transferTime(std::uint64_t bytes, double bytesPerSecond) {
  if (bytes == 0 || !(bytesPerSecond > 0) || std::isinf(bytesPerSecond)) return 0;
  double t = std::ceil(static_cast<double>(bytes) * static_cast<double>(kPerSecond) / bytesPerSecond);
  return t >= 1e18 ? kNever : static_cast<Time>(t);
}

// Whole events per second of a period, 0 for none.
inline std::uint64_t perSecond(Time period) {
  return period <= 0 || period == kNever ? 0 : static_cast<std::uint64_t>(kPerSecond / period);
}

// The DMA path's bandwidth from the board status register of the PCIe link speed
// (`speedRegister`, "in Gibibyte (2^30 byte)" per second); unlimited without one.
inline double linkBandwidth(const BoardAccess& board, int speedRegister) {
  if (speedRegister < 0) return INFINITY;
  return board.real(speedRegister) * 1073741824.0;
}

// The registers a model reads and writes, by name, resolved once; and the set of those
// whose writes change what the model does.
class Watched {
 public:
  explicit Watched(const BoardAccess& board) : board(board) {}
  int operator()(const std::string& name, bool watch = true) {
    int a = board.address(name);
    if (watch && a >= 0) addresses.push_back(a);
    return a;
  }
  void seal() { std::sort(addresses.begin(), addresses.end()); }
  bool contains(int address) const { return std::binary_search(addresses.begin(), addresses.end(), address); }

 private:
  const BoardAccess& board;
  std::vector<int> addresses;
};

// A 32-bit register value.
inline std::uint32_t value32(const BoardAccess& board, int address) {
  return static_cast<std::uint32_t>(board.integer(address));
}

}  // namespace orca::sim
