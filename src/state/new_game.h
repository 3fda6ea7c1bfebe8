#pragma once
// Beginning and ending a game.

// Puts a new game in place around the journey to the start city.
void StartNewGame();
// After a game has ended: yes starts a new game (nested in the caller's
// handler), no ends the program.
void AskPlayAgain();
