#pragma once
#include <cstdint>

// After a journey: a chance of the city's card.
void RollCardDraw(int32_t city);

// CardDrawWindow: created (shows the card kept), timer tick, lost activation.
void ShowDrawnCard();
void OnCardPopupTimer();
void OnCardPopupDeactivated();
