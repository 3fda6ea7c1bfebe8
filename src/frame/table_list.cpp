#include "frame/table_list.h"

#include "store.h"
#include "text.h"

void LoadTableIntoList(const std::string& file, Unit list, int columns) {
  // A missing table reads as one without records: the list ends up empty.
  OpenDatabase(file);
  ListClear(list);
  GotoFirstRecord();
  int64_t records = RecordCount();
  for (int64_t r = 0; r < records; ++r) {
    ListInsertRow(list);
    for (int c = 0; c < columns; ++c) {
      ListSetCellText(list, static_cast<int>(r), c, ToText(ReadField(c + 1)));
    }
    NextRecord();
  }
  CloseDatabase();
}
