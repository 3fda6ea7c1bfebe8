#include "cards/card_effects.h"

#include <cmath>
#include <cstdint>

#include "cards/card_tables.h"
#include "cards/card_units.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "frame/table_list.h"
#include "market/lists.h"
#include "sound.h"
#include "state/game_state.h"
#include "state/status.h"
#include "state/wen.h"
#include "store.h"
#include "text.h"

namespace {

// Steps of the state saturate (AddPoints) rather than wrap on a value a
// loaded game could have pushed to the edge.
int32_t AtMost100(int32_t value) { return value > 100 ? 100 : value; }

void RaiseStatus(int32_t& value) { value = AtMost100(AddPoints(value, 20)); }

// The warehouse goes at its purchase prices, its total kept in 64 bits so
// that a warehouse worth more than 32 bits is paid in full.
void SellWholeWarehouse() {
  Money = AddWen(Money, WarehouseValue());
  ListClear(StockList);
}

// Names other than the ten change nothing.
void ApplyCardEffect(const std::string& cardName) {
  if (cardName == "健康卡") {
    RaiseStatus(Health);
  } else if (cardName == "降息卡") {
    DebtGrowth = LoweredDebtGrowth;
  } else if (cardName == "快乐卡") {
    RaiseStatus(Happiness);
  } else if (cardName == "名声卡") {
    RaiseStatus(Fame);
  } else if (cardName == "增值卡") {
    RaiseStatus(Health);
    RaiseStatus(Happiness);
    RaiseStatus(Fame);
  } else if (cardName == "清仓卡") {
    SellWholeWarehouse();
  } else if (cardName == "升级卡") {
    HouseLevel = AddPoints(HouseLevel, 3);
    WarehouseCapacity = AddPoints(WarehouseCapacity, 90);
  } else if (cardName == "时光卡") {
    TotalDays = AddPoints(TotalDays, 3);
  } else if (cardName == "天使卡") {
    Health = Happiness = Fame = 100;
    if (Debt != 0) Debt = 1000;
  } else if (cardName == "停留卡") {
    Day = AddPoints(Day, -1);
  }
}

// One card of the kind in this row less among the player's cards; false,
// with the file as it was, when that cannot be written. `last` tells whether
// it was the kind's last card.
bool ConsumeCard(int64_t row, bool& last) {
  if (OpenDatabase(OwnedCardsFile) == 0) return false;
  GotoRecord(row + 1);
  const double held = ReadFieldDouble(2);
  last = std::fabs(held - 1) <= CompareTolerance;
  const bool consumed = last ? DeleteRecord() != 0 && PurgeDeleted() != 0
                             : ModifyRecord({std::nullopt, Value(static_cast<double>(TruncateToInt32(held - 1)))}) != 0;
  CloseDatabase();
  return consumed;
}

}  // namespace

void UseCard() {
  CardListSelection = static_cast<int32_t>(ReadNumberProperty(CardListView, PropSelectedRow));
  if (CardListSelection == -1) return;
  // The card goes first: a card whose use cannot be written down must not
  // act, or it could act again and again.
  const std::string name = ListGetCellText(CardListView, CardListSelection, 0);
  bool last = false;
  if (!ConsumeCard(ReadNumberProperty(CardListView, PropSelectedRow), last)) {
    ShowMessage("卡片无法保存！");
    return;
  }
  ApplyCardEffect(name);
  ShowMoney();
  ShowDebt();
  RefreshStatus();
  PlayMp3(1, "snd\\c02.mp3");
  LoadTableIntoList(OwnedCardsFile, CardListView, 2);
  if (!last) WriteProperty(CardListView, PropSelectedRow, int64_t{CardListSelection});
}
