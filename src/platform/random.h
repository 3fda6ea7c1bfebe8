#pragma once
// Random numbers.
#include <cstdint>

void SeedRandom();               // a seed the machine picks
void SeedRandom(uint64_t seed);
// A whole number between the two bounds, both included, in either order.
int32_t RandomInt(int32_t a, int32_t b);
