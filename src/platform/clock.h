#pragma once
// Time, from the machine in use.
#include <cstdint>

// Milliseconds since an arbitrary start.
int64_t TickCount();
// Waits; the player cannot act meanwhile.
void Delay(int milliseconds);
