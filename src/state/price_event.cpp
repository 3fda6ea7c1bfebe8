/*
 * Decides after a journey whether a price event happens and carries it out. RollRandomEvent maps
 * the event level to winning draws; PriceEvent changes one market row's price by the goods table's
 * factor and shows that table's story.
 */
#include "state/price_event.h"

#include <cmath>

#include "frame.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "random.h"
#include "state/game_state.h"
#include "state/goods_table.h"
#include "state/settings_values.h"
#include "store.h"
#include "text.h"

namespace {

// Level 1 or below, including the 0 a missing setting gives, wins on 2 of 10 draws, level 2 on 3,
// level 3 on 4; any higher level never wins.
bool Wins(int32_t level, int32_t r) {
  if (level < 2) return r == 2 || r == 4;
  if (level == 2) return r == 2 || r == 4 || r == 7;
  if (level == 3) return r == 2 || r == 4 || r == 7 || r == 9;
  return false;
}

}  // namespace

void RollRandomEvent() {
  int32_t level = ReadSettingNumber("随机数", "几率");
  // Continues the sequence the day step seeded.
  int32_t r = RandomInt(1, 10);
  if (Wins(level, r)) PriceEvent();
}

void PriceEvent() {
  SeedRandom();
  int rows = ListRowCount(MarketList);
  // An empty market has no row to change.
  if (rows < 1) return;
  int row = RandomInt(1, rows) - 1;
  std::string name = ListGetCellText(MarketList, row, 0);
  int32_t price = TruncateToInt32(ToNumber(ListGetCellText(MarketList, row, 1)));
  bool rise = RandomInt(1, 2) == 1;
  OpenGoodsTable();
  if (FindRecord(name) == 0) {
    CloseDatabase();
    return;
  }
  std::string message;
  double changed;
  // A price of 50 with factor 2 rises to 100; falling with divisor 4 gives 12.5, truncated to 12.
  if (rise) {
    message = CurrentCity + ReadFieldText(4);
    changed = static_cast<double>(price) * ReadFieldDouble(5);
  } else {
    message = CurrentCity + ReadFieldText(6);
    changed = static_cast<double>(price) / ReadFieldDouble(7);
  }
  CloseDatabase();
  // A divisor of 0 gives no finite price; the floor of 1 applies to it too.
  int32_t newPrice = std::isfinite(changed) ? TruncateToInt32(changed) : 1;
  if (newPrice < 1) newPrice = 1;
  ListSetCellText(MarketList, row, 1, ToText(newPrice));
  ShowMessage(message);
}
