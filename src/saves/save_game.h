#pragma once
// Saving the running game into one archive file the player chooses.

void SaveGame();
