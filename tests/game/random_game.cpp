#include "random_game.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "cards/card_units.h"
#include "fixed_machine.h"
#include "frame.h"
#include "market/lists.h"

namespace {

// Each city's card has a different effect.
const std::vector<std::string> CardNames = {"名声", "清仓", "停留", "健康", "时光",
                                            "快乐", "天使", "降息", "增值", "升级"};

constexpr std::array<Unit, 10> CitySpots = {CitySpot1, CitySpot2, CitySpot3, CitySpot4, CitySpot5,
                                            CitySpot6, CitySpot7, CitySpot8, CitySpot9, CitySpot10};

// Prices far apart, so that a trader who buys low and sells high pays for
// houses and services; some goods cost fame when sold.
const std::vector<Goods>& TradedGoods() {
  static const std::vector<Goods> goods = [] {
    std::vector<Goods> all;
    for (int i = 0; i < 14; ++i) {
      Goods g{"货" + std::to_string(i), 1 + i, 100 + 150 * i};
      if (i % 2 == 1) {
        g.disreputable = true;
        g.lowestFameLoss = 10;
        g.highestFameLoss = 90;
      }
      all.push_back(g);
    }
    return all;
  }();
  return goods;
}

// The price as a share of the highest the goods table gives these goods.
double ShareOfHighest(const std::string& name, const std::string& price) {
  for (const Goods& g : TradedGoods()) {
    if (g.name == name) return ToNumber(price) / static_cast<double>(g.highest.whole);
  }
  return 1;
}

// The rows as the save's tables hold them: names as they stand, numbers as
// their whole part within 32 bits.
Rows AsSaved(const Rows& rows) {
  Rows saved = rows;
  for (auto& row : saved) {
    for (size_t c = 1; c < row.size(); ++c) {
      const int64_t whole = std::clamp<int64_t>(TruncateToInt64(ToNumber(row[c])), INT32_MIN, INT32_MAX);
      row[c] = ToText(static_cast<long long>(whole));
    }
  }
  return saved;
}

bool Shows(const Player& p, const std::string& message) {
  const auto& messages = p.Messages();
  return std::find(messages.begin(), messages.end(), message) != messages.end();
}

}  // namespace

void RandomGameTest::SetUp() {
  SavesTest::SetUp();
  WriteSetting("分值", "卡片几率", "1");
  WriteCardTable(CardNames);
  WriteGoods(TradedGoods());
}

void RandomGameTest::Play(uint32_t seed, int steps) {
  random_.seed(seed);
  saves_.clear();
  // Some games end in deaths, some never do.
  WriteSetting("分值", "健康", ToText(Uniform(0, 5)));
  WriteSetting("分值", "快乐", ToText(Uniform(0, 5)));
  // Price events on 2 to 4 journeys in 10.
  WriteSetting("随机数", "几率", ToText(Uniform(1, 3)));
  journeyWeight_ = Uniform(4, 24);
  player_.reset();
  player_ = std::make_unique<Player>(seed, 1000);
  player_->AnswerUnplannedWith([this](Player& p, const std::string& role) { AnswerAnyWindow(p, role); });
  step_ = 0;
  std::string action = "start";
  try {
    StartGame();
    // The program folder has no card file yet.
    ASSERT_FALSE(fs::exists(CardFile()));
    action = SaveAnew();
    for (step_ = 1; step_ <= steps && !HasFailure(); ++step_) {
      action = "?";
      player_->ClearRecords();
      SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step_));
      // Time passes between the player's actions; the fame a sale costs is
      // drawn from the clock.
      FixTickCount(1000 + 500 * int64_t{step_} + Uniform(0, 499));
      const std::vector<int64_t> before = OffTheBeatenTrack();
      action = Step();
      hotKeyInNextMessage_ = false;
      ClosePopup();
      const std::vector<int64_t> after = OffTheBeatenTrack();
      if (!after.empty() && after != before) action += ", then " + SaveAnew();
      if (player_->EndedWith().has_value()) ADD_FAILURE() << "the game ended after " << action;
    }
    for (SavedGame& saved : saves_) {
      if (HasFailure()) break;
      SCOPED_TRACE("seed " + std::to_string(seed) + ", the last loads");
      if (!saved.loaded) LoadAndCompare(saved);
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << "seed " << seed << ", step " << step_ << " (" << action << "): " << e.what();
  }
  player_->AnswerUnplannedWith(nullptr);
}

std::string RandomGameTest::Step() {
  struct Action {
    int weight;
    std::string (RandomGameTest::*act)();
  };
  // Journeys weigh differently in every game: some reach its end, some stay
  // in its first days.
  const std::vector<Action> actions = {
      {journeyWeight_, &RandomGameTest::Journey},
      {4, &RandomGameTest::Buy},
      {4, &RandomGameTest::Sell},
      {1, &RandomGameTest::UseService},
      {1, &RandomGameTest::Upgrade},
      {1, &RandomGameTest::Repay},
      {1, &RandomGameTest::UseCardsFromTheTab},
      {1, &RandomGameTest::UseCardsOverAMessage},
      {1, &RandomGameTest::Restart},
      {3, &RandomGameTest::SaveAnew},
      {2, &RandomGameTest::LoadAnEarlierSave},
  };
  std::vector<int> weights;
  for (const Action& a : actions) weights.push_back(a.weight);
  const size_t picked = std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_);
  return (this->*actions[picked].act)();
}

std::string RandomGameTest::Journey() {
  const int city = Uniform(1, 10);
  player_->PressOn(CitySpots[static_cast<size_t>(city - 1)]);
  return "journey to city " + std::to_string(city);
}

std::string RandomGameTest::Trade(const std::string& verb, Unit list, Unit button, int row,
                                  const std::string& quantity) {
  if (quantity.empty()) {
    player_->DoubleClickRow(list, row);
    return verb + " " + ReadTextProperty(QuantityBox, PropContent) + " of row " + std::to_string(row) +
           " by a double click";
  }
  player_->ClickRow(list, row);
  player_->Type(QuantityBox, quantity);
  player_->Click(button);
  return verb + " " + quantity + " of row " + std::to_string(row);
}

std::string RandomGameTest::Buy() {
  const int rows = ListRowCount(MarketList);
  if (rows == 0) {
    player_->Click(BuyButton);
    return "buy from an empty market";
  }
  int row = Uniform(0, rows - 1);
  // Mostly the goods cheapest for their range.
  if (Chance(0.8)) {
    auto share = [](int r) {
      const std::string name = ListGetCellText(MarketList, r, 0);
      return StockHasGoods(name) ? 2.0 : ShareOfHighest(name, ListGetCellText(MarketList, r, 1));
    };
    for (int r = 0; r < rows; ++r) {
      if (share(r) < share(row)) row = r;
    }
  }
  const double price = std::max(1.0, ToNumber(ListGetCellText(MarketList, row, 1)));
  const auto affordable =
      static_cast<long long>(std::max<double>(1, std::min<double>(FreeCapacity(), static_cast<double>(Money) / price)));
  std::string quantity;
  switch (Uniform(0, 9)) {
    case 0:
      quantity = ToText(affordable) + ".5";
      break;
    case 1:
      quantity = OneOf<std::string>({"0.5", "0", "-2", "1e30", "1000000000000000000000000000000"});
      break;
    case 2:
      quantity = ToText(FreeCapacity() + 1);
      break;
    case 3:
      quantity = "00" + ToText(affordable);
      break;
    case 4:
    case 5:
      quantity = ToText(static_cast<long long>(Uniform(1, static_cast<int>(std::min(affordable, 1000LL)))));
      break;
    default:
      break;  // the most it can take
  }
  return Trade("buy", MarketList, BuyButton, row, quantity);
}

std::string RandomGameTest::Sell() {
  const int rows = ListRowCount(StockList);
  if (rows == 0) {
    player_->Click(SellButton);
    return "sell from an empty warehouse";
  }
  int row = Uniform(0, rows - 1);
  // Mostly goods the market pays more for than they cost; else wait for a better city.
  if (Chance(0.8)) {
    auto gain = [](int r) {
      const int market = ListFindRow(MarketList, ListGetCellText(StockList, r, 0));
      if (market == -1) return 0.0;
      return ToNumber(ListGetCellText(MarketList, market, 1)) /
             std::max(1.0, ToNumber(ListGetCellText(StockList, r, 1)));
    };
    for (int r = 0; r < rows; ++r) {
      if (gain(r) > gain(row)) row = r;
    }
    if (gain(row) <= 1.2) return Journey();
  }
  const double held = ToNumber(ListGetCellText(StockList, row, 2));
  std::string quantity;
  switch (Uniform(0, 9)) {
    case 0:
      quantity = ToText(held / 2);
      break;
    case 1:
      quantity = ToText(held + 1);
      break;
    case 2:
      quantity = OneOf<std::string>({"0.5", "1.5", "0"});
      break;
    case 3:
    case 4:
      quantity = ToText(static_cast<long long>(Uniform(1, std::max(1, TruncateToInt32(held)))));
      break;
    default:
      break;  // everything held
  }
  return Trade("sell", StockList, SellButton, row, quantity);
}

std::string RandomGameTest::UseService() {
  const Unit service = OneOf<Unit>({DoctorButton, OutingButton, TempleButton});
  player_->Click(service);
  return service.role;
}

std::string RandomGameTest::Repay() {
  player_->Click(RepayButton);
  return "repay";
}

std::string RandomGameTest::Restart() {
  player_->Click(RestartButton);
  return "restart";
}

std::string RandomGameTest::Upgrade() {
  // Up to the levels the cash pays for, with a fraction.
  const double affordable = static_cast<double>(Money) / 10000 * Uniform(1, 100) / 100;
  const std::string levels = OneOf<std::string>(
      {ToText(affordable), "1.5", "2.25", "0.5", "1e30", "1000000000000000000000000000000", "48213"});
  player_->Type(UpgradeLevelsBox, levels);
  player_->Click(UpgradeHouseButton);
  return "upgrade by " + levels;
}

std::string RandomGameTest::UseCardsFromTheTab() {
  if (Chance(0.5)) {
    player_->PressOn(CardSpot);
    return "cards from the card tab";
  }
  player_->PressHotKey(HotKeyCtrl, KeyCodeF);
  return "cards by Ctrl+F";
}

std::string RandomGameTest::UseCardsOverAMessage() {
  hotKeyInNextMessage_ = true;
  player_->Click(StatisticsButton);
  return "cards by Ctrl+F over the statistics";
}

std::string RandomGameTest::SaveAnew() {
  const std::string file = SaveFile("s" + std::to_string(saves_.size()) + ".sav");
  player_->ClearRecords();
  Save(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  const bool cards = fs::exists(CardFile());
  saves_.push_back({file, step_, Now(), ListRows(MarketList, 2), ListRows(StockList, 3),
                    cards ? AsTexts(Records(CardFile(), 3)) : Rows{}});
  return "save " + file + (cards ? "" : " without a card file");
}

std::string RandomGameTest::LoadAnEarlierSave() {
  SavedGame& saved = saves_[static_cast<size_t>(Uniform(0, static_cast<int>(saves_.size()) - 1))];
  LoadAndCompare(saved);
  return "load " + saved.file;
}

void RandomGameTest::LoadAndCompare(SavedGame& saved) {
  SCOPED_TRACE("loading " + saved.file + " of step " + std::to_string(saved.step) + ", saved as " +
               ::testing::PrintToString(saved.game));
  saved.loaded = true;
  // Only a game past its first day asks before it is given up.
  const std::vector<std::string> question = Day > 1 ? std::vector<std::string>{Question} : std::vector<std::string>{};
  player_->ClearRecords();
  Load(saved.file);
  ASSERT_FALSE(Shows(*player_, "读取存档失败！")) << ::testing::PrintToString(player_->Messages());
  EXPECT_EQ(player_->Messages(), question);
  EXPECT_FALSE(IsWindowLoaded(SettingsWindow));
  EXPECT_EQ(Now(), saved.game);
  EXPECT_EQ(ListRows(MarketList, 2), AsSaved(saved.market));
  EXPECT_EQ(ListRows(StockList, 3), AsSaved(saved.stock));
  EXPECT_EQ(AsTexts(Records(CardFile(), 3)), saved.cards);
}

void RandomGameTest::AnswerAnyWindow(Player& p, const std::string& role) {
  if (role == MessageWindow.role) {
    // Ctrl+F reaches the card window whatever message is up.
    if (!IsWindowLoaded(CardWindow) && (hotKeyInNextMessage_ || Chance(0.35))) {
      everyCard_ = std::exchange(hotKeyInNextMessage_, false) && Chance(0.5);
      p.PressHotKey(HotKeyCtrl, KeyCodeF);
      everyCard_ = false;
    }
    if (IsWindowLoaded(MessageWindow)) p.Click(MessageOkButton);
  } else if (role == ConfirmWindow.role) {
    // Always again after a game: a declined one ends the program.
    const bool restart = p.Caption(QuestionLabel) == "你确定要重新开始游戏吗？";
    if (restart && Chance(0.5)) {
      p.Click(ConfirmCancelButton);
      return;
    }
    // The old game's cards are still held while the new one makes its first
    // journey: used over its price event, they carry into the new game.
    hotKeyInNextMessage_ = Chance(0.5);
    p.Click(ConfirmOkButton);
  } else if (role == CardWindow.role) {
    UseSomeCards(p);
    if (IsWindowLoaded(CardWindow)) p.RightPressOn(CardListView);
  } else if (role == InputWindow.role) {
    p.Type(NameBox, "行商");
    p.Click(NameOkButton);
  } else if (role == ResultWindow.role) {
    p.Click(ResultCloseButton);
  } else if (role == SettingsWindow.role) {
    // Left open by a refused load.
    CloseWindow(SettingsWindow);
  } else {
    throw PlayerFailure("no answer for the window " + role);
  }
}

// What only cards, sales and fractions reach, and saves once refused: each
// new such state is saved more often than the rest. Empty on the beaten track.
std::vector<int64_t> RandomGameTest::OffTheBeatenTrack() {
  if (Day >= 1 && Fame >= 1 && TotalDays == 30 && DebtGrowth == StartDebtGrowth &&
      WarehouseCapacity - 150 == 30 * (HouseLevel - 1))
    return {};
  return {Day < 1, Fame < 1, TotalDays, Bits(DebtGrowth), HouseLevel, WarehouseCapacity};
}

void RandomGameTest::UseSomeCards(Player& p) {
  // Now and then every card held, for effects far beyond a day's.
  for (int n = everyCard_ || Chance(0.3) ? INT32_MAX : Uniform(0, 3); n > 0 && ListRowCount(CardListView) > 0; --n) {
    const int row = Uniform(0, ListRowCount(CardListView) - 1);
    if (Chance(0.3)) p.ClickRow(CardListView, row);
    p.DoubleClickRow(CardListView, row);
  }
}

void RandomGameTest::ClosePopup() {
  if (!IsWindowLoaded(CardDrawWindow)) return;
  if (Chance(0.5)) {
    player_->Tick(CardPopupTimer);
  } else {
    player_->Deactivate(CardDrawWindow);
  }
}
