// replaced by the game
