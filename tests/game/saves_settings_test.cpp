/*
 * Tests for the settings window: how it shows the stored settings file, and what saving, closing,
 * help, the forum link and the rich-list button do. The test case opens the window through a
 * scripted player, whose planned answers run while the window is up, and checks afterwards that
 * every planned answer was used. Box texts and file values are compared as the four-field Boxes,
 * so one assertion covers the health loss, happiness loss, event level and card odds together.
 * Each test starts the game first, or writes settings and then starts it, because the values in
 * force are read at start.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files.h"
#include "folder_faults.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "game_fixture.h"
#include "gbk.h"
#include "ini.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "state/settings_values.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

// Every test opens the window this way, with MainWindow passed as the second argument.
void OpenSettings() { LoadWindow(SettingsWindow, MainWindow, true); }

// The four setting texts in box order; the defaulted equality and the stream operator below let
// EXPECT_EQ compare and print them whole.
struct Boxes {
  std::string health, happiness, level, cardOdds;
  bool operator==(const Boxes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Boxes& b) {
  return out << "[" << b.health << "|" << b.happiness << "|" << b.level << "|" << b.cardOdds << "]";
}

Boxes ReadBoxes() {
  return {ReadTextProperty(HealthLossBox, PropContent), ReadTextProperty(HappinessLossBox, PropContent),
          ReadTextProperty(RandomEventLevelBox, PropContent), ReadTextProperty(CardOddsBox, PropContent)};
}

// Reads the same four settings straight from the install ini, in the same field order as
// ReadBoxes, so a typed Boxes can be compared with the file.
Boxes ReadFile() {
  const std::string file = InstallIniPath();
  return {ReadIniValue(file, "分值", "健康"), ReadIniValue(file, "分值", "快乐"), ReadIniValue(file, "随机数", "几率"),
          ReadIniValue(file, "分值", "卡片几率")};
}

class SettingsTest : public QuietGameTest {
 protected:
  // Opens the settings, looks at the boxes as they open, then acts.
  Boxes OpenAndLook(const std::function<void(Player&)>& then) {
    // Filled inside the answer, so it holds the texts as the window first shows them, before
    // `then` types anything.
    Boxes seen;
    player_->AnswerWith("look and act", [&](Player& p) {
      seen = ReadBoxes();
      then(p);
    });
    player_->Run(OpenSettings);
    // A planned answer left over would mean the window never opened or `then` never ran.
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    return seen;
  }

  void TypeBoxes(Player& p, const Boxes& b) {
    p.Type(HealthLossBox, b.health);
    p.Type(HappinessLossBox, b.happiness);
    p.Type(RandomEventLevelBox, b.level);
    p.Type(CardOddsBox, b.cardOdds);
  }
};

// The player reads these texts; a blank or a half-width sign out of place
// shows on screen.
TEST_F(SettingsTest, TheWindowShowsItsTextsExactly) {
  StartGame();
  struct Text {
    Unit unit;
    const char* caption;
  };
  const Text texts[] = {
      {RandomEventLevelCaption, "随机机遇产生系数(3为最高)："},
      {HealthLossCaption, "一天减少健康数："},
      {HappinessLossCaption, "一天减少快乐数："},
      {CardOddsCaption, "卡片出现几率(1为最高)："},
      {SettingsBox, ""},
      {AboutBox, "关于《Brevast》"},
      {VisitLabel, "欢迎访问："},
      {ForumLink, "Ardwen论坛"},
      {ForumSloganLabel, "来这里探讨一下你的发财之道。"},
      {VersionLabel, "版本：1.91"},
      {SaveGameButton, "保存进度"},
      {LoadGameButton, "读取进度"},
      {ClearRichListButton, "清空富人榜"},
      {SaveSettingsButton, "保存设置"},
      {HelpButton, "游戏帮助"},
  };
  player_->AnswerWith("read the texts", [&](Player&) {
    EXPECT_EQ(ReadTextProperty(SettingsWindow, PropCaption), "Brevast");
    for (const Text& t : texts) EXPECT_EQ(ReadTextProperty(t.unit, PropCaption), t.caption) << t.unit.role;
    // Captions and boxes line up across the window and SettingsBox.
    const int64_t inBox = ReadNumberProperty(SettingsBox, PropLeft);
    for (Unit caption : {RandomEventLevelCaption, HealthLossCaption, HappinessLossCaption}) {
      EXPECT_EQ(ReadNumberProperty(caption, PropLeft), 18) << caption.role;
    }
    EXPECT_EQ(inBox + ReadNumberProperty(CardOddsCaption, PropLeft), 18);
    for (Unit box : {RandomEventLevelBox, HealthLossBox, HappinessLossBox, CardOddsBox}) {
      EXPECT_EQ(inBox + ReadNumberProperty(box, PropLeft), 185) << box.role;
    }
    CloseWindow(SettingsWindow);
  });
  player_->Run(OpenSettings);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
}

TEST_F(SettingsTest, TheBoxesShowTheFileAsStoredNotTheValuesInForce) {
  StartGame();
  struct Case {
    const char* what;
    bool file;
    Boxes stored;
  };
  const Case cases[] = {
      {"texts kept as they stand", true, {"05", "7", "2.9", "abc"}},
      {"missing keys", true, {"", "3", "", ""}},
      {"no file", false, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from no file, so no key is left over from the case before.
    fs::remove(NativePath(InstallIniPath()));
    if (c.file) {
      // An empty stored text stands for a missing key, except the happiness key, which is always
      // written, empty or not.
      if (!c.stored.health.empty()) WriteSetting("分值", "健康", c.stored.health);
      WriteSetting("分值", "快乐", c.stored.happiness);
      if (!c.stored.level.empty()) WriteSetting("随机数", "几率", c.stored.level);
      if (!c.stored.cardOdds.empty()) WriteSetting("分值", "卡片几率", c.stored.cardOdds);
    }
    // A value in force that differs from the file: a box showing "" or "05" proves the box shows
    // the file's text rather than 9.
    DailyHealthLoss = 9;
    EXPECT_EQ(OpenAndLook([](Player&) { CloseWindow(SettingsWindow); }), c.stored);
  }
}

TEST_F(SettingsTest, EnterSavesTheBoxTextsAsTypedAndPutsThemInForce) {
  StartGame();
  // A level of 4 or more keeps price events out of the journey below.
  const Boxes typed{"12", "", "4.5", "7.8"};
  OpenAndLook([&](Player& p) {
    TypeBoxes(p, typed);
    p.PressEnter();
  });
  EXPECT_FALSE(IsWindowLoaded(SettingsWindow));
  EXPECT_EQ(ReadFile(), typed);
  // The typed texts become numbers: an empty box counts as 0, and "7.8" gives a card odds of 7, so
  // the fraction is dropped.
  EXPECT_EQ(DailyHealthLoss, 12);
  EXPECT_EQ(DailyHappinessLoss, 0);
  EXPECT_EQ(CardOdds, 7);
  // The file is GBK on disk.
  EXPECT_NE(ReadFileBytes(InstallIniPath()).find(TextToBytes("[分值]")), std::string::npos);
  EXPECT_TRUE(player_->Messages().empty());
  EXPECT_TRUE(player_->Sounds().empty());

  // The new losses count from the next journey (without a card in the way).
  CardOdds = 1000000;
  const int32_t health = Health;
  Journey();
  EXPECT_EQ(Health, health - 12);
}

// The boxes take typed numbers beyond their arrows: the file keeps the text,
// but the losses in force stay within the arrows' range.
TEST_F(SettingsTest, TypedLossesBeyondTheArrowsAreWrittenButTakenWithinTheirRange) {
  StartGame();
  const Boxes typed{"100", "-5", "4", "3"};
  OpenAndLook([&](Player& p) {
    TypeBoxes(p, typed);
    p.Click(SaveSettingsButton);
  });
  EXPECT_EQ(ReadFile(), typed);
  // "100" is taken as 20 and "-5" as 0, although the file keeps "100" and "-5".
  EXPECT_EQ(DailyHealthLoss, 20);
  EXPECT_EQ(DailyHappinessLoss, 0);
  CardOdds = 1000000;
  Journey();
  // The start's health of 100 minus the loss of 20 in force.
  EXPECT_EQ(Health, 80);
  EXPECT_EQ(Happiness, 100);
  EXPECT_TRUE(player_->Messages().empty());
}

// A file that cannot be written keeps the old values in force too: the next
// start would read the old ones, and the window stays open to try again.
TEST_F(SettingsTest, SettingsThatCannotBeSavedAreToldAndNothingChanges) {
  WriteSetting("分值", "健康", "4");
  WriteSetting("分值", "快乐", "6");
  StartGame();
  const std::string before = ReadFileBytes(InstallIniPath());
  // Every way of making the folder unwritable is tried in turn, each against the same starting
  // file.
  for (Unwritable how : EveryUnwritable) {
    SCOPED_TRACE(Describe(how));
    // Clears the messages recorded by the case before, so the single-message check below applies
    // to this case alone.
    player_->ClearRecords();
    bool stillOpen = false;
    std::string onDisk;
    player_->AnswerWith("save", [&](Player& p) {
      TypeBoxes(p, {"15", "16", "1", "2"});
      {
        // The fault lasts only for this block, so CloseWindow and the later reads run with a
        // writable folder again.
        UnwritableFolder fault(folder_, how);
        p.Click(SaveSettingsButton);
        onDisk = ReadFileBytes(InstallIniPath());
        // Nothing of the failed write is left beside the file.
        for (const auto& e : fs::directory_iterator(folder_))
          EXPECT_EQ(e.path().filename().string().find(".brevast-"), std::string::npos) << e.path();
      }
      stillOpen = IsWindowLoaded(SettingsWindow);
      CloseWindow(SettingsWindow);
    });
    // Answers the failure message that the click raises.
    player_->Answer(MessageOkButton);
    player_->Run(OpenSettings);
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"设置无法保存！"});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(onDisk, before);
    EXPECT_EQ(ReadFileBytes(InstallIniPath()), before);
    EXPECT_EQ(DailyHealthLoss, 4);
    EXPECT_EQ(DailyHappinessLoss, 6);
    // The values in force stay those read at start, unchanged by the typed ones.
    EXPECT_EQ(CardOdds, 1000000);
  }
}

TEST_F(SettingsTest, ClosingTheWindowOtherwiseKeepsFileAndValues) {
  WriteSetting("分值", "健康", "4");
  StartGame();
  const std::string before = ReadFileBytes(InstallIniPath());
  OpenAndLook([&](Player& p) {
    // Typed but never saved; closing the window any way but Save or Enter drops the texts.
    TypeBoxes(p, {"15", "15", "1", "2"});
    CloseWindow(SettingsWindow);
  });
  EXPECT_EQ(ReadFileBytes(InstallIniPath()), before);
  EXPECT_EQ(DailyHealthLoss, 4);
  EXPECT_EQ(CardOdds, 1000000);
}

TEST_F(SettingsTest, AfterALoadSavingTheSettingsPutsTheFilesLossesBack) {
  WriteSetting("分值", "健康", "5");
  StartGame();
  const std::string file = folder_ + "/g.sav";
  DailyHealthLoss = 3;
  // Saves a game holding a loss of 3 while the file says 5; the file dialog and the success
  // message are answered in turn.
  player_->Answer(SaveGameButton).AnswerFile(file).Answer(MessageOkButton);
  player_->AnswerWith("close", [](Player&) { CloseWindow(SettingsWindow); });
  player_->Run(OpenSettings);
  DailyHealthLoss = 0;
  player_->Answer(LoadGameButton).AnswerFile(file);
  player_->Run(OpenSettings);
  ASSERT_EQ(player_->PlannedLeft(), 0u);
  // Loading puts the saved game's loss back in force, not the file's.
  EXPECT_EQ(DailyHealthLoss, 3);
  // The box still shows the file's 5, and saving the settings puts that 5 in force again.
  EXPECT_EQ(OpenAndLook([](Player& p) { p.Click(SaveSettingsButton); }).health, "5");
  EXPECT_EQ(DailyHealthLoss, 5);
}

TEST_F(SettingsTest, HelpWritesTheBuiltInTextAgainAtEachPressAndOpensIt) {
  StartGame();
  const std::string file = folder_ + "/help.txt";
  // A hand-edited help file, to prove each press writes the text again over it.
  ASSERT_TRUE(WriteFileBytes(file, "changed by hand"));
  std::vector<std::string> contents;
  OpenAndLook([&](Player& p) {
    p.Click(HelpButton);
    contents.push_back(ReadFileBytes(file));
    ASSERT_TRUE(WriteFileBytes(file, "changed again"));
    p.Click(HelpButton);
    contents.push_back(ReadFileBytes(file));
    EXPECT_TRUE(IsWindowLoaded(SettingsWindow));
    CloseWindow(SettingsWindow);
  });
  // Five lines joined by CR LF, none after the last; the blanks that open
  // lines 2, 3 and 5 belong to the text.
  const std::string expected =
      "\r\n"
      "    欢迎加入《Brevast》创业游戏！在这里，你扮演一个中国古代的农民，家境贫寒，跟猪肉张借了1000文钱做起了生意，"
      "你携带妻子奔走于各个城镇之间，为了发财的梦想不停的奔波，但是你只有30天的期限，并且借款利息会以每天20%增加。"
      "努力吧！但是可要注意身体哦，如果中途健康或快乐、名声等因素死去的话，你妻子说不定就会……\r\n"
      "       在游戏中要抓住随机出现的机遇，这样才有可能赚大钱，这也测试了你是否有把握运气的能力及是否有经商头脑。\r\n"
      "\r\n"
      "    游戏中，通过Ctrl+F键可调出卡片窗口，右键点击关闭。";
  const std::string bytes = TextToBytes(expected);
  // Guards the comparison below: if a character had no GBK form, TextToBytes could lose it and
  // still match itself.
  ASSERT_EQ(GbkToUtf8(bytes), expected) << "every character has a GBK form";
  EXPECT_EQ(contents, (std::vector<std::string>{bytes, bytes}));
  // Each press opens the file once, so two presses give two entries.
  EXPECT_EQ(player_->Opened(), (std::vector<std::string>{file, file}));
  EXPECT_TRUE(player_->Messages().empty());
}

TEST_F(SettingsTest, TheForumLinkAndTheRichListButtonDoTheirWork) {
  WriteSetting("网址", "论坛", "https://forum.example.org/");
  StartGame();
  player_->AnswerWith("press both", [](Player& p) {
    p.Click(ForumLink);
    p.Click(ClearRichListButton);
  });
  // Answers the message box that the rich-list button raises.
  player_->AnswerMessageBox(1);
  // Runs only while the window is still up, so closing it here shows that neither button closed
  // it.
  player_->AnswerWith("the settings stay open", [](Player&) { CloseWindow(SettingsWindow); });
  player_->Run(OpenSettings);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(player_->Opened(), std::vector<std::string>{"https://forum.example.org/"});
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"完成！"});
}

}  // namespace
