#include "richlist/rich_list_table.h"

#include "files.h"

namespace {

constexpr size_t RichListSize = 10;

}  // namespace

std::string RichListPath() { return RunDirectory() + "\\top.edb"; }

std::string RichListSortPath() {
  const std::string folder = SpecialFolderPath(SpecialFolderTemporary);
  return folder.empty() ? std::string() : folder + "mosk27.tmp";
}

std::vector<FieldDescription> RichListFields() {
  return {{"名次", FieldText, 4}, {"名称", FieldText, 20}, {"金钱", FieldLong, 8}, {"健康", FieldInt, 4},
          {"快乐", FieldInt, 4},  {"名声", FieldInt, 4},   {"房屋等级", FieldText, 20}};
}

bool EnterRichList(const RichListEntry& entry) {
  const std::string table = RichListPath();
  if (!FileExists(table) && CreateDatabase(table, RichListFields()) == 0) return false;
  // The entry is made in a copy; the file is replaced only by the sorted,
  // trimmed table, so no kill leaves a half-made list behind.
  if (OpenDatabaseCopy(table) == 0) return false;
  // Field 1, the place, stays empty: the list numbers the rows itself.
  bool written = AddRecord({Value(), entry.name, entry.money, entry.health, entry.happiness, entry.fame, entry.house}) != 0;
  // The sort file is written as ever, but the table does not depend on it.
  if (const std::string sortFile = RichListSortPath(); !sortFile.empty()) SortDatabaseToFile(sortFile, "金钱", false);
  written = written && SortDatabaseToFile(table, "金钱", false, RichListSize) != 0;
  CloseDatabase();
  return written;
}
