/*
 * Drives the status panel, message boxes, confirm dialog and forum button through a scripted
 * player. Each test sets game globals, runs a routine through player_, and then checks captions,
 * widget properties and the player's records of messages, modal windows, sounds and opened
 * addresses. Answers are queued with Answer or AnswerWith before the Run or Start that shows the
 * window, and the player uses them in order as windows open.
 */
#include "frame/dialog_units.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "frame/menu.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "state/game_state.h"
#include "state/status.h"

namespace {

class StatusTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
    StartGame();
  }
};

// Values outside 0..100 reach the bars as they are: happiness 112 gives width 112 and health -3
// gives width -3. The money and debt lines hold old text beforehand, which shows that the refresh
// leaves them alone.
TEST_F(StatusTest, RefreshWritesEveryValueUnclampedAndLeavesMoneyAndDebt) {
  WriteProperty(MoneyLabel, PropCaption, std::string("财产：旧"));
  WriteProperty(DebtLabel, PropCaption, std::string("债务：旧"));
  Happiness = 112;
  Health = -3;
  Fame = 0;
  HouseLevel = 0;
  Day = 7;
  TotalDays = 30;
  WarehouseCapacity = 450;
  Money = 5;
  player_->Run(RefreshStatus);
  EXPECT_EQ(ReadNumberProperty(HappinessBar, PropWidth), 112);
  EXPECT_EQ(player_->Caption(HappinessValue), "112");
  EXPECT_EQ(ReadNumberProperty(HealthBar, PropWidth), -3);
  EXPECT_EQ(player_->Caption(HealthValue), "-3");
  EXPECT_EQ(ReadNumberProperty(FameBar, PropWidth), 0);
  EXPECT_EQ(player_->Caption(HouseLabel), "当前房屋：零级");
  EXPECT_EQ(player_->Caption(DayLabel), "总30天 第7天");
  // The window caption is the game name, three spaces, then the same day line.
  EXPECT_EQ(ReadTextProperty(MainWindow, PropCaption), "Brevast   总30天 第7天");
  EXPECT_EQ(player_->Caption(CapacityLabel), "可容纳商品：450");
  EXPECT_EQ(player_->Caption(MoneyLabel), "财产：旧");
  EXPECT_EQ(player_->Caption(DebtLabel), "债务：旧");
}

TEST_F(StatusTest, MoneyAndDebtLinesShowSigned64BitValues) {
  Money = INT64_MIN;
  Debt = INT64_MAX;
  player_->Run([] {
    ShowMoney();
    ShowDebt();
  });
  EXPECT_EQ(player_->Caption(MoneyLabel), "财产：-9223372036854775808");
  EXPECT_EQ(player_->Caption(DebtLabel), "债务：9223372036854775807");
}

// A journey to either city spot changes the debt. Starting at INT64_MAX or INT64_MIN, the debt
// ends at that same limit and does not wrap.
TEST_F(StatusTest, DebtGrowthNearTheLimitSaturates) {
  Debt = INT64_MAX;
  player_->PressOn(CitySpot1);
  EXPECT_EQ(Debt, INT64_MAX);
  Debt = INT64_MIN;
  player_->PressOn(CitySpot2);
  EXPECT_EQ(Debt, INT64_MIN);
}

using DialogTest = StatusTest;

// Each ShowMessage waits for its own OK, so two answers are queued. The empty message still gets
// its window and its sound.
TEST_F(DialogTest, MessagesShowOneAfterAnotherWithTheirSound) {
  player_->ClearRecords();
  player_->Answer(MessageOkButton).Answer(MessageOkButton);
  player_->Run([] {
    ShowMessage("第一");
    ShowMessage("");
  });
  EXPECT_EQ(player_->Messages(), (std::vector<std::string>{"第一", ""}));
  EXPECT_EQ(player_->ModalWindows(), (std::vector<std::string>{"MessageWindow", "MessageWindow"}));
  EXPECT_EQ(player_->Sounds(), (std::vector<std::string>{"snd\\bs04.mp3", "snd\\bs04.mp3"}));
  EXPECT_EQ(MessageText, "");
}

TEST_F(DialogTest, MessageOverTheResultWindowHasTheEndOfGameSound) {
  // Solvent and short of the rich list: the settlement itself asks nothing.
  Money = Debt + 1;
  Health = 50;
  // The handler runs while ResultWindow is modal. It shows a message, which takes the OK queued
  // next, then closes the result window so Run returns. Only z01 is recorded, so the message plays
  // no bs04 here.
  player_->ClearRecords();
  player_->AnswerWith("a message while the result shows", [](Player&) {
    ShowMessage("猪肉张");
    CloseWindow(ResultWindow);
  });
  player_->Answer(MessageOkButton);
  player_->Run([] { LoadWindow(ResultWindow, NoOwner, true); });
  EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\z01.mp3"});
}

// AskConfirm returns 1 and sets Answer to 1 only for the OK button or Enter; Cancel or any other
// close gives 0. Starting answer at -1 makes a Run that never assigned it fail. No sound is
// played.
TEST_F(DialogTest, QuestionAnswersYesOnlyByItsOkButton) {
  struct Case {
    const char* what;
    std::function<void(Player&)> answer;
    int32_t expected;
  };
  const Case cases[] = {
      {"ok", [](Player& p) { p.Click("确  定"); }, 1},
      {"enter", [](Player& p) { p.PressEnter(); }, 1},
      {"cancel", [](Player& p) { p.Click("取  消"); }, 0},
      {"closed otherwise", [](Player&) { CloseWindow(ConfirmWindow); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player_->ClearRecords();
    player_->AnswerWith(c.what, c.answer);
    int32_t answer = -1;
    player_->Run([&] { answer = AskConfirm("要吗？"); });
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(Answer, c.expected);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"要吗？"});
    EXPECT_TRUE(player_->Sounds().empty());
  }
}

TEST_F(DialogTest, ForumAddressIsASetting) {
  EXPECT_EQ(ForumAddress(), "");
  WriteSetting("网址", "论坛", "https://forum.example.org/");
  EXPECT_EQ(ForumAddress(), "https://forum.example.org/");
}

// The setting is outside input: only a web address reaches the desktop.
TEST_F(DialogTest, ForumButtonOpensOnlyWebAddresses) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {{"http://forum.example.org/", true},
                        {"https://forum.example.org/t?id=1", true},
                        {"", false},
                        {"C:\\Windows\\notepad.exe", false},
                        {"file:///etc/passwd", false},
                        {"/usr/bin/xterm", false},
                        {"javascript:alert(1)", false}};
  // The opened list must equal the list from before, plus the address only for the http and https
  // cases, so a refused address adds nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    WriteSetting("网址", "论坛", c.address);
    std::vector<std::string> before = player_->Opened();
    player_->Run(OpenForumAddress);
    if (c.opened) before.push_back(c.address);
    EXPECT_EQ(player_->Opened(), before);
  }
}

using MenuTest = GameTest;

// The forum button opens the setting's address and leaves MenuWindow on top; 进入游戏 then unloads the
// menu. A PlannedLeft of 0 shows that the scripted answer ran.
TEST_F(MenuTest, TheForumButtonOpensTheForumAndTheMenuStaysOpen) {
  NoPriceEvents();
  WriteSetting("网址", "论坛", "https://forum.example.org/");
  player_->AnswerWith("press the forum button", [](Player& p) {
    p.Click("下载游戏DIY编辑器");
    EXPECT_EQ(p.TopWindow(), "MenuWindow");
    p.Click("进入游戏");
  });
  player_->Start(ProgramEntry);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(player_->Opened(), std::vector<std::string>{"https://forum.example.org/"});
  EXPECT_FALSE(IsWindowLoaded(MenuWindow));
}

}  // namespace
