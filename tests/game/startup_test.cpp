#include <filesystem>
#include <fstream>

#include "cards/card_tables.h"
#include "files.h"
#include "frame.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "frame/menu.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "on_screen.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "state/settings_values.h"
#include "store.h"
#include "text.h"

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
    // Behind the menu, filled.
    EXPECT_NE(OnScreen("MainWindow"), nullptr);
    EXPECT_EQ(ReadNumberProperty(MainWindow, PropVisible), 0) << "its start has not returned yet";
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

// A daily loss beyond what the settings window allows would end every game
// on its first day; the file's values are taken within its range.
struct StoredLosses {
  const char* name;
  const char* health;
  const char* happiness;
  int32_t healthLoss, happinessLoss;
};

void PrintTo(const StoredLosses& c, std::ostream* out) { *out << c.name; }

class DailyLossSettingTest : public StartupTest, public ::testing::WithParamInterface<StoredLosses> {};

TEST_P(DailyLossSettingTest, IsTakenWithinTheSettingsRange) {
  const StoredLosses& c = GetParam();
  NoPriceEvents();
  WriteSetting("分值", "健康", c.health);
  WriteSetting("分值", "快乐", c.happiness);
  StartGame();
  EXPECT_EQ(DailyHealthLoss, c.healthLoss);
  EXPECT_EQ(DailyHappinessLoss, c.happinessLoss);
  // A journey, and a new game's first journey, are survived.
  Journey();
  EXPECT_EQ(Health, 100 - c.healthLoss);
  player_->Run(StartNewGame);
  EXPECT_EQ(Day, 1);
  EXPECT_TRUE(player_->Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DailyLossSettingTest,
                         ::testing::Values(StoredLosses{"AboveTheRange", "100", "21", 20, 20},
                                           StoredLosses{"Negative", "-5", "20", 0, 20},
                                           StoredLosses{"AtTheEnds", "1", "0", 1, 0},
                                           StoredLosses{"FractionAndText", "150.5", "abc", 20, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each held card as name and count.
std::vector<std::string> HeldCards() {
  std::vector<std::string> names;
  if (OpenDatabase(OwnedCardsFile) == 0) return names;
  GotoFirstRecord();
  for (int64_t r = RecordCount(); r > 0; --r, NextRecord()) names.push_back(ReadFieldText(1) + ToText(ReadFieldInt32(2)));
  CloseDatabase();
  return names;
}

void WriteOwnedCards(const std::vector<FieldDescription>& fields, const std::vector<Value>& record) {
  ASSERT_NE(CreateDatabase(OwnedCardsFile, fields), 0);
  ASSERT_NE(OpenDatabase(OwnedCardsFile), 0);
  ASSERT_NE(AddRecord(record), 0);
  CloseDatabase();
}

struct DamagedCards {
  const char* name;
  void (*damage)();
};

void PrintTo(const DamagedCards& c, std::ostream* out) { *out << c.name; }

class DamagedCardFileTest : public StartupTest, public ::testing::WithParamInterface<DamagedCards> {};

// The player's card file is emptied at start and by a new game; one that is
// no table of the player's cards is replaced by the empty template, so the
// next card drawn is kept rather than ending the game with a run-time error.
TEST_P(DamagedCardFileTest, IsMadeAnewAtStartAndByANewGame) {
  const DamagedCards& c = GetParam();
  NoPriceEvents();
  WriteSetting("分值", "卡片几率", "1");
  WriteCardTable({"名声", "清仓"});  // city 1 gives "名声卡", city 2 "清仓卡"
  c.damage();
  StartGame();
  EXPECT_EQ(ReadFileBytes(OwnedCardsFile), OwnedCardsTemplate());
  Journey();
  Journey();
  Journey();
  EXPECT_EQ(HeldCards(), (std::vector<std::string>{"名声卡2", "清仓卡1"}));

  // The new game's own journey draws no card here: the file is healed last.
  CardOdds = 1000000;
  c.damage();
  player_->Run(StartNewGame);
  EXPECT_TRUE(IsOwnedCardsTable(OwnedCardsFile));
  EXPECT_EQ(HeldCards(), std::vector<std::string>{});
  EXPECT_FALSE(player_->EndedWith().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCardFileTest,
    ::testing::Values(
        DamagedCards{"NoTable", [] { ASSERT_TRUE(WriteFileBytes(OwnedCardsFile, "no table at all")); }},
        DamagedCards{"AnotherTable",
                     [] { WriteOwnedCards({{"名称", FieldText, 18}, {"数量", FieldInt, 4}}, {"名声卡", 1}); }},
        DamagedCards{"CountOfText",
                     [] {
                       WriteOwnedCards({{"name", FieldText, 20}, {"n", FieldText, 4}, {"h", FieldInt, 4}},
                                       {"名声卡", "1", 1});
                     }},
        DamagedCards{"NameOfNumbers",
                     [] {
                       WriteOwnedCards({{"name", FieldInt, 20}, {"n", FieldInt, 4}, {"h", FieldInt, 4}}, {5, 1, 1});
                     }},
        DamagedCards{"AFourthField",
                     [] {
                       WriteOwnedCards({{"name", FieldText, 20}, {"n", FieldInt, 4}, {"h", FieldInt, 4}, {"x", FieldText, 4}},
                                       {"名声卡", 1, 1, "x"});
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, AMissingCardFileIsNotMadeAtStart) {
  StartGame();
  EXPECT_FALSE(FileExists(OwnedCardsFile));
}

// A desktop launcher or a terminal may start the game anywhere: the program
// works in its own folder and writes nothing where it was started.
TEST_F(StartupTest, StartedFromAnotherFolderItKeepsItsCardsInTheProgramFolder) {
  NoPriceEvents();
  WriteSetting("分值", "卡片几率", "1");
  WriteCardTable({"名声", "清仓"});  // city 1 gives "名声卡", city 2 "清仓卡"
  const std::string elsewhere = folder_ + "-elsewhere";
  std::filesystem::create_directories(elsewhere + "/dat");
  ASSERT_TRUE(SetCurrentDirectory(elsewhere));
  StartGame();
  EXPECT_EQ(CurrentDirectory(), folder_);
  Journey();  // city 1 gives its card
  EXPECT_EQ(DrawnCardName, "名声卡");
  ASSERT_NE(OpenDatabase(folder_ + "/dat/Im01.edb"), 0);
  EXPECT_EQ(RecordCount(), 1);
  EXPECT_EQ(ReadFieldText(1), "名声卡");
  CloseDatabase();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere + "/dat"));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(elsewhere)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"dat"});
  std::filesystem::remove_all(elsewhere);
}

// The settings that ship with the game give the forum buttons a web address.
TEST_F(StartupTest, TheShippedSettingsGiveTheForumButtonItsAddress) {
  ASSERT_TRUE(CopyFile(BREVAST_DATA_DIR "/install.ini", InstallIniPath()));
  player_->AnswerWith("press the forum button", [](Player& p) {
    p.Click("下载游戏DIY编辑器");
    p.Click("进入游戏");
  });
  player_->Start(ProgramEntry);
  EXPECT_EQ(player_->Opened(), std::vector<std::string>{"https://brevast.org/forum/"});
  EXPECT_EQ(ForumAddress(), "https://brevast.org/forum/");
}

}  // namespace
