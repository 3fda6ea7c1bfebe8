#include "cards/card_tables.h"

#include "files.h"
#include "store.h"

const std::string& OwnedCardsTemplate() {
  static const std::string image = EmptyTableImage({{"name", FieldText, OwnedCardNameBytes},
                                                    {"n", FieldInt, 4},
                                                    {"h", FieldInt, 4}});
  return image;
}

void WriteOwnedCardsTemplate() {
  // Not tested: the table is opened again at once and simply stays empty.
  WriteFileBytes(RunDirectory() + "\\dat\\Im01.edb", OwnedCardsTemplate());
}
