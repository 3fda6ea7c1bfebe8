#include "cards/card_draw.h"

#include "cards/card_tables.h"
#include "cards/card_units.h"
#include "clock.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "random.h"
#include "state/game_state.h"
#include "store.h"
#include "text.h"

namespace {

// The full name of the city's card.
std::string CardName(int32_t city) {
  OpenDatabase(CardTableFile);
  GotoRecord(city);
  std::string name = ReadFieldText(2) + "卡";
  CloseDatabase();
  return name;
}

// One more card of this name among the player's cards; false when the file
// could not be written, and then it holds what it held before.
bool KeepCard(const std::string& name, int32_t city) {
  if (!EnsureOwnedCards() || OpenDatabase(OwnedCardsFile) == 0) return false;
  bool kept;
  if (FindRecord(name) != 0) {
    double held = ReadFieldDouble(2);
    kept = ModifyRecord({std::nullopt, Value(static_cast<double>(TruncateToInt32(held + 1)))}) != 0;
  } else {
    kept = AddRecord({name, 1, city}) != 0;
  }
  CloseDatabase();
  return kept;
}

}  // namespace

void RollCardDraw(int32_t city) {
  SeedRandom(static_cast<uint64_t>(TickCount()));
  int32_t roll = RandomInt(1, CardOdds);
  // Asked only on a win: the silent start-up journey runs before MainWindow shows.
  if (roll != 1 || ReadNumberProperty(MainWindow, PropVisible) != 1) return;
  // Kept before the pop-up shows: it must never show a card the player lost.
  const std::string name = CardName(city);
  if (!KeepCard(name, city)) {
    ShowMessage("卡片无法保存！");
    return;
  }
  CardCity = city;
  DrawnCardName = name;
  LoadWindow(CardDrawWindow, MainWindow, false);
}

void ShowDrawnCard() {
  OpenDatabase(CardTableFile);
  GotoRecord(CardCity);
  WritePictureBytes(DrawnCardPicture, ReadFieldBytes(1));
  CloseDatabase();
}

void OnCardPopupTimer() { CloseWindow(CardDrawWindow); }

void OnCardPopupDeactivated() { CloseWindow(CardDrawWindow); }
