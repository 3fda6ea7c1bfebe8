#include "richlist/rich_list_table.h"

#include "files.h"
#include "store.h"

std::string RichListPath() { return RunDirectory() + "\\top.edb"; }

std::string RichListSortPath() { return SpecialFolderPath(11) + "mosk27.tmp"; }

void EnterRichList(const RichListEntry& entry) {
  OpenDatabase(RichListPath());
  // Field 1, the place, stays empty: the list numbers the rows itself.
  AddRecord({Value(), entry.name, entry.money, entry.health, entry.happiness, entry.fame, entry.house});
  int sorted = SortDatabaseToFile(RichListSortPath(), "金钱", false);
  CloseDatabase();
  FlushDatabases();
  // Without a fresh sort the file holds an earlier entry's table (or none):
  // copying it back would lose records or create a rich list from nothing.
  if (sorted == 0 || !CopyFile(RichListSortPath(), RichListPath())) return;
  OpenDatabase(RichListPath());
  if (RecordCount() > 10) {
    GotoLastRecord();
    DeleteRecord();
    PurgeDeleted();
  }
  CloseDatabase();
}
