/*
 * Tests the quantity box of the trade screen and the helpers behind it. These are free warehouse
 * capacity, filling the box when a market or stock row is selected, the up and down step buttons,
 * and text too long or odd for a number. Market and Stock fill the two lists from text, so cases
 * can use prices and quantities that are not numbers. Each test sets Money, WarehouseCapacity and
 * the lists directly, acts through the scripted player, and reads the box content.
 */
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "game_fixture.h"
#include "market/lists.h"
#include "state/game_state.h"
#include "text.h"

namespace {

class QuantityTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
    StartGame();
  }
  // Each market row is named 货 plus its price text, with row data 1 and the price in column 1.
  void Market(const std::vector<std::string>& prices) {
    ListClear(MarketList);
    for (const std::string& p : prices) {
      ListInsertRow(MarketList, "货" + p, 1);
      ListSetCellText(MarketList, ListRowCount(MarketList) - 1, 1, p);
    }
  }
  // Each stock row is named 存 plus its quantity, holds 1 in column 1 and the quantity text in
  // column 2, which is what FreeCapacity subtracts.
  void Stock(const std::vector<std::string>& quantities) {
    ListClear(StockList);
    for (const std::string& q : quantities) {
      ListInsertRow(StockList, "存" + q, 1);
      ListSetCellText(StockList, ListRowCount(StockList) - 1, 1, "1");
      ListSetCellText(StockList, ListRowCount(StockList) - 1, 2, q);
    }
  }
  std::string Box() const { return ReadTextProperty(QuantityBox, PropContent); }
};

TEST_F(QuantityTest, FreeCapacitySubtractsEveryQuantityHeld) {
  struct Case {
    std::vector<std::string> held;
    int32_t capacity, free;
  };
  // Holding 10 and 2.5 takes 12 of 150, leaving 138. Empty and non-numeric texts count as 0, and
  // an over-full warehouse gives a negative result.
  const Case cases[] = {
      {{}, 150, 150},
      {{"10", "2.5"}, 150, 138},
      {{"", "abc", "7"}, 150, 143},
      {{"100", "100"}, 150, -50},
      {{"2147483647", "2147483647"}, 0, -2147483647},  // the sum saturates
  };
  for (const Case& c : cases) {
    Stock(c.held);
    WarehouseCapacity = c.capacity;
    EXPECT_EQ(FreeCapacity(), c.free);
  }
  // StockHasGoods matches a whole row name and gives 1 or 0.
  Stock({"", "7"});
  EXPECT_EQ(StockHasGoods("存7"), 1);
  EXPECT_EQ(StockHasGoods("存8"), 0);
}

TEST_F(QuantityTest, SelectingAMarketRowFillsTheMostThatCanBeBought) {
  struct Case {
    int64_t money;
    std::vector<std::string> held;
    std::string price, expected;
  };
  // The box gets the smaller of Money divided by price and free capacity, cut toward zero. So
  // 1000/300 gives 3, -1000/300 gives -3, and 1000/3 stops at 150. A price whose whole part is 0
  // leaves the box alone.
  const Case cases[] = {
      {1000, {}, "300", "3"},
      {1000, {}, "3", "150"},           // the warehouse takes fewer than the cash pays for
      {100, {}, "300", "0"},
      {-1000, {}, "300", "-3"},         // refused later by the purchase
      {1000, {"10", "2.5"}, "1", "138"},
      {1000, {"200"}, "1", "-50"},      // over-full: written as it is
      {1000, {}, "0", "keep"},          // no division by 0
      {1000, {}, "", "keep"},
      {1000, {}, "abc", "keep"},
      {1000, {}, "0.5", "keep"},        // truncates to 0
      {INT64_MAX, {}, "1", "150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price + " for " + ToText(c.money));
    Money = c.money;
    WarehouseCapacity = 150;
    Stock(c.held);
    // The case price sits in row 1, after a row priced 999, so the price used must come from the
    // clicked row.
    Market({"999", c.price});
    // A box still holding keep shows that the click wrote nothing.
    WriteProperty(QuantityBox, PropContent, std::string("keep"));
    player_->ClearRecords();
    player_->ClickRow(MarketList, 1);
    EXPECT_EQ(Box(), c.expected);
    EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs02.wav"});
  }
}

TEST_F(QuantityTest, SelectingAStockRowCopiesItsQuantityText) {
  // Text is copied as it stands, so 007 stays 007 and 2.5 keeps its fraction.
  Stock({"12", "2.5", "007"});
  for (int row : {1, 2, 0}) {
    player_->ClickRow(StockList, row);
    EXPECT_EQ(Box(), ListGetCellText(StockList, row, 2));
  }
}

TEST_F(QuantityTest, DoubleClickFillsBeforeTrading) {
  Money = 1000;
  Market({"300"});
  player_->DoubleClickRow(MarketList, 0);
  EXPECT_EQ(Box(), "3");
  Stock({"44"});
  // The sale that follows is refused: this market does not buy 存44.
  player_->Answer(MessageOkButton);
  player_->DoubleClickRow(StockList, 0);
  EXPECT_EQ(Box(), "44");
}

TEST_F(QuantityTest, StepButtonsCountAndWrapOnTheExactTexts) {
  struct Case {
    std::string before;
    bool up;
    std::string after;
  };
  // Up adds 1 and down takes 1. Up from 5000 gives 1, and down from 0 or an empty box gives 5000,
  // while 6000, 5000.5 and -5 just step. Text reads by its leading number: abc as 0, 1e999 as 1,
  // and a leading space is passed over.
  const Case cases[] = {
      {"", true, "1"},        {"4", true, "5"},        {"5000", true, "1"},   {"6000", true, "6001"},
      {"2.5", true, "3.5"},   {"1", false, "0"},       {"0", false, "5000"},  {"", false, "5000"},
      {"5000", false, "4999"}, {"-5", false, "-6"},     {"abc", true, "1"},    {"1e999", true, "2"},
      {"5000.5", true, "5001.5"}, {" 7", false, "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + (c.up ? " up" : " down"));
    player_->Type(QuantityBox, c.before);
    player_->ClearRecords();
    player_->Click(c.up ? QuantityUpButton : QuantityDownButton);
    EXPECT_EQ(Box(), c.after);
    EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\s02.mp3"});
  }
}

TEST_F(QuantityTest, WildTextIsKeptAsTypedAndStepsAsANumber) {
  const std::string digits30 = "123456789012345678901234567890";
  player_->Type(QuantityBox, digits30);
  EXPECT_EQ(Box(), digits30);
  player_->Click(QuantityUpButton);
  std::string stepped = Box();
  // The stepped text must be plain digits, with no exponent, and one above the typed value.
  EXPECT_EQ(stepped.find_first_not_of("0123456789"), std::string::npos) << stepped;
  EXPECT_EQ(ToNumber(stepped), ToNumber(digits30) + 1);

  player_->Type(UpgradeLevelsBox, "1e999");
  EXPECT_EQ(ReadTextProperty(UpgradeLevelsBox, PropContent), "1e999");
}

}  // namespace
