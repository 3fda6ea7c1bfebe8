#include "market/lists.h"
#include "market/town.h"
#include "market_fixture.h"

namespace {

using DoubleClickTest = MarketTest;

// A double click trades even when the fill before it did nothing: the
// purchase or sale then works on whatever the box already held.
TEST_F(DoubleClickTest, TradeRunsWhenTheFillDoesNothing) {
  Money = 1000;
  Market({{"米", "300"}});
  player_->Type(QuantityBox, "2");
  player_->ClearRecords();
  player_->Answer(MessageOkButton);
  player_->Run(OnMarketDoubleClick);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"你到底要买什么东西？"});

  Stock({{"米", "100", "4"}});
  player_->ClearRecords();
  player_->Answer(MessageOkButton);
  player_->Run(OnStockDoubleClick);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"你想卖什么东西？"});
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

}  // namespace
