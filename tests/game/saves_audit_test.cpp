/*
 * Checks what the player sees in the settings window: the exact caption of each label, box and
 * button, the left edges that line them up, and which file dialog opens in which folder for a save
 * and for a load. Before each test the fixture creates a temporary folder and a save folder under
 * the test's folder and names the temporary folder to the game; after the test it clears that name
 * again. Each test first plans the player's answers on player_ and then runs OpenSettings, and the
 * planned steps run against the window it loads. PlannedLeft() being 0 afterwards shows that every
 * planned answer was used.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "files.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "game_fixture.h"
#include "saves/settings_units.h"
#include "state/game_state.h"

namespace fs = std::filesystem;

namespace {

void OpenSettings() { LoadWindow(SettingsWindow, MainWindow, true); }

class SavesAuditTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
    WriteSetting("分值", "卡片几率", "1000000");
    // The folder has to exist before it is named as the temporary folder, because the game works
    // inside it.
    fs::create_directories(folder_ + "/tmp");
    SetTemporaryFolder(folder_ + "/tmp/");
    fs::create_directories(folder_ + "/save");
  }
  void TearDown() override {
    // The name is cleared before the base teardown, so that no later test starts with a temporary
    // folder pointing into this test's folder.
    SetTemporaryFolder("");
    GameTest::TearDown();
  }
};

// The player reads these texts; a blank or a half-width sign out of place
// shows on screen.
TEST_F(SavesAuditTest, TheSettingsWindowShowsItsTextsExactly) {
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
    // Streaming t.unit.role into the failure message names the unit whose caption differs.
    for (const Text& t : texts) EXPECT_EQ(ReadTextProperty(t.unit, PropCaption), t.caption) << t.unit.role;
    // Captions and boxes line up across the window and SettingsBox.
    const int64_t inBox = ReadNumberProperty(SettingsBox, PropLeft);
    for (Unit caption : {RandomEventLevelCaption, HealthLossCaption, HappinessLossCaption}) {
      EXPECT_EQ(ReadNumberProperty(caption, PropLeft), 18) << caption.role;
    }
    // If SettingsBox stood at left 10, CardOddsCaption would need a left of 8 to line up with the
    // other captions at 18.
    EXPECT_EQ(inBox + ReadNumberProperty(CardOddsCaption, PropLeft), 18);
    for (Unit box : {RandomEventLevelBox, HealthLossBox, HappinessLossBox, CardOddsBox}) {
      EXPECT_EQ(inBox + ReadNumberProperty(box, PropLeft), 185) << box.role;
    }
    CloseWindow(SettingsWindow);
  });
  player_->Run(OpenSettings);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
}

// Saving asks where to write, loading what to open; both start in "save".
TEST_F(SavesAuditTest, TheFileDialogSavesOrOpensFromTheSaveFolder) {
  StartGame();
  std::vector<std::pair<int64_t, std::string>> seen;
  auto look = [&] {
    seen.emplace_back(ReadNumberProperty(SaveFileDialog, PropDialogKind),
                      ReadTextProperty(SaveFileDialog, PropInitialFolder));
  };
  // The plan is to click save, give a.sav to the file dialog, and confirm the success message. The
  // next step then runs with the window still open.
  player_->Answer(SaveGameButton).AnswerFile(folder_ + "/save/a.sav").Answer(MessageOkButton);
  player_->AnswerWith("after the save, load", [&](Player& p) {
    look();
    p.Click(LoadGameButton);
  });
  // The load's file dialog is cancelled. No load happens, so no message is added.
  player_->CancelFile();
  player_->AnswerWith("after the cancelled load", [&](Player&) {
    look();
    CloseWindow(SettingsWindow);
  });
  player_->Run(OpenSettings);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  // The dialog holds the folder as a path of this system.
  const std::string folder = folder_ + "/save";
  // The first look comes after the save and the second after the load, so kind 1 belongs to the
  // save dialog and kind 0 to the load dialog. Both start in the save folder.
  EXPECT_EQ(seen, (std::vector<std::pair<int64_t, std::string>>{{1, folder}, {0, folder}}));
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
}

}  // namespace
