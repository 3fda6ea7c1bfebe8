#pragma once
#include <cstdint>

// After a journey: a chance of the city's card.
void RollCardDraw(int32_t city);

// CardDrawWindow: created (records the card), timer tick, lost activation.
void ShowDrawnCard();
void OnCardPopupTimer();
void OnCardPopupDeactivated();
