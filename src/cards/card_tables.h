#pragma once
// The shipped card table (record N: the card of city N; picture, name without
// its final "卡", description) and the player's cards ("name", "n", "h").
#include <string>
#include <vector>

#include "store.h"

inline constexpr const char* CardTableFile = "dat\\Card.edb";
// The player's cards, relative to the program folder (the current folder).
inline constexpr const char* OwnedCardsFile = "dat\\Im01.edb";
// Field sizes of the player's cards.
inline constexpr int OwnedCardNameBytes = 20;
// Cities, and so records of the card table, are numbered 1 to this.
inline constexpr int CardCities = 10;

// The player's cards by their path under the program folder.
std::string OwnedCardsPath();
// The fields of the player's cards.
std::vector<FieldDescription> OwnedCardsFields();
// The file image of an empty table of the player's cards.
const std::string& OwnedCardsTemplate();
// True when the current table has the fields of the player's cards: "name"
// (text), "n" and "h" (whole numbers).
bool HasOwnedCardsFields();
// True when the current table holds the player's cards as every card routine
// leaves them: their fields, and at least one card of each kind listed.
bool HoldsOwnedCards();
// The player's cards as a fresh table of their records, read through the
// store (a journal a crash left is played back first), never the file's own
// bytes; the empty template when there is no card file. False when there is
// one that cannot be read as the player's cards.
bool ReadOwnedCardsImage(std::string& image);
// Makes sure the card routines find a table: a missing card file, or one that
// can be read but is no table, is replaced by the empty template. False, with
// the file left as it is, when it is there but cannot be read, or another
// program holds it locked past the store's wait: it may hold the player's
// cards.
bool EnsureOwnedCards();
// True when the file is a table of the player's cards that every card routine
// can read: the fields "name" (text), "n" and "h" (whole numbers), and a
// number in "n" and "h" of every record. False too when it could not be
// opened; OpenFailedBusy then tells whether it was only held by another
// program.
bool IsOwnedCardsTable(const std::string& file);
// Empties the player's cards, as the start of the program and a new game do.
// A missing file stays missing; one that can be read but is no table of the
// player's cards is replaced by the empty template. False when cards are
// kept: the file cannot be read or written, or another program holds it.
bool EmptyOwnedCards();
