/*
 * Gives the fixed shape of a save, used by both its writer and its reader: the list of archive
 * members, the folder the save dialog starts in, and the field lists of the three save tables.
 */
#include "saves/save_tables.h"

#include "files.h"
#include "text.h"

std::vector<std::string> SaveMembers() { return {StateMember, MarketMember, StockMember, CardsMember}; }

std::string SaveFolder() { return RunDirectory() + "\\save"; }

std::vector<FieldDescription> StateFields() {
  std::vector<FieldDescription> fields(12);
  // Names count from 1 while slots count from 0, so slot 0 holds the field whose name ends in 1.
  for (int i = 1; i <= 12; ++i) {
    fields[static_cast<size_t>(i - 1)].name = "字段" + ToText(i);
    fields[static_cast<size_t>(i - 1)].type = FieldNumber;
  }
  return fields;
}

std::vector<FieldDescription> MarketFields() { return {{"mc", FieldText, 100}, {"jg", FieldInt, 20}}; }

std::vector<FieldDescription> StockFields() {
  return {{"mc", FieldText, 100}, {"jg", FieldInt, 20}, {"sl", FieldInt, 20}};
}
