/*
 * Tests the panel's statistics, restart and functions buttons on the market fixture. Statistics
 * report cash, the warehouse valued at purchase price times quantity, debt, and the total. Restart
 * asks first and, if accepted, sets up a new game. Functions opens the settings window modally.
 * Each test checks the sounds and their order.
 */
#include "market/town.h"
#include "market_fixture.h"
#include "saves/settings_units.h"
#include "text.h"

namespace {

using PanelTest = MarketTest;

TEST_F(PanelTest, StatisticsSumTheWarehouseAtPurchasePrices) {
  struct Case {
    const char* what;
    std::vector<StockItem> held;
    int64_t money, debt;
    std::string message;
  };
  // Rows are valued one by one and truncated: 35 × 10 + 120 × 3 = 710, and each 2.5 × 3 row gives
  // 7, for 14. Cells that are no number count as 0. The total is cash plus goods minus debt, so
  // 1000 − 1200 = −200.
  const Case cases[] = {
      {"empty warehouse", {}, 1000, 1200, "现金：1000 商品：0 债务：1200  总资产：-200"},
      {"two rows", {{"米", "35", "10"}, {"盐", "120", "3"}}, 50, 0, "现金：50 商品：710 债务：0  总资产：760"},
      {"fractions truncated row by row", {{"米", "2.5", "3"}, {"盐", "2.5", "3"}}, 0, 0,
       "现金：0 商品：14 债务：0  总资产：14"},
      {"cells that are no number", {{"米", "", "3"}, {"盐", "x", "y"}}, -7, 3, "现金：-7 商品：0 债务：3  总资产：-10"},
      {"beyond 32 bits", {{"米", "100000", "100000"}}, 0, 0,
       "现金：0 商品：10000000000 债务：0  总资产：10000000000"},
      {"total beyond 64 bits", {}, INT64_MAX, INT64_MIN,
       "现金：9223372036854775807 商品：0 债务：-9223372036854775808  总资产：18446744073709551616"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock(c.held);
    Money = c.money;
    Debt = c.debt;
    Press(StatisticsButton, 1);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(player_->Sounds(),
              (std::vector<std::string>{"PanelButtonSound.wav", "snd\\bs02.wav", "snd\\bs04.mp3"}));
    // Statistics only report; cash is left as it was.
    EXPECT_EQ(Money, c.money);
  }
}

TEST_F(PanelTest, RestartDeclinedChangesNothingButStillSounds) {
  // One journey makes the day 2, which a declined restart keeps.
  Journey();
  Stock({{"米", "35", "10"}});
  Money = 5;
  HouseLevel = 4;
  player_->ClearRecords();
  player_->Answer("取  消");
  player_->Click(RestartButton);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"你确定要重新开始游戏吗？"});
  EXPECT_EQ(player_->Sounds(), (std::vector<std::string>{"PanelButtonSound.wav", "snd\\bs02.wav", "snd\\h01.mp3"}));
  EXPECT_EQ(Day, 2);
  EXPECT_EQ(Money, 5);
  EXPECT_EQ(HouseLevel, 4);
  EXPECT_EQ(ListRowCount(StockList), 1);
}

TEST_F(PanelTest, RestartAcceptedStartsANewGameBeforeTheLastSound) {
  Journey();
  Journey();
  Stock({{"米", "35", "10"}});
  Money = 5;
  Debt = 7;
  HouseLevel = 4;
  player_->ClearRecords();
  player_->Answer("确  定");
  player_->Click(RestartButton);
  // An accepted restart puts back day 1, the starting city, 1000 cash, 1000 debt, level 1 and an
  // empty warehouse, and h01 plays after the new game is set up.
  EXPECT_EQ(Day, 1);
  EXPECT_EQ(CurrentCity, "桐溪城");
  EXPECT_EQ(Money, 1000);
  EXPECT_EQ(Debt, 1000);
  EXPECT_EQ(HouseLevel, 1);
  EXPECT_EQ(ListRowCount(StockList), 0);
  auto sounds = player_->Sounds();
  ASSERT_GE(sounds.size(), 3u);
  EXPECT_EQ(sounds[1], "snd\\bs02.wav");
  EXPECT_EQ(sounds.back(), "snd\\h01.mp3");
}

TEST_F(PanelTest, FunctionsOpensTheSettingsWindowModally) {
  std::vector<std::string> soundsBefore;
  player_->ClearRecords();
  // The answer runs while the window is modal, so the sounds taken here are those played before it
  // opened.
  player_->AnswerWith("close the settings window", [&](Player& p) {
    EXPECT_EQ(p.TopWindow(), "SettingsWindow");
    soundsBefore = p.Sounds();
    CloseWindow(SettingsWindow);
  });
  player_->Click(FunctionsButton);
  EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{"SettingsWindow"});
  EXPECT_EQ(soundsBefore, (std::vector<std::string>{"PanelButtonSound.wav", "snd\\bs02.wav"}));
  EXPECT_EQ(player_->PlannedLeft(), 0u);
}

}  // namespace
