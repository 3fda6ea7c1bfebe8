#pragma once
// A game entered from the menu whose market and warehouse the test lays out
// row by row, and a way to answer the messages a handler shows.
#include <string>
#include <vector>

#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "game_fixture.h"
#include "state/game_state.h"

struct StockItem {
  std::string name, price, quantity;
};

class MarketTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NoPriceEvents();
    StartGame();
  }

  // Market rows of name and price text; nothing selected.
  void Market(const std::vector<std::pair<std::string, std::string>>& rows) {
    ListClear(MarketList);
    for (const auto& [name, price] : rows) {
      ListInsertRow(MarketList, name, 1);
      ListSetCellText(MarketList, ListRowCount(MarketList) - 1, 1, price);
    }
    WriteProperty(MarketList, PropSelectedRow, int64_t{-1});
  }
  void Stock(const std::vector<StockItem>& rows) {
    ListClear(StockList);
    for (const StockItem& s : rows) {
      ListInsertRow(StockList, s.name, 1);
      int last = ListRowCount(StockList) - 1;
      ListSetCellText(StockList, last, 1, s.price);
      ListSetCellText(StockList, last, 2, s.quantity);
    }
    WriteProperty(StockList, PropSelectedRow, int64_t{-1});
  }
  std::vector<StockItem> StockRows() const {
    std::vector<StockItem> rows;
    for (int r = 0; r < ListRowCount(StockList); ++r) {
      rows.push_back({ListGetCellText(StockList, r, 0), ListGetCellText(StockList, r, 1),
                      ListGetCellText(StockList, r, 2)});
    }
    return rows;
  }
  std::string Box() const { return ReadTextProperty(QuantityBox, PropContent); }

  // Clicks the button with `messages` messages closed by OK; records start
  // afresh, and every planned answer must have been used.
  void Press(Unit button, int messages = 0) {
    player_->ClearRecords();
    for (int i = 0; i < messages; ++i) player_->Answer(MessageOkButton);
    player_->Click(button);
    EXPECT_EQ(player_->PlannedLeft(), 0u);
  }
  // The caption of a unit read while each message is open, then OK.
  void ReadUnderMessage(Unit unit, std::string& into) {
    player_->AnswerWith("read under the message", [unit, &into](Player& p) {
      into = p.Caption(unit);
      p.Click(MessageOkButton);
    });
  }
};

inline bool operator==(const StockItem& a, const StockItem& b) {
  return a.name == b.name && a.price == b.price && a.quantity == b.quantity;
}
inline void PrintTo(const StockItem& s, std::ostream* os) {
  *os << "{" << s.name << ", " << s.price << ", " << s.quantity << "}";
}
