#include <cmath>

#include "clock.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "market/town.h"
#include "random.h"
#include "sound.h"
#include "state/game_state.h"
#include "state/goods_table.h"
#include "state/status.h"
#include "state/wen.h"
#include "store.h"
#include "text.h"

namespace {

// Disreputable goods cost fame when sold; goods the table does not know cost
// none. The message is shown while the table is still open.
void LoseFameFor(const std::string& name) {
  // The goods table is opened here and closed at the end, whether or not the goods are found.
  OpenGoodsTable();
  if (FindRecord(name) != 0 && ReadFieldYesNo(8)) {
    SeedRandom(static_cast<uint64_t>(TickCount()));
    // Fields 9 and 10 bound the random fame loss.
    int32_t loss = RandomInt(ReadFieldInt32(9), ReadFieldInt32(10));
    Fame = AddPoints(Fame, -int64_t{loss});
    ShowMessage("人们在默默的谴责你，你的名声下降了" + ToText(loss));
  }
  CloseDatabase();
}

}  // namespace

// Sells from the warehouse at the city's price, taken from the market list. Before selling, it
// checks the selection, the quantity, that the city has a buyer, and that enough stock is held.
// The stock cell drops by the typed quantity, fraction included, while cash rises by whole units
// only. A row reaching zero is removed. Happiness rises by 2 for a sale above the purchase price
// and falls by 5 otherwise.
void SellGoods() {
  int64_t selected = ReadNumberProperty(StockList, PropSelectedRow);
  if (selected == -1) {
    ShowMessage("你想卖什么东西？");
    return;
  }
  int row = static_cast<int>(selected);
  double typed = ToNumber(ReadTextProperty(QuantityBox, PropContent));
  if (typed - 1 < -CompareTolerance) {
    ShowMessage("卖多少啊？");
    return;
  }
  std::string name = ListGetCellText(StockList, row, 0);
  int marketRow = ListFindRow(MarketList, name);
  if (marketRow == -1) {
    ShowMessage(CurrentCity + "里好像没有收购" + name + "的！");
    return;
  }
  int32_t sold = TruncateToInt32(typed);
  // Both sides are truncated: 3 held and 3.7 typed passes, as 3 against 3.
  if (TruncateToInt32(ToNumber(ListGetCellText(StockList, row, 2))) < sold) {
    ShowMessage("我告诉你：根本就没有那么多的东西！！！");
    return;
  }
  int32_t cityPrice = TruncateToInt32(ToNumber(ListGetCellText(MarketList, marketRow, 1)));
  // For example, 10 held and 2.5 typed leaves 7.5, while only 2 units are paid for.
  ListSetCellText(StockList, row, 2, ToText(ToNumber(ListGetCellText(StockList, row, 2)) - typed));
  LoseFameFor(name);
  // Selling at the purchase price is no gain.
  double purchasePrice = ToNumber(ListGetCellText(StockList, row, 1));
  Happiness = AddPoints(Happiness, cityPrice - purchasePrice > CompareTolerance ? 2 : -5);
  // The row is deleted only after its purchase price has been read above.
  if (std::fabs(ToNumber(ListGetCellText(StockList, row, 2))) <= CompareTolerance) ListDeleteRow(StockList, row);
  Money = AddWen(Money, int64_t{sold} * cityPrice);
  ShowMoney();
  RefreshStatus();
  PlayMp3(1, "snd\\q02.mp3");
}
