/*
 * Runs one day after a journey. AdvanceDay counts the day and ends the game after its last one
 * before anything else changes. Otherwise it grows the debt, rebuilds the market from the goods
 * table, takes the daily losses, and either reports a death or rolls a price event, which picks
 * among the rebuilt rows.
 */
#include "state/day_step.h"

#include <cmath>

#include "frame.h"
#include "frame/dialog_units.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "random.h"
#include "sound.h"
#include "state/game_state.h"
#include "state/goods_table.h"
#include "state/new_game.h"
#include "state/price_event.h"
#include "state/status.h"
#include "store.h"
#include "text.h"

namespace {

bool MainWindowVisible() { return ReadNumberProperty(MainWindow, PropVisible) != 0; }

// A debt of 1000 becomes 1200.0000476..., truncated to 1200; any fraction is dropped each day.
void GrowDebt() {
  // The float factor widens exactly, so 1.2 counts as 1.2000000476837158.
  Debt = TruncateToInt64(static_cast<double>(Debt) * static_cast<double>(DebtGrowth));
  ShowDebt();
}

// The death message of the first value found below 1, or "" when none.
std::string DeathCause() {
  if (Health < 1) return "你因疲劳过度不幸离开人世，";
  if (Happiness < 1) return "沉闷的世间最终使你自杀了，";
  if (Fame < 1) return "在人们的指责声中你被谋杀了，";
  return "";
}

}  // namespace

void RebuildMarket() {
  ListClear(MarketList);
  SeedRandom();
  OpenGoodsTable();
  int64_t records = RecordCount();
  for (int64_t i = 1; i <= records; ++i) {
    GotoRecord(i);
    std::string name = ReadFieldText(1);
    int32_t lowest = ReadFieldInt32(2);
    int32_t highest = ReadFieldInt32(3);
    ListInsertRow(MarketList, name, RandomInt(lowest, highest));
  }
  // Prices go in first as row data and are copied into column 1 as text in a second pass.
  int rows = ListRowCount(MarketList);
  for (int r = 0; r < rows; ++r) {
    ListSetCellText(MarketList, r, 1, ToText(ListGetRowData(MarketList, r)));
  }
  CloseDatabase();
  // On the last day every good stays on offer.
  if (Day != TotalDays) {
    SeedRandom();
    // Rows 0..10 are drawn whatever the list's length; a row past the end
    // removes nothing.
    for (int i = 0; i < 3; ++i) ListDeleteRow(MarketList, RandomInt(1, 11) - 1);
  }
}

void AdvanceDay() {
  if (MainWindowVisible()) PlaySound("snd\\bs01.wav");
  Day = TruncateToInt32(static_cast<double>(Day) + 1);
  // With TotalDays 30, reaching day 31 opens the result window, and none of the day's other steps
  // run.
  if (std::fabs(static_cast<double>(Day) - (static_cast<double>(TotalDays) + 1)) <= CompareTolerance) {
    LoadWindow(ResultWindow, NoOwner, true);
    return;
  }
  ShowDay();
  if (Day == TotalDays && ListRowCount(StockList) != 0) {
    ShowMessage("今天是最后一天，所有的商品都要卖出去，要不作废了。");
  }
  GrowDebt();
  RebuildMarket();
  // Losses follow the rebuild: health 5 with a loss of 5 leaves 0, and the game ends this day.
  Health = TruncateToInt32(static_cast<double>(Health) - static_cast<double>(DailyHealthLoss));
  Happiness = TruncateToInt32(static_cast<double>(Happiness) - static_cast<double>(DailyHappinessLoss));
  RefreshStatus();
  std::string cause = DeathCause();
  if (!cause.empty()) {
    ShowMessage(cause + WifeEpilogue());
    PlayMp3(1, "snd\\s01.mp3");
    AskPlayAgain();
    return;
  }
  if (MainWindowVisible()) RollRandomEvent();
}

std::string WifeEpilogue() {
  SeedRandom();
  switch (RandomInt(1, 3)) {
    case 1: return "你妻子嫁了个有钱的丈夫！";
    case 2: return "你妻子乐呵呵的说:早该这样了...";
    default: return "你妻子收拾你的产业继续你的事业。";
  }
}
