#include <filesystem>
#include <fstream>

#include "files.h"
#include "frame.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "state/game_state.h"
#include "state/settings_values.h"

namespace {

using StartupTest = GameTest;

TEST_F(StartupTest, MenuShowsTheFirstDayOfASilentlyPreparedGame) {
  WriteSetting("分值", "健康", "5");
  WriteSetting("分值", "快乐", "6");
  WriteSetting("分值", "卡片几率", "3");
  bool looked = false;
  player_->AnswerWith("look at the game behind the menu", [&](Player& p) {
    looked = true;
    EXPECT_EQ(p.TopWindow(), "MenuWindow");
    EXPECT_EQ(Day, 1);
    EXPECT_EQ(TotalDays, 30);
    EXPECT_EQ(CurrentCity, "桐溪城");
    EXPECT_EQ(ReadTextProperty(MainWindow, PropCaption), "Brevast   总30天 第1天");
    EXPECT_EQ(p.Caption(DayLabel), "总30天 第1天");
    EXPECT_EQ(p.Caption(MoneyLabel), "财产：1000");
    EXPECT_EQ(p.Caption(DebtLabel), "债务：1000");
    EXPECT_EQ(p.Caption(HouseLabel), "当前房屋：一级");
    EXPECT_EQ(p.Caption(CapacityLabel), "可容纳商品：150");
    EXPECT_EQ(p.Caption(HealthValue), "100");
    EXPECT_EQ(ReadNumberProperty(HealthBar, PropWidth), 100);
    EXPECT_EQ(Money, 1000);
    EXPECT_EQ(Debt, 1000);
    EXPECT_EQ(DebtGrowth, 1.2f);
    EXPECT_EQ(static_cast<double>(DebtGrowth), 1.2000000476837158);
    // The losses are read after the first journey, so it took nothing.
    EXPECT_EQ(Health, 100);
    EXPECT_EQ(Happiness, 100);
    EXPECT_EQ(DailyHealthLoss, 5);
    EXPECT_EQ(DailyHappinessLoss, 6);
    EXPECT_EQ(CardOdds, 3);
    // Fourteen goods, three rows removed on a day that is not the last.
    ASSERT_EQ(ListRowCount(MarketList), 11);
    for (int r = 0; r < 11; ++r) {
      EXPECT_EQ(ListGetCellText(MarketList, r, 1), std::to_string(ListGetRowData(MarketList, r)));
      EXPECT_GE(ListGetRowData(MarketList, r), 10);
      EXPECT_LE(ListGetRowData(MarketList, r), 20);
    }
    EXPECT_EQ(ListRowCount(StockList), 0);
    EXPECT_EQ(ReadNumberProperty(PlayerMarker, PropLeft), 268);
    EXPECT_EQ(ReadNumberProperty(PlayerMarker, PropTop), 112);
    // No travel sound, no price event, no card.
    EXPECT_TRUE(p.Sounds().empty());
    EXPECT_TRUE(p.Messages().empty());
    EXPECT_EQ(p.ModalWindows(), std::vector<std::string>{"MenuWindow"});
  });
  player_->Answer("进入游戏");
  player_->Start(ProgramEntry);
  EXPECT_TRUE(looked);
  EXPECT_EQ(player_->TopWindow(), "MainWindow");
  EXPECT_EQ(player_->Sounds().back(), "snd\\h01.mp3");
  EXPECT_FALSE(player_->EndedWith().has_value());
}

// The settings file missing, empty or holding no numbers: every value is 0.
struct Unreadable {
  const char* name;
  std::string content;  // "missing": no file
};

void PrintTo(const Unreadable& c, std::ostream* out) { *out << c.name; }

class UnreadableSettingsTest : public StartupTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableSettingsTest, CountAsZero) {
  const Unreadable& c = GetParam();
  if (c.content != "missing") std::ofstream(NativePath(InstallIniPath()), std::ios::binary) << c.content;
  DailyHealthLoss = DailyHappinessLoss = CardOdds = 99;
  StartGame();
  EXPECT_EQ(CardOdds, 0);
  EXPECT_EQ(DailyHealthLoss, 0);
  EXPECT_EQ(DailyHappinessLoss, 0);
  NoPriceEvents();
  Journey();
  EXPECT_EQ(Health, 100);
  EXPECT_EQ(Happiness, 100);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableSettingsTest,
                         ::testing::Values(Unreadable{"Missing", "missing"}, Unreadable{"Empty", ""},
                                           Unreadable{"NoNumbers", "[分值]\n健康=abc\n快乐=\n卡片几率=x9\n"},
                                           Unreadable{"Garbage", "garbage \x01\x02"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, CloseButtonEndsTheProgramWithoutSaving) {
  StartGame();
  auto before = std::filesystem::directory_iterator(folder_);
  size_t files = std::distance(before, std::filesystem::directory_iterator());
  player_->Click(CloseButton);
  EXPECT_EQ(player_->EndedWith(), 0);
  EXPECT_EQ(CurrentCity, "");  // released by the exit routine
  auto after = std::filesystem::directory_iterator(folder_);
  EXPECT_EQ(static_cast<size_t>(std::distance(after, std::filesystem::directory_iterator())), files);
}

TEST_F(StartupTest, MinimizeButtonMinimisesTheWindow) {
  StartGame();
  player_->Click(MinimizeButton);
  EXPECT_EQ(ReadNumberProperty(MainWindow, PropWindowState), 2);
  EXPECT_FALSE(player_->EndedWith().has_value());
}

// Registered to run on an offscreen screen 799 pixels wide (see CMakeLists).
TEST_F(StartupTest, NarrowScreenIsRefused) {
  if (ScreenWidth() >= 800) GTEST_SKIP() << "needs a screen narrower than 800 pixels";
  player_->Answer(MessageOkButton);
  player_->Start(ProgramEntry);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"本程序要求最低分辨率为800*600！"});
  EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{"MessageWindow"});
  EXPECT_EQ(player_->EndedWith(), 0);
  EXPECT_EQ(Day, 0);
}

// Registered to run on an offscreen screen 800 x 480.
TEST_F(StartupTest, ScreenOfExactly800StartsWhateverItsHeight) {
  if (ScreenWidth() != 800) GTEST_SKIP() << "needs a screen exactly 800 pixels wide";
  StartGame();
  EXPECT_EQ(Day, 1);
  EXPECT_FALSE(player_->EndedWith().has_value());
}

}  // namespace
