/*
 * Tests the three paid services of the market, doctor, outing and temple, from one table of
 * button, price, raised stat, label, amount and messages. With money at or above the price, the
 * success message comes up while money and stat still show their old values. Once it is closed,
 * the price is taken and the stat rises by its amount, to at most 100. Below the price only the
 * refusal shows and nothing changes.
 */
#include "market/town.h"
#include "market_fixture.h"
#include "state/status.h"
#include "text.h"

namespace {

using ServiceTest = MarketTest;

// Ties a service button to its price, the stat that value points at, the label that shows that
// stat, and the points it adds.
struct Service {
  Unit button;
  int64_t price;
  int32_t* value;
  Unit shown;
  int32_t amount;
  std::string refusal, success;
};

const Service Services[] = {
    {DoctorButton, 2000, &Health, HealthValue, 28, "大夫说：你没有足够的金钱，我也没办法啊！",
     "经过大夫的精心诊治，你的健康恢复28点，用去金钱2000文"},
    {OutingButton, 1200, &Happiness, HappinessValue, 8, "你妻子说：没有足够的钱我可不出去受苦！",
     "尽管还不到秋天，山顶上仍有一丝凉意。快乐+8  金钱-1200"},
    {TempleButton, 6000, &Fame, FameValue, 6, "你想：这点钱还是不要出去丢人现眼了。",
     "到寺庙捐款，方丈笑呵呵的把你送到路口。名声+6  金钱-6000"},
};

TEST_F(ServiceTest, SoldForItsPriceUpToOneHundredAfterTheMessage) {
  struct Case {
    const char* what;
    int64_t extraMoney;
    int32_t before;
    int32_t after;  // -1: before + amount
  };
  const Case cases[] = {
      {"money exactly the price", 0, 50, -1},
      {"capped", 500, 99, 100},
      {"already full, still charged", 0, 100, 100},
      {"no lower bound", 0, -30, -1},
  };
  for (const Service& s : Services) {
    for (const Case& c : cases) {
      SCOPED_TRACE(s.success + " / " + c.what);
      // Money is the price plus extraMoney, so extraMoney is what must be left after the charge.
      Money = s.price + c.extraMoney;
      *s.value = c.before;
      // Brings the money label and the status captions in line with the values just set, so the
      // captions read under the message start from them.
      player_->Run([] {
        ShowMoney();
        RefreshStatus();
      });
      std::string moneyShown, valueShown;
      player_->ClearRecords();
      // Reads the captions while the success message is up; they must still show the old money and
      // stat, so the change lands only after the message is closed.
      player_->AnswerWith("read the status under the message", [&](Player& p) {
        moneyShown = p.Caption(MoneyLabel);
        valueShown = p.Caption(s.shown);
        p.Click(MessageOkButton);
      });
      player_->Click(s.button);
      // The doctor from 50 reaches 78; from 99 it is capped at 100, not 127; from -30 it reaches
      // -2, since there is no lower bound.
      int32_t after = c.after == -1 ? c.before + s.amount : c.after;
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{s.success});
      EXPECT_EQ(moneyShown, "财产：" + ToText(s.price + c.extraMoney));
      EXPECT_EQ(valueShown, ToText(c.before));
      EXPECT_EQ(*s.value, after);
      EXPECT_EQ(player_->Caption(s.shown), ToText(after));
      EXPECT_EQ(Money, c.extraMoney);
      EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(c.extraMoney));
      EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs04.mp3"});
    }
  }
}

TEST_F(ServiceTest, RefusedBelowThePriceWithNothingChanged) {
  for (const Service& s : Services) {
    // The price minus one, a negative sum and the lowest int64 value must all be refused.
    for (int64_t money : {s.price - 1, int64_t{-50}, INT64_MIN}) {
      SCOPED_TRACE(s.refusal + " with " + ToText(money));
      Money = money;
      *s.value = 40;
      Press(s.button, 1);
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{s.refusal});
      EXPECT_EQ(Money, money);
      EXPECT_EQ(*s.value, 40);
    }
  }
}

}  // namespace
