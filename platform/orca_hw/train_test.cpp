// Trains of equally spaced events and the busy stage that takes some of them.
#include <gtest/gtest.h>

#include <vector>

#include "train.h"

namespace {

using orca::sim::accepted;
using orca::sim::Time;
using orca::sim::Train;

// Lists at most `most` event times, so an endless train still yields a finite vector; a counted
// train stops at its count.
std::vector<Time> times(const Train& t, int most = 20) {
  std::vector<Time> out;
  for (std::int64_t i = 0; (t.endless() || i < t.count) && i < most; ++i) out.push_back(t.at(i));
  return out;
}

TEST(Train, CountsAndFindsEvents) {
  // Aggregate order is start, period, count, first; step keeps its default of 1.
  const Train t{100, 10, 5, 7};  // 100, 110, ..., 140; numbers 7 to 11
  EXPECT_EQ(t.upTo(99), 0);
  EXPECT_EQ(t.upTo(100), 1);
  // (129 − 100) / 10 + 1 = 3, the events at 100, 110 and 120.
  EXPECT_EQ(t.upTo(129), 3);
  EXPECT_EQ(t.upTo(1000), 5);
  EXPECT_EQ(t.indexFrom(0), 0);
  EXPECT_EQ(t.indexFrom(101), 1);
  EXPECT_EQ(t.indexFrom(140), 4);
  // ceilDiv(41, 10) = 5 is capped at the count, which is one past the last index.
  EXPECT_EQ(t.indexFrom(141), 5) << "none left";
  EXPECT_EQ(t.last(), 140);
  EXPECT_EQ(t.from(2).start, 120);
  EXPECT_EQ(t.from(2).first, 9);
  EXPECT_EQ(t.from(2).count, 3);
  const Train endless{0, 3, Train::kEndless};
  // An endless train has no cap: 30 / 3 + 1 = 11 events, from 0 to 30.
  EXPECT_EQ(endless.upTo(30), 11);
  EXPECT_EQ(endless.indexFrom(31), 11);
  EXPECT_EQ(endless.last(), orca::sim::kNever);
}

TEST(Train, ABusyStageTakesWhatFindsItFree) {
  struct Case {
    const char* name;
    Train in;
    Time freeFrom, busy;
    std::vector<Time> taken;
    std::int64_t firstNumber, step;
  } cases[] = {
      {"spacing above busy: all", {0, 10, 4}, 0, 10, {0, 10, 20, 30}, 0, 1},
      {"busy longer: every second", {0, 10, 5}, 0, 11, {0, 20, 40}, 0, 2},
      {"busy three periods", {5, 10, 7}, 0, 30, {5, 35, 65}, 0, 3},
      {"free later", {0, 10, 5}, 25, 5, {30, 40}, 3, 1},
      {"free at an event", {0, 10, 3}, 10, 1, {10, 20}, 1, 1},
      {"free after all", {0, 10, 3}, 100, 1, {}, 3, 1},
      {"endless", {0, 4, Train::kEndless}, 2, 9, {4, 16, 28, 40}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Once busy exceeds the period the stride is ceilDiv(busy, period), so 11 over 10 takes every
    // second event. The endless case starts at index ceilDiv(2, 4) = 1 with stride ceilDiv(9, 4) =
    // 3.
    Train t = accepted(c.in, c.freeFrom, c.busy);
    EXPECT_EQ(times(t, 4), c.taken);
    // An empty result, as in the free after all case, has no event whose number could be checked.
    if (!t.empty()) {
      EXPECT_EQ(t.first, c.firstNumber);
      EXPECT_EQ(t.step, c.step);
    }
  }
}

}  // namespace
