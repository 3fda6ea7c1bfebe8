#pragma once
// A game in a temporary program folder with a goods table the test controls,
// played by the scripted player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player.h"
#include "value.h"

struct Goods {
  std::string name;
  Value lowest, highest;
  std::string riseText = "涨价了";
  double riseFactor = 2;
  std::string fallText = "跌价了";
  double fallDivisor = 2;
  bool disreputable = false;
  Value lowestFameLoss = 0, highestFameLoss = 0;
};

// `count` goods named 货0, 货1, ... with the price range low..high.
std::vector<Goods> ManyGoods(int count, int low = 10, int high = 20);

// Replaces the card table: record N is the card of city N, named as given,
// described as "说明N", with a tiny picture.
void WriteCardTable(const std::vector<std::string>& names);

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces dat\md.edb.
  void WriteGoods(const std::vector<Goods>& goods);
  void RemoveGoods();
  void WriteSetting(const std::string& section, const std::string& key, const std::string& value);
  // No price events: the level above 3.
  void NoPriceEvents() { WriteSetting("随机数", "几率", "4"); }
  // Runs the program entry and enters the game from the menu; forgets what
  // the player saw so far.
  void StartGame();
  // Goes to the next city on the round 1, 2, 1, 2, ... (never the current one).
  void Journey();

  std::vector<std::string> MarketNames() const;
  std::string folder_;
  std::unique_ptr<Player> player_;
  int journeys_ = 0;
};

// A game where journeys stay quiet (no price events; a card roll that can
// never win), with a temporary folder of its own and a folder for saves.
class QuietGameTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string TempFolder() const { return folder_ + "/tmp/"; }
  std::string SaveFolder() const { return folder_ + "/save"; }
};
