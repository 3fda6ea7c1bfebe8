#include "richlist/rich_list.h"

#include "frame.h"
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
  OpenDatabase(RichListPath());
  ClearDatabase();
  CloseDatabase();
  MessageBox("完成！", MessageBoxOkOnly);
}
