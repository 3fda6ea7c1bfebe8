#pragma once
// Loading a saved game in place of the running one.

void LoadGame();
