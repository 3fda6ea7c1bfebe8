#include "cards/card_tables.h"

#include <vector>

#include "files.h"
#include "store.h"

namespace {

bool IsWholeNumberType(int32_t type) {
  return type == FieldByte || type == FieldShort || type == FieldInt || type == FieldLong;
}

bool IsNumber(const Value& v) { return v.kind == ValueKind::Whole || v.kind == ValueKind::Float; }

}  // namespace

bool HasOwnedCardsFields() {
  const std::vector<FieldDescription> fields = DatabaseFields();
  return fields.size() == 3 && fields[0].name == "name" && fields[0].type == FieldText && fields[1].name == "n" &&
         IsWholeNumberType(fields[1].type) && fields[2].name == "h" && IsWholeNumberType(fields[2].type);
}

std::string OwnedCardsPath() { return RunDirectory() + "\\" + OwnedCardsFile; }

std::vector<FieldDescription> OwnedCardsFields() {
  return {{"name", FieldText, OwnedCardNameBytes}, {"n", FieldInt, 4}, {"h", FieldInt, 4}};
}

const std::string& OwnedCardsTemplate() {
  static const std::string image = EmptyTableImage(OwnedCardsFields());
  return image;
}

void WriteOwnedCardsTemplate() {
  // Not looked at: a failed write leaves no table, and the open that follows
  // simply finds none.
  WriteTableImage(OwnedCardsPath(), OwnedCardsTemplate());
}

bool IsOwnedCardsTable(const std::string& file) {
  if (OpenDatabase(file) == 0) return false;
  bool readable = HasOwnedCardsFields();
  GotoFirstRecord();
  // A count or city that is no number would be a run-time error at the next
  // card drawn from that city or picked in the card window.
  for (int64_t r = RecordCount(); readable && r > 0; --r, NextRecord())
    readable = IsNumber(ReadField(2)) && IsNumber(ReadField(3));
  CloseDatabase();
  return readable;
}

void EmptyOwnedCards() {
  if (!FileExists(OwnedCardsFile)) return;
  if (!IsOwnedCardsTable(OwnedCardsFile)) {
    WriteOwnedCardsTemplate();
    return;
  }
  OpenDatabase(OwnedCardsFile);
  ClearDatabase();
  CloseDatabase();
}
