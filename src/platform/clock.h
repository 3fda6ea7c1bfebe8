#pragma once
// Time.
#include <cstdint>
#include <optional>

// Milliseconds since an arbitrary start.
int64_t TickCount();
// Waits; the player cannot act meanwhile.
void Delay(int milliseconds);

// Tests: a fixed TickCount, and delays that return at once.
void FixTickCount(std::optional<int64_t> ticks);
void SkipDelays(bool skip);
