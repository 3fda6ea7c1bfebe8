// The end of a game: seizure, the rich-list rule, the name and the entry.
#include "richlist/settlement.h"

#include <algorithm>
#include <filesystem>

#include "richlist_fixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> ResultLines(Player& p) {
  return {p.Caption(VerdictLabel), p.Caption(FinalMoneyLabel), p.Caption(FinalHealthLabel),
          p.Caption(FinalHappinessLabel), p.Caption(FinalFameLabel)};
}

TEST_F(RichListTest, MoneyNotAboveDebtIsSeizedAndTheQuestionDecides) {
  struct Case {
    int64_t money, debt;
    bool again;
  };
  StartGame();
  WriteTenRecords();
  // The last case ends the program.
  for (Case c : {Case{5000, 5000, true}, Case{100, 5000, true}, Case{5000, 5000, false}}) {
    SCOPED_TRACE(std::to_string(c.money) + "/" + std::to_string(c.debt) + (c.again ? " again" : " end"));
    auto before = ReadFileBytes(RichListPath());
    player_->Answer(MessageOkButton).Answer(c.again ? "确  定" : "取  消");
    EndGame(c.money, c.debt);

    EXPECT_EQ(player_->Messages(),
              (std::vector<std::string>{"猪肉张逼上门来，掠去了你所有财产！", "再来一次吗？"}));
    EXPECT_EQ(player_->ModalWindows(), (std::vector<std::string>{"MessageWindow", "ConfirmWindow"}));
    // The end-of-game sound: ResultWindow is still loaded under the message.
    auto sounds = player_->Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "snd\\z01.mp3"), sounds.end());
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "snd\\bs04.mp3"), sounds.end());
    EXPECT_EQ(IsWindowLoaded(ResultWindow), 0);
    EXPECT_EQ(ReadFileBytes(RichListPath()), before);
    if (c.again) {
      EXPECT_FALSE(player_->EndedWith());
      EXPECT_EQ(Day, 1);
      EXPECT_EQ(Money, 1000);
      EXPECT_EQ(Debt, 1000);
    } else {
      EXPECT_EQ(player_->EndedWith(), 0);
    }
  }
}

TEST_F(RichListTest, RuleNeedsAllThreeBoundsAndMoneyAboveThePoorestOfTen) {
  struct Case {
    const char* what;
    bool tenRecords;  // else three
    int64_t money, debt;
    int32_t health, happiness, fame;
    int32_t qualifies;
  };
  const Case cases[] = {
      {"just above every bound", false, 2, 1, 61, 61, 81, 1},
      {"health 60", false, 100000, 0, 60, 100, 100, 0},
      {"happiness 60", false, 100000, 0, 100, 60, 100, 0},
      {"fame 80", false, 100000, 0, 100, 100, 80, 0},
      {"ten: equal to the poorest", true, 100, 0, 100, 100, 100, 0},
      {"ten: one above the poorest", true, 101, 0, 100, 100, 100, 1},
      {"ten: net of a debt equal to the poorest", true, 5100, 5000, 100, 100, 100, 0},
      {"ten: net of a debt above the poorest", true, 5101, 5000, 100, 100, 100, 1},
      {"ten: rich but fame 80", true, 100000, 0, 100, 100, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.tenRecords) {
      WriteTenRecords();
    } else {
      WriteRichList({{"甲", 500}, {"乙", 400}, {"丙", 300}});
    }
    Money = c.money;
    Debt = c.debt;
    Health = c.health;
    Happiness = c.happiness;
    Fame = c.fame;
    EXPECT_EQ(QualifiesForRichList(), c.qualifies);
    EXPECT_EQ(OpenDatabase(RichListPath()), 1) << "the rule left its table open";
    CloseDatabase();
  }
}

TEST_F(RichListTest, QualifyingPlayerIsNamedEnteredSortedAndThePoorestDropped) {
  StartGame();
  WriteTenRecords();
  HouseLevel = 3;
  PlanEntry("  张三 ", false);
  EndGame(5450, 5000, 90, 70, 85);

  EXPECT_EQ(player_->ModalWindows(), (std::vector<std::string>{"InputWindow", "ResultWindow", "ConfirmWindow"}));
  EXPECT_EQ(player_->Messages(),
            (std::vector<std::string>{"欢迎加入富人榜！", "金钱：450", "健康：90", "快乐：70", "名声：85", "要再来一次吗？"}));
  Rows records = RichListRecords();
  ASSERT_EQ(records.size(), 10u);
  // Kept as typed, surrounding blanks too; field 1 stays empty.
  EXPECT_EQ(records[6], (std::vector<std::string>{"", "  张三 ", "450", "90", "70", "85", "三级"}));
  EXPECT_EQ(RichListNames(),
            (std::vector<std::string>{"富0", "富1", "富2", "富3", "富4", "富5", "  张三 ", "富6", "富7", "富8"}));
  // Settlement changes neither money nor debt.
  EXPECT_EQ(Money, 5450);
  EXPECT_EQ(Debt, 5000);
  auto sounds = player_->Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "snd\\o01.mp3"), sounds.end());
  EXPECT_EQ(player_->EndedWith(), 0);
}

TEST_F(RichListTest, BlankNamesBecomeTheNamelessAndTheNameOutlivesTheGame) {
  StartGame();
  WriteRichList({});
  int64_t money = 2000;
  for (const char* typed : {"李四", "", "   "}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    PlanEntry(typed);
    // Each richer than the last, so each new entry sorts first.
    EndGame(money += 100, 1000);
    EXPECT_EQ(PlayerName, TrimSpaces(typed).empty() ? "无名氏" : typed);
    EXPECT_EQ(RichListNames().front(), PlayerName);
    // The new game keeps the name.
    EXPECT_EQ(Day, 1);
  }
  EXPECT_EQ(RichListNames(), (std::vector<std::string>{"无名氏", "无名氏", "李四"}));
}

TEST_F(RichListTest, EntryTrimsOneRecordOnlyWhenTheSortedTableHoldsMoreThanTen) {
  struct Case {
    int records, after;
  };
  StartGame();
  for (Case c : {Case{3, 4}, Case{9, 10}, Case{10, 10}, Case{12, 12}}) {
    SCOPED_TRACE(c.records);
    std::vector<RichRecord> records;
    for (int i = 0; i < c.records; ++i) records.push_back({"旧" + std::to_string(i), 10 + i});
    WriteRichList(records);
    PlanEntry("新");
    EndGame(1000000, 0);
    auto names = RichListNames();
    ASSERT_EQ(names.size(), static_cast<size_t>(c.after));
    EXPECT_EQ(names.front(), "新");
    // The shipped order was poorest first; the sorted copy is richest first.
    EXPECT_EQ(names[1], "旧" + std::to_string(c.records - 1));
    EXPECT_EQ(std::count(names.begin(), names.end(), "旧0"), c.records >= 10 ? 0 : 1);
  }
}

TEST_F(RichListTest, NotQualifyingLeavesTheTableAloneAndStillShowsTheResult) {
  StartGame();
  WriteTenRecords();
  auto before = ReadFileBytes(RichListPath());
  PlanClose();
  EndGame(5100, 5000, 100, 59, 100);

  EXPECT_EQ(player_->ModalWindows(), (std::vector<std::string>{"ResultWindow", "ConfirmWindow"}));
  EXPECT_EQ(player_->Messages(),
            (std::vector<std::string>{"你没有加入富人榜！", "金钱：100", "健康：100", "快乐：59", "名声：100", "要再来一次吗？"}));
  EXPECT_EQ(ReadFileBytes(RichListPath()), before);
}

TEST_F(RichListTest, MissingTableIsNeverMadeFromAnEarlierSortFile) {
  StartGame();
  // An earlier entry's sort file, then the table goes.
  WriteRichList({{"旧", 777}});
  ASSERT_TRUE(CopyFile(RichListPath(), RichListSortPath()));
  std::filesystem::remove(NativePath(RichListPath()));

  // Without a table the rule counts no records, so the player enters.
  player_->AnswerType(NameBox, "王五").Answer(NameOkButton).AnswerWith("the result", [](Player& p) {
    EXPECT_EQ(ResultLines(p), (std::vector<std::string>{"欢迎加入富人榜！", "金钱：3000", "健康：100", "快乐：100",
                                                        "名声：100"}));
    p.Click(ResultCloseButton);
  });
  player_->Answer("确  定");
  EndGame(3000, 0);
  EXPECT_FALSE(FileExists(RichListPath()));
}

TEST_F(RichListTest, MoneyThatIsNoNumberInAFullTableIsARunTimeError) {
  StartGame();
  ASSERT_NE(CreateDatabase(RichListPath(), {{"名次", FieldText, 4}, {"名称", FieldText, 20}, {"金钱", FieldText, 8}}),
            0);
  ASSERT_NE(OpenDatabase(RichListPath()), 0);
  for (int i = 0; i < 10; ++i) AddRecord({Value(), "富", "很多"});
  CloseDatabase();
  auto before = ReadFileBytes(RichListPath());
  player_->AnswerMessageBox(1);
  EndGame(100000, 0);
  ASSERT_EQ(player_->Messages().size(), 1u);
  EXPECT_NE(player_->Messages()[0].find("代码 7"), std::string::npos) << player_->Messages()[0];
  EXPECT_EQ(player_->EndedWith(), 1);
  EXPECT_EQ(ReadFileBytes(RichListPath()), before);
}

}  // namespace
