/*
 * Holds the one running game and puts its defaults back.
 */
#include "state/game_state.h"

GameState CurrentGame;

void ResetGameState() { CurrentGame = GameState{}; }
