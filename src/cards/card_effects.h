#pragma once
// Using a card from CardWindow.

// Row activated: the selected card's effect, the money, debt and status
// lines, its sound, and one card of the kind taken from the table.
void UseCard();
