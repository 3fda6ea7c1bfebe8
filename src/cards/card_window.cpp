#include "cards/card_window.h"

#include "cards/card_tables.h"
#include "cards/card_units.h"
#include "frame/table_list.h"
#include "store.h"

void ListCards() {
  if (OpenDatabase(OwnedCardsFile) == 0) WriteOwnedCardsTemplate();
  CloseDatabase();
  LoadTableIntoList(OwnedCardsFile, CardListView, 2);
}

void ShowCardInfo() {
  int64_t row = ReadNumberProperty(CardListView, PropSelectedRow);
  if (row == -1) return;
  OpenDatabase(OwnedCardsFile);
  GotoRecord(row + 1);
  int32_t city = ReadFieldInt32(3);
  CloseDatabase();

  OpenDatabase(CardTableFile);
  GotoRecord(city);
  WritePictureBytes(CardPicture, ReadFieldBytes(1));
  WriteProperty(CardDescriptionLabel, PropCaption, ReadFieldText(3));
  CloseDatabase();
}

void OnCardListRightClick(int, int, int) { CloseWindow(CardWindow); }
