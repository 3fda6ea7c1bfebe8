/*
 * Tests the price event that raises or lowers the price of one market row, and the setting that
 * decides how often a roll brings one. A fixture starts a game in a fixed city with price events
 * off and fills the market one row at a time. Each test writes a goods table, runs PriceEvent or
 * RollRandomEvent through the scripted player, and reads the shown message and the list cells. A
 * parameterised suite maps each setting text to the share of rolls that showed a message.
 */
#include <climits>
#include <filesystem>

#include "files.h"
#include "state/settings_values.h"

#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "game_fixture.h"
#include "state/game_state.h"
#include "state/price_event.h"
#include "text.h"

namespace {

// Starts each test in a game with price events turned off, so only the direct calls below change
// prices. The city set here is the one whose name the event messages start with.
class PriceEventTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
    StartGame();
    CurrentCity = "桐溪城";
  }
  // Leaves the market with a single row: the name, row data 77 and the price text in column 1.
  void OneRowMarket(const std::string& name, const std::string& price) {
    ListClear(MarketList);
    ListInsertRow(MarketList, name, 77);
    ListSetCellText(MarketList, 0, 1, price);
  }
};

// Both kinds come up over the seeds; each is checked against its own result.
TEST_F(PriceEventTest, RiseMultipliesAndFallDividesTruncatingWithAFloorOfOne) {
  struct Case {
    const char* price;
    double factor, divisor;
    std::string risen, fallen;
  };
  // For example, 7 rises to 10 (from 10.5) and falls to 2 (from 2.33). 9.9 is first cut to 9, so
  // it rises to 18 and falls to 9. A zero, infinite or negative result becomes 1.
  const Case cases[] = {
      {"7", 1.5, 3, "10", "2"},
      {"2", 0.1, 3, "1", "1"},                    // 0.2 and 0.67 truncate to 0
      {"5", 1, 0, "5", "1"},                      // no finite result
      {"2000000000", 10, -1, ToText(INT32_MAX), "1"},  // saturates; negative floors
      {"abc", 3, 1, "1", "1"},                    // a price cell that is no number is 0
      {"9.9", 2, 1, "18", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    // One goods entry whose rise message comes with a factor and whose fall message comes with a
    // divisor.
    WriteGoods({Goods{"米", 1, 1, "米价大涨！", c.factor, "米价大跌！", c.divisor}});
    bool sawRise = false, sawFall = false;
    // Rise or fall is drawn on each run; twelve runs of the same case must show both.
    for (int i = 0; i < 12; ++i) {
      OneRowMarket("米", c.price);
      player_->ClearRecords();
      std::string shownPrice;
      player_->AnswerWith("read the price under the message", [&](Player& p) {
        shownPrice = ListGetCellText(MarketList, 0, 1);
        p.Click(MessageOkButton);
      });
      player_->Run(PriceEvent);
      ASSERT_EQ(player_->Messages().size(), 1u);
      const std::string& message = player_->Messages()[0];
      if (message == "桐溪城米价大涨！") {
        sawRise = true;
        EXPECT_EQ(shownPrice, c.risen);
      } else {
        EXPECT_EQ(message, "桐溪城米价大跌！");
        sawFall = true;
        EXPECT_EQ(shownPrice, c.fallen);
      }
      EXPECT_EQ(ListGetCellText(MarketList, 0, 0), "米");
      EXPECT_EQ(ListGetRowData(MarketList, 0), 77);  // the arrival price stays
    }
    EXPECT_TRUE(sawRise && sawFall);
  }
}

TEST_F(PriceEventTest, EmptyMarketOrUnknownGoodsChangeNothing) {
  ListClear(MarketList);
  player_->ClearRecords();
  player_->Run(PriceEvent);
  EXPECT_TRUE(player_->Messages().empty());
  EXPECT_EQ(ListRowCount(MarketList), 0);

  OneRowMarket("不存在", "12");
  player_->Run(PriceEvent);
  EXPECT_TRUE(player_->Messages().empty());
  EXPECT_EQ(ListGetCellText(MarketList, 0, 1), "12");
}

struct Level {
  const char* name;
  const char* level;  // nullptr: no such key
  double odds;
};

// Names each case in gtest output by its name alone.
void PrintTo(const Level& c, std::ostream* out) { *out << c.name; }

class PriceEventLevelTest : public PriceEventTest, public ::testing::WithParamInterface<Level> {};

TEST_P(PriceEventLevelTest, SetsTheOddsOfAnEventPerRoll) {
  const Level& c = GetParam();
  const int rolls = 600;
  if (c.level) {
    WriteSetting("随机数", "几率", c.level);
  } else {
    std::filesystem::remove(NativePath(InstallIniPath()));
  }
  WriteGoods({Goods{"米", 1, 1}});
  OneRowMarket("米", "10");
  player_->ClearRecords();
  // One OK answer per roll is queued ahead, enough even if every roll brings an event.
  for (int i = 0; i < rolls; ++i) player_->Answer(MessageOkButton);
  for (int i = 0; i < rolls; ++i) player_->Run(RollRandomEvent);
  // The share of rolls that showed a message; 120 of 600 gives 0.2.
  double seen = static_cast<double>(player_->Messages().size()) / rolls;
  EXPECT_NEAR(seen, c.odds, 0.06);
}

// A missing, empty or non-numeric level, or one below 2, gives 0.2. Both 2 and 2.9 give 0.3, so
// the level is cut to a whole number. 3 gives 0.4, and 4 or more gives no events at all.
INSTANTIATE_TEST_SUITE_P(Levels, PriceEventLevelTest,
                         ::testing::Values(Level{"Missing", nullptr, 0.2}, Level{"Empty", "", 0.2},
                                           Level{"Zero", "0", 0.2}, Level{"One", "1", 0.2},
                                           Level{"Negative", "-5", 0.2}, Level{"NoNumber", "abc", 0.2},
                                           Level{"Two", "2", 0.3}, Level{"TwoPointNine", "2.9", 0.3},
                                           Level{"Three", "3", 0.4}, Level{"Four", "4", 0.0},
                                           Level{"NinetyNine", "99", 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
