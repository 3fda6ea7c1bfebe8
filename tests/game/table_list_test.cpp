// A table shown in a report list.
#include "frame/table_list.h"

#include "frame/main_units.h"
#include "game_fixture.h"
#include "store.h"

namespace {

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

TEST_F(TableListTest, EmptyOrMissingTableEmptiesTheList) {
  for (const char* file : {"t.edb", "missing.edb"}) {
    ListInsertRow(StockList, "旧行", 1);
    LoadTableIntoList(file, StockList, 3);
    EXPECT_EQ(ListRowCount(StockList), 0) << file;
  }
}

}  // namespace
