#pragma once
// The shipped card table (record N: the card of city N; picture, name without
// its final "卡", description) and the player's cards ("name", "n", "h").
#include <string>

inline constexpr const char* CardTableFile = "dat\\Card.edb";
inline constexpr const char* OwnedCardsFile = "dat\\Im01.edb";
// Field sizes of the player's cards.
inline constexpr int OwnedCardNameBytes = 20;

// The file image of an empty table of the player's cards.
const std::string& OwnedCardsTemplate();
// Replaces the player's cards under the program folder with the empty template.
void WriteOwnedCardsTemplate();
