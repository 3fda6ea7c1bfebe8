/*
 * Builds the world of the game tests. Each test gets a fresh temporary program folder, made both
 * the run directory and the current directory, with reset game state, a scripted player and a
 * goods table of fourteen goods. Helpers rewrite the goods table, card table and settings inside
 * that folder. QuietGameTest adds settings and folders so that journeys stay quiet.
 */
#include "game_fixture.h"

#include <filesystem>

#include "cards/card_tables.h"
#include "files.h"
#include "frame/layouts.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "ini.h"
#include "state/game_state.h"
#include "state/goods_table.h"
#include "state/settings_values.h"
#include "store.h"
#include "tiny_gif.h"
#include "fixed_machine.h"

std::vector<Goods> ManyGoods(int count, int low, int high) {
  std::vector<Goods> goods;
  for (int i = 0; i < count; ++i) goods.push_back({"货" + std::to_string(i), low, high});
  return goods;
}

// Record i, counting from 0, holds the picture, the given name and the text 说明 followed by i + 1.
void WriteCardTable(const std::vector<std::string>& names) {
  ASSERT_NE(CreateDatabase(CardTableFile, {{"图片", FieldBytes, 0}, {"名称", FieldText, 18}, {"说明", FieldText, 100}}),
            0);
  ASSERT_NE(OpenDatabase(CardTableFile), 0);
  for (size_t i = 0; i < names.size(); ++i) {
    AddRecord({Value::Bytes(TinyGif), names[i], "说明" + std::to_string(i + 1)});
  }
  CloseDatabase();
}

void GameTest::SetUp() {
  namespace fs = std::filesystem;
  // mkdtemp replaces the X's in place, giving a new folder for this test alone.
  char pattern[] = "/tmp/brevast-game-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  fs::create_directories(fs::path(folder_) / "dat");
  SetRunDirectory(folder_);
  SetCurrentDirectory(folder_);
  // Game state is reset before the Player is made, since the Player fixes seeds and ticks and
  // enters test mode.
  ResetGameState();
  player_ = std::make_unique<Player>(7, 1000);
  RegisterGameLayouts();
  WriteGoods(ManyGoods(14));
}

void GameTest::TearDown() {
  // The Player goes first, so its windows are closed before the database is closed and the folder
  // is removed.
  player_.reset();
  CloseDatabase();
  std::filesystem::remove_all(folder_);
}

void GameTest::WriteGoods(const std::vector<Goods>& goods) {
  // The price and fame-loss columns are doubles only when some goods have a fractional value
  // there; when every value is whole, the columns are integers.
  bool fractions = false, lossFractions = false;
  for (const Goods& g : goods) {
    fractions |= g.lowest.kind == ValueKind::Float || g.highest.kind == ValueKind::Float;
    lossFractions |= g.lowestFameLoss.kind == ValueKind::Float || g.highestFameLoss.kind == ValueKind::Float;
  }
  int32_t priceType = fractions ? FieldDouble : FieldInt;
  int32_t lossType = lossFractions ? FieldDouble : FieldInt;
  ASSERT_NE(CreateDatabase(GoodsTablePath(), {{"name", FieldText, 100},
                                              {"low", priceType},
                                              {"high", priceType},
                                              {"rise", FieldText, 200},
                                              {"up", FieldDouble},
                                              {"fall", FieldText, 200},
                                              {"down", FieldDouble},
                                              {"bad", FieldYesNo},
                                              {"lossLow", lossType},
                                              {"lossHigh", lossType}}),
            0);
  ASSERT_NE(OpenDatabase(GoodsTablePath()), 0);
  for (const Goods& g : goods) {
    AddRecord({g.name, g.lowest, g.highest, g.riseText, g.riseFactor, g.fallText, g.fallDivisor,
               Value::YesNo(g.disreputable), g.lowestFameLoss, g.highestFameLoss});
  }
  CloseDatabase();
}

void GameTest::RemoveGoods() { std::filesystem::remove(NativePath(GoodsTablePath())); }

void GameTest::WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  ASSERT_TRUE(WriteIniValue(InstallIniPath(), section, key, value));
}

void GameTest::StartGame() {
  player_->Answer("进入游戏");
  player_->Start(ProgramEntry);
  // Every planned answer, including the menu choice, must have been used by the time the entry
  // reaches the message loop.
  ASSERT_EQ(player_->PlannedLeft(), 0u);
  // Tests look at what happens in the game, not at its start.
  player_->ClearRecords();
}

void GameTest::Journey() {
  // journeys_ counts up, so calls alternate between 1 and 2 and never pick the current city.
  player_->PressOn(journeys_++ % 2 == 0 ? CitySpot1 : CitySpot2);
}

std::vector<std::string> GameTest::MarketNames() const {
  std::vector<std::string> names;
  // Takes column 0 of each market row.
  for (int r = 0; r < ListRowCount(MarketList); ++r) names.push_back(ListGetCellText(MarketList, r, 0));
  return names;
}

void QuietGameTest::SetUp() {
  GameTest::SetUp();
  NoPriceEvents();
  WriteSetting("分值", "卡片几率", "1000000");
  std::filesystem::create_directories(TempFolder());
  SetTemporaryFolder(TempFolder());
  std::filesystem::create_directories(SaveFolder());
}

void QuietGameTest::TearDown() {
  // The temporary folder is reset before the base teardown removes the folder it pointed into.
  SetTemporaryFolder("");
  GameTest::TearDown();
}
