/*
 * Tests the buy button and the market double click on the MarketTest fixture. Each case sets cash,
 * warehouse capacity, stock rows, a market selection and the quantity box, presses the button,
 * then compares messages, sounds, cash, stock rows and the box. A refusal expects one message
 * closed by OK and no change. A purchase expects no message, payment in whole units, and a new
 * stock row whose quantity is the box text as typed.
 */
#include "market/lists.h"
#include "market/town.h"
#include "market_fixture.h"
#include "text.h"

namespace {

// One buy attempt as a case lays it out; what only labels the SCOPED_TRACE output.
struct Order {
  const char* what;
  int selected;  // market row, -1 none
  std::string box;
  int64_t money;
  int32_t capacity;
  std::vector<StockItem> held;
};

class BuyTest : public MarketTest {
 protected:
  // The box is typed after the row click, so it holds the case's text whatever the click put
  // there.
  void Lay(const Order& o) {
    Money = o.money;
    WarehouseCapacity = o.capacity;
    Stock(o.held);
    if (o.selected >= 0) player_->ClickRow(MarketList, o.selected);
    player_->Type(QuantityBox, o.box);
  }
};

TEST_F(BuyTest, RefusalsComeInOrderAndChangeNothing) {
  struct Case {
    Order order;
    std::string message;
  };
  // Refusals come in the listed order. "held though unaffordable" asks 50 × 300 against 10 wen yet
  // gets the already-held message, so the stock check comes before the cash check. 141 is one over
  // the 140 left free when 10 of 150 are held.
  const Case cases[] = {
      {{"nothing selected, empty box", -1, "", 0, 150, {}}, "你到底要买什么东西？"},
      {{"empty box", 0, "", 1000, 150, {}}, "买多少？"},
      {{"zero", 0, "0", 1000, 150, {}}, "买多少？"},
      {{"negative", 0, "-3", 1000, 150, {}}, "买多少？"},
      {{"below one", 0, "0.9", 1000, 150, {}}, "买多少？"},
      {{"no number", 0, "abc", 1000, 150, {}}, "买多少？"},
      {{"held though unaffordable", 0, "50", 10, 150, {{"米", "1", "1"}}}, "仓库内已存在该商品"},
      {{"one wen short", 0, "3", 899, 150, {}}, "现金不足！"},
      {{"fraction too big for the house", 1, "2.5", 1000, 2, {}}, "你没有那么大的房子乘放这些东西！"},
      {{"one over the free space", 1, "141", 100000, 150, {{"盐", "1", "10"}}},
       "你没有那么大的房子乘放这些东西！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.what);
    Market({{"米", "300"}, {"麦", "100"}});
    Lay(c.order);
    auto stock = StockRows();
    Press(BuyButton, 1);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs04.mp3"});
    EXPECT_EQ(Money, c.order.money);
    EXPECT_EQ(StockRows(), stock);
    EXPECT_EQ(Box(), c.order.box);
  }
}

TEST_F(BuyTest, PaysWholeUnitsAndKeepsTheBoxTextAsTheQuantity) {
  struct Case {
    Order order;
    int64_t moneyAfter;
    StockItem added;
  };
  // Payment truncates the box and the unit price. "2.5" of 麦 costs 2 × 100, leaving 800. 豆 at 99.9
  // costs 2 × 99, leaving 802. The new row still keeps the box text, such as "007".
  const Case cases[] = {
      {{"three at 300", 0, "3", 1000, 150, {}}, 100, {"米", "300", "3"}},
      {{"cost equal to the cash", 0, "3", 900, 150, {}}, 0, {"米", "300", "3"}},
      {{"quantity equal to the free space", 1, "140", 14000, 150, {{"盐", "1", "10"}}}, 0, {"麦", "100", "140"}},
      {{"fraction within the space", 1, "2.5", 1000, 3, {}}, 800, {"麦", "100", "2.5"}},
      {{"leading zeros", 1, "007", 1000, 150, {}}, 300, {"麦", "100", "007"}},
      {{"price with a fraction", 2, "2", 1000, 150, {}}, 802, {"豆", "99", "2"}},
      {{"beside other goods", 0, "1", 300, 150, {{"盐", "5", "1"}}}, 0, {"米", "300", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.what);
    Market({{"米", "300"}, {"麦", "100"}, {"豆", "99.9"}});
    Lay(c.order);
    auto expected = StockRows();
    expected.push_back(c.added);
    Press(BuyButton);
    EXPECT_TRUE(player_->Messages().empty());
    EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\q02.mp3"});
    EXPECT_EQ(Money, c.moneyAfter);
    EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(c.moneyAfter));
    EXPECT_EQ(StockRows(), expected);
    EXPECT_EQ(Box(), c.order.box);
    // A purchase neither clears the market selection nor rebuilds the market list.
    EXPECT_EQ(ReadNumberProperty(MarketList, PropSelectedRow), c.order.selected);
    EXPECT_EQ(ListRowCount(MarketList), 3);
  }
}

TEST_F(BuyTest, TheSameGoodsCanBeBoughtAgainOnlyAfterSellingThemOff) {
  Money = 10000;
  Market({{"米", "300"}});
  player_->ClickRow(MarketList, 0);
  player_->Type(QuantityBox, "2");
  Press(BuyButton);
  // The second purchase of rice, with the same box, is refused while its row is held.
  Press(BuyButton, 1);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"仓库内已存在该商品"});
  player_->ClickRow(StockList, 0);
  Press(SellButton);
  EXPECT_EQ(ListRowCount(StockList), 0);
  player_->Type(QuantityBox, "4");
  Press(BuyButton);
  EXPECT_EQ(StockRows(), (std::vector<StockItem>{{"米", "300", "4"}}));
}

TEST_F(BuyTest, DoubleClickBuysWhatTheCashPaysFor) {
  Money = 1000;
  Market({{"米", "300"}});
  player_->ClearRecords();
  // With 1000 wen and a price of 300, the double click fills the box with 3, the most whole units
  // the cash covers, and buys them, leaving 100.
  player_->DoubleClickRow(MarketList, 0);
  EXPECT_EQ(StockRows(), (std::vector<StockItem>{{"米", "300", "3"}}));
  EXPECT_EQ(Money, 100);
}

// A double click trades even when the fill before it did nothing: the
// purchase or sale then works on whatever the box already held.
TEST_F(BuyTest, DoubleClickTradesEvenWhenTheFillDoesNothing) {
  Money = 1000;
  Market({{"米", "300"}});
  player_->Type(QuantityBox, "2");
  player_->ClearRecords();
  player_->Answer(MessageOkButton);
  // No market row is selected, so the purchase still runs and refuses with its first message.
  player_->Run(OnMarketDoubleClick);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"你到底要买什么东西？"});

  Stock({{"米", "100", "4"}});
  player_->ClearRecords();
  player_->Answer(MessageOkButton);
  player_->Run(OnStockDoubleClick);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"你想卖什么东西？"});
  // The sale refusal leaves the "2" typed for the purchase in the box.
  EXPECT_EQ(Box(), "2");

  // A price of 0 leaves the box as it was, and the purchase takes it.
  Stock({});
  Market({{"麦", "0"}});
  player_->Type(QuantityBox, "2");
  player_->ClearRecords();
  player_->DoubleClickRow(MarketList, 0);
  EXPECT_TRUE(player_->Messages().empty());
  EXPECT_EQ(StockRows(), (std::vector<StockItem>{{"麦", "0", "2"}}));
  EXPECT_EQ(Money, 1000);
}

TEST_F(BuyTest, CashFarBeyondPlayKeepsExactAmounts) {
  // A price below zero can come only from a loaded game; the money is held
  // at its bound rather than wrapping.
  Market({{"米", "-1000"}, {"麦", "3"}});
  // Buying one at -1000 would add 1000 to INT64_MAX - 1; the expected INT64_MAX shows the sum is
  // held at the bound.
  Money = INT64_MAX - 1;
  WarehouseCapacity = 150;
  player_->ClickRow(MarketList, 0);
  player_->Type(QuantityBox, "1");
  Press(BuyButton);
  EXPECT_EQ(Money, INT64_MAX);
  // The second purchase starts from an empty warehouse, and exactly 3 comes off INT64_MAX.
  Stock({});
  Money = INT64_MAX;
  player_->ClickRow(MarketList, 1);
  player_->Type(QuantityBox, "1");
  Press(BuyButton);
  EXPECT_EQ(Money, INT64_MAX - 3);
}

}  // namespace
