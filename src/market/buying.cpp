#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "market/lists.h"
#include "market/town.h"
#include "sound.h"
#include "state/game_state.h"
#include "state/status.h"
#include "state/wen.h"
#include "text.h"

void BuyGoods() {
  int64_t selected = ReadNumberProperty(MarketList, PropSelectedRow);
  if (selected == -1) {
    ShowMessage("你到底要买什么东西？");
    return;
  }
  int row = static_cast<int>(selected);
  double typed = ToNumber(ReadTextProperty(QuantityBox, PropContent));
  if (typed - 1 < -CompareTolerance) {
    ShowMessage("买多少？");
    return;
  }
  std::string name = ListGetCellText(MarketList, row, 0);
  if (StockHasGoods(name) == 1) {
    ShowMessage("仓库内已存在该商品");
    return;
  }
  int32_t price = TruncateToInt32(ToNumber(ListGetCellText(MarketList, row, 1)));
  // Only whole units are paid for; two 32-bit factors always fit 64 bits.
  int64_t cost = int64_t{price} * TruncateToInt32(typed);
  if (cost > Money) {
    ShowMessage("现金不足！");
    return;
  }
  // The space test takes the quantity as typed, fraction and all.
  if (typed - FreeCapacity() > CompareTolerance) {
    ShowMessage("你没有那么大的房子乘放这些东西！");
    return;
  }
  Money = SubtractWen(Money, cost);
  ListInsertRow(StockList, name, price);
  int last = ListRowCount(StockList) - 1;
  ListSetCellText(StockList, last, 1, ToText(static_cast<long long>(ListGetRowData(StockList, last))));
  // The box text is kept as typed ("007" stays "007").
  ListSetCellText(StockList, last, 2, ReadTextProperty(QuantityBox, PropContent));
  ShowMoney();
  PlayMp3(1, "snd\\q02.mp3");
}
