#pragma once
// Random numbers.
#include <cstdint>
#include <optional>

void SeedRandom();               // a seed the platform picks
void SeedRandom(uint64_t seed);
// A whole number between the two bounds, both included, in either order.
int32_t RandomInt(int32_t a, int32_t b);

// Tests: with a value, SeedRandom() takes its seeds from a sequence started
// by this value instead of picking them.
void FixPickedSeeds(std::optional<uint64_t> start);
