#pragma once
// The market and warehouse lists and the quantity box. Both lists hold their
// data only as cell texts, turned into numbers at each use.
#include <cstdint>
#include <string>

// WarehouseCapacity minus the quantities held; negative when over-full.
int32_t FreeCapacity();
// Purchase price times quantity over the warehouse, truncated after each
// row; 64 bits, so a large warehouse is still counted right.
int64_t WarehouseValue();
// 1 when StockList has a row of these goods, else 0.
int32_t StockHasGoods(const std::string& name);

void MarketListSound();
void StockListSound();
// The most the cash pays for and the warehouse takes.
void FillBuyQuantity();
// Everything held of the selected goods.
void FillSellQuantity();
void OnMarketDoubleClick();
void OnStockDoubleClick();

// The step buttons: one up or down; 5000 up gives 1 and 0 down gives 5000,
// any other number steps on past the ends.
void QuantityUp();
void QuantityDown();
