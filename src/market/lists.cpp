/*
 * Helpers over the two report lists. A market row gives goods and city price; a warehouse row
 * gives goods, purchase price and quantity. Both are read back from cell text on every call.
 * FreeCapacity and WarehouseValue sum over the warehouse rows. The fill functions put a suggested
 * quantity in the box, and the double-click handlers fill it before buying or selling.
 */
#include "market/lists.h"

#include "frame/main_units.h"
#include "market/town.h"
#include "sound.h"
#include "state/game_state.h"
#include "text.h"

int32_t FreeCapacity() {
  int rows = ListRowCount(StockList);
  int32_t sum = 0;
  for (int r = 0; r < rows; ++r) {
    // Truncated after every row, as a whole-number sum.
    sum = TruncateToInt32(static_cast<double>(sum) + ToNumber(ListGetCellText(StockList, r, 2)));
  }
  // For example, capacity 150 with rows holding 100 and 60 gives -10.
  return TruncateToInt32(static_cast<double>(WarehouseCapacity) - static_cast<double>(sum));
}

int32_t StockHasGoods(const std::string& name) { return ListFindRow(StockList, name) != -1 ? 1 : 0; }

void MarketListSound() { PlaySound("snd\\bs02.wav"); }
void StockListSound() { PlaySound("snd\\bs02.wav"); }

void FillBuyQuantity() {
  int64_t row = ReadNumberProperty(MarketList, PropSelectedRow);
  if (row == -1) return;
  int32_t price = TruncateToInt32(ToNumber(ListGetCellText(MarketList, static_cast<int>(row), 1)));
  // A zero price would divide by zero, so the box keeps its text.
  if (price == 0) return;
  // Cash over price, for example 1000 wen at 300 gives 3; the result is then capped by free space,
  // so with 2 free the box reads 2.
  WriteProperty(QuantityBox, PropContent,
                ToText(IntegerDivide(static_cast<double>(Money), static_cast<double>(price))));
  int32_t free = FreeCapacity();
  if (ToNumber(ReadTextProperty(QuantityBox, PropContent)) - free > CompareTolerance) {
    WriteProperty(QuantityBox, PropContent, ToText(free));
  }
}

void FillSellQuantity() {
  int64_t row = ReadNumberProperty(StockList, PropSelectedRow);
  if (row == -1) return;
  WriteProperty(QuantityBox, PropContent, ListGetCellText(StockList, static_cast<int>(row), 2));
}

// Filling first makes a double click buy as much as both cash and space allow.
void OnMarketDoubleClick() {
  FillBuyQuantity();
  BuyGoods();
}

void OnStockDoubleClick() {
  FillSellQuantity();
  SellGoods();
}

int64_t WarehouseValue() {
  int64_t value = 0;
  int rows = ListRowCount(StockList);
  for (int r = 0; r < rows; ++r) {
    double price = ToNumber(ListGetCellText(StockList, r, 1));
    double quantity = ToNumber(ListGetCellText(StockList, r, 2));
    // Truncated after each row: two rows worth 10.5 each sum to 20, not 21.
    value = TruncateToInt64(static_cast<double>(value) + price * quantity);
  }
  return value;
}
