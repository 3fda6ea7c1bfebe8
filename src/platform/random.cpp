/*
 * Shares one 64-bit Mersenne Twister across all calls; seeding replaces its state, so a fixed seed
 * repeats the sequence.
 */
#include "random.h"

#include <algorithm>
#include <random>

#include "machine.h"

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}
}  // namespace

uint64_t Machine::PickSeed() {
  std::random_device device;
  // Two draws of the device, one shifted up 32 bits, make the 64-bit seed.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

void SeedRandom() { Engine().seed(CurrentMachine().PickSeed()); }

void SeedRandom(uint64_t seed) { Engine().seed(seed); }

int32_t RandomInt(int32_t a, int32_t b) {
  // The distribution works in 64 bits, so INT32_MIN..INT32_MAX has no overflow.
  std::uniform_int_distribution<int64_t> pick(std::min(a, b), std::max(a, b));
  return static_cast<int32_t>(pick(Engine()));
}
