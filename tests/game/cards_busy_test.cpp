// The card file held locked by another program, as any program that opens
// the table can (no other copy of the game can, one game running per
// program folder): a busy file is no damaged one.
#include <functional>
#include <string>
#include <vector>

#include "cards/card_units.h"
#include "held_table.h"
#include "saves_fixture.h"
#include "state/new_game.h"

namespace {

class BusyCardFileTest;

struct BusyCase {
  const char* name;
  std::function<void(BusyCardFileTest&)> act;
  std::vector<std::string> messages;
  bool keepsTheGame = false;  // the game's values stay as they were
};

void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.name; }

class BusyCardFileTest : public SavesTest, public ::testing::WithParamInterface<BusyCase> {
 protected:
  void SetUp() override {
    SavesTest::SetUp();
    WriteCardTable({"名声", "清仓", "停留", "健康", "时光", "快乐", "天使", "降息", "增值", "升级"});
    StartGame();
    WriteCards({"天使卡"});
    Save(AngelSave());
    Journey();
    Journey();
    WriteCards({"健康卡", "时光卡"});
  }

 public:
  std::string AngelSave() const { return SaveFile("angel.sav"); }
  void CardTab() {
    player_->Answer(MessageOkButton);
    player_->AnswerWith("close the card window", [](Player& p) { p.RightPressOn(CardListView); });
    player_->PressOn(CardSpot);
  }
  void Draw() {
    CardOdds = 1;
    player_->Answer(MessageOkButton);
    Journey();
    CardOdds = 1000000;
  }
  void SaveIt() { Save(SaveFile("busy.sav")); }
  void LoadIt() { FailedLoad(AngelSave()); }
  void NewGame() {
    player_->Answer(MessageOkButton);
    player_->Run(StartNewGame);
  }
};

// The action waits a while for the lock, then keeps the file and its cards
// as they are and says what it could not do; let go, the cards are all
// there.
TEST_P(BusyCardFileTest, TheActionKeepsTheCardsAndSaysWhatItCouldNotDo) {
  const Rows held = CardRows(CardFile());
  const std::string bytes = ReadFileBytes(CardFile());
  const Snapshot before = Now();
  player_->ClearRecords();
  {
    HeldByAnotherProgram other(CardFile());
    ASSERT_TRUE(other.Held());
    GetParam().act(*this);
    EXPECT_EQ(player_->PlannedLeft(), 0u);
  }
  EXPECT_EQ(player_->Messages(), GetParam().messages);
  EXPECT_TRUE(ReadFileBytes(CardFile()) == bytes) << "the card file was replaced";
  EXPECT_EQ(CardRows(CardFile()), held);
  EXPECT_FALSE(IsWindowLoaded(CardDrawWindow));
  EXPECT_FALSE(fs::exists(SaveFile("busy.sav")));
  EXPECT_TRUE(NoWorkLeft());
  if (GetParam().keepsTheGame) {
    EXPECT_EQ(Now(), before) << "the game changed";
  }

  // Let go, a save holds every card and the card tab lists them.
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

INSTANTIATE_TEST_SUITE_P(
    Actions, BusyCardFileTest,
    ::testing::Values(BusyCase{"CardTab", &BusyCardFileTest::CardTab, {"卡片无法保存！"}},
                      BusyCase{"Draw", &BusyCardFileTest::Draw, {"卡片无法保存！"}},
                      BusyCase{"Save", &BusyCardFileTest::SaveIt, {"保存游戏失败！"}, true},
                      BusyCase{"Load", &BusyCardFileTest::LoadIt, {Question, "读取存档失败！"}, true},
                      BusyCase{"NewGame", &BusyCardFileTest::NewGame, {"卡片无法保存！"}}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

}  // namespace
