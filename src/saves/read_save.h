#pragma once
// A save read as the load takes it, with every check and no change to the
// game: the load's own reading, and the save's proof that its file loads.
#include <string>

#include "state/game_state.h"

struct SaveContents {
  GameState state;    // the running game with the saved values in place
  std::string cards;  // the saved cards as a fresh table of their records
};

// Unpacks the archive into the folder, an empty one of this run's own, and
// checks each table there. True for a save the game takes: the market and
// warehouse tables then stand in that folder for the lists to be filled
// from. False for one it refuses; what was unpacked goes with the folder.
bool ReadSave(const std::string& archive, const std::string& folder, SaveContents& save);
