#pragma once
// The twelve values of a save's state table, as the running game would take
// them, and whether play could ever have reached them.
#include <vector>

#include "state/game_state.h"
#include "value.h"

// The running game with the twelve saved values in place of its own; false
// when a value is no number.
bool FromStateRecord(const std::vector<Value>& record, GameState& game);

// False for a state no game could have come to: loading it would let a game
// run past its end or start a journey already dead.
bool IsReachable(const GameState& game);
