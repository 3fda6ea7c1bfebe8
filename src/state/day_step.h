#pragma once
// One journey's day: sound, day count, end of game, debt, market, losses,
// status, deaths and the price-event roll.
#include <string>

void AdvanceDay();
// The second half of every death message, drawn afresh.
std::string WifeEpilogue();
// The market rebuild alone: rows from the goods table at random prices, and
// unless it is the last day up to three rows removed.
void RebuildMarket();
