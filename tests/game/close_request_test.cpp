// Close requests of the window system (Alt+F4, a close box) on the windows
// that have no close box of their own: each is its window's closing button.
#include <algorithm>
#include <string>
#include <vector>

#include "cards/card_units.h"
#include "frame/dialog_units.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "on_screen.h"
#include "richlist/rich_list_units.h"
#include "richlist_fixture.h"
#include "state/game_state.h"

namespace {

using CloseRequestTest = RichListTest;

TEST_F(CloseRequestTest, OnTheMessageItIsItsOk) {
  StartGame();
  player_->AnswerWith("close the message", [](Player&) { RequestClose("MessageWindow"); });
  player_->Run([] { ShowMessage("消息"); });
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(IsWindowLoaded(MessageWindow), 0);
  EXPECT_FALSE(player_->EndedWith().has_value());
}

// Cancel, not OK: a question closed unanswered never says yes.
TEST_F(CloseRequestTest, OnTheQuestionItIsItsCancel) {
  StartGame();
  int32_t answer = -1;
  player_->AnswerWith("close the question", [](Player&) { RequestClose("ConfirmWindow"); });
  player_->Run([&] { answer = AskConfirm("问？"); });
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(IsWindowLoaded(ConfirmWindow), 0);
}

TEST_F(CloseRequestTest, OnTheMenuItEntersTheGame) {
  player_->AnswerWith("close the menu", [](Player&) { RequestClose("MenuWindow"); });
  player_->Start(ProgramEntry);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(IsWindowLoaded(MenuWindow), 0);
  EXPECT_EQ(player_->TopWindow(), "MainWindow");
  EXPECT_EQ(player_->Sounds().back(), "snd\\h01.mp3");
  EXPECT_FALSE(player_->EndedWith().has_value());
}

// On the name prompt it is its OK: the rich list never gets a nameless row.
TEST_F(CloseRequestTest, OnTheNamePromptItIsItsOk) {
  StartGame();
  WriteRichList({});
  struct Case {
    const char* typed;
    const char* stored;
  };
  int64_t money = 2000;
  for (Case c : {Case{"王五", "王五"}, Case{"", "无名氏"}, Case{"  ", "无名氏"}}) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    player_->AnswerWith("close the prompt", [c](Player& p) {
      p.Type(NameBox, c.typed);
      RequestClose("InputWindow");
    });
    PlanClose();
    EndGame(money += 100, 1000);
    EXPECT_EQ(PlayerName, c.stored);
    EXPECT_EQ(RichListNames().front(), c.stored);
    EXPECT_EQ(IsWindowLoaded(InputWindow), 0);
    auto sounds = player_->Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "snd\\o01.mp3"), sounds.end());
  }
}

// The game must not run on past its last day: closing the result asks to
// play again, as its close button does, and the next game counts from day 1.
TEST_F(CloseRequestTest, OnTheResultItAsksToPlayAgain) {
  StartGame();
  WriteRichList({});
  player_->AnswerType(NameBox, "甲").Answer(NameOkButton);
  player_->AnswerWith("close the result", [](Player&) { RequestClose("ResultWindow"); });
  player_->Answer("确  定");
  EndGame(2000, 1000);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(IsWindowLoaded(ResultWindow), 0);
  const std::vector<std::string>& messages = player_->Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "要再来一次吗？");
  EXPECT_EQ(Day, 1);
  EXPECT_EQ(Money, 1000);
  Journey();
  EXPECT_EQ(Day, 2);
}

// Closing the main window from the desktop ends the program, whatever
// window without input of its own is still open beside it.
struct OpenBeside {
  const char* name;
  const char* window;  // what stays open; "" nothing
};

void PrintTo(const OpenBeside& c, std::ostream* out) { *out << c.name; }

class MainWindowCloseRequestTest : public CloseRequestTest, public ::testing::WithParamInterface<OpenBeside> {};

TEST_P(MainWindowCloseRequestTest, EndsTheProgram) {
  const std::string beside = GetParam().window;
  if (beside == "CardDrawWindow") {
    WriteSetting("分值", "卡片几率", "1");
    WriteCardTable({"名声", "清仓"});
  }
  StartGame();
  if (beside == "CardDrawWindow") Journey();
  if (beside == "RichListWindow") {
    WriteRichList({});
    player_->AnswerType(NameBox, "甲").Answer(NameOkButton);
    player_->AnswerWith("the rich list beside the result", [](Player& p) {
      p.Click(ResultRichListButton);
      p.Click(ResultCloseButton);
    });
    player_->Answer("确  定");
    EndGame(2000, 1000);
    ASSERT_EQ(player_->PlannedLeft(), 0u);
  }
  if (!beside.empty()) {
    ASSERT_NE(OnScreen(beside.c_str()), nullptr);
  }
  player_->Run([] { RequestClose("MainWindow"); });
  EXPECT_EQ(player_->EndedWith(), 0);
  EXPECT_EQ(CurrentCity, "") << "the exit routine ran";
}

INSTANTIATE_TEST_SUITE_P(Windows, MainWindowCloseRequestTest,
                         ::testing::Values(OpenBeside{"Alone", ""}, OpenBeside{"CardPopup", "CardDrawWindow"},
                                           OpenBeside{"RichListFromTheResult", "RichListWindow"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A modal window has the input: the main window behind it takes no request,
// as its close button takes no click.
TEST_F(CloseRequestTest, TheMainWindowBehindAModalWindowTakesNone) {
  StartGame();
  player_->AnswerWith("close the main window behind the message", [](Player& p) {
    RequestClose("MainWindow");
    p.Click(MessageOkButton);
  });
  player_->Run([] { ShowMessage("消息"); });
  EXPECT_FALSE(player_->EndedWith().has_value());
  EXPECT_EQ(player_->TopWindow(), "MainWindow");
}

}  // namespace
