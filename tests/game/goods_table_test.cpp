/*
 * Checks how the goods table becomes the market list: how many rows a journey keeps for tables of
 * different lengths, how a record's two price bounds become a row's price, and how an empty,
 * missing or wrongly typed table is met. Tests set Day and TotalDays before each journey so that
 * the rule under test decides the rows, not the last day's rule.
 */
#include <algorithm>

#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "on_screen.h"
#include "state/game_state.h"
#include "state/goods_table.h"
#include "store.h"
#include "text.h"

namespace {

class GoodsTableTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
  }
  // The rows left are the table's goods in table order, less some.
  void ExpectInTableOrder(int count) {
    auto names = MarketNames();
    std::vector<std::string> all;
    for (const Goods& g : ManyGoods(count)) all.push_back(g.name);
    EXPECT_TRUE(std::includes(all.begin(), all.end(), names.begin(), names.end(),
                              [&](const std::string& a, const std::string& b) {
                                return std::find(all.begin(), all.end(), a) < std::find(all.begin(), all.end(), b);
                              }));
  }
};

TEST_F(GoodsTableTest, RowsRemovedDependOnTheTableLength) {
  struct Case {
    int records, fewest, most;
  };
  StartGame();
  // The bounds say that 13 and 20 records lose exactly three rows, 11 records lose one to three, 5
  // records lose up to three, and a single record may lose its only row.
  for (Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{5, 2, 5}, Case{11, 8, 10}, Case{13, 10, 10}, Case{20, 17, 17}}) {
    SCOPED_TRACE(c.records);
    WriteGoods(ManyGoods(c.records));
    // Starting each case on day 1 keeps all eight journeys short of the last day, which keeps
    // every row.
    Day = 1;
    for (int i = 0; i < 8; ++i) {
      Journey();
      EXPECT_GE(ListRowCount(MarketList), c.fewest);
      EXPECT_LE(ListRowCount(MarketList), c.most);
      ExpectInTableOrder(c.records);
    }
  }
}

TEST_F(GoodsTableTest, PricesAreDrawnWithinTheRecordsBoundsInEitherOrder) {
  struct Case {
    Value low, high;
    int least, greatest;
  };
  const Case cases[] = {
      {Value(30), Value(30), 30, 30},
      {Value(50), Value(10), 10, 50},     // bounds in the wrong order
      {Value(12.9), Value(12.9), 12, 12},  // a stored fraction is truncated
      {Value(-3.7), Value(-3.2), -3, -3},
  };
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToText(c.low));
    WriteGoods({Goods{"米", c.low, c.high}});
    Day = 1;
    TotalDays = 2;  // the last day keeps every row
    // Clearing the city keeps the journey to spot 5 from being refused as a journey to the city
    // already reached, which would happen from the second case on.
    CurrentCity = "";
    player_->PressOn(CitySpot5);
    ASSERT_EQ(ListRowCount(MarketList), 1);
    int64_t price = ListGetRowData(MarketList, 0);
    EXPECT_GE(price, c.least);
    EXPECT_LE(price, c.greatest);
    // The price is held as the row's data and shown as text in column 1, and the two must agree.
    EXPECT_EQ(ListGetCellText(MarketList, 0, 1), std::to_string(price));
  }
}

TEST_F(GoodsTableTest, DuplicateNamesBothAppear) {
  WriteGoods({Goods{"米", 5, 5}, Goods{"米", 9, 9}});
  StartGame();
  Day = 1;
  TotalDays = 2;
  player_->PressOn(CitySpot5);
  EXPECT_EQ(MarketNames(), (std::vector<std::string>{"米", "米"}));
  EXPECT_EQ(ListGetCellText(MarketList, 1, 1), "9");
}

TEST_F(GoodsTableTest, EmptyTableGivesAnEmptyMarketEveryDay) {
  WriteGoods({});
  WriteSetting("随机数", "几率", "3");  // price events would have nothing to change
  StartGame();
  for (int i = 0; i < 10; ++i) {
    Journey();
    EXPECT_EQ(ListRowCount(MarketList), 0);
  }
  EXPECT_TRUE(player_->Messages().empty());
}

TEST_F(GoodsTableTest, MissingTableEndsTheProgramAfterCountingTheDay) {
  StartGame();
  RemoveGoods();
  player_->Answer(MessageOkButton);
  Journey();
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"不能读取游戏资源，程序无法进行！"});
  EXPECT_EQ(player_->EndedWith(), 0);
  // 1200 is the start debt of 1000 grown once, so the day was counted and the debt grown before
  // the missing table ended the program.
  EXPECT_EQ(Day, 2);
  EXPECT_EQ(Debt, 1200);
  EXPECT_EQ(ListRowCount(MarketList), 0);
}

// The fatal message stands alone: the main window, its lines not yet
// written, never shows behind it.
TEST_F(GoodsTableTest, MissingTableAtStartUpEndsBeforeTheMenu) {
  RemoveGoods();
  bool mainWindowShown = true;
  player_->AnswerWith("look behind the message", [&](Player& p) {
    mainWindowShown = OnScreen("MainWindow") != nullptr;
    p.Click(MessageOkButton);
  });
  player_->Start(ProgramEntry);
  EXPECT_FALSE(mainWindowShown);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"不能读取游戏资源，程序无法进行！"});
  EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{"MessageWindow"});
  EXPECT_EQ(player_->EndedWith(), 0);
}

// A name stored as a number is the store's run-time error, not a market row.
TEST_F(GoodsTableTest, FieldOfTheWrongKindIsReportedAndEndsTheProgram) {
  ASSERT_NE(CreateDatabase(GoodsTablePath(), {{"name", FieldInt}, {"low", FieldInt}, {"high", FieldInt}}), 0);
  ASSERT_NE(OpenDatabase(GoodsTablePath()), 0);
  AddRecord({5, 1, 2});
  CloseDatabase();
  // Answers the store's own error box with button 1, so no message window of the game is ever
  // opened.
  player_->AnswerMessageBox(1);
  player_->Start(ProgramEntry);
  EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{});
  EXPECT_TRUE(player_->EndedWith().has_value());
  EXPECT_EQ(ListRowCount(MarketList), 0);
}

}  // namespace
