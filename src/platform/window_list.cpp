// Report list operations; rows and columns from 0.
#include "ui_internal.h"
#include "ui_widgets.h"

using namespace ui;

namespace {

// nullptr when the unit is unknown or its widget is not a report list, so each list call below
// then does nothing or returns its empty value.
ReportListWidget* ListOf(Unit unit) {
  UnitRec* rec = FindUnit(unit);
  return rec ? dynamic_cast<ReportListWidget*>(rec->widget.data()) : nullptr;
}

// nullptr for a missing list or a row outside 0 to count − 1, which turns bad row numbers into
// no-ops.
QTreeWidgetItem* Row(ReportListWidget* list, int row) {
  return list && row >= 0 && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr;
}

// The program's own changes raise no selection event.
struct ProgramChange {
  ReportListWidget* list;
  // Set for the scope; the destructor clears it on every way out.
  explicit ProgramChange(ReportListWidget* l) : list(l) { list->programChange = true; }
  ~ProgramChange() { list->programChange = false; }
};

}  // namespace

int ListRowCount(Unit list) {
  ReportListWidget* l = ListOf(list);
  return l ? l->topLevelItemCount() : 0;
}

std::string ListGetCellText(Unit list, int row, int column) {
  QTreeWidgetItem* item = Row(ListOf(list), row);
  // A column outside the list's columns reads as empty text.
  if (!item || column < 0 || column >= item->treeWidget()->columnCount()) return {};
  return item->text(column).toStdString();
}

void ListSetCellText(Unit list, int row, int column, const std::string& text) {
  QTreeWidgetItem* item = Row(ListOf(list), row);
  if (!item || column < 0 || column >= item->treeWidget()->columnCount()) return;
  item->setText(column, QString::fromStdString(text));
}

int64_t ListGetRowData(Unit list, int row) {
  QTreeWidgetItem* item = Row(ListOf(list), row);
  // The number is stored in column 0's user role; a missing row reads 0.
  return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

void ListInsertRow(Unit list, const std::string& text, int64_t data) {
  ReportListWidget* l = ListOf(list);
  if (!l) return;
  // Any selection change the insertion causes is not reported to handlers.
  ProgramChange change(l);
  auto* item = new QTreeWidgetItem();
  item->setText(0, QString::fromStdString(text));
  item->setData(0, Qt::UserRole, static_cast<qlonglong>(data));
  l->addTopLevelItem(item);
}

void ListDeleteRow(Unit list, int row) {
  ReportListWidget* l = ListOf(list);
  QTreeWidgetItem* item = Row(l, row);
  if (!item) return;
  ProgramChange change(l);
  // Read before the row is taken out of the list.
  const bool wasSelected = item->isSelected();
  delete l->takeTopLevelItem(row);
  // A deleted selected row leaves no row selected.
  if (wasSelected) l->clearSelection();
}

void ListClear(Unit list) {
  ReportListWidget* l = ListOf(list);
  if (!l) return;
  ProgramChange change(l);
  // Clearing drops any selection without raising onSelectionChanged.
  l->clear();
  // Qt keeps the old scroll position for the rows that follow; an emptied
  // list starts again at its first row.
  l->scrollToTop();
}

// Looks for an exact match on column 0 only, searching from the top, so the first matching row
// wins.
int ListFindRow(Unit list, const std::string& text) {
  ReportListWidget* l = ListOf(list);
  if (!l) return -1;
  const QString wanted = QString::fromStdString(text);
  for (int i = 0; i < l->topLevelItemCount(); ++i) {
    if (l->topLevelItem(i)->text(0) == wanted) return i;
  }
  return -1;
}
