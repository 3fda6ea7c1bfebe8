/*
 * Drives journeys between the ten cities and checks what each one changes: the city and its
 * marker, the day and its refusal rule, the debt's daily growth, the last-day warning and the
 * result window, and deaths from health, happiness or fame. A death asks whether to play again. A
 * yes starts a new game inside the journey that is still running, and the tests check which values
 * that new game resets, which it keeps, and that no price event of the fatal journey comes after
 * it. Tests set game state directly between journeys and queue the player's answers before the
 * journey that shows the windows.
 */
#include <algorithm>
#include <memory>
#include <set>

#include "cards/card_tables.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "game_fixture.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "store.h"
#include "text.h"

namespace {

class JourneyTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
  }
};

const std::vector<std::string> Epilogues = {"你妻子嫁了个有钱的丈夫！", "你妻子乐呵呵的说:早该这样了...",
                                            "你妻子收拾你的产业继续你的事业。"};

// True when the message is the cause followed by any one of the three epilogues, word for word;
// which epilogue it is stays open.
bool EndsWithAnEpilogue(const std::string& message, const std::string& cause) {
  return std::any_of(Epilogues.begin(), Epilogues.end(), [&](const std::string& e) { return message == cause + e; });
}

TEST_F(JourneyTest, EachCityIsReachedByItsSpotAndTheMarkerLandsUnderIt) {
  struct City {
    Unit spot;
    std::string name;
    int markerLeft, markerTop;
  };
  const City cities[] = {
      {CitySpot1, "长安城", 332, 338}, {CitySpot2, "滔兰镇", 270, 248},  {CitySpot3, "董湾营", 516, 326},
      {CitySpot4, "七里城", 429, 396}, {CitySpot5, "渡口城", 411, 231},  {CitySpot6, "黄鹂堡", 593, 382},
      {CitySpot7, "八仙庄", 507, 144}, {CitySpot8, "桐溪城", 268, 112},  {CitySpot9, "彩云城", 625, 240},
      {CitySpot10, "大森口", 612, 120},
  };
  StartGame();
  // From the start city to 1..7, then 9, 10, and back to 8.
  int day = 1;
  // The game starts in 桐溪城, index 7, so that city comes last. Pressing it first would be refused
  // as a journey to the city already reached, and every step must move the day on by exactly one.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9, 7}) {
    SCOPED_TRACE(cities[i].name);
    // Clearing the records each step makes the sound check cover only this journey: a single
    // bs01.wav.
    player_->ClearRecords();
    player_->PressOn(cities[i].spot);
    EXPECT_EQ(CurrentCity, cities[i].name);
    EXPECT_EQ(Day, ++day);
    EXPECT_EQ(ReadNumberProperty(PlayerMarker, PropLeft), cities[i].markerLeft);
    EXPECT_EQ(ReadNumberProperty(PlayerMarker, PropTop), cities[i].markerTop);
    EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs01.wav"});
  }
}

TEST_F(JourneyTest, JourneyToTheCurrentCityIsRefusedAndChangesNothing) {
  StartGame();
  player_->PressOn(CitySpot3);
  auto market = MarketNames();
  int64_t debt = Debt;
  player_->ClearRecords();
  player_->Answer(MessageOkButton);
  // With the answer queued, the refusal message is acknowledged and the journey returns without
  // moving the day, debt, market or city.
  player_->PressOn(CitySpot3);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"您不能原地踏步，无法继续！"});
  EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs04.mp3"});
  EXPECT_EQ(Day, 2);
  EXPECT_EQ(Debt, debt);
  EXPECT_EQ(MarketNames(), market);
  EXPECT_EQ(CurrentCity, "董湾营");
}

// The card that gives a day back can leave the day below zero; only day 0
// lets the player set out to the city already reached.
struct SameCity {
  const char* what;
  int32_t day;
  bool goes;
};

void PrintTo(const SameCity& c, std::ostream* out) { *out << c.what; }

class SameCityTest : public JourneyTest, public ::testing::WithParamInterface<SameCity> {};

TEST_P(SameCityTest, IsRefusedOnlyWhileTheDayIsNotZero) {
  const SameCity& c = GetParam();
  StartGame();
  player_->PressOn(CitySpot3);
  // Set after arriving at 董湾营. Day 0 lets the second journey there go and become day 1, while day
  // -1 is refused and stays -1.
  Day = c.day;
  // Filled with a row no rebuild makes, so a rebuild shows.
  ListClear(MarketList);
  ListInsertRow(MarketList, "旧货", 5);
  player_->ClearRecords();
  // Only the refused case shows a message, so only that case queues an answer.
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
}

INSTANTIATE_TEST_SUITE_P(GivenBackDays, SameCityTest,
                         ::testing::Values(SameCity{"DayZero", 0, true}, SameCity{"DayBelowZero", -1, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(JourneyTest, UnpaidDebtGrowsByTheSinglePrecisionFactorEachDay) {
  StartGame();
  std::vector<int64_t> debts = {Debt};
  for (int day = 2; day <= 30; ++day) {
    Journey();
    ASSERT_EQ(Day, day);
    debts.push_back(Debt);
    EXPECT_EQ(player_->Caption(DebtLabel), "债务：" + ToText(Debt));
  }
  // Each day multiplies by the single precision 1.2 and truncates. For example, 1728 times 1.2 is
  // 2073.6, stored as 2073, and the next day 2073 gives 2487.6, stored as 2487.
  EXPECT_EQ(std::vector<int64_t>(debts.begin(), debts.begin() + 11),
            (std::vector<int64_t>{1000, 1200, 1440, 1728, 2073, 2487, 2984, 3580, 4296, 5155, 6186}));
  // The last entry is day 30, reached after 29 journeys.
  EXPECT_EQ(debts.back(), 197575);
  EXPECT_TRUE(player_->Messages().empty());
}

TEST_F(JourneyTest, ZeroDebtStaysZero) {
  StartGame();
  Debt = 0;
  Journey();
  EXPECT_EQ(Debt, 0);
  EXPECT_EQ(player_->Caption(DebtLabel), "债务：0");
}

TEST_F(JourneyTest, LastDayWarnsWithGoodsHeldAndKeepsTheWholeMarket) {
  StartGame();
  while (Day < 29) Journey();
  // A row in the stock list stands for goods held, which is what brings the warning.
  ListInsertRow(StockList, "货1", 12);
  int64_t debtBefore = Debt;
  std::string dayWhileWarned, debtWhileWarned;
  player_->ClearRecords();
  player_->AnswerWith("read the window under the warning", [&](Player& p) {
    dayWhileWarned = p.Caption(DayLabel);
    debtWhileWarned = p.Caption(DebtLabel);
    p.Click(MessageOkButton);
  });
  Journey();
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"今天是最后一天，所有的商品都要卖出去，要不作废了。"});
  // The day is shown before the warning; the debt grows after it.
  EXPECT_EQ(dayWhileWarned, "总30天 第30天");
  EXPECT_EQ(debtWhileWarned, "债务：" + ToText(debtBefore));
  EXPECT_GT(Debt, debtBefore);
  // 14 rows, the whole market: no row is removed on the last day.
  EXPECT_EQ(ListRowCount(MarketList), 14);
}

TEST_F(JourneyTest, LastDayWithoutGoodsGivesNoWarning) {
  StartGame();
  while (Day < 30) Journey();
  EXPECT_TRUE(player_->Messages().empty());
  EXPECT_EQ(ListRowCount(MarketList), 14);
}

TEST_F(JourneyTest, JourneyAfterTheLastDayOpensTheResultWindowAndNothingElse) {
  StartGame();
  while (Day < 30) Journey();
  // Solvent and short of the rich list: the settlement itself asks nothing.
  Money = Debt + 1;
  Health = 50;
  int64_t debt = Debt;
  auto market = MarketNames();
  player_->ClearRecords();
  bool opened = false;
  player_->AnswerWith("see the result window", [&](Player& p) {
    opened = p.TopWindow() == "ResultWindow";
    // Closing the result window from inside the answer lets the journey return.
    CloseWindow(ResultWindow);
  });
  Journey();
  EXPECT_TRUE(opened);
  EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{"ResultWindow"});
  EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs01.wav"});
  // The day counter moves on to 31, but the day caption, the debt and the market stay as the last
  // day left them.
  EXPECT_EQ(Day, 31);
  EXPECT_EQ(player_->Caption(DayLabel), "总30天 第30天");
  EXPECT_EQ(Debt, debt);
  EXPECT_EQ(MarketNames(), market);
}

struct Death {
  const char* what;
  int healthLoss, happinessLoss, fame;
  const char* cause;
};

class DeathTest : public JourneyTest, public ::testing::WithParamInterface<Death> {};

TEST_P(DeathTest, IsReportedWithAnEpilogueAndDecliningEndsTheProgram) {
  const Death& d = GetParam();
  // A price event would show a second message; the roll must not come.
  WriteSetting("随机数", "几率", "3");
  StartGame();
  // Set in force directly: the settings keep losses within 20.
  DailyHealthLoss = d.healthLoss;
  DailyHappinessLoss = d.happinessLoss;
  Fame = d.fame;
  std::string healthShown;
  player_->AnswerWith("read the status under the death message", [&](Player& p) {
    healthShown = p.Caption(HealthValue);
    p.Click(MessageOkButton);
  });
  player_->Answer("取  消");
  Journey();
  ASSERT_EQ(player_->Messages().size(), 2u);
  EXPECT_TRUE(EndsWithAnEpilogue(player_->Messages()[0], d.cause)) << player_->Messages()[0];
  EXPECT_EQ(player_->Messages()[1], "要再来一次吗？");
  // The health caption under the death message already shows the day's loss: for a loss of 150 it
  // shows 100 - 150 = -50.
  EXPECT_EQ(healthShown, ToText(100 - d.healthLoss));
  EXPECT_EQ(player_->Sounds(), (std::vector<std::string>{"snd\\bs01.wav", "snd\\bs04.mp3", "snd\\s01.mp3"}));
  EXPECT_EQ(player_->EndedWith(), 0);
}

// The cases fix the order of the checks, and only the first match counts. Health wins over
// happiness, and happiness wins over fame. A loss of 100 from 100 leaves health at 0, which kills,
// while a loss of 99 leaves 1, which survives.
INSTANTIATE_TEST_SUITE_P(
    FirstMatchOnly, DeathTest,
    ::testing::Values(Death{"health below zero", 150, 0, 100, "你因疲劳过度不幸离开人世，"},
                      Death{"health over happiness", 101, 100, 100, "你因疲劳过度不幸离开人世，"},
                      Death{"happiness", 0, 100, 100, "沉闷的世间最终使你自杀了，"},
                      Death{"happiness over fame", 0, 100, 0, "沉闷的世间最终使你自杀了，"},
                      Death{"fame", 0, 0, 0, "在人们的指责声中你被谋杀了，"},
                      Death{"health at exactly 0", 100, 0, 100, "你因疲劳过度不幸离开人世，"}),
    [](const auto& info) {
      std::string n = info.param.what;
      // gtest parameter names allow only letters, digits and underscores, so the spaces in the
      // case names become underscores.
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST_F(JourneyTest, HealthOfOneSurvives) {
  StartGame();
  DailyHealthLoss = 99;
  Journey();
  EXPECT_EQ(Health, 1);
  EXPECT_TRUE(player_->Messages().empty());
}

TEST_F(JourneyTest, AFatalJourneysCardRollBelongsToTheNewGame) {
  WriteSetting("分值", "卡片几率", "1");
  WriteCardTable({"名声", "清仓", "停留", "健康", "时光", "快乐", "天使", "降息", "增值", "升级"});
  StartGame();
  Journey();  // city 1: its card is drawn
  Fame = 0;
  // Fame 0 kills on the next journey; the queued answers acknowledge the death and say yes to
  // playing again.
  player_->Answer(MessageOkButton).Answer("确  定");
  // This press is the fatal journey. It ends in a new game in the start city on day 1, not in 滔兰镇.
  player_->PressOn(CitySpot2);
  EXPECT_FALSE(player_->EndedWith().has_value());
  EXPECT_EQ(Day, 1);
  EXPECT_EQ(CurrentCity, "桐溪城");
  // The new game's own journey drew none and the table was emptied; the
  // fatal journey's roll came after that.
  ASSERT_NE(OpenDatabase(OwnedCardsFile), 0);
  ASSERT_EQ(RecordCount(), 1);
  GotoFirstRecord();
  EXPECT_EQ(ReadFieldText(1), "清仓卡");
  EXPECT_EQ(ReadFieldInt32(3), 2);
  CloseDatabase();
}

TEST_F(JourneyTest, PlayingAgainAfterADeathStartsANewGameInsideTheJourney) {
  StartGame();
  Journey();
  Journey();
  ListInsertRow(StockList, "货1", 12);
  // Goods are held and a quantity is typed before the fatal journey, to show that the new game
  // clears both.
  WriteProperty(QuantityBox, PropContent, std::string("42"));
  Fame = 0;
  player_->ClearRecords();
  player_->Answer(MessageOkButton).Answer("确  定");
  Journey();
  EXPECT_FALSE(player_->EndedWith().has_value());
  EXPECT_EQ(Day, 1);
  EXPECT_EQ(CurrentCity, "桐溪城");
  EXPECT_EQ(Money, 1000);
  EXPECT_EQ(Debt, 1000);
  EXPECT_EQ(Fame, 100);
  EXPECT_EQ(ListRowCount(StockList), 0);
  EXPECT_EQ(ReadTextProperty(QuantityBox, PropContent), "");
  EXPECT_EQ(player_->Caption(DayLabel), "总30天 第1天");
  EXPECT_EQ(player_->Caption(DebtLabel), "债务：1000");
  // The new game's journey is not silent: MainWindow is visible.
  auto sounds = player_->Sounds();
  // Two journey sounds are expected: one for the fatal journey and one for the new game's own
  // journey.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "snd\\bs01.wav"), 2);
}

TEST_F(JourneyTest, EveryYesNestsOneMoreGameWhileTheLossesKill) {
  StartGame();
  // The new game keeps this loss, as a later test shows, so the first journey of each new game
  // kills again.
  DailyHealthLoss = 100;
  player_->Answer(MessageOkButton).Answer("确  定");  // dies, plays again
  player_->Answer(MessageOkButton).Answer("确  定");  // the new game's journey dies too
  player_->Answer(MessageOkButton).Answer("取  消");
  Journey();
  // Three deaths, each giving its epilogue message and the play-again question: 3 times 2 = 6
  // messages.
  EXPECT_EQ(player_->Messages().size(), 6u);
  EXPECT_EQ(player_->EndedWith(), 0);
}

TEST_F(JourneyTest, NewGameAfterAGameThatEndedInTheStartCity) {
  StartGame();
  player_->PressOn(CitySpot4);
  player_->PressOn(CitySpot8);
  ASSERT_EQ(CurrentCity, "桐溪城");
  ASSERT_EQ(Day, 3);
  // These values are set away from their start values, so the checks below show which ones the new
  // game resets and which ones it keeps.
  DebtGrowth = 1.05f;
  Debt = 5000;
  HouseLevel = 4;
  WarehouseCapacity = 400;
  DailyHealthLoss = 7;
  CardOdds = 9;
  PlayerName = "张三";
  player_->ClearRecords();
  // StartNewGame is called while the player already stands in the start city, and it is not
  // refused the way a journey there would be.
  player_->Run([&] { StartNewGame(); });
  EXPECT_TRUE(player_->Messages().empty());  // not refused
  EXPECT_EQ(Day, 1);
  EXPECT_EQ(CurrentCity, "桐溪城");
  EXPECT_EQ(ReadNumberProperty(PlayerMarker, PropLeft), 268);
  EXPECT_EQ(ReadNumberProperty(PlayerMarker, PropTop), 112);
  EXPECT_EQ(Debt, 1000);
  EXPECT_EQ(DebtGrowth, 1.2f);
  EXPECT_EQ(Health, 100);
  EXPECT_EQ(HouseLevel, 1);
  EXPECT_EQ(WarehouseCapacity, 150);
  EXPECT_EQ(player_->Caption(HouseLabel), "当前房屋：一级");
  EXPECT_EQ(player_->Caption(CapacityLabel), "可容纳商品：150");
  // The daily health loss, the card odds and the player name carry over to the new game unchanged.
  EXPECT_EQ(DailyHealthLoss, 7);
  EXPECT_EQ(CardOdds, 9);
  EXPECT_EQ(PlayerName, "张三");
  // A single journey sound: the new game's own journey.
  EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\bs01.wav"});
}

// The old debt grows by the new game's factor during its journey, and the
// old house level is shown until the new values are set.
TEST_F(JourneyTest, NewGameJourneyRunsOnWhatTheOldGameLeft) {
  StartGame();
  DailyHealthLoss = 100;
  DebtGrowth = 1.05f;
  Debt = 5000;
  HouseLevel = 4;
  std::string debtShown, houseShown;
  player_->Answer(MessageOkButton).Answer("确  定");
  player_->AnswerWith("read the new game's journey under its death message", [&](Player& p) {
    debtShown = p.Caption(DebtLabel);
    houseShown = p.Caption(HouseLabel);
    p.Click(MessageOkButton);
  });
  player_->Answer("取  消");
  Journey();
  // 5000 grew by 1.05 in single precision (1.04999995...) on the fatal
  // journey to 5249, then by the new game's 1.2 to 6298.
  EXPECT_EQ(debtShown, "债务：6298");
  EXPECT_EQ(houseShown, "当前房屋：四级");
  EXPECT_EQ(player_->EndedWith(), 0);
}

// Each of the three epilogues, word for word: deaths answered "确  定" until
// every one has been told.
TEST_F(JourneyTest, EveryWifeEpilogueIsToldWordForWord) {
  StartGame();
  DailyHealthLoss = 100;
  // Twelve deaths, eleven answered yes and the last answered no, give 24 messages. The set must
  // hold exactly the three health epilogues, so no other cause or other text appears.
  constexpr int Deaths = 12;
  for (int i = 1; i < Deaths; ++i) player_->Answer(MessageOkButton).Answer("确  定");
  player_->Answer(MessageOkButton).Answer("取  消");
  Journey();
  std::set<std::string> told;
  for (const std::string& m : player_->Messages()) {
    if (m != "要再来一次吗？") told.insert(m);
  }
  EXPECT_EQ(told, (std::set<std::string>{"你因疲劳过度不幸离开人世，你妻子嫁了个有钱的丈夫！",
                                          "你因疲劳过度不幸离开人世，你妻子乐呵呵的说:早该这样了...",
                                          "你因疲劳过度不幸离开人世，你妻子收拾你的产业继续你的事业。"}));
  EXPECT_EQ(player_->Messages().size(), 2u * Deaths);
}

// A death answered "确  定" ends the fatal journey's day step: the new game's
// own journey may roll a price event, the fatal one never does. The roll
// would draw after the new game's card roll, seeded by the tick count, so
// the cases vary the ticks as well as the picked seeds.
struct Seeds {
  uint64_t seed;
  int64_t ticks;
};

void PrintTo(const Seeds& s, std::ostream* out) { *out << "seed " << s.seed << ", ticks " << s.ticks; }

class FatalJourneyTest : public JourneyTest, public ::testing::WithParamInterface<Seeds> {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    player_.reset();  // one player at a time
    player_ = std::make_unique<Player>(GetParam().seed, GetParam().ticks);
    WriteSetting("随机数", "几率", "3");  // four rolls in ten win
    WriteSetting("分值", "卡片几率", "2");
  }
};

TEST_P(FatalJourneyTest, AnsweredYesStartsANewGameAndRollsNoEventForTheFatalJourney) {
  StartGame();
  Money = 777;  // the new game sets 1000 only after its own journey
  Fame = 0;
  std::vector<int64_t> moneyAtEvents;
  player_->Answer(MessageOkButton).Answer("确  定");
  // Two answers are queued for price events, so a second event, if one came, would also be
  // answered and then caught by the size check.
  for (int i = 0; i < 2; ++i) {
    player_->AnswerWith("a price event", [&moneyAtEvents](Player& p) {
      moneyAtEvents.push_back(Money);
      p.Click(MessageOkButton);
    });
  }
  Journey();
  ASSERT_GE(player_->Messages().size(), 2u);
  EXPECT_EQ(player_->Messages()[1], "要再来一次吗？");
  EXPECT_FALSE(player_->EndedWith().has_value());
  EXPECT_EQ(Day, 1);
  EXPECT_EQ(CurrentCity, "桐溪城");
  // After the journey the new game's values are in force: 1000 money and 100 fame.
  EXPECT_EQ(Money, 1000);
  EXPECT_EQ(Fame, 100);
  EXPECT_LE(moneyAtEvents.size(), 1u);
  // Any event seen belongs to the new game's own journey, which runs before the new game sets its
  // money, so the event must see 777.
  for (int64_t m : moneyAtEvents) EXPECT_EQ(m, 777) << "an event after the new game was set up";
}

std::vector<Seeds> SeedsAndTicks() {
  // Three seeds times twelve tick counts, 1000 to 1011, give 36 cases.
  std::vector<Seeds> all;
  for (uint64_t seed : {3u, 7u, 11u}) {
    for (int64_t ticks = 1000; ticks < 1012; ++ticks) all.push_back({seed, ticks});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(SeedsAndTicks, FatalJourneyTest, ::testing::ValuesIn(SeedsAndTicks()),
                         [](const auto& info) {
                           // Gives names such as Seed3Ticks1000.
                           return "Seed" + std::to_string(info.param.seed) + "Ticks" + std::to_string(info.param.ticks);
                         });

}  // namespace
