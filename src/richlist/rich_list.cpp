#include "richlist/rich_list.h"

#include "files.h"
#include "frame.h"
#include "frame/dialogs.h"
#include "frame/table_list.h"
#include "richlist/rich_list_table.h"
#include "richlist/rich_list_units.h"
#include "store.h"
#include "text.h"

void ShowRichList() {
  LoadTableIntoList(RichListPath(), RichListView, 7);
  // The place is the row's position, whatever the table keeps in field 1.
  int rows = ListRowCount(RichListView);
  for (int i = 1; i <= rows; ++i) ListSetCellText(RichListView, i - 1, 0, ToText(i));
}

void OnRichListCloseClick() { CloseWindow(RichListWindow); }

void ClearRichList() {
  // A missing table holds no records: there is nothing to clear.
  bool cleared = !FileExists(RichListPath()) || (OpenDatabase(RichListPath()) != 0 && ClearDatabase() != 0);
  CloseDatabase();
  if (!cleared) {
    ShowMessage("富人榜无法写入！");
    return;
  }
  MessageBox("完成！", MessageBoxOkOnly);
}
