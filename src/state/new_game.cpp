#include "state/new_game.h"

#include "cards/card_tables.h"
#include "clock.h"
#include "frame.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "state/game_state.h"
#include "state/status.h"
#include "state/travel.h"

void StartNewGame() {
  Day = 0;
  TotalDays = 30;
  // Set before the journey: the old debt grows by the new game's factor.
  DebtGrowth = StartDebtGrowth;
  WriteProperty(QuantityBox, PropContent, std::string());
  Fame = 100;
  Happiness = 100;
  Health = 100;
  JourneyToStartCity();
  ListClear(StockList);
  // Undoes the first day's losses.
  Fame = 100;
  Happiness = 100;
  Health = 100;
  WarehouseCapacity = 150;
  HouseLevel = 1;
  RefreshStatus();
  Money = 1000;
  Debt = 1000;
  ShowMoney();
  ShowDebt();
  // The old game's cards would otherwise pass into the new one unannounced.
  if (!EmptyOwnedCards()) ShowMessage("卡片无法保存！");
}

void AskPlayAgain() {
  Delay(300);
  if (AskConfirm("要再来一次吗？") != 0) {
    StartNewGame();
    return;
  }
  EndProgram(0);
}
