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

bool HoldsOwnedCards() {
  bool held = HasOwnedCardsFields();
  GotoFirstRecord();
  // Every writer removes a kind with its last card: a count below 1 would
  // let a card be used without end.
  for (int64_t r = RecordCount(); held && r > 0; --r, NextRecord()) {
    const Value n = ReadField(2);
    held = n.kind == ValueKind::Whole && n.whole >= 1;
  }
  return held;
}

bool ReadOwnedCardsImage(std::string& image) {
  image.clear();
  if (FileMissing(OwnedCardsPath())) {
    image = OwnedCardsTemplate();
    return true;
  }
  if (OpenDatabase(OwnedCardsPath()) == 0) return false;
  if (HasOwnedCardsFields()) image = RecordsImage(OwnedCardsFields());
  CloseDatabase();
  return !image.empty();
}

bool EnsureOwnedCards() {
  if (OpenDatabase(OwnedCardsFile) != 0) {
    CloseDatabase();
    return true;
  }
  // Held by another program, it may be whole: it is no damaged file.
  if (OpenFailedBusy()) return false;
  if (!FileMissing(OwnedCardsFile) && !FileReadable(OwnedCardsFile)) return false;
  // Not looked at: a failed write leaves no table, and the open that follows
  // simply finds none.
  WriteTableImage(OwnedCardsPath(), OwnedCardsTemplate());
  return true;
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

bool EmptyOwnedCards() {
  if (FileMissing(OwnedCardsFile)) return true;
  if (!FileReadable(OwnedCardsFile)) return false;
  if (!IsOwnedCardsTable(OwnedCardsFile))
    return !OpenFailedBusy() && WriteTableImage(OwnedCardsPath(), OwnedCardsTemplate()) != 0;
  bool emptied = OpenDatabase(OwnedCardsFile) != 0;
  if (emptied && RecordCount() > 0) emptied = ClearDatabase() != 0;
  CloseDatabase();
  return emptied;
}
