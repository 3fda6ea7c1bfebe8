// The card file held locked by another program, as another copy of the game
// holds it while it writes its cards: a busy file is no damaged one.
#include <functional>
#include <string>
#include <vector>

#include "cards/card_units.h"
#include "held_table.h"
#include "saves_fixture.h"
#include "state/new_game.h"

namespace {

using BusyCardFileTest = SavesTest;

// Each action waits a while for the lock, then keeps the file and its cards
// as they are and says what it could not do; let go, the cards are all there.
TEST_F(BusyCardFileTest, EveryActionKeepsTheCardsAndSaysWhatItCouldNotDo) {
  WriteCardTable({"名声", "清仓", "停留", "健康", "时光", "快乐", "天使", "降息", "增值", "升级"});
  StartGame();
  WriteCards({"天使卡"});
  const std::string save = SaveFile("angel.sav");
  Save(save);
  Journey();
  Journey();
  WriteCards({"健康卡", "时光卡"});
  const Rows held = CardRows(CardFile());
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"the card tab",
       [&] {
         player_->Answer(MessageOkButton);
         player_->AnswerWith("close the card window", [](Player& p) { p.RightPressOn(CardListView); });
         player_->PressOn(CardSpot);
       },
       {"卡片无法保存！"}},
      {"a card drawn",
       [&] {
         CardOdds = 1;
         player_->Answer(MessageOkButton);
         Journey();
         CardOdds = 1000000;
       },
       {"卡片无法保存！"}},
      {"a save", [&] { Save(SaveFile("busy.sav")); }, {"保存游戏失败！"}},
      {"a load", [&] { FailedLoad(save); }, {Question, "读取存档失败！"}},
      {"a new game",
       [&] {
         player_->Answer(MessageOkButton);
         player_->Run(StartNewGame);
       },
       {"卡片无法保存！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = ReadFileBytes(CardFile());
    const int day = Day;
    player_->ClearRecords();
    {
      HeldByAnotherProgram other(CardFile());
      ASSERT_TRUE(other.Held());
      c.act();
      EXPECT_EQ(player_->PlannedLeft(), 0u);
    }
    EXPECT_EQ(player_->Messages(), c.messages);
    EXPECT_TRUE(ReadFileBytes(CardFile()) == bytes) << "the card file was replaced";
    EXPECT_EQ(CardRows(CardFile()), held);
    EXPECT_FALSE(IsWindowLoaded(CardDrawWindow));
    EXPECT_FALSE(fs::exists(SaveFile("busy.sav")));
    EXPECT_TRUE(fs::is_empty(TempFolder()));
    if (std::string(c.what) == "a load") EXPECT_EQ(Day, day) << "a refused load changes nothing";
  }

  // Let go, the same actions find every card.
  player_->ClearRecords();
  Save(SaveFile("free.sav"));
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  Unpack(SaveFile("free.sav"), folder_ + "/out");
  EXPECT_EQ(CardRows(folder_ + "/out/im01.edb"), held);
  Rows listed;
  player_->AnswerWith("look at the card window", [&](Player& p) {
    listed = ListRows(CardListView, 2);
    p.RightPressOn(CardListView);
  });
  player_->PressOn(CardSpot);
  EXPECT_EQ(listed, (Rows{{"健康卡", "1"}, {"时光卡", "1"}}));
}

}  // namespace
