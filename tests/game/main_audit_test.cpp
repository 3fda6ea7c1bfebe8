// Journeys on a day given back by a card, the card roll of a fatal journey,
// and the menu's forum button.
#include <string>
#include <vector>

#include "cards/card_tables.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "frame/menu.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "state/game_state.h"
#include "store.h"

namespace {

// A 1x1 GIF for the card pictures.
const char TinyGifBytes[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
    "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
const std::string TinyGif(TinyGifBytes, sizeof TinyGifBytes - 1);

class MainAuditTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
  }
};

TEST_F(MainAuditTest, CurrentCityIsRefusedOnlyWhileTheDayIsNotZero) {
  struct Case {
    int32_t day;
    bool goes;
  };
  for (const Case& c : {Case{0, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.day);
    StartGame();
    player_->PressOn(CitySpot3);
    Day = c.day;  // as the card that gives a day back leaves it
    // Filled with a row no rebuild makes, so a rebuild shows.
    ListClear(MarketList);
    ListInsertRow(MarketList, "旧货", 5);
    player_->ClearRecords();
    if (!c.goes) player_->Answer(MessageOkButton);
    player_->PressOn(CitySpot3);
    EXPECT_EQ(CurrentCity, "董湾营");
    if (c.goes) {
      EXPECT_TRUE(player_->Messages().empty());
      EXPECT_EQ(Day, 1);
      EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs01.wav"});
      EXPECT_NE(MarketNames(), std::vector<std::string>{"旧货"});
    } else {
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{"您不能原地踏步，无法继续！"});
      EXPECT_EQ(Day, -1);
      EXPECT_EQ(MarketNames(), std::vector<std::string>{"旧货"});
    }
    // A fresh program for the next case.
    player_.reset();
    ResetGameState();
    player_ = std::make_unique<Player>(7, 1000);
  }
}

TEST_F(MainAuditTest, FatalJourneysCardRollBelongsToTheNewGame) {
  WriteSetting("分值", "卡片几率", "1");
  ASSERT_NE(CreateDatabase(CardTableFile, {{"图片", FieldBytes, 0}, {"名称", FieldText, 18}, {"说明", FieldText, 100}}),
            0);
  ASSERT_NE(OpenDatabase(CardTableFile), 0);
  for (const char* name : {"名声", "清仓", "停留", "健康", "时光", "快乐", "天使", "降息", "增值", "升级"}) {
    AddRecord({Value::Bytes(TinyGif), std::string(name), std::string("说明")});
  }
  CloseDatabase();
  StartGame();
  Journey();  // city 1: its card is drawn
  Fame = 0;
  player_->Answer(MessageOkButton).Answer("确  定");
  player_->PressOn(CitySpot2);
  EXPECT_FALSE(player_->EndedWith().has_value());
  EXPECT_EQ(Day, 1);
  EXPECT_EQ(CurrentCity, "桐溪城");
  // The new game emptied the table after its own journey's card; the fatal
  // journey's roll came after that.
  ASSERT_NE(OpenDatabase(OwnedCardsFile), 0);
  ASSERT_EQ(RecordCount(), 1);
  GotoFirstRecord();
  EXPECT_EQ(ReadFieldText(1), "清仓卡");
  EXPECT_EQ(ReadFieldInt32(3), 2);
  CloseDatabase();
}

TEST_F(MainAuditTest, MenuOpensTheForumAndStaysOpen) {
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

// The setting is outside input: only a web address reaches the desktop.
TEST_F(MainAuditTest, ForumButtonOpensOnlyWebAddresses) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    WriteSetting("网址", "论坛", c.address);
    std::vector<std::string> before = player_->Opened();
    player_->Run(OpenForumAddress);
    if (c.opened) before.push_back(c.address);
    EXPECT_EQ(player_->Opened(), before);
  }
}

}  // namespace
