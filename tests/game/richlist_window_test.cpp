// The rich-list window, from the menu and from ResultWindow, and clearing it.
#include "folder_faults.h"
#include "frame/dialog_units.h"
#include "frame/menu.h"
#include "frame/startup.h"
#include "richlist/rich_list.h"
#include "richlist/rich_list_units.h"
#include "richlist_fixture.h"
#include "saves/settings_units.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads the seven cells of every row as text, giving a listed rich list in the same shape as the
// `Rows` that `RichListRecords` returns, except that cell 0 is the number the window shows.
Rows ListRows(Unit list) {
  Rows rows;
  for (int r = 0; r < ListRowCount(list); ++r) {
    rows.emplace_back();
    for (int c = 0; c < 7; ++c) rows.back().push_back(ListGetCellText(list, r, c));
  }
  return rows;
}

class RichListWindowTest : public RichListTest {
 protected:
  // Opens the rich list from the start menu, lets `look` see it, closes it
  // with `close` and enters the game.
  void LookFromMenu(const std::function<void(Player&)>& look, const std::function<void(Player&)>& close) {
    // The planned answers are used in this order: the menu's 富人榜 button, `look`, `close`, then
    // 进入游戏 to leave the menu; a zero `PlannedLeft` shows that each one was reached.
    player_->Answer("富人榜").AnswerWith("look", look).AnswerWith("close", close).Answer("进入游戏");
    player_->Start(ProgramEntry);
    EXPECT_EQ(player_->PlannedLeft(), 0u);
  }
};

TEST_F(RichListWindowTest, ListsTheTableInFileOrderNumberedByRow) {
  // Each record's field 1 holds "九", yet the window numbers rows 1, 2, 3. 丙 gives only money 0, so
  // it keeps the `RichRecord` defaults 80, 80, 90 and 一级 seen in row 3.
  WriteRichList({{"甲", 9000, 90, 80, 95, "三级"}, {"乙", -5, 61, 62, 83, "一级"}, {"丙", 0}}, "九");
  LookFromMenu(
      [](Player& p) {
        EXPECT_EQ(p.TopWindow(), "RichListWindow");
        EXPECT_EQ(ListRows(RichListView), (Rows{{"1", "甲", "9000", "90", "80", "95", "三级"},
                                                {"2", "乙", "-5", "61", "62", "83", "一级"},
                                                {"3", "丙", "0", "80", "80", "90", "一级"}}));
        EXPECT_EQ(p.Caption(RichListRuleLabel), "条件：金钱在前十位，健康60以上，快乐60以上，名声80以上。");
      },
      [](Player& p) { p.Click(RichListCloseButton); });
  // The window opened modally over the menu, after it.
  EXPECT_EQ(player_->ModalWindows(), (std::vector<std::string>{"MenuWindow", "RichListWindow"}));
}

TEST_F(RichListWindowTest, EmptyOrMissingTableShowsNoRowsAndEnterCloses) {
  WriteRichList({});
  // Enter closes the window just as the close button does.
  LookFromMenu([](Player&) { EXPECT_EQ(ListRowCount(RichListView), 0); }, [](Player& p) { p.PressEnter(); });
  EXPECT_EQ(IsWindowLoaded(RichListWindow), 0);

  // With the file gone, the list opens empty and showing it creates no table.
  std::filesystem::remove(NativePath(RichListPath()));
  player_->AnswerWith("look", [](Player&) { EXPECT_EQ(ListRowCount(RichListView), 0); }).Answer("关  闭");
  player_->Run(OpenRichListFromMenu);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_FALSE(FileExists(RichListPath()));
}

TEST_F(RichListWindowTest, OpenedFromTheResultItLeavesTheResultUsable) {
  StartGame();
  // With one record, the rule only needs the bounds and money above debt.
  WriteRichList({{"甲", 500}});
  player_->AnswerType(NameBox, "周七").Answer(NameOkButton);
  player_->AnswerWith("the rich list beside the result", [](Player& p) {
    p.Click(ResultRichListButton);
    EXPECT_EQ(IsWindowLoaded(RichListWindow), 1);
    EXPECT_EQ(IsWindowLoaded(ResultWindow), 1);
    // Net money is 1900 - 1000 = 900, so the new entry sorts above 甲's 500.
    EXPECT_EQ(ListRows(RichListView), (Rows{{"1", "周七", "900", "100", "100", "100", "一级"},
                                            {"2", "甲", "500", "80", "80", "90", "一级"}}));
    // Not modal: the result's own button still answers.
    p.Click(ResultCloseButton);
  });
  player_->Answer("确  定");
  // After the result closes, 确  定 starts a new game, which the check that `Day` is 1 shows.
  EndGame(1900, 1000);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(IsWindowLoaded(ResultWindow), 0);
  EXPECT_EQ(Day, 1);
}

TEST_F(RichListWindowTest, ClearingEmptiesTheTableKeepsTheFileAndLetsAnyGoodPlayerIn) {
  StartGame();
  WriteTenRecords();
  // With no question before it, from the settings window's button.
  player_->Answer("清空富人榜").AnswerMessageBox(1).AnswerWith("close the settings", [](Player&) {
    CloseWindow(SettingsWindow);
  });
  player_->Run(OpenSettingsFromMenu);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"完成！"});
  EXPECT_TRUE(FileExists(RichListPath()));
  EXPECT_TRUE(RichListRecords().empty());

  PlanEntry("吴八");
  // Net money 1001 - 1000 = 1 and health 61, happiness 61, fame 81, each one above its bound. The
  // cleared table has no poorest tenth record, so this entry qualifies.
  EndGame(1001, 1000, 61, 61, 81);
  EXPECT_EQ(RichListNames(), std::vector<std::string>{"吴八"});
}

TEST_F(RichListWindowTest, ClearingAMissingTableCreatesNothingButStillSaysDone) {
  StartGame();
  std::filesystem::remove(NativePath(RichListPath()));
  player_->AnswerMessageBox(1);
  // Clearing a missing table still reports 完成！ and leaves no file behind.
  player_->Run(ClearRichList);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"完成！"});
  EXPECT_FALSE(FileExists(RichListPath()));
}

TEST_F(RichListWindowTest, ClearingATableThatCannotBeWrittenSaysSoAndKeepsItsRecords) {
  StartGame();
  // Every way `EveryUnwritable` makes the folder unwritable is tried in turn. Each leaves the
  // bytes unchanged and shows only the 富人榜无法写入！ message.
  for (Unwritable how : EveryUnwritable) {
    SCOPED_TRACE(Describe(how));
    WriteTenRecords();
    const std::string before = ReadFileBytes(RichListPath());
    player_->ClearRecords();
    player_->Answer(MessageOkButton);
    {
      // The folder stays unwritable only inside this block, so the byte comparison runs while the
      // fault holds.
      UnwritableFolder fault(folder_, how);
      player_->Run(ClearRichList);
      EXPECT_EQ(ReadFileBytes(RichListPath()), before);
    }
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"富人榜无法写入！"});
    EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{"MessageWindow"});
    // Read after the block ends, once the folder can be read normally again.
    EXPECT_EQ(RichListRecords().size(), 10u);
  }
  // A file that is no table cannot be cleared either, and stays as it is.
  ASSERT_TRUE(WriteFileBytes(RichListPath(), "no table"));
  player_->ClearRecords();
  player_->Answer(MessageOkButton);
  // A file that is not a table fails to clear in the same way as an unwritable one.
  player_->Run(ClearRichList);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"富人榜无法写入！"});
  EXPECT_EQ(ReadFileBytes(RichListPath()), "no table");

  // Once the table can be written again, clearing works.
  WriteTenRecords();
  player_->ClearRecords();
  player_->AnswerMessageBox(1);
  player_->Run(ClearRichList);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"完成！"});
  EXPECT_TRUE(RichListRecords().empty());
}

}  // namespace
