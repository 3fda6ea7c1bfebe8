/*
 * Tests the sell button and the stock double click. Choose selects a warehouse row and types the
 * box, and Press clicks Sell with any messages closed by OK. Cases compare stock rows, cash,
 * happiness, fame and the money caption. A sale pays the market price for goods of the same name
 * and moves happiness by how that price compares with the purchase price. Goods marked
 * disreputable in the goods table also cost fame, drawn between two bounds. A missing goods table
 * ends the program.
 */
#include "market/town.h"
#include "market_fixture.h"
#include "state/status.h"
#include "text.h"

namespace {

class SellTest : public MarketTest {
 protected:
  // Selects the stock row (its quantity fills the box) and types the box.
  void Choose(int row, const std::string& box) {
    // A row of -1 selects nothing, so only the typed box is laid out.
    if (row >= 0) player_->ClickRow(StockList, row);
    player_->Type(QuantityBox, box);
  }
};

TEST_F(SellTest, RefusalsComeInOrderAndChangeNothing) {
  struct Case {
    const char* what;
    int row;
    std::string box;
    std::string message;
  };
  // Refusals come in this order: selection, a box below one, whether this city buys the goods,
  // then the held quantity. 铁 with an empty box asks how much, and 铁 with 99 names the city before
  // 99 is compared with the 3 held.
  const Case cases[] = {
      {"nothing selected", -1, "5", "你想卖什么东西？"},
      {"empty box before the market test", 1, "", "卖多少啊？"},
      {"below one", 0, "0.5", "卖多少啊？"},
      {"not bought here, even beyond what is held", 1, "99", "长安城里好像没有收购铁的！"},
      {"more than held", 0, "11", "我告诉你：根本就没有那么多的东西！！！"},
  };
  CurrentCity = "长安城";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Market({{"米", "120"}});
    Stock({{"米", "100", "10"}, {"铁", "5", "3"}});
    Money = 500;
    Happiness = Fame = 50;
    Choose(c.row, c.box);
    Press(SellButton, 1);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(StockRows(), (std::vector<StockItem>{{"米", "100", "10"}, {"铁", "5", "3"}}));
    EXPECT_EQ(Box(), c.box);
    EXPECT_EQ(Money, 500);
    EXPECT_EQ(Happiness, 50);
    EXPECT_EQ(Fame, 50);
  }
}

TEST_F(SellTest, PaysTheCityPriceAndMovesHappinessByTheMargin) {
  struct Case {
    const char* what;
    std::string purchase, held, box, cityPrice;
    int32_t happinessBefore;
    std::vector<StockItem> left;
    int64_t paid;
    int32_t happinessAfter;
  };
  // Payment is the truncated box times the truncated city price. Happiness rises 2 on a higher
  // price and falls 5 otherwise, so 100.9 pays 100 and counts as no gain. "3.5" of 3 pays 3 × 10
  // but leaves -0.5 in the row, while selling all 2.5 removes the row.
  const Case cases[] = {
      {"everything, at a gain", "100", "10", "10", "120", 50, {}, 1200, 52},
      {"part, at the purchase price", "100", "10", "4", "100", 50, {{"米", "100", "6"}}, 400, 45},
      {"at a loss", "100", "10", "3", "80", 50, {{"米", "100", "7"}}, 240, 45},
      {"gain above 100", "100", "10", "1", "120", 100, {{"米", "100", "9"}}, 120, 102},
      {"three at 50, whatever was paid", "900", "5", "3", "50", 0, {{"米", "900", "2"}}, 150, -5},
      {"a fraction beyond what is held", "1", "3", "3.5", "10", 50, {{"米", "1", "-0.5"}}, 30, 52},
      {"a fraction to nothing", "1", "2.5", "2.5", "10", 50, {}, 20, 52},
      {"purchase price with a fraction", "100.5", "2", "1", "100", 50, {{"米", "100.5", "1"}}, 100, 45},
      {"city price with a fraction", "100", "2", "1", "100.9", 50, {{"米", "100", "1"}}, 100, 45},
      {"happiness at its floor", "100", "2", "1", "1", INT32_MIN, {{"米", "100", "1"}}, 1, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 米 is the second market row, so its city price is found by the goods' name, not by the stock
    // row's position.
    Market({{"盐", "7"}, {"米", c.cityPrice}});
    Stock({{"米", c.purchase, c.held}});
    Money = 1000;
    Happiness = c.happinessBefore;
    Fame = 77;
    Choose(0, c.box);
    Press(SellButton);
    EXPECT_TRUE(player_->Messages().empty());
    EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\q02.mp3"});
    EXPECT_EQ(StockRows(), c.left);
    EXPECT_EQ(Money, 1000 + c.paid);
    EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(1000 + c.paid));
    EXPECT_EQ(Happiness, c.happinessAfter);
    EXPECT_EQ(player_->Caption(HappinessValue), ToText(c.happinessAfter));
    // Fame is left alone for goods not marked disreputable.
    EXPECT_EQ(Fame, 77);
  }
}

TEST_F(SellTest, PriceEventChangesWhatTheCityPays) {
  Market({{"米", "100"}});
  // The price is read from the market cell when Sell is pressed.
  ListSetCellText(MarketList, 0, 1, "250");  // as a price event leaves it
  Stock({{"米", "100", "2"}});
  Money = 0;
  Choose(0, "2");
  Press(SellButton);
  EXPECT_EQ(Money, 500);
}

TEST_F(SellTest, DoubleClickSellsEverythingHeld) {
  Market({{"米", "40"}});
  Stock({{"米", "30", "5"}});
  Money = 0;
  // The double click fills the box with all 5 held and sells them at 40 each, for 200.
  player_->DoubleClickRow(StockList, 0);
  EXPECT_TRUE(StockRows().empty());
  EXPECT_EQ(Money, 200);
}

class DisreputableSaleTest : public SellTest {
 protected:
  // Only the disreputable flag and the loss bounds are set on 烟, and the market is laid out again
  // with 米 and 烟.
  void Disreputable(Value lowest, Value highest) {
    Goods bad{"烟", 10, 20};
    bad.disreputable = true;
    bad.lowestFameLoss = lowest;
    bad.highestFameLoss = highest;
    WriteGoods({{"米", 10, 20}, bad});
    Market({{"米", "10"}, {"烟", "30"}});
  }
};

TEST_F(DisreputableSaleTest, CostsFameShownBeforeThePayment) {
  Disreputable(5, 5);
  Stock({{"烟", "20", "4"}});
  Money = 0;
  Fame = 3;
  Happiness = 100;
  player_->Run(ShowMoney);
  Choose(0, "1");
  std::string heldShown, moneyShown;
  player_->ClearRecords();
  player_->AnswerWith("read the warehouse and the cash under the message", [&](Player& p) {
    // The held 3 (4 minus 1) and cash of 0 show that the stock is already lowered and the 30 not
    // yet paid when the fame message opens.
    heldShown = ListGetCellText(StockList, 0, 2);
    moneyShown = p.Caption(MoneyLabel);
    p.Click(MessageOkButton);
  });
  player_->Click(SellButton);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"人们在默默的谴责你，你的名声下降了5"});
  EXPECT_EQ(player_->Sounds(), (std::vector<std::string>{"snd\\bs04.mp3", "snd\\q02.mp3"}));
  EXPECT_EQ(heldShown, "3");
  EXPECT_EQ(moneyShown, "财产：0");
  // Fame may fall below 1; the next day step finds it.
  EXPECT_EQ(Fame, -2);
  EXPECT_EQ(player_->Caption(FameValue), "-2");
  EXPECT_EQ(Money, 30);
  // 30 against a purchase price of 20 is a gain, so happiness goes from 100 to 102 as in plain
  // sales.
  EXPECT_EQ(Happiness, 102);
}

TEST_F(DisreputableSaleTest, LossIsDrawnBetweenTheBoundsAndTruncated) {
  struct Case {
    Value lowest, highest;
    int32_t least, most;
  };
  // Bounds given in either order give the same range, and a bound of 2.9 truncates to 2.
  const Case cases[] = {{2, 4, 2, 4}, {4, 2, 2, 4}, {2.9, 2.9, 2, 2}, {1, 1000, 1, 1000}};
  for (const Case& c : cases) {
    Disreputable(c.lowest, c.highest);
    std::vector<int32_t> losses;
    // The draw is seeded with the clock, so sales at the same tick lose alike.
    for (int sale = 0; sale < 2; ++sale) {
      Stock({{"烟", "20", "1"}});
      Fame = 100;
      Choose(0, "1");
      Press(SellButton, 1);
      // Fame starts at 100 for each sale, so the drop is the loss drawn.
      int32_t loss = 100 - Fame;
      EXPECT_GE(loss, c.least);
      EXPECT_LE(loss, c.most);
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{"人们在默默的谴责你，你的名声下降了" + ToText(loss)});
      losses.push_back(loss);
    }
    EXPECT_EQ(losses[0], losses[1]);
  }
}

TEST_F(DisreputableSaleTest, GoodsTheTableDoesNotKnowCostNoFame) {
  Disreputable(5, 5);
  // 旧货 is not in the written goods table, so it sells with no message and no change to fame.
  Market({{"旧货", "30"}});
  Stock({{"旧货", "20", "4"}});
  Fame = 50;
  Choose(0, "4");
  Press(SellButton);
  EXPECT_TRUE(player_->Messages().empty());
  EXPECT_EQ(Fame, 50);
  EXPECT_TRUE(StockRows().empty());
}

TEST_F(SellTest, MissingGoodsTableEndsTheProgramAfterLoweringTheStock) {
  Market({{"米", "50"}});
  Stock({{"米", "20", "4"}});
  Money = 7;
  Choose(0, "1");
  // The table is removed after choosing. The sale then lowers the row from 4 to 3, shows the
  // resource error and ends with code 0 before paying.
  RemoveGoods();
  Press(SellButton, 1);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"不能读取游戏资源，程序无法进行！"});
  EXPECT_EQ(player_->EndedWith(), 0);
  EXPECT_EQ(StockRows(), (std::vector<StockItem>{{"米", "20", "3"}}));
  EXPECT_EQ(Money, 7);
}

}  // namespace
