/*
 * Tests for game cards: drawing one on a journey, the card window that lists held cards, using a
 * card and what it changes, and how the game behaves when the owned-cards file cannot be written
 * or read. CardsTest prepares each test with a card chance setting of "1" and a ten-name card
 * table. Its helpers write the owned-cards file through the database calls and read it back, read
 * the card list view, and drive the card window. Answers to windows and messages are queued on
 * player_ before the action that brings them up, and ClearRecords resets the messages, sounds and
 * windows the checks count.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cards/card_effects.h"
#include "cards/card_tables.h"
#include "cards/card_units.h"
#include "cards/card_window.h"
#include "files.h"
#include "folder_faults.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "store.h"
#include "text.h"

namespace {

// One record of the owned-cards file, read by HeldCards as a text field and two int32 fields.
struct OwnedCard {
  std::string name;
  int n;
  int h;
  // The defaulted comparison checks all three members, so comparing vectors of these checks every
  // record and their order.
  bool operator==(const OwnedCard&) const = default;
};

// Lets gtest print records when a comparison fails.
std::ostream& operator<<(std::ostream& out, const OwnedCard& c) {
  return out << "(" << c.name << ", " << c.n << ", " << c.h << ")";
}

// Card names for cities 1 to 10; a drawn card is named by its city's entry plus "卡", e.g. city 1
// gives "名声卡" and CitySpot7 gives "天使卡".
const std::vector<std::string> TenNames = {"名声", "清仓", "停留", "健康", "时光",
                                           "快乐", "天使", "降息", "增值", "升级"};

class CardsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
    // Card chance "1": in these tests every journey after the start draws a card;
    // NoCardUnlessTheRollIsOne raises it to 1000000 and none come in five journeys.
    WriteSetting("分值", "卡片几率", "1");
    WriteCardTable(TenNames);
  }

  void GiveCards(const std::vector<OwnedCard>& cards) {
    // Starting from the template bytes means the added records are the only ones; an ASSERT
    // failure here leaves only this helper, so callers keep running on a half-written file.
    ASSERT_TRUE(WriteFileBytes(OwnedCardsFile, OwnedCardsTemplate()));
    ASSERT_NE(OpenDatabase(OwnedCardsFile), 0);
    // Records are added in the given order, and tests expect HeldCards to return them in that same
    // order.
    for (const OwnedCard& c : cards) AddRecord({c.name, c.n, c.h});
    CloseDatabase();
  }

  static std::vector<OwnedCard> HeldCards() {
    std::vector<OwnedCard> cards;
    // A file that cannot be opened reads as no cards, so here a missing file and an empty one look
    // the same.
    if (OpenDatabase(OwnedCardsFile) == 0) return cards;
    GotoFirstRecord();
    // Counts down from RecordCount so exactly that many records are read, moving forward after
    // each one.
    for (int64_t r = RecordCount(); r > 0; --r) {
      cards.push_back({ReadFieldText(1), ReadFieldInt32(2), ReadFieldInt32(3)});
      NextRecord();
    }
    CloseDatabase();
    return cards;
  }

  static std::vector<std::vector<std::string>> ListedCards() {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < ListRowCount(CardListView); ++r) {
      // Column 0 holds the card name and column 1 its count, as the expected rows show.
      rows.push_back({ListGetCellText(CardListView, r, 0), ListGetCellText(CardListView, r, 1)});
    }
    return rows;
  }

  // Opens CardWindow from the card tab, acts in it and closes it with the
  // right mouse button on the list.
  void InCardWindow(const std::function<void(Player&)>& act) {
    // The answer is registered before the press that opens the window, so it runs once the window
    // is up.
    player_->AnswerWith("act in the card window", [&](Player& p) {
      act(p);
      // An act that already closed the window, e.g. with a right press on a row, is not followed
      // by a second press.
      if (IsWindowLoaded(CardWindow)) p.RightPressOn(CardListView);
    });
    player_->PressOn(CardSpot);
  }

  int PopupsShown() const {
    // Counts each opening of a pop-up recorded since the last ClearRecords, not the pop-ups still
    // open.
    const auto& shown = player_->Shown();
    return static_cast<int>(
        std::count_if(shown.begin(), shown.end(), [](const ShownWindow& w) { return w.role == "CardDrawWindow"; }));
  }
};

// ---- the draw ----

TEST_F(CardsTest, StartUpGivesNoCardAndEveryLaterJourneyGivesTheCitysCard) {
  // Held before the game starts, this card is gone afterwards: start-up empties the file and draws
  // nothing.
  GiveCards({{"旧卡", 3, 5}});
  StartGame();
  EXPECT_EQ(HeldCards(), std::vector<OwnedCard>{});
  EXPECT_FALSE(IsWindowLoaded(CardDrawWindow));

  Journey();  // city 1
  EXPECT_EQ(DrawnCardName, "名声卡");
  EXPECT_TRUE(IsWindowLoaded(CardDrawWindow));
  Journey();  // city 2
  Journey();  // city 1 again: the same record counts up
  // City 1 twice and city 2 once give one record of count 2 and one of count 1, kept in draw
  // order.
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{"名声卡", 2, 1}, {"清仓卡", 1, 2}}));
  EXPECT_EQ(DrawnCardName, "名声卡");
  EXPECT_EQ(PopupsShown(), 3);
  // The pop-up is the only sign: no message, no sound beyond the journey's.
  EXPECT_TRUE(player_->Messages().empty());
  // One journey sound for each of the three journeys.
  EXPECT_EQ(player_->Sounds(), std::vector<std::string>(3, "snd\\bs01.wav"));
  EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{});
}

TEST_F(CardsTest, NoCardUnlessTheRollIsOne) {
  WriteSetting("分值", "卡片几率", "1000000");
  StartGame();
  for (int i = 0; i < 5; ++i) Journey();
  EXPECT_EQ(HeldCards(), std::vector<OwnedCard>{});
  EXPECT_EQ(PopupsShown(), 0);
}

// A new game empties the cards after its journey to the start city, so that
// journey must show none. A fatal journey's own roll comes after the new game
// and stays its card.
struct NewGameWay {
  // Shown as the test name.
  const char* name;
  // Starts the new game by answering the dialogs it raises and acting.
  std::function<void(Player&)> start;
  std::vector<OwnedCard> held;  // right after the new game
};

void PrintTo(const NewGameWay& w, std::ostream* out) { *out << w.name; }

class NewGameCardTest : public CardsTest, public ::testing::WithParamInterface<NewGameWay> {};

TEST_P(NewGameCardTest, ItsJourneyShowsNoCardAndTheNextDrawsAsEver) {
  StartGame();
  Journey();  // city 1
  ASSERT_EQ(HeldCards(), (std::vector<OwnedCard>{{"名声卡", 1, 1}}));
  // Closes the first journey's pop-up so the pop-ups counted next belong only to the new game.
  player_->Tick(CardPopupTimer);
  player_->ClearRecords();
  GetParam().start(*player_);
  // Either way the new game stands on day 1 in its start city.
  ASSERT_EQ(Day, 1);
  ASSERT_EQ(CurrentCity, "桐溪城");
  EXPECT_EQ(HeldCards(), GetParam().held);
  // Restart shows no pop-up; after a death there is one, for the card the fatal journey drew.
  EXPECT_EQ(PopupsShown(), static_cast<int>(GetParam().held.size()));

  player_->ClearRecords();
  // The first journey after the new game draws city 3's card, added after whatever the new game
  // left.
  player_->PressOn(CitySpot3);
  EXPECT_EQ(DrawnCardName, "停留卡");
  EXPECT_EQ(PopupsShown(), 1);
  std::vector<OwnedCard> after = GetParam().held;
  after.push_back({"停留卡", 1, 3});
  EXPECT_EQ(HeldCards(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NewGameCardTest,
    ::testing::Values(NewGameWay{"Restart",
                                 [](Player& p) {
                                   // The confirm answer is queued before the click that asks for
                                   // it.
                                   p.Answer("确  定");
                                   p.Click(RestartButton);
                                 },
                                 {}},
                      NewGameWay{"AfterADeath",
                                 [](Player& p) {
                                   // With no fame the journey to city 2 ends the game; its message
                                   // and the new-game confirm are answered in that order.
                                   Fame = 0;
                                   p.Answer(MessageOkButton).Answer("确  定");
                                   p.PressOn(CitySpot2);
                                 },
                                 {{"清仓卡", 1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardsTest, PopupClosesOnItsFirstTickOrWhenItLosesActivationAndTheCardStaysKept) {
  StartGame();
  Journey();
  ASSERT_TRUE(IsWindowLoaded(CardDrawWindow));
  // One tick of the pop-up timer closes it.
  player_->Tick(CardPopupTimer);
  EXPECT_FALSE(IsWindowLoaded(CardDrawWindow));
  Journey();
  ASSERT_TRUE(IsWindowLoaded(CardDrawWindow));
  // Losing activation closes it as well, and neither way of closing removes the card.
  player_->Deactivate(CardDrawWindow);
  EXPECT_FALSE(IsWindowLoaded(CardDrawWindow));
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{"名声卡", 1, 1}, {"清仓卡", 1, 2}}));
}

TEST_F(CardsTest, PopupClosesByItselfAfterItsPeriod) {
  StartGame();
  Journey();
  ASSERT_TRUE(IsWindowLoaded(CardDrawWindow));
  // No tick is forced: the pop-up must close by its own timer within the player's wait.
  EXPECT_TRUE(player_->WaitUntil([] { return !IsWindowLoaded(CardDrawWindow); }));
  // A later card opens it afresh.
  Journey();
  EXPECT_TRUE(IsWindowLoaded(CardDrawWindow));
  EXPECT_EQ(PopupsShown(), 2);
}

TEST_F(CardsTest, DrawWithoutThePlayersCardFileWritesTheEmptyTableFirst) {
  StartGame();
  // Removed after StartGame, since starting writes the file.
  std::filesystem::remove(NativePath(OwnedCardsFile));
  player_->PressOn(CitySpot7);
  // The draw first recreates the file under the run folder's "dat" directory, then adds city 7's
  // card with third field 7.
  EXPECT_TRUE(FileExists(RunDirectory() + "\\dat\\Im01.edb"));
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{"天使卡", 1, 7}}));
}

// A card that cannot be kept must not show as won.
TEST_F(CardsTest, ACardThatCannotBeKeptIsToldAndNoPopupShows) {
  StartGame();
  struct Case {
    const char* what;
    bool held;  // else the player's card file is missing
  };
  // Every way of making the folder unwritable, each with an existing record the draw would count
  // up and with no file at all.
  for (Unwritable how : EveryUnwritable) {
    for (Case c : {Case{"a card of that city held", true}, Case{"no card file", false}}) {
      SCOPED_TRACE(std::string(Describe(how)) + ", " + c.what);
      if (c.held) {
        GiveCards({{"名声卡", 2, 1}});
      } else {
        std::filesystem::remove(NativePath(OwnedCardsFile));
      }
      // Snapshot of the file, taken to prove the failed draw leaves it byte for byte.
      const std::string before = ReadFileBytes(OwnedCardsFile);
      const std::string drawnBefore = DrawnCardName;
      player_->ClearRecords();
      // The OK answer is queued for the message the failed draw shows.
      player_->Answer(MessageOkButton);
      {
        // The fault lasts only to the closing brace, so the next journey runs on a writable
        // folder.
        UnwritableFolder fault(folder_ + "/dat", how);
        player_->PressOn(CitySpot1);
        EXPECT_EQ(ReadFileBytes(OwnedCardsFile), before);
        // A missing file stays missing: the draw does not create it when it cannot keep the card.
        EXPECT_EQ(FileExists(OwnedCardsFile), c.held);
      }
      EXPECT_EQ(player_->PlannedLeft(), 0u);
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{"卡片无法保存！"});
      EXPECT_EQ(PopupsShown(), 0);
      EXPECT_FALSE(IsWindowLoaded(CardDrawWindow));
      // The name of the last card drawn is not replaced by the card that was lost.
      EXPECT_EQ(DrawnCardName, drawnBefore);
      // The journey itself went on; the next one gives its card as usual.
      EXPECT_EQ(CurrentCity, ReadTextProperty(CityNameLabel1, PropCaption));
      player_->PressOn(CitySpot2);
      EXPECT_EQ(PopupsShown(), 1);
      // City 2's card is appended after whatever was held.
      EXPECT_EQ(HeldCards().back(), (OwnedCard{"清仓卡", 1, 2}));
      // Closes that pop-up so the next round starts with none loaded.
      player_->Tick(CardPopupTimer);
    }
  }
}

TEST_F(CardsTest, NameOfTwentyBytesFitsTheOwnedCardsTable) {
  // Nine two-byte characters and "卡": 20 bytes of GBK.
  WriteCardTable({"九个字的卡片的名字"});
  // City 1 is the table's only record, so its card carries this long name.
  StartGame();
  Journey();
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{"九个字的卡片的名字卡", 1, 1}}));
}

// ---- the card window ----

TEST_F(CardsTest, WindowListsEachKindWithItsCountAndShowsTheCardOfItsOwnCity) {
  StartGame();
  // Given after StartGame, which would empty the file.
  GiveCards({{"健康卡", 2, 4}, {"名声卡", 1, 1}});
  std::vector<std::vector<std::string>> listed;
  std::string before, first, second;
  int64_t selected = 0;
  InCardWindow([&](Player& p) {
    listed = ListedCards();
    selected = ReadNumberProperty(CardListView, PropSelectedRow);
    before = p.Caption(CardDescriptionLabel);
    p.ClickRow(CardListView, 0);
    first = p.Caption(CardDescriptionLabel);
    p.ClickRow(CardListView, 1);
    second = p.Caption(CardDescriptionLabel);
  });
  EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{"健康卡", "2"}, {"名声卡", "1"}}));
  // At opening no row is selected and the description is empty until a row is clicked.
  EXPECT_EQ(selected, -1);
  EXPECT_EQ(before, "");
  // Each row shows "说明" plus its record's third field: "说明4" for the 健康卡 row, "说明1" for the 名声卡
  // row.
  EXPECT_EQ(first, "说明4");
  EXPECT_EQ(second, "说明1");
  EXPECT_FALSE(IsWindowLoaded(CardWindow));
  // Opening, clicking and closing the window play no sound.
  EXPECT_TRUE(player_->Sounds().empty());
}

// "h" names the card table record; a city outside 1 to 10 has none, and the
// card shows nothing rather than the record the table happens to stand on.
TEST_F(CardsTest, ACardOfACityOutsideOneToTenShowsNoPictureAndNoText) {
  // A record past the ten cities is no city's card either.
  std::vector<std::string> names = TenNames;
  // An eleventh record, so a card with third field 11 has a table record to fall on.
  names.push_back("多余");
  WriteCardTable(names);
  StartGame();
  GiveCards({{"健康卡", 1, 4}, {"远方卡", 1, 11}, {"无城卡", 1, 0}, {"负城卡", 1, -3}});
  std::vector<std::string> shown;
  InCardWindow([&](Player& p) {
    // Row 0 is clicked between each bad row, so a description left over from row 0 would show if a
    // bad row did not clear it.
    for (int row : {0, 1, 0, 2, 0, 3}) {
      p.ClickRow(CardListView, row);
      shown.push_back(p.Caption(CardDescriptionLabel));
    }
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"说明4", "", "说明4", "", "说明4", ""}));
  // Selecting those rows did not end the program.
  EXPECT_FALSE(player_->EndedWith().has_value());
}

TEST_F(CardsTest, WindowStartsEmptyAgainAtEveryOpening) {
  StartGame();
  GiveCards({{"健康卡", 1, 4}});
  InCardWindow([](Player& p) { p.ClickRow(CardListView, 0); });
  // Preset to "-" so the check can tell the caption was read.
  std::string description = "-";
  // Reopened after a row was selected: the description starts empty again.
  InCardWindow([&](Player& p) { description = p.Caption(CardDescriptionLabel); });
  EXPECT_EQ(description, "");
}

TEST_F(CardsTest, WindowWithoutTheCardFileWritesItEmptyAndListsNothing) {
  StartGame();
  std::filesystem::remove(NativePath(OwnedCardsFile));
  int rows = -1;
  InCardWindow([&](Player&) { rows = ListRowCount(CardListView); });
  EXPECT_EQ(rows, 0);
  // Opening the window without a file writes exactly the template's bytes.
  EXPECT_EQ(ReadFileBytes(OwnedCardsFile), OwnedCardsTemplate());
}

TEST_F(CardsTest, WithoutASelectionClickingAndUsingDoNothing) {
  StartGame();
  GiveCards({{"健康卡", 1, 4}});
  Health = 50;
  std::string description = "-";
  InCardWindow([&](Player& p) {
    // Both handlers run directly with no row selected; neither shows text, changes health, takes a
    // card or plays a sound.
    p.Run(ShowCardInfo);
    p.Run(UseCard);
    description = p.Caption(CardDescriptionLabel);
  });
  EXPECT_EQ(description, "");
  EXPECT_EQ(Health, 50);
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{"健康卡", 1, 4}}));
  EXPECT_TRUE(player_->Sounds().empty());
}

TEST_F(CardsTest, RightButtonOnARowClosesWithoutUsingTheCard) {
  StartGame();
  GiveCards({{"健康卡", 1, 4}});
  Health = 50;
  // A right press at a point inside the first row closes the window and uses nothing.
  InCardWindow([](Player& p) { p.RightPressOn(CardListView, 20, 20); });
  EXPECT_FALSE(IsWindowLoaded(CardWindow));
  EXPECT_EQ(Health, 50);
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{"健康卡", 1, 4}}));
  EXPECT_TRUE(player_->Sounds().empty());
}

// ---- using cards ----

struct Status {
  // Values a card can change, with debt as int64 like money.
  int32_t health, happiness, fame;
  int64_t debt;
  int32_t house, capacity, totalDays, day;
  bool operator==(const Status&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Status& s) {
  return out << "health " << s.health << " happiness " << s.happiness << " fame " << s.fame << " debt " << s.debt
             << " house " << s.house << " capacity " << s.capacity << " days " << s.totalDays << " day " << s.day;
}

// Snapshot of the game's values in Status field order.
Status Current() { return {Health, Happiness, Fame, Debt, HouseLevel, WarehouseCapacity, TotalDays, Day}; }

// Writes each value back; Current and SetStatus cover the same eight values.
void SetStatus(const Status& s) {
  Health = s.health;
  Happiness = s.happiness;
  Fame = s.fame;
  Debt = s.debt;
  HouseLevel = s.house;
  WarehouseCapacity = s.capacity;
  TotalDays = s.totalDays;
  Day = s.day;
}

struct Effect {
  // Test name.
  const char* what;
  // The card given, as name with count 2 and third field 1.
  const char* card;
  Status before, after;
};

void PrintTo(const Effect& e, std::ostream* out) { *out << e.what; }

class CardEffectTest : public CardsTest, public ::testing::WithParamInterface<Effect> {};

TEST_P(CardEffectTest, ChangesTheStateRewritesTheLinesAndTakesOneCard) {
  const Effect& e = GetParam();
  StartGame();
  GiveCards({{e.card, 2, 1}});
  SetStatus(e.before);
  // Stale captions, so the test sees the labels rewritten even when money itself does not change.
  WriteProperty(MoneyLabel, PropCaption, std::string("old"));
  WriteProperty(DebtLabel, PropCaption, std::string("old"));
  int64_t money = Money;
  std::vector<std::vector<std::string>> listed;
  // Sentinel that no real row index or "no selection" value has.
  int64_t selected = -2;
  InCardWindow([&](Player& p) {
    // A double-click on a row uses its card.
    p.DoubleClickRow(CardListView, 0);
    listed = ListedCards();
    selected = ReadNumberProperty(CardListView, PropSelectedRow);
  });
  EXPECT_EQ(Current(), e.after);
  EXPECT_EQ(Money, money);
  // Money is unchanged but its label is redrawn in the game's format.
  EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(Money));
  EXPECT_EQ(player_->Caption(DebtLabel), "债务：" + ToText(Debt));
  EXPECT_EQ(player_->Caption(HealthValue), ToText(Health));
  EXPECT_EQ(player_->Caption(CapacityLabel), "可容纳商品：" + ToText(WarehouseCapacity));
  EXPECT_EQ(player_->Caption(DayLabel), "总" + ToText(TotalDays) + "天 第" + ToText(Day) + "天");
  // Each use plays this sound and shows no message, the unknown 神秘卡 included.
  EXPECT_EQ(player_->Sounds(), std::vector<std::string>{"snd\\c02.mp3"});
  EXPECT_TRUE(player_->Messages().empty());
  // One of two used: the row stays, with its lower count, and stays selected.
  EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{e.card, "1"}}));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{e.card, 1, 1}}));
}

// Health 60, happiness 60, fame 60, debt 1000, house level 1, capacity 150, 30 days in all, day 5.
constexpr Status Base{60, 60, 60, 1000, 1, 150, 30, 5};

// Copy of s with health, happiness and fame replaced; debt and the rest as in s.
constexpr Status With(Status s, int32_t health, int32_t happiness, int32_t fame) {
  s.health = health;
  s.happiness = happiness;
  s.fame = fame;
  return s;
}
// Copy of s with only the debt replaced.
constexpr Status WithDebt(Status s, int64_t debt) {
  s.debt = debt;
  return s;
}

// Worked cases: 健康卡 adds 20 health up to 100 (90→100, -30→-10); 快乐卡 takes happiness 81 to 100; 增值卡
// adds 20 to all three, each capped; 天使卡 sets all three to 100 and turns any nonzero debt into
// 1000 while no debt stays 0; 升级卡 takes house level 1→4 and capacity 150→240; 时光卡 adds 3 days in
// all; 停留卡 lowers the day by one, below zero as well.
INSTANTIATE_TEST_SUITE_P(
    EachKind, CardEffectTest,
    ::testing::Values(Effect{"HealthBelowTheCap", "健康卡", With(Base, 90, 60, 60), With(Base, 100, 60, 60)},
                      Effect{"HealthRaised", "健康卡", With(Base, 75, 60, 60), With(Base, 95, 60, 60)},
                      Effect{"HealthFull", "健康卡", With(Base, 100, 60, 60), With(Base, 100, 60, 60)},
                      Effect{"HealthNegative", "健康卡", With(Base, -30, 60, 60), With(Base, -10, 60, 60)},
                      Effect{"HappinessOneAboveTheCap", "快乐卡", With(Base, 60, 81, 60), With(Base, 60, 100, 60)},
                      Effect{"Fame", "名声卡", With(Base, 60, 60, 79), With(Base, 60, 60, 99)},
                      Effect{"AllThree", "增值卡", With(Base, 95, 50, 100), With(Base, 100, 70, 100)},
                      Effect{"AngelWithoutDebt", "天使卡", WithDebt(With(Base, 1, 2, 3), 0),
                             WithDebt(With(Base, 100, 100, 100), 0)},
                      Effect{"AngelRaisesASmallDebt", "天使卡", WithDebt(Base, 800),
                             WithDebt(With(Base, 100, 100, 100), 1000)},
                      Effect{"AngelLowersALargeDebt", "天使卡", WithDebt(Base, 5000),
                             WithDebt(With(Base, 100, 100, 100), 1000)},
                      Effect{"Upgrade", "升级卡", Base, {60, 60, 60, 1000, 4, 240, 30, 5}},
                      Effect{"MoreDays", "时光卡", Base, {60, 60, 60, 1000, 1, 150, 33, 5}},
                      Effect{"StayOnDayOne", "停留卡", {60, 60, 60, 1000, 1, 150, 30, 1}, {60, 60, 60, 1000, 1, 150, 30, 0}},
                      Effect{"StayBelowZero", "停留卡", {60, 60, 60, 1000, 1, 150, 30, 0},
                             {60, 60, 60, 1000, 1, 150, 30, -1}},
                      Effect{"LowerInterestLeavesTheDebt", "降息卡", Base, Base},
                      Effect{"UnknownCard", "神秘卡", Base, Base}),
    [](const ::testing::TestParamInfo<Effect>& info) { return std::string(info.param.what); });

// The card leaves the debt as it is and changes only the growth factor used on journeys.
TEST_F(CardsTest, LowerInterestCardMakesTheDebtGrowByTheSinglePrecisionFactor) {
  StartGame();
  GiveCards({{"降息卡", 1, 8}});
  InCardWindow([](Player& p) { p.DoubleClickRow(CardListView, 0); });
  EXPECT_EQ(DebtGrowth, 1.05f);
  EXPECT_EQ(Debt, 1000);
  Journey();
  // 1000 times the float 1.05f is a little under 1050, and the test expects the fraction dropped,
  // giving 1049.
  EXPECT_EQ(Debt, 1049);
}

TEST_F(CardsTest, EffectSaturatesAtTheEdgeOfItsRange) {
  StartGame();
  // Both are single, so after the first use the 升级卡 row leaves and the second double-click on row
  // 0 uses the 停留卡 that moved up.
  GiveCards({{"升级卡", 1, 10}, {"停留卡", 1, 3}});
  // Raising level and capacity as in the Upgrade case would overflow; they stop at INT32_MAX and
  // the day stays at INT32_MIN.
  HouseLevel = INT32_MAX - 1;
  WarehouseCapacity = INT32_MAX - 50;
  Day = INT32_MIN;
  InCardWindow([](Player& p) {
    p.DoubleClickRow(CardListView, 0);
    p.DoubleClickRow(CardListView, 0);
  });
  EXPECT_EQ(HouseLevel, INT32_MAX);
  EXPECT_EQ(WarehouseCapacity, INT32_MAX);
  EXPECT_EQ(Day, INT32_MIN);
  EXPECT_EQ(HeldCards(), std::vector<OwnedCard>{});
}

struct StockRow {
  // Cell texts of a stock row: name, price and quantity.
  std::string name, price, quantity;
};

struct Clearance {
  const char* what;
  std::vector<StockRow> stock;
  int64_t moneyBefore, moneyAfter;
};

void PrintTo(const Clearance& c, std::ostream* out) { *out << c.what; }

class ClearanceTest : public CardsTest, public ::testing::WithParamInterface<Clearance> {};

TEST_P(ClearanceTest, SellsTheWarehouseAtItsPurchasePrices) {
  const Clearance& c = GetParam();
  StartGame();
  GiveCards({{"清仓卡", 1, 2}});
  for (const StockRow& row : c.stock) {
    // Each row goes in at the end; price and quantity are set in columns 1 and 2.
    ListInsertRow(StockList, row.name);
    int r = ListRowCount(StockList) - 1;
    ListSetCellText(StockList, r, 1, row.price);
    ListSetCellText(StockList, r, 2, row.quantity);
  }
  Money = c.moneyBefore;
  int32_t capacity = WarehouseCapacity;
  InCardWindow([](Player& p) { p.DoubleClickRow(CardListView, 0); });
  EXPECT_EQ(Money, c.moneyAfter);
  EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(c.moneyAfter));
  // The stock list is emptied while the warehouse capacity is left as it was.
  EXPECT_EQ(ListRowCount(StockList), 0);
  EXPECT_EQ(WarehouseCapacity, capacity);
  EXPECT_EQ(HeldCards(), std::vector<OwnedCard>{});
}

// Worked cases: 12×10 + 7×3 = 141 added to 1000; a price "abc" counts as 0, leaving 7×3 = 21;
// 2.5×3 = 7.5 drops to 7 for each row, 14 in all and not 15; 3000000×1000 is past INT32_MAX and
// paid in full; money stops at INT64_MAX.
INSTANTIATE_TEST_SUITE_P(
    Warehouses, ClearanceTest,
    ::testing::Values(Clearance{"TwoRows", {{"货1", "12", "10"}, {"货2", "7", "3"}}, 1000, 1141},
                      Clearance{"Empty", {}, 1000, 1000},
                      Clearance{"CellThatIsNoNumber", {{"货1", "abc", "10"}, {"货2", "7", "3"}}, 1000, 1021},
                      Clearance{"FractionTruncatedPerRow", {{"货1", "2.5", "3"}, {"货2", "2.5", "3"}}, 0, 14},
                      // Worth more than 32 bits: paid in full.
                      Clearance{"BeyondThirtyTwoBits", {{"货1", "3000000", "1000"}}, 5, 3000000005},
                      Clearance{"MoneySaturates", {{"货1", "100", "10"}}, INT64_MAX - 10, INT64_MAX}),
    [](const ::testing::TestParamInfo<Clearance>& info) { return std::string(info.param.what); });

TEST_F(CardsTest, LastCardOfAKindLeavesTheListAndTheRowsBelowMoveUp) {
  StartGame();
  // Health is first; using its only card raises health 50→70.
  GiveCards({{"健康卡", 1, 4}, {"快乐卡", 2, 6}, {"名声卡", 1, 1}});
  Health = 50;
  std::vector<std::vector<std::string>> listed;
  int64_t selected = 0;
  std::string description;
  InCardWindow([&](Player& p) {
    p.DoubleClickRow(CardListView, 0);
    listed = ListedCards();
    selected = ReadNumberProperty(CardListView, PropSelectedRow);
    description = p.Caption(CardDescriptionLabel);
  });
  EXPECT_EQ(Health, 70);
  // The used row is removed and the rows under it move up.
  EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{"快乐卡", "2"}, {"名声卡", "1"}}));
  // With its row gone nothing stays selected, yet the description of the used card still shows.
  EXPECT_EQ(selected, -1);
  // The used card's picture and text stay shown.
  EXPECT_EQ(description, "说明4");
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{"快乐卡", 2, 6}, {"名声卡", 1, 1}}));
}

TEST_F(CardsTest, UsingACardInALowerRowTakesItFromThatRowsRecord) {
  StartGame();
  GiveCards({{"健康卡", 1, 4}, {"快乐卡", 2, 6}, {"名声卡", 1, 1}});
  Health = Happiness = Fame = 50;
  std::vector<std::vector<std::string>> afterFirst, afterSecond;
  int64_t selectedFirst = -2, selectedSecond = -2;
  InCardWindow([&](Player& p) {
    // Row 1 holds 快乐卡 twice: the first use leaves count 1 and the row stays selected; the second
    // use on row 1, still 快乐卡, removes it.
    p.DoubleClickRow(CardListView, 1);
    afterFirst = ListedCards();
    selectedFirst = ReadNumberProperty(CardListView, PropSelectedRow);
    p.DoubleClickRow(CardListView, 1);
    afterSecond = ListedCards();
    selectedSecond = ReadNumberProperty(CardListView, PropSelectedRow);
  });
  EXPECT_EQ(afterFirst, (std::vector<std::vector<std::string>>{{"健康卡", "1"}, {"快乐卡", "1"}, {"名声卡", "1"}}));
  EXPECT_EQ(selectedFirst, 1);
  EXPECT_EQ(afterSecond, (std::vector<std::vector<std::string>>{{"健康卡", "1"}, {"名声卡", "1"}}));
  EXPECT_EQ(selectedSecond, -1);
  EXPECT_EQ(Health, 50);
  // Two uses of 快乐卡 give 50 + 20 + 20; health and fame are untouched.
  EXPECT_EQ(Happiness, 90);
  EXPECT_EQ(Fame, 50);
  EXPECT_EQ(HeldCards(), (std::vector<OwnedCard>{{"健康卡", 1, 4}, {"名声卡", 1, 1}}));
}

// A card acts only once its use is written down: on a folder that takes no
// write, double-clicking it again and again changes nothing and says so.
// A card file that cannot be read may hold the player's cards: the card tab
// and a card drawn keep it as it is, and the player is told.
TEST_F(CardsTest, AnUnreadableCardFileIsKeptAndThePlayerTold) {
  StartGame();
  const std::vector<OwnedCard> held = {{"名声卡", 2, 1}, {"时光卡", 1, 5}, {"健康卡", 3, 4}, {"升级卡", 1, 10}};
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  std::vector<std::vector<std::string>> listed;
  // Both actions are tried under the same lock, each with a fresh copy of the cards.
  const Case cases[] = {
      {"the card tab",
       [&] {
         player_->Answer(MessageOkButton);
         // This act runs only if the card window opens; since listed is never filled, the window
         // stays shut.
         InCardWindow([&](Player&) { listed = ListedCards(); });
       }},
      {"a card drawn",
       [&] {
         player_->Answer(MessageOkButton);
         player_->PressOn(CitySpot1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GiveCards(held);
    const std::string before = ReadFileBytes(OwnedCardsFile);
    player_->ClearRecords();
    {
      // The lock covers the file only while the action runs.
      LockedOut locked(folder_ + "/dat/Im01.edb");
      c.act();
    }
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"卡片无法保存！"});
    // Compared with EXPECT_TRUE, so a failure does not print the file's bytes.
    EXPECT_TRUE(ReadFileBytes(OwnedCardsFile) == before);
    EXPECT_EQ(HeldCards(), held);
    EXPECT_EQ(PopupsShown(), 0);
    EXPECT_TRUE(listed.empty());
  }
}

// Cards that the start of the program or a new game cannot empty would pass
// into the new game: the player is told.
TEST_F(CardsTest, CardsThatCannotBeEmptiedAreToldOfAtStartAndInANewGame) {
  const std::vector<OwnedCard> held = {{"名声卡", 2, 1}};
  const std::string dat = folder_ + "/dat";
  using Act = std::function<void()>;
  struct Fault {
    const char* what;
    std::function<void(const Act&)> around;
  };
  // Each fault wraps the action in the scope of its object, so the fault ends when the action
  // returns.
  const Fault faults[] = {
      {"read-only", [&](const Act& act) { UnwritableFolder fault(dat, Unwritable::ReadOnly); act(); }},
      {"full", [&](const Act& act) { UnwritableFolder fault(dat, Unwritable::Full); act(); }},
      {"unreadable", [&](const Act& act) { LockedOut locked(dat + "/Im01.edb"); act(); }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    GiveCards(held);
    player_->ClearRecords();
    // A message OK and then the start screen's "进入游戏", queued in the order they appear.
    player_->Answer(MessageOkButton).Answer("进入游戏");
    ResetGameState();  // as a fresh run of the program finds it
    // The whole program start runs inside the fault and must leave the held cards in place.
    f.around([&] { player_->Start(ProgramEntry); });
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"卡片无法保存！"});
    EXPECT_EQ(HeldCards(), held);

    // The new game's own journey draws no card here.
    CardOdds = 1000000;
    player_->ClearRecords();
    player_->Answer(MessageOkButton);
    f.around([&] { player_->Run(StartNewGame); });
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"卡片无法保存！"});
    EXPECT_EQ(HeldCards(), held);

    // Once it can be written, a new game empties it without a word.
    player_->ClearRecords();
    // No fault now: the file empties and no message is shown.
    player_->Run(StartNewGame);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
    EXPECT_EQ(HeldCards(), std::vector<OwnedCard>{});
  }
}

TEST_F(CardsTest, ACardWhoseUseCannotBeWrittenDoesNotAct) {
  StartGame();
  for (Unwritable how : EveryUnwritable) {
    // One card held and two held, so the check covers both a row that would leave and one that
    // would only count down.
    for (int held : {1, 2}) {
      SCOPED_TRACE(std::string(Describe(how)) + ", held " + std::to_string(held));
      GiveCards({{"时光卡", held, 5}});
      TotalDays = 30;
      const std::string before = ReadFileBytes(OwnedCardsFile);
      const std::string day = player_->Caption(DayLabel);
      std::vector<std::vector<std::string>> listed;
      player_->ClearRecords();
      {
        UnwritableFolder fault(folder_ + "/dat", how);
        player_->AnswerWith("use the card three times", [&](Player& p) {
          // Three uses in one opening, each failing with its own message, answered by the three
          // queued OKs.
          for (int i = 0; i < 3; ++i) p.DoubleClickRow(CardListView, 0);
          listed = ListedCards();
          p.RightPressOn(CardListView);
        });
        for (int i = 0; i < 3; ++i) player_->Answer(MessageOkButton);
        player_->PressOn(CardSpot);
        // Checked inside the fault, while nothing could have written the file.
        EXPECT_TRUE(ReadFileBytes(OwnedCardsFile) == before);
      }
      EXPECT_EQ(player_->PlannedLeft(), 0u);
      EXPECT_EQ(player_->Messages(), std::vector<std::string>(3, "卡片无法保存！"));
      EXPECT_EQ(TotalDays, 30);
      EXPECT_EQ(player_->Caption(DayLabel), day);
      // The row keeps its count after the three failed uses.
      EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{"时光卡", std::to_string(held)}}));
      const std::vector<std::string> sounds = player_->Sounds();
      // Other sounds may be recorded, but never the card-use sound.
      EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "snd\\c02.mp3"), 0);

      // Writable again, one use is one use.
      InCardWindow([](Player& p) { p.DoubleClickRow(CardListView, 0); });
      EXPECT_EQ(TotalDays, 33);
      const std::vector<OwnedCard> left = held == 1 ? std::vector<OwnedCard>{} : std::vector<OwnedCard>{{"时光卡", 1, 5}};
      EXPECT_EQ(HeldCards(), left);
    }
  }
}

TEST_F(CardsTest, DrawnCardIsKnownByItsNameWhateverCityGaveIt) {
  std::vector<std::string> names = TenNames;
  // City 1's entry becomes "快乐", so the city 1 journey draws "快乐卡" with third field 1.
  names[0] = "快乐";
  WriteCardTable(names);
  StartGame();
  Journey();  // city 1
  Happiness = 50;
  std::string description;
  InCardWindow([&](Player& p) {
    p.DoubleClickRow(CardListView, 0);
    description = p.Caption(CardDescriptionLabel);
  });
  // The card acts by its name, raising happiness 50→70 like 快乐卡, while its description still comes
  // from record 1.
  EXPECT_EQ(Happiness, 70);
  EXPECT_EQ(description, "说明1");
  EXPECT_EQ(HeldCards(), std::vector<OwnedCard>{});
}

}  // namespace
