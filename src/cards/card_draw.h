#pragma once
#include <cstdint>

// After a journey: a chance of the city's card.
void RollCardDraw(int32_t city);
