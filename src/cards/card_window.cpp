#include "cards/card_window.h"

#include "cards/card_tables.h"
#include "cards/card_units.h"
#include "frame/dialogs.h"
#include "frame/table_list.h"
#include "store.h"

void ListCards() {
  if (!EnsureOwnedCards()) ShowMessage("卡片无法保存！");
  LoadTableIntoList(OwnedCardsFile, CardListView, 2);
}

void ShowCardInfo() {
  int64_t row = ReadNumberProperty(CardListView, PropSelectedRow);
  if (row == -1) return;
  OpenDatabase(OwnedCardsFile);
  GotoRecord(row + 1);
  int32_t city = ReadFieldInt32(3);
  CloseDatabase();

  // A city no card table record belongs to shows no card, rather than the
  // record the table happens to stand on.
  std::string picture, description;
  OpenDatabase(CardTableFile);
  if (city >= 1 && city <= CardCities && GotoRecord(city) != 0) {
    picture = ReadFieldBytes(1);
    description = ReadFieldText(3);
  }
  CloseDatabase();
  WritePictureBytes(CardPicture, picture);
  WriteProperty(CardDescriptionLabel, PropCaption, description);
}

void OnCardListRightClick(int, int, int) { CloseWindow(CardWindow); }
