#include "cards/card_draw.h"

#include "cards/card_tables.h"
#include "cards/card_units.h"
#include "clock.h"
#include "frame/main_units.h"
#include "random.h"
#include "state/game_state.h"
#include "store.h"
#include "text.h"

void RollCardDraw(int32_t city) {
  SeedRandom(static_cast<uint64_t>(TickCount()));
  int32_t roll = RandomInt(1, CardOdds);
  // Asked only on a win: the silent start-up journey runs before MainWindow shows.
  if (roll != 1 || ReadNumberProperty(MainWindow, PropVisible) != 1) return;
  CardCity = city;
  LoadWindow(CardDrawWindow, MainWindow, false);
}

void ShowDrawnCard() {
  OpenDatabase(CardTableFile);
  GotoRecord(CardCity);
  WritePictureBytes(DrawnCardPicture, ReadFieldBytes(1));
  DrawnCardName = ReadFieldText(2) + "卡";
  CloseDatabase();

  if (OpenDatabase(OwnedCardsFile) == 0) {
    WriteOwnedCardsTemplate();
    OpenDatabase(OwnedCardsFile);
  }
  if (FindRecord(DrawnCardName) != 0) {
    double held = ReadFieldDouble(2);
    ModifyRecord({std::nullopt, Value(static_cast<double>(TruncateToInt32(held + 1)))});
  } else {
    AddRecord({DrawnCardName, 1, CardCity});
  }
  CloseDatabase();
}

void OnCardPopupTimer() { CloseWindow(CardDrawWindow); }

void OnCardPopupDeactivated() { CloseWindow(CardDrawWindow); }
