// Frames of an acquisition on the simulated board, taken through the host library's
// frame memory (extras of the simulated board's host), and written as image files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session.h"
#include "simboard.h"

namespace orca::tool {

struct Grabbed {
  SimFrameInfo info{};
  std::vector<std::uint8_t> bytes;
  // The pixel at (x, y), 8 bits (the high byte of a 16-bit pixel).
  unsigned at(std::uint32_t x, std::uint32_t y) const {
    return bytes[(std::size_t{y} * info.width + x) * info.bytesPerPixel + info.bytesPerPixel - 1];
  }
};

// Acquires `count` pictures on `dma` through the session's instance into host memory
// and hands each to `each` as it arrives; waits at most `timeoutSeconds` of simulated
// time for each. `host` is the loaded host library. Throws Failure.
void grab(Session& session, void* host, unsigned dma, long long count, int timeoutSeconds,
          const std::function<void(const Grabbed&)>& each);

// Frames per second between the first and the last frame (0 for fewer than two).
double frameRate(std::int64_t firstNs, std::int64_t lastNs, long long frames);

// 8-bit gray PNG (16-bit pixels: their high byte, which holds the design's 8 bits) and
// binary PGM with the frame's own depth. Throw Failure when the file cannot be written.
void writePng(const std::string& path, const Grabbed& frame);
void writePgm(const std::string& path, const Grabbed& frame);

}  // namespace orca::tool
