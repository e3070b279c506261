// Simulated time and trains of equally spaced events (trigger pulses, frames), with the
// arithmetic the design models use to pass them through busy stages in closed form, so
// that a second of a fast source costs as much as a second of a slow one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orca::sim {

// Simulated time in picoseconds: whole periods of the 8 ns design clock and rates such
// as 2048 frames per second are exact; the range is about 106 days.
using Time = std::int64_t;
constexpr Time kNever = std::numeric_limits<Time>::max();
// Simulated time stops here (about 53 days), so that no event time can overflow.
constexpr Time kEndOfTime = kNever / 2;
constexpr Time kPerNanosecond = 1000;
constexpr Time kPerSecond = 1000000000000;
constexpr Time kClock = 8000;  // one tick of the 8 ns design clock

constexpr std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// Events at start + i * period for i = 0 .. count - 1 (count kEndless: no end). Event i
// carries the sequence number first + i * step (frame numbers of a source).
struct Train {
  static constexpr std::int64_t kEndless = -1;
  Time start = 0;
  Time period = 1;
  std::int64_t count = 0;
  std::int64_t first = 0;
  std::int64_t step = 1;

  bool endless() const { return count < 0; }
  bool empty() const { return count == 0; }
  Time at(std::int64_t i) const { return start + i * period; }
  std::int64_t number(std::int64_t i) const { return first + i * step; }
  Time last() const { return endless() || empty() ? kNever : at(count - 1); }
  // Events at or before t.
  std::int64_t upTo(Time t) const {
    if (empty() || t < start) return 0;
    std::int64_t n = (t - start) / period + 1;
    return endless() ? n : std::min(n, count);
  }
  // Index of the first event at or after t; count when there is none.
  std::int64_t indexFrom(Time t) const {
    std::int64_t i = ceilDiv(t - start, period);
    return endless() ? i : std::min(i, count);
  }
  // The events from index i on.
  Train from(std::int64_t i) const {
    Train r = *this;
    r.start = at(i);
    r.first = number(i);
    if (!endless()) r.count = count - i;
    return r;
  }
  // The first n events (n not above count).
  Train take(std::int64_t n) const {
    Train r = *this;
    r.count = n;
    return r;
  }
  Train shifted(Time by) const {
    Train r = *this;
    r.start += by;
    return r;
  }
  // Events i0, i0 + n, i0 + 2n, ... (n >= 1).
  Train every(std::int64_t i0, std::int64_t n) const {
    Train r = from(i0);
    r.period = period * n;
    r.step = step * n;
    if (!r.endless()) r.count = ceilDiv(r.count, n);
    return r;
  }
};

// A stage that an accepted event keeps busy for `busy` and that loses the events
// arriving meanwhile (a frame in production, a frame in transfer): the events of `in`
// it accepts when it is free from `freeFrom` on. It is free again at last() + busy.
inline Train accepted(const Train& in, Time freeFrom, Time busy) {
  std::int64_t stride = busy <= in.period ? 1 : ceilDiv(busy, in.period);
  return in.every(in.indexFrom(freeFrom), stride);
}

}  // namespace orca::sim
