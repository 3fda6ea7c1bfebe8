// A table shown in a report list.
#include "frame/table_list.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <functional>

#include "frame/main_units.h"
#include "game_fixture.h"
#include "on_screen.h"
#include "state/game_state.h"
#include "store.h"

namespace {

// Each test starts a game with a fresh t.edb of three fields: text up to 100, integer and double.
// Add opens the table for one record and closes it again. Rows reads the first three columns of
// every list row as text.
class TableListTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    ASSERT_NE(CreateDatabase("t.edb", {{"mc", FieldText, 100}, {"jg", FieldInt}, {"sl", FieldDouble}}), 0);
  }
  void Add(std::vector<Value> values) {
    ASSERT_NE(OpenDatabase("t.edb"), 0);
    AddRecord(values);
    CloseDatabase();
  }
  std::vector<std::vector<std::string>> Rows(Unit list) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < ListRowCount(list); ++r) {
      rows.push_back({});
      for (int c = 0; c < 3; ++c) rows.back().push_back(ListGetCellText(list, r, c));
    }
    return rows;
  }
};

TEST_F(TableListTest, ShowsTheLeadingFieldsAsTextInFileOrder) {
  Add({"丝绸", 120, 2.5});
  Add({"茶叶", -7, Value()});
  Add({Value(), Value(), 3.0});
  ListInsertRow(StockList, "旧行", 99);

  LoadTableIntoList("t.edb", StockList, 2);

  EXPECT_EQ(Rows(StockList), (std::vector<std::vector<std::string>>{
                                 {"丝绸", "120", ""}, {"茶叶", "-7", ""}, {"", "", ""}}));
  for (int r = 0; r < 3; ++r) EXPECT_EQ(ListGetRowData(StockList, r), 0);

  LoadTableIntoList("t.edb", StockList, 3);
  EXPECT_EQ(Rows(StockList)[0], (std::vector<std::string>{"丝绸", "120", "2.5"}));
  EXPECT_EQ(Rows(StockList)[2], (std::vector<std::string>{"", "", "3"}));
}

// A table with no records and a file that doesn't exist both leave zero rows, and the row inserted
// first is dropped.
TEST_F(TableListTest, EmptyOrMissingTableEmptiesTheList) {
  for (const char* file : {"t.edb", "missing.edb"}) {
    ListInsertRow(StockList, "旧行", 1);
    LoadTableIntoList(file, StockList, 3);
    EXPECT_EQ(ListRowCount(StockList), 0) << file;
  }
}

// The player scrolled a list down (the wheel, or the auto-scroll of a click
// on the last row shown); a refill shows it again from its first row.
TEST_F(TableListTest, RefilledOrClearedListsStartAtTheirFirstRow) {
  NoPriceEvents();
  // Forty goods give the market list rows to show after each journey.
  WriteGoods(ManyGoods(40));
  struct Case {
    const char* what;
    const char* layoutName;
    std::function<void()> refill;
  };
  const Case cases[] = {
      {"the market after a journey", "超级列表框1", [this] { Journey(); }},
      {"the market after a journey back", "超级列表框1", [this] { Journey(); }},
      {"a table loaded into the warehouse", "超级列表框2",
       [this] {
         for (int i = 0; i < 30; ++i) Add({"货" + std::to_string(i), i, 1.0});
         LoadTableIntoList("t.edb", StockList, 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* list = WidgetOf<QTreeWidget>("MainWindow", c.layoutName);
    ASSERT_NE(list, nullptr);
    while (list->topLevelItemCount() < 30) list->addTopLevelItem(new QTreeWidgetItem(QStringList{"满"}));
    QApplication::processEvents();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);
    bar->setValue(bar->maximum());
    c.refill();
    QApplication::processEvents();
    ASSERT_GT(list->topLevelItemCount(), 0);
    // After the refill the bar is back at 0, and the row under the top-left point is row 0.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 0) << "the first row is the first one shown";
  }
}

}  // namespace
