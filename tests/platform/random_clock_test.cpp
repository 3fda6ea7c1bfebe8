/*
 * Checks the seeded integer generator and the millisecond clock, along with the hooks that pin
 * them down. FixPickedSeeds sets the seeds that SeedRandom picks when given none, FixTickCount
 * freezes TickCount, and SkipDelays makes Delay return at once. These hooks are process-wide, so
 * each test that sets one resets it before it ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "clock.h"
#include "random.h"
#include "fixed_machine.h"

namespace {

std::vector<int32_t> Draws(int n, int32_t a, int32_t b) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(RandomInt(a, b));
  return out;
}

TEST(Random, BothBoundsIncludedInEitherOrder) {
  SeedRandom(1);
  std::set<int32_t> seen;
  for (int32_t v : Draws(400, 1, 4)) seen.insert(v);
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4}));
  seen.clear();
  // Bounds given high first still yield the whole inclusive range from 1 to 11.
  for (int32_t v : Draws(400, 11, 1)) seen.insert(v);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 11);
  EXPECT_EQ(RandomInt(7, 7), 7);
  EXPECT_EQ(RandomInt(-3, -3), -3);
}

TEST(Random, TheWholeRangeOfInt32) {
  SeedRandom(2);
  bool negative = false, positive = false;
  // The widest range, given in reverse, spans 2^32 values, more than the difference of two int32
  // values can hold.
  for (int32_t v : Draws(200, INT32_MAX, INT32_MIN)) (v < 0 ? negative : positive) = true;
  EXPECT_TRUE(negative && positive);
  EXPECT_EQ(RandomInt(INT32_MIN, INT32_MIN), INT32_MIN);
  EXPECT_EQ(RandomInt(INT32_MAX, INT32_MAX), INT32_MAX);
}

TEST(Random, ASeedRepeatsItsSequence) {
  SeedRandom(12345);
  std::vector<int32_t> first = Draws(50, 1, 1000);
  SeedRandom(12345);
  EXPECT_EQ(Draws(50, 1, 1000), first);
  SeedRandom(12346);
  EXPECT_NE(Draws(50, 1, 1000), first);
}

TEST(Random, FixedPickedSeedsFollowTheirSequence) {
  SeedRandom(40);
  std::vector<int32_t> from40 = Draws(20, 1, 1000);
  SeedRandom(41);
  std::vector<int32_t> from41 = Draws(20, 1, 1000);
  // With 40 fixed, the seeds that SeedRandom() picks are 40 and then 41, which match the sequences
  // drawn above.
  FixPickedSeeds(40);
  SeedRandom();
  EXPECT_EQ(Draws(20, 1, 1000), from40);
  SeedRandom();
  EXPECT_EQ(Draws(20, 1, 1000), from41);
  FixPickedSeeds(std::nullopt);
  SeedRandom();
  std::vector<int32_t> picked = Draws(20, 1, 1000);
  SeedRandom();
  EXPECT_NE(Draws(20, 1, 1000), picked);
}

TEST(Clock, TicksInMillisecondsAndDelaysWait) {
  int64_t before = TickCount();
  Delay(30);
  EXPECT_GE(TickCount() - before, 30);
  FixTickCount(123456);
  EXPECT_EQ(TickCount(), 123456);
  FixTickCount(std::nullopt);
  EXPECT_GE(TickCount(), before + 30);
}

TEST(Clock, SkippedDelaysReturnAtOnce) {
  // Ten seconds asked: a delay that really waited could not be back sooner.
  constexpr int asked = 10 * 1000;
  // Unfreezes the clock in case it was fixed, since a frozen clock would let the timing check
  // below pass without proving anything.
  FixTickCount(std::nullopt);
  const int64_t before = TickCount();
  SkipDelays(true);
  Delay(asked);
  SkipDelays(false);
  EXPECT_LT(TickCount() - before, asked);
  // Waiting no time or less than none returns without being skipped.
  Delay(0);
  Delay(-5);
  EXPECT_LT(TickCount() - before, asked);
}

}  // namespace
