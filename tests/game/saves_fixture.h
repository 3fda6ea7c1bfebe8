#pragma once
// Saving and loading through the settings window: the scripted player's
// steps, the tables of a save written and read behind the game's back, and
// the twelve values of a game.
#include <bit>
#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

#include "archive.h"
#include "cards/card_units.h"
#include "files.h"
#include "folder_faults.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "saves/save_tables.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "store.h"
#include "text.h"

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

inline void OpenSettings() { LoadWindow(SettingsWindow, MainWindow, true); }

inline Rows ListRows(Unit list, int columns) {
  Rows rows;
  for (int r = 0; r < ListRowCount(list); ++r) {
    rows.emplace_back();
    for (int c = 0; c < columns; ++c) rows.back().push_back(ListGetCellText(list, r, c));
  }
  return rows;
}

inline void FillList(Unit list, const Rows& rows) {
  ListClear(list);
  for (size_t r = 0; r < rows.size(); ++r) {
    ListInsertRow(list, rows[r][0]);
    for (size_t c = 1; c < rows[r].size(); ++c) ListSetCellText(list, static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  }
}

// Every record of a table, each field as the value the store hands back.
inline std::vector<std::vector<Value>> Records(const std::string& file, int fields) {
  std::vector<std::vector<Value>> records;
  if (OpenDatabase(file) == 0) {
    ADD_FAILURE() << "cannot open " << file;
    return records;
  }
  GotoFirstRecord();
  for (int64_t r = 0; r < RecordCount(); ++r, NextRecord()) {
    records.emplace_back();
    for (int n = 1; n <= fields; ++n) records.back().push_back(ReadField(n));
  }
  CloseDatabase();
  return records;
}

inline Rows AsTexts(const std::vector<std::vector<Value>>& records) {
  Rows rows;
  for (const auto& record : records) {
    rows.emplace_back();
    for (const Value& v : record) rows.back().push_back(ToText(v));
  }
  return rows;
}

// The player's cards as records: a save carries these, not the file's bytes.
inline Rows CardRows(const std::string& file) { return AsTexts(Records(file, 3)); }

inline void WriteTable(const std::string& file, const std::vector<FieldDescription>& fields,
                const std::vector<std::vector<Value>>& records) {
  ASSERT_NE(CreateDatabase(file, fields), 0);
  ASSERT_NE(OpenDatabase(file), 0);
  for (const auto& record : records) ASSERT_NE(AddRecord(record), 0);
  CloseDatabase();
}

// Changes a table file behind the store's back, as a hand-edited save would.
inline void EditTable(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

inline const std::vector<FieldDescription> StateTableFields(12, FieldDescription{"字段", FieldNumber, 20});
inline const std::vector<FieldDescription> MarketTableFields = {{"mc", FieldText, 100}, {"jg", FieldInt, 20}};
inline const std::vector<FieldDescription> StockTableFields = {{"mc", FieldText, 100}, {"jg", FieldInt, 20}, {"sl", FieldInt, 20}};
inline const std::vector<FieldDescription> OwnedCardsTableFields = {{"name", FieldText, 20}, {"n", FieldInt, 4}, {"h", FieldInt, 4}};

// The values of one game, as the globals hold them.
struct Snapshot {
  int64_t money, debt;
  int32_t day, health, happiness, fame, house, capacity, healthLoss, happinessLoss, totalDays;
  uint32_t growthBits;
  bool operator==(const Snapshot&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
  return out << s.money << "," << s.debt << "," << s.day << "," << s.health << "," << s.happiness << "," << s.fame
             << "," << s.house << "," << s.capacity << "," << s.healthLoss << "," << s.happinessLoss << ","
             << s.totalDays << ",bits " << std::hex << s.growthBits << std::dec;
}

inline uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

inline Snapshot Now() {
  return {Money, Debt, Day, Health, Happiness, Fame, HouseLevel, WarehouseCapacity, DailyHealthLoss,
          DailyHappinessLoss, TotalDays, Bits(DebtGrowth)};
}

inline void Set(const Snapshot& s) {
  Money = s.money;
  Debt = s.debt;
  Day = s.day;
  Health = s.health;
  Happiness = s.happiness;
  Fame = s.fame;
  HouseLevel = s.house;
  WarehouseCapacity = s.capacity;
  DailyHealthLoss = s.healthLoss;
  DailyHappinessLoss = s.happinessLoss;
  TotalDays = s.totalDays;
  DebtGrowth = std::bit_cast<float>(s.growthBits);
}

class SavesTest : public QuietGameTest {
 protected:
  // Every save and load works in a folder of its own in the temporary
  // folder, and none outlasts it.
  bool NoWorkLeft() const { return fs::is_empty(TempFolder()); }
  std::string CardFile() const { return folder_ + "/dat/Im01.edb"; }
  std::string SaveFile(const std::string& name) const { return folder_ + "/save/" + name; }

  void WriteCards(const std::vector<std::string>& names) {
    std::vector<std::vector<Value>> records;
    for (const std::string& n : names) records.push_back({n, 1, 1});
    WriteTable(CardFile(), OwnedCardsTableFields, records);
  }

  void CloseSettings() {
    player_->AnswerWith("close the settings", [](Player&) { CloseWindow(SettingsWindow); });
  }

  // Saves through the settings window and closes it; the messages are kept.
  void Save(const std::string& file) {
    player_->Answer(SaveGameButton).AnswerFile(file).Answer(MessageOkButton);
    CloseSettings();
    player_->Run(OpenSettings);
    ASSERT_EQ(player_->PlannedLeft(), 0u);
  }

  // A load that succeeds closes the settings window by itself.
  void Load(const std::string& file) {
    player_->Answer(LoadGameButton);
    if (Day > 1) player_->AnswerMessageBox(5);
    player_->AnswerFile(file);
    player_->Run(OpenSettings);
    ASSERT_EQ(player_->PlannedLeft(), 0u);
  }

  // A load that fails: its message, then the window is closed by hand.
  void FailedLoad(const std::string& file) {
    player_->Answer(LoadGameButton);
    if (Day > 1) player_->AnswerMessageBox(5);
    player_->AnswerFile(file).Answer(MessageOkButton);
    player_->AnswerWith("the settings stay open", [](Player&) {
      EXPECT_TRUE(IsWindowLoaded(SettingsWindow));
      CloseWindow(SettingsWindow);
    });
    player_->Run(OpenSettings);
    ASSERT_EQ(player_->PlannedLeft(), 0u);
  }

  std::set<std::string> Unpack(const std::string& archive, const std::string& into) {
    fs::remove_all(into);
    fs::create_directories(into);
    EXPECT_EQ(DecompressToFolder(archive, into, SaveMembers()), 1);
    std::set<std::string> members;
    for (const auto& e : fs::directory_iterator(into)) members.insert(e.path().filename().string());
    return members;
  }

  // An archive of the tables `fill` writes into its folder.
  std::string Craft(const std::string& name, const std::function<void(const std::string& folder)>& fill) {
    const std::string folder = folder_ + "/craft-" + name;
    fs::create_directories(folder);
    fill(folder);
    const std::string archive = SaveFile(name + ".sav");
    EXPECT_EQ(CompressToFile(folder, archive), 1);
    return archive;
  }
};

inline const std::string Question = "你确定要放弃当前的游戏吗？";

