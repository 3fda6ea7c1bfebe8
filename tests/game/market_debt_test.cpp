/*
 * Tests the repay button. Owe sets cash and debt and redraws their labels. LenderWillAnswer picks
 * the random seed that makes the lender's draw come out as wanted. NoteLines queues an OK answer
 * that records the money and debt captions while each message is open. Cases cover full repayment,
 * the lender's four answers when cash is short, the game ending when nothing is left, and values
 * held at the int64 bounds.
 */
#include "market/town.h"
#include "market_fixture.h"
#include "random.h"
#include "state/status.h"
#include "text.h"
#include "fixed_machine.h"

namespace {

class DebtTest : public MarketTest {
 protected:
  void Owe(int64_t money, int64_t debt) {
    Money = money;
    Debt = debt;
    // The labels are redrawn inside the player, so captions read under a message start from these
    // values.
    player_->Run([] {
      ShowMoney();
      ShowDebt();
    });
  }
  // The lender's next answer is this one.
  void LenderWillAnswer(int32_t answer) {
    // Seeds 1, 2, 3 and on are tried until the first RandomInt(1, 4) after seeding gives the
    // answer; an answer outside 1 to 4 would never end the loop.
    for (uint64_t seed = 1;; ++seed) {
      SeedRandom(seed);
      if (RandomInt(1, 4) == answer) {
        FixPickedSeeds(seed);
        return;
      }
    }
  }
  // Closes the next message, noting the money and debt lines it covered.
  void NoteLines(std::vector<std::string>& lines) {
    player_->AnswerWith("read the lines under the message", [&lines](Player& p) {
      lines.push_back(p.Caption(MoneyLabel) + " " + p.Caption(DebtLabel));
      p.Click(MessageOkButton);
    });
  }
};

TEST_F(DebtTest, EnoughCashRepaysEverythingBeforeTheMessage) {
  struct Case {
    int64_t money, debt;
  };
  // Cash at least equal to the debt repays it all. 1500 against 1000 leaves 500, a debt of 0
  // leaves 300, and a debt of -40 raises cash from 0 to 40.
  for (const Case& c : {Case{1500, 1000}, Case{300, 0}, Case{0, -40}}) {
    SCOPED_TRACE(ToText(c.money) + " against " + ToText(c.debt));
    Owe(c.money, c.debt);
    // A held stock row keeps the game going once cash and debt settle.
    Stock({{"米", "5", "1"}});
    std::vector<std::string> lines;
    player_->ClearRecords();
    NoteLines(lines);
    player_->Click(RepayButton);
    int64_t left = c.money - c.debt;
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"你还清了猪肉张的债务"});
    // The captions under the message already show the repaid values, so the repayment and the
    // redraw both happen before the message.
    EXPECT_EQ(lines, std::vector<std::string>{"财产：" + ToText(left) + " 债务：0"});
    EXPECT_EQ(Money, left);
    EXPECT_EQ(Debt, 0);
    EXPECT_EQ(player_->Sounds(),
              (std::vector<std::string>{"PanelButtonSound.wav", "snd\\bs04.mp3", "snd\\h01.mp3"}));
  }
}

TEST_F(DebtTest, RepayingEverythingWithNothingLeftEndsTheGame) {
  Owe(1000, 1000);
  Stock({});
  player_->ClearRecords();
  player_->Answer(MessageOkButton).Answer(MessageOkButton).Answer("确  定");
  player_->Click(RepayButton);
  EXPECT_EQ(player_->Messages(),
            (std::vector<std::string>{"你还清了猪肉张的债务", "什么都没有了，一切都结束了...", "要再来一次吗？"}));
  // A new game is in place when the repayment's own sound comes.
  EXPECT_EQ(Money, 1000);
  // Here a debt of 1000 is the new game's starting debt.
  EXPECT_EQ(Debt, 1000);
  EXPECT_EQ(player_->Caption(DebtLabel), "债务：1000");
  EXPECT_EQ(player_->Sounds().back(), "snd\\h01.mp3");
  EXPECT_EQ(player_->PlannedLeft(), 0u);
}

TEST_F(DebtTest, DecliningToPlayAgainEndsTheProgramWithoutTheSound) {
  Owe(1000, 1000);
  Stock({});
  player_->ClearRecords();
  player_->Answer(MessageOkButton).Answer(MessageOkButton).Answer("取  消");
  player_->Click(RepayButton);
  EXPECT_EQ(player_->EndedWith(), 0);
  // Declining ends the program before the repayment's h01 sound, so bs04 from the messages is the
  // last one.
  EXPECT_EQ(player_->Sounds().back(), "snd\\bs04.mp3");
}

TEST_F(DebtTest, TheLendersAnswers) {
  struct Case {
    int32_t answer;
    bool goodsHeld;
    std::vector<std::string> messages;
    std::vector<std::string> linesUnderMessages;
    int64_t money, debt;
  };
  // With 150 cash against a debt of 1000, the lender draws an answer. Answer 2 takes 200 for the
  // doctor, leaving -50. Answer 3 lends 800, giving cash of 950 and a debt of 1800.
  const std::string before = "财产：150 债务：1000";
  const Case cases[] = {
      {1, true, {"不着急，等你的钱够了再来吧！"}, {before}, 150, 1000},
      {4, false, {"不着急，等你的钱够了再来吧！"}, {before}, 150, 1000},
      {2, true, {"就你？还想用这点钱来骗我吗？", "你被打的受了伤，看大夫花去200文。"}, {before, before}, -50, 1000},
      {3, false, {"钱还不够吗？再借给你800文吧！", "猪肉张又借给你800文钱。"}, {before, before}, 950, 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Owe(150, 1000);
    // Only answer 2 leaves cash below zero, and that case holds goods, so no case here reaches the
    // game's end.
    Stock(c.goodsHeld ? std::vector<StockItem>{{"米", "5", "1"}} : std::vector<StockItem>{});
    LenderWillAnswer(c.answer);
    std::vector<std::string> lines;
    player_->ClearRecords();
    for (size_t i = 0; i < c.messages.size(); ++i) NoteLines(lines);
    player_->Click(RepayButton);
    EXPECT_EQ(player_->Messages(), c.messages);
    // The lines change only after the last message.
    EXPECT_EQ(lines, c.linesUnderMessages);
    EXPECT_EQ(Money, c.money);
    EXPECT_EQ(Debt, c.debt);
    EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(c.money));
    EXPECT_EQ(player_->Caption(DebtLabel), "债务：" + ToText(c.debt));
    EXPECT_EQ(player_->PlannedLeft(), 0u);
  }
}

TEST_F(DebtTest, ABeatingThatLeavesNothingEndsTheGame) {
  Owe(150, 1000);
  Stock({});
  LenderWillAnswer(2);
  player_->ClearRecords();
  player_->Answer(MessageOkButton).Answer(MessageOkButton).Answer(MessageOkButton).Answer("取  消");
  player_->Click(RepayButton);
  EXPECT_EQ(player_->Messages(),
            (std::vector<std::string>{"就你？还想用这点钱来骗我吗？", "你被打的受了伤，看大夫花去200文。",
                                      "什么都没有了，一切都结束了...", "要再来一次吗？"}));
  EXPECT_EQ(player_->Caption(MoneyLabel), "财产：-50");
  EXPECT_EQ(player_->EndedWith(), 0);
}

TEST_F(DebtTest, LendingAndBeatingAtTheBoundsHoldTheValues) {
  // INT64_MAX - 100 plus the lender's 800, and INT64_MAX plus 800, both stop at INT64_MAX.
  Owe(INT64_MAX - 100, INT64_MAX);
  Stock({{"米", "5", "1"}});
  LenderWillAnswer(3);
  Press(RepayButton, 2);
  EXPECT_EQ(Money, INT64_MAX);
  EXPECT_EQ(Debt, INT64_MAX);
  // The 米 row from above is still held, so the beating takes INT64_MIN + 100 down to INT64_MIN
  // without ending the game. A debt of 0 still exceeds this cash, so the lender draws.
  Owe(INT64_MIN + 100, 0);
  LenderWillAnswer(2);
  Press(RepayButton, 2);
  EXPECT_EQ(Money, INT64_MIN);
}

}  // namespace
