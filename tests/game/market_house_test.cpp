/*
 * Tests the house upgrade button. House sets level, capacity and cash and redraws the status. The
 * test then types a level count, presses the button, and checks messages, sounds, stored values,
 * captions and the levels box. The numbers show that each level costs 10000 wen and adds 30 to
 * capacity. One exact string sets level twenty for nothing.
 */
#include "market/town.h"
#include "market_fixture.h"
#include "state/status.h"
#include "text.h"

namespace {

class HouseTest : public MarketTest {
 protected:
  void House(int32_t level, int32_t capacity, int64_t money) {
    HouseLevel = level;
    WarehouseCapacity = capacity;
    Money = money;
    // Redrawn inside the player, so captions read under the message show these starting values.
    player_->Run([] {
      ShowMoney();
      RefreshStatus();
    });
  }
  std::string Levels() const { return ReadTextProperty(UpgradeLevelsBox, PropContent); }
};

TEST_F(HouseTest, RefusalsKeepTheHouseTheCashAndTheBox) {
  struct Case {
    std::string typed;
    int64_t money;
    std::string message;
  };
  // Counts below one, including "0.5", ask for the count again. "2" at 19999 is one wen short of 2
  // × 10000.
  const Case cases[] = {
      {"", 100000, "麻烦问一下你要升几级？"},
      {"0", 100000, "麻烦问一下你要升几级？"},
      {"-2", 100000, "麻烦问一下你要升几级？"},
      {"0.5", 100000, "麻烦问一下你要升几级？"},
      {"2", 19999, "“这点钱还不够买料的！”工人们有些不耐烦了."},
      {"1", -5, "“这点钱还不够买料的！”工人们有些不耐烦了."},
      // Not the code: an order for 48213 levels.
      {"048213", 1000, "“这点钱还不够买料的！”工人们有些不耐烦了."},
      {" 48213", 1000, "“这点钱还不够买料的！”工人们有些不耐烦了."},
      {"48213 ", 1000, "“这点钱还不够买料的！”工人们有些不耐烦了."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.typed + "]");
    House(3, 210, c.money);
    player_->Type(UpgradeLevelsBox, c.typed);
    Press(UpgradeHouseButton, 1);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs04.mp3"});
    EXPECT_EQ(HouseLevel, 3);
    EXPECT_EQ(WarehouseCapacity, 210);
    EXPECT_EQ(Money, c.money);
    // After a refusal the levels box keeps what was typed.
    EXPECT_EQ(Levels(), c.typed);
  }
}

TEST_F(HouseTest, LevelsAreBuiltAfterTheMessageAndTheBoxIsEmptied) {
  struct Case {
    std::string typed;
    int64_t money;
    int32_t level, capacity;
    int64_t moneyAfter;
  };
  // From level 1 with capacity 150, "2" costs 20000 and gives level 3 and 150 + 2 × 30 = 210.
  // "007" costs 70000 and gives level 8 and 360.
  const Case cases[] = {
      {"2", 20000, 3, 210, 0},
      {"1.5", 20000, 2, 195, 5000},  // a level and a half is charged; the level truncates
      {"007", 100000, 8, 360, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    House(1, 150, c.money);
    player_->Type(UpgradeLevelsBox, c.typed);
    std::string houseShown, moneyShown;
    player_->ClearRecords();
    // While the message is open the captions still show level one and the old cash, so the upgrade
    // is stored and shown only after OK.
    player_->AnswerWith("read the house under the message", [&](Player& p) {
      houseShown = p.Caption(HouseLabel);
      moneyShown = p.Caption(MoneyLabel);
      p.Click(MessageOkButton);
    });
    player_->Click(UpgradeHouseButton);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"升级房屋成功！"});
    EXPECT_EQ(player_->Sounds(), (std::vector<std::string>{"snd\\c01.mp3", "snd\\bs04.mp3"}));
    EXPECT_EQ(houseShown, "当前房屋：一级");
    EXPECT_EQ(moneyShown, "财产：" + ToText(c.money));
    EXPECT_EQ(HouseLevel, c.level);
    EXPECT_EQ(WarehouseCapacity, c.capacity);
    EXPECT_EQ(Money, c.moneyAfter);
    EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(c.moneyAfter));
    EXPECT_EQ(player_->Caption(CapacityLabel), "可容纳商品：" + ToText(c.capacity));
    EXPECT_EQ(Levels(), "");
  }
}

TEST_F(HouseTest, TheCodeSetsLevelTwentyForNothingEveryTime) {
  // From 25, 1 or 20, the level becomes 20 and capacity 720, which is 150 + 19 × 30. Cash and the
  // box stay as they were, and nothing is shown or played.
  for (int32_t level : {25, 1, 20}) {
    SCOPED_TRACE(level);
    House(level, 5000, 3);
    player_->Type(UpgradeLevelsBox, "48213");
    Press(UpgradeHouseButton);
    EXPECT_TRUE(player_->Messages().empty());
    EXPECT_TRUE(player_->Sounds().empty());
    EXPECT_EQ(HouseLevel, 20);
    EXPECT_EQ(WarehouseCapacity, 720);
    EXPECT_EQ(player_->Caption(HouseLabel), "当前房屋：二十级");
    EXPECT_EQ(player_->Caption(CapacityLabel), "可容纳商品：720");
    EXPECT_EQ(Money, 3);
    EXPECT_EQ(Levels(), "48213");
  }
}

TEST_F(HouseTest, HugeOrdersHoldTheValuesAtTheirBounds) {
  // 3000000000 levels cost 3 × 10^13, which comes off INT64_MAX exactly, while level and capacity
  // stop at INT32_MAX.
  House(1, 150, INT64_MAX);
  player_->Type(UpgradeLevelsBox, "3000000000");
  Press(UpgradeHouseButton, 1);
  EXPECT_EQ(HouseLevel, INT32_MAX);
  EXPECT_EQ(WarehouseCapacity, INT32_MAX);
  EXPECT_EQ(Money, INT64_MAX - 30000000000000);
}

}  // namespace
