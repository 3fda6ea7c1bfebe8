#include "random.h"

#include <algorithm>
#include <random>

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}
std::optional<uint64_t>& NextPickedSeed() {
  static std::optional<uint64_t> next;
  return next;
}
}  // namespace

void SeedRandom() {
  auto& next = NextPickedSeed();
  if (next) {
    Engine().seed((*next)++);
    return;
  }
  std::random_device device;
  Engine().seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

void SeedRandom(uint64_t seed) { Engine().seed(seed); }

int32_t RandomInt(int32_t a, int32_t b) {
  // The distribution works in 64 bits, so INT32_MIN..INT32_MAX has no overflow.
  std::uniform_int_distribution<int64_t> pick(std::min(a, b), std::max(a, b));
  return static_cast<int32_t>(pick(Engine()));
}

void FixPickedSeeds(std::optional<uint64_t> start) { NextPickedSeed() = start; }
