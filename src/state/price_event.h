#pragma once
// Random price events after a journey.

// Reads the event level from the settings and may run PriceEvent.
void RollRandomEvent();
// One goods of the market gets dearer or cheaper, with its story.
void PriceEvent();
