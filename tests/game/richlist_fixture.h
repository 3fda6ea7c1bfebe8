#pragma once
// A game that is about to end, with a rich list the test writes and reads.
#include <filesystem>
#include <string>
#include <vector>

#include "files.h"
#include "frame/dialog_units.h"
#include "game_fixture.h"
#include "richlist/rich_list_table.h"
#include "state/game_state.h"
#include "store.h"
#include "text.h"

struct RichRecord {
  std::string name;
  int64_t money;
  int32_t health = 80, happiness = 80, fame = 90;
  std::string house = "一级";
};

// Quiet, so that the new game after a settlement draws no card.
class RichListTest : public QuietGameTest {
 protected:
  // The shipped table's fields, holding these records in this order; field 1
  // holds `place` so that tests can see it is not shown.
  void WriteRichList(const std::vector<RichRecord>& records, const std::string& place = "") {
    ASSERT_NE(CreateDatabase(RichListPath(), {{"名次", FieldText, 4},
                                              {"名称", FieldText, 20},
                                              {"金钱", FieldLong, 8},
                                              {"健康", FieldInt, 4},
                                              {"快乐", FieldInt, 4},
                                              {"名声", FieldInt, 4},
                                              {"房屋等级", FieldText, 20}}),
              0);
    ASSERT_NE(OpenDatabase(RichListPath()), 0);
    for (const RichRecord& r : records) {
      AddRecord({place.empty() ? Value() : Value(place), r.name, r.money, r.health, r.happiness, r.fame, r.house});
    }
    CloseDatabase();
  }

  // Ten records, money 1000, 900, ..., 100: the poorest has 100.
  void WriteTenRecords() {
    std::vector<RichRecord> records;
    for (int i = 0; i < 10; ++i) records.push_back({"富" + std::to_string(i), 1000 - 100 * i});
    WriteRichList(records);
  }

  // Every record, each field as text, fields 1 to 7.
  std::vector<std::vector<std::string>> RichListRecords() {
    std::vector<std::vector<std::string>> rows;
    if (OpenDatabase(RichListPath()) == 0) return rows;
    GotoFirstRecord();
    for (int64_t r = 0; r < RecordCount(); ++r, NextRecord()) {
      rows.emplace_back();
      for (int f = 1; f <= 7; ++f) rows.back().push_back(ToText(ReadField(f)));
    }
    CloseDatabase();
    return rows;
  }
  std::vector<std::string> RichListNames() {
    std::vector<std::string> names;
    for (const auto& r : RichListRecords()) names.push_back(r[1]);
    return names;
  }

  // The state the last day left, then the journey that ends the game; the
  // modal windows it opens are answered from what the test planned.
  void EndGame(int64_t money, int64_t debt, int32_t health = 100, int32_t happiness = 100, int32_t fame = 100) {
    Day = TotalDays;
    Money = money;
    Debt = debt;
    Health = health;
    Happiness = happiness;
    Fame = fame;
    player_->ClearRecords();
    Journey();
  }
  // Plans the name, then the close button of ResultWindow and the answer to
  // "要再来一次吗？".
  void PlanEntry(const std::string& name, bool playAgain = true) {
    player_->AnswerWith("the name", [name](Player& p) {
      EXPECT_EQ(ReadTextProperty(NameBox, PropContent), "") << "the box opens empty";
      p.Type(NameBox, name);
    });
    player_->Answer(NameOkButton);
    PlanClose(playAgain);
  }
  void PlanClose(bool playAgain = true) {
    player_->Answer(ResultCloseButton).Answer(playAgain ? "确  定" : "取  消");
  }
};
