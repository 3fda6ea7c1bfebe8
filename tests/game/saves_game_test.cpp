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

#include "archive.h"
#include "cards/card_units.h"
#include "files.h"
#include "frame/dialog_units.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "game_fixture.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "store.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

void OpenSettings() { LoadWindow(SettingsWindow, MainWindow, true); }

Rows ListRows(Unit list, int columns) {
  Rows rows;
  for (int r = 0; r < ListRowCount(list); ++r) {
    rows.emplace_back();
    for (int c = 0; c < columns; ++c) rows.back().push_back(ListGetCellText(list, r, c));
  }
  return rows;
}

void FillList(Unit list, const Rows& rows) {
  ListClear(list);
  for (size_t r = 0; r < rows.size(); ++r) {
    ListInsertRow(list, rows[r][0]);
    for (size_t c = 1; c < rows[r].size(); ++c) ListSetCellText(list, static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  }
}

// Every record of a table, each field as the value the store hands back.
std::vector<std::vector<Value>> Records(const std::string& file, int fields) {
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

Rows AsTexts(const std::vector<std::vector<Value>>& records) {
  Rows rows;
  for (const auto& record : records) {
    rows.emplace_back();
    for (const Value& v : record) rows.back().push_back(ToText(v));
  }
  return rows;
}

void WriteTable(const std::string& file, const std::vector<FieldDescription>& fields,
                const std::vector<std::vector<Value>>& records) {
  ASSERT_NE(CreateDatabase(file, fields), 0);
  ASSERT_NE(OpenDatabase(file), 0);
  for (const auto& record : records) ASSERT_NE(AddRecord(record), 0);
  CloseDatabase();
}

// Changes a table file behind the store's back, as a hand-edited save would.
void EditTable(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

const std::vector<FieldDescription> StateTableFields(12, FieldDescription{"字段", FieldNumber, 20});
const std::vector<FieldDescription> MarketTableFields = {{"mc", FieldText, 100}, {"jg", FieldInt, 20}};
const std::vector<FieldDescription> StockTableFields = {{"mc", FieldText, 100}, {"jg", FieldInt, 20}, {"sl", FieldInt, 20}};
const std::vector<FieldDescription> OwnedCardsFields = {{"name", FieldText, 20}, {"n", FieldInt, 4}, {"h", FieldInt, 4}};

// The values of one game, as the globals hold them.
struct Snapshot {
  int64_t money, debt;
  int32_t day, health, happiness, fame, house, capacity, healthLoss, happinessLoss, totalDays;
  uint32_t growthBits;
  bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
  return out << s.money << "," << s.debt << "," << s.day << "," << s.health << "," << s.happiness << "," << s.fame
             << "," << s.house << "," << s.capacity << "," << s.healthLoss << "," << s.happinessLoss << ","
             << s.totalDays << ",bits " << std::hex << s.growthBits << std::dec;
}

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

Snapshot Now() {
  return {Money, Debt, Day, Health, Happiness, Fame, HouseLevel, WarehouseCapacity, DailyHealthLoss,
          DailyHappinessLoss, TotalDays, Bits(DebtGrowth)};
}

void Set(const Snapshot& s) {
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
  std::string SaveWork() const { return TempFolder() + "vdrn"; }
  std::string LoadWork() const { return TempFolder() + "vdrn1"; }
  std::string CardFile() const { return folder_ + "/dat/Im01.edb"; }
  std::string SaveFile(const std::string& name) const { return folder_ + "/save/" + name; }

  void WriteCards(const std::vector<std::string>& names) {
    std::vector<std::vector<Value>> records;
    for (const std::string& n : names) records.push_back({n, 1, 1});
    WriteTable(CardFile(), OwnedCardsFields, records);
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
    EXPECT_EQ(DecompressToFolder(archive, into), 1);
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

const std::string Question = "你确定要放弃当前的游戏吗？";

const Rows SavedMarket = {{"货3", "17"}, {"货0", "11"}, {"货7", "20"}};
const Rows SavedStock = {{"货0", "11", "40"}, {"货7", "19", "2"}};

TEST_F(SavesTest, ALoadBringsBackTheSavedGameToTheLastWen) {
  struct Case {
    const char* what;
    int64_t money, debt;
    float growth;
  };
  const Case cases[] = {
      {"beyond 2^24, negative money", -123456789, (int64_t{1} << 24) + 3, 1.2f},
      {"beyond 2^32", (int64_t{1} << 32) + 7, (int64_t{1} << 40) + 1, 1.05f},
      {"the 64-bit ends", INT64_MIN, INT64_MAX, 1.05f},
  };
  WriteSetting("分值", "健康", "5");
  StartGame();
  Journey();
  Journey();
  const std::string city = CurrentCity;
  const int64_t markerLeft = ReadNumberProperty(PlayerMarker, PropLeft);
  WriteCards({"健康卡", "时光卡"});
  const std::string cards = ReadFileBytes(CardFile());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot saved{c.money, c.debt, 3, 70, 61, 82, 2, 250, 3, 4, 30, Bits(c.growth)};
    Set(saved);
    FillList(MarketList, SavedMarket);
    FillList(StockList, SavedStock);
    const std::string file = SaveFile("game" + std::to_string(++n) + ".sav");
    player_->ClearRecords();
    Save(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
    EXPECT_EQ(Now(), saved) << "saving changes nothing";
    EXPECT_FALSE(fs::exists(SaveWork()));

    // Play on, then go back to the save.
    Set({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30, Bits(1.5f)});
    FillList(MarketList, {{"货9", "1"}});
    FillList(StockList, {{"货9", "1", "1"}});
    WriteCards({"天使卡"});
    player_->ClearRecords();
    Load(file);
    EXPECT_EQ(Now(), saved);
    EXPECT_EQ(ListRows(MarketList, 2), SavedMarket);
    EXPECT_EQ(ListRows(StockList, 3), SavedStock);
    EXPECT_EQ(ReadFileBytes(CardFile()), cards);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{Question});
    EXPECT_FALSE(IsWindowLoaded(SettingsWindow));
    EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(static_cast<long long>(c.money)));
    EXPECT_EQ(player_->Caption(DebtLabel), "债务：" + ToText(static_cast<long long>(c.debt)));
    EXPECT_EQ(player_->Caption(DayLabel), "总30天 第3天");
    EXPECT_EQ(ReadTextProperty(MainWindow, PropCaption), "Brevast   总30天 第3天");
    EXPECT_EQ(player_->Caption(HealthValue), "70");
    EXPECT_EQ(CurrentCity, city);
    EXPECT_EQ(ReadNumberProperty(PlayerMarker, PropLeft), markerLeft);
    EXPECT_FALSE(fs::exists(LoadWork()));
    EXPECT_EQ(CurrentDirectory(), folder_);
  }
  // The save's daily health loss (3) counts, not the file's (5).
  Set({1000, 1000, 3, 70, 61, 82, 1, 150, 3, 4, 30, Bits(1.2f)});
  Journey();
  EXPECT_EQ(Day, 4);
  EXPECT_EQ(Health, 67);
}

TEST_F(SavesTest, TheArchiveHoldsTheFourMembersWithTheRowsInOrder) {
  StartGame();
  WriteCards({"名声卡"});
  FillList(MarketList, {{"货1", "12"}, {"货2", "涨"}, {"货3", "15.9"}});
  FillList(StockList, {});
  const std::string file = SaveFile("a.sav");
  Save(file);
  const std::string out = folder_ + "/out";
  EXPECT_EQ(Unpack(file, out), (std::set<std::string>{"vdrn.edb", "vdrn1.edb", "vdrn2.edb", "im01.edb"}));
  // Record 1 is row 0; a cell that is no number is kept as 0.
  EXPECT_EQ(AsTexts(Records(out + "/vdrn1.edb", 2)), (Rows{{"货1", "12"}, {"货2", "0"}, {"货3", "15"}}));
  EXPECT_TRUE(Records(out + "/vdrn2.edb", 3).empty());
  EXPECT_EQ(ReadFileBytes(out + "/im01.edb"), ReadFileBytes(CardFile()));
  const auto state = Records(out + "/vdrn.edb", 12);
  ASSERT_EQ(state.size(), 1u);
  EXPECT_EQ(AsTexts(state)[0], (std::vector<std::string>{"1000", "1000", "1", "100", "100", "100", "1", "150", "0",
                                                        "0", "30", ToText(static_cast<double>(1.2f))}));

  // An empty warehouse loads as an empty list.
  FillList(StockList, {{"货9", "1", "1"}});
  Load(file);
  EXPECT_EQ(ListRowCount(StockList), 0);
  EXPECT_EQ(ListRows(MarketList, 2), (Rows{{"货1", "12"}, {"货2", "0"}, {"货3", "15"}}));
}

TEST_F(SavesTest, ASaveFromTheMenuAtStartHoldsTheFirstDay) {
  const std::string file = SaveFile("start.sav");
  player_->Answer("系统设置").Answer(SaveGameButton).AnswerFile(file).Answer(MessageOkButton);
  CloseSettings();
  StartGame();
  const Rows market = ListRows(MarketList, 2);
  ASSERT_FALSE(market.empty());
  const std::string out = folder_ + "/out";
  Unpack(file, out);
  EXPECT_EQ(AsTexts(Records(out + "/vdrn1.edb", 2)), market);
  EXPECT_TRUE(Records(out + "/vdrn2.edb", 3).empty());
  EXPECT_EQ(ToText(Records(out + "/vdrn.edb", 12).at(0).at(2)), "1");
}

TEST_F(SavesTest, WithoutACardFileTheSaveHoldsNoCardsAndItsLoadKeepsThePlayers) {
  StartGame();
  fs::remove(CardFile());
  const std::string file = SaveFile("nocards.sav");
  Save(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  EXPECT_EQ(Unpack(file, folder_ + "/out"), (std::set<std::string>{"vdrn.edb", "vdrn1.edb", "vdrn2.edb"}));
  WriteCards({"快乐卡"});
  const std::string cards = ReadFileBytes(CardFile());
  player_->ClearRecords();
  Load(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
  EXPECT_EQ(ReadFileBytes(CardFile()), cards);
}

TEST_F(SavesTest, TheWorkFolderLastsUntilTheSuccessMessageIsClosed) {
  StartGame();
  bool seen = false;
  player_->Answer(SaveGameButton).AnswerFile(SaveFile("b.sav"));
  player_->AnswerWith("look under the message", [&](Player& p) {
    seen = fs::exists(SaveWork() + "/vdrn.edb");
    p.Click(MessageOkButton);
  });
  player_->AnswerWith("the settings stay open", [](Player&) {
    EXPECT_TRUE(IsWindowLoaded(SettingsWindow));
    CloseWindow(SettingsWindow);
  });
  player_->Run(OpenSettings);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(fs::exists(SaveWork()));
}

// Saving asks where to write, loading what to open; both start in "save".
TEST_F(SavesTest, TheFileDialogSavesOrOpensFromTheSaveFolder) {
  StartGame();
  std::vector<std::pair<int64_t, std::string>> seen;
  auto look = [&] {
    seen.emplace_back(ReadNumberProperty(SaveFileDialog, PropDialogKind),
                      ReadTextProperty(SaveFileDialog, PropInitialFolder));
  };
  player_->Answer(SaveGameButton).AnswerFile(folder_ + "/save/a.sav").Answer(MessageOkButton);
  player_->AnswerWith("after the save, load", [&](Player& p) {
    look();
    p.Click(LoadGameButton);
  });
  player_->CancelFile();
  player_->AnswerWith("after the cancelled load", [&](Player&) {
    look();
    CloseWindow(SettingsWindow);
  });
  player_->Run(OpenSettings);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  // The dialog holds the folder as a path of this system.
  const std::string folder = SaveFolder();
  EXPECT_EQ(seen, (std::vector<std::pair<int64_t, std::string>>{{1, folder}, {0, folder}}));
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
}

TEST_F(SavesTest, ACancelledDialogCreatesNothingAndShowsNothing) {
  StartGame();
  Journey();
  const Snapshot before = Now();
  const Rows market = ListRows(MarketList, 2);
  for (Unit button : {SaveGameButton, LoadGameButton}) {
    SCOPED_TRACE(button.role);
    player_->ClearRecords();
    SetCurrentDirectory("/");
    player_->Answer(button);
    if (button.role == LoadGameButton.role) player_->AnswerMessageBox(5);
    player_->CancelFile();
    player_->AnswerWith("the settings stay open", [](Player&) {
      EXPECT_TRUE(IsWindowLoaded(SettingsWindow));
      CloseWindow(SettingsWindow);
    });
    player_->Run(OpenSettings);
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    if (button.role == LoadGameButton.role) {
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{Question});
    } else {
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
    }
    EXPECT_TRUE(fs::is_empty(TempFolder()));
    EXPECT_EQ(CurrentDirectory(), folder_);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(ListRows(MarketList, 2), market);
  }
}

TEST_F(SavesTest, AFailedSaveKeepsTheOldArchiveAndTheNextSaveHoldsOnlyNewFiles) {
  StartGame();
  WriteCards({"健康卡"});
  const std::string file = SaveFile("c.sav");
  Save(file);
  const std::string old = ReadFileBytes(file);

  // The work folder cannot be made: a file stands in its place.
  ASSERT_TRUE(WriteFileBytes(SaveWork(), "x"));
  player_->ClearRecords();
  SetCurrentDirectory("/");
  Money = 5;
  Save(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏失败！"});
  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_EQ(CurrentDirectory(), folder_);
  fs::remove(SaveWork());

  // The archive cannot be written: the work folder stays with the cards in it.
  player_->ClearRecords();
  Save(folder_ + "/no-such-folder/d.sav");
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏失败！"});
  EXPECT_TRUE(fs::exists(SaveWork() + "/im01.edb"));

  // Without a card file now, none of the old one may slip into the new save.
  fs::remove(CardFile());
  player_->ClearRecords();
  Save(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  EXPECT_EQ(Unpack(file, folder_ + "/out"), (std::set<std::string>{"vdrn.edb", "vdrn1.edb", "vdrn2.edb"}));
  EXPECT_EQ(ToText(Records(folder_ + "/out/vdrn.edb", 12).at(0).at(0)), "5");
  EXPECT_FALSE(fs::exists(SaveWork()));
}

TEST_F(SavesTest, ABrokenSaveIsRefusedAndTheGameStaysWhole) {
  const std::vector<Value> goodState = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30, 1.2f};
  auto good = [&](const std::string& folder, bool state, bool market, bool stock) {
    if (state) WriteTable(folder + "/vdrn.edb", StateTableFields, {goodState});
    if (market) WriteTable(folder + "/vdrn1.edb", MarketTableFields, {{"货1", 5}});
    if (stock) WriteTable(folder + "/vdrn2.edb", StockTableFields, {{"货1", 5, 1}});
  };
  StartGame();
  Journey();
  Journey();
  // A good save unpacked where a failed load would leave it: its members must
  // not stand in for the ones a broken archive lacks.
  const std::string whole = Craft("whole", [&](const std::string& f) { good(f, true, true, true); });
  Unpack(whole, LoadWork());

  const std::string notAnArchive = SaveFile("text.sav");
  ASSERT_TRUE(WriteFileBytes(notAnArchive, "no archive"));
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"no archive", notAnArchive},
      {"no state table", Craft("nostate", [&](const std::string& f) { good(f, false, true, true); })},
      {"no market table", Craft("nomarket", [&](const std::string& f) { good(f, true, false, true); })},
      {"no stock table", Craft("nostock", [&](const std::string& f) { good(f, true, true, false); })},
      {"a state table without a record", Craft("norecord", [&](const std::string& f) {
         good(f, false, true, true);
         WriteTable(f + "/vdrn.edb", StateTableFields, {});
       })},
      {"a state field that is no number", Craft("textfield", [&](const std::string& f) {
         good(f, false, true, true);
         std::vector<FieldDescription> fields = StateTableFields;
         fields[4] = {"字段5", FieldText, 20};
         std::vector<Value> state = goodState;
         state[4] = "五";
         WriteTable(f + "/vdrn.edb", fields, {state});
       })},
      {"a table file that is no table", Craft("garbage", [&](const std::string& f) {
         good(f, true, true, true);
         ASSERT_TRUE(WriteFileBytes(f + "/vdrn1.edb", "not a table"));
       })},
      {"a daily health loss beyond the settings", Craft("health21", [&](const std::string& f) {
         good(f, false, true, true);
         std::vector<Value> state = goodState;
         state[8] = 21;
         WriteTable(f + "/vdrn.edb", StateTableFields, {state});
       })},
      {"a daily happiness loss of 100", Craft("happiness100", [&](const std::string& f) {
         good(f, false, true, true);
         std::vector<Value> state = goodState;
         state[9] = 100;
         WriteTable(f + "/vdrn.edb", StateTableFields, {state});
       })},
      {"a negative daily loss", Craft("negative", [&](const std::string& f) {
         good(f, false, true, true);
         std::vector<Value> state = goodState;
         state[8] = -1;
         WriteTable(f + "/vdrn.edb", StateTableFields, {state});
       })},
      {"a card table of other fields", Craft("otherfields", [&](const std::string& f) {
         good(f, true, true, true);
         WriteTable(f + "/im01.edb", {{"名称", FieldText, 18}, {"数量", FieldInt, 4}}, {{"名声卡", 1}});
       })},
      {"a card table with a text count field", Craft("textcount", [&](const std::string& f) {
         good(f, true, true, true);
         WriteTable(f + "/im01.edb", {{"name", FieldText, 20}, {"n", FieldText, 4}, {"h", FieldInt, 4}},
                    {{"名声卡", "1", 1}});
       })},
      {"a card count that is no number", Craft("wordcount", [&](const std::string& f) {
         good(f, true, true, true);
         WriteTable(f + "/im01.edb", OwnedCardsFields, {{"名声卡", 1, 1}});
         EditTable(f + "/im01.edb", "UPDATE records SET f2 = '很多'");
       })},
      {"a card without a city", Craft("nocity", [&](const std::string& f) {
         good(f, true, true, true);
         WriteTable(f + "/im01.edb", OwnedCardsFields, {{"健康卡", 1, 4}, {"名声卡", 1}});
       })},
      {"a card file that is no table", Craft("cardgarbage", [&](const std::string& f) {
         good(f, true, true, true);
         ASSERT_TRUE(WriteFileBytes(f + "/im01.edb", "not a table"));
       })},
      {"more members than a save could have", Craft("many", [&](const std::string& f) {
         good(f, true, true, true);
         for (int i = 0; i < 30; ++i) std::ofstream(f + "/m" + std::to_string(i));
       })},
  };
  WriteCards({"升级卡"});
  const std::string cards = ReadFileBytes(CardFile());
  const Snapshot before = Now();
  const Rows market = ListRows(MarketList, 2);
  const std::string money = player_->Caption(MoneyLabel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player_->ClearRecords();
    SetCurrentDirectory("/");
    FailedLoad(c.file);
    EXPECT_EQ(player_->Messages(), (std::vector<std::string>{Question, "读取存档失败！"}));
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(ListRows(MarketList, 2), market);
    EXPECT_EQ(player_->Caption(MoneyLabel), money);
    EXPECT_EQ(ReadFileBytes(CardFile()), cards);
    EXPECT_EQ(CurrentDirectory(), folder_);
  }
  // The player can try again with a good file.
  Load(whole);
  EXPECT_EQ(Money, 1);
  EXPECT_EQ(Day, 3);
}

TEST_F(SavesTest, StoredNumbersOfOtherKindsAreConvertedByFieldNumber) {
  struct Case {
    const char* what;
    Value stored;
    int32_t fieldType;
    int64_t money;  // field 1
    int32_t day;    // field 3, from the same value
  };
  const Case wholeCases[] = {
      {"a 64-bit value keeps its low 32 bits", Value(static_cast<long long>((int64_t{1} << 32) + 5)), FieldLong,
       (int64_t{1} << 32) + 5, 5},
      {"a byte", Value(200), FieldByte, 200, 200},
      {"a fraction is truncated toward zero", Value(-7.9), FieldDouble, -7, -7},
      {"a float beyond 32 bits", Value(8589934593.0), FieldDouble, 8589934593, 1},
  };
  StartGame();
  int n = 0;
  for (const Case& c : wholeCases) {
    SCOPED_TRACE(c.what);
    // Fields named otherwise and of other kinds: only their numbers count.
    std::vector<FieldDescription> fields(12, FieldDescription{"x", FieldInt, 20});
    fields[0].type = fields[2].type = c.fieldType;
    fields[11].type = FieldDouble;
    std::vector<Value> state = {c.stored, 2, c.stored, 4, 5, 6, 7, 8, 9, 10, 30, 1.05};
    const std::string file = Craft("kinds" + std::to_string(++n), [&](const std::string& f) {
      WriteTable(f + "/vdrn.edb", fields, {state});
      WriteTable(f + "/vdrn1.edb", MarketTableFields, {});
      WriteTable(f + "/vdrn2.edb", StockTableFields, {});
    });
    Day = 1;
    Load(file);
    EXPECT_EQ(Money, c.money);
    EXPECT_EQ(Day, c.day);
    // A 64-bit float becomes the nearest 32-bit one.
    EXPECT_EQ(Bits(DebtGrowth), Bits(1.05f));
  }

  struct Growth {
    Value stored;
    float expected;
  };
  const Growth growths[] = {{Value(2), 2.0f}, {Value(1e300), FLT_MAX}, {Value(-1e300), -FLT_MAX}};
  for (const Growth& g : growths) {
    SCOPED_TRACE(ToText(g.stored));
    std::vector<FieldDescription> fields = StateTableFields;
    fields[11].type = g.stored.kind == ValueKind::Whole ? FieldLong : FieldDouble;
    const std::string file = Craft("growth" + std::to_string(++n), [&](const std::string& f) {
      WriteTable(f + "/vdrn.edb", fields, {{1, 2, 1, 4, 5, 6, 7, 8, 9, 10, 30, g.stored}});
      WriteTable(f + "/vdrn1.edb", MarketTableFields, {});
      WriteTable(f + "/vdrn2.edb", StockTableFields, {});
    });
    Load(file);
    EXPECT_EQ(DebtGrowth, g.expected);
  }
}

TEST_F(SavesTest, PastTheFirstDayALoadAsksFirstAndNoKeepsTheGame) {
  StartGame();
  const std::string file = SaveFile("day1.sav");
  Save(file);
  Journey();
  const Snapshot before = Now();
  player_->ClearRecords();
  // No: no file dialog follows (an unused file answer would be left over).
  player_->Answer(LoadGameButton).AnswerMessageBox(0);
  CloseSettings();
  player_->Run(OpenSettings);
  EXPECT_EQ(player_->PlannedLeft(), 0u);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{Question});
  EXPECT_EQ(Now(), before);

  // Yes: the saved first day comes back; on day 1 a load asks nothing.
  player_->ClearRecords();
  Load(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{Question});
  EXPECT_EQ(Day, 1);
  player_->ClearRecords();
  Load(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
}

TEST_F(SavesTest, ASaveOfTheLastDayEndsTheGameWithTheNextJourney) {
  StartGame();
  // Solvent but no rich-list entry: the settlement asks nothing.
  Day = 30;
  Money = 5000;
  Health = 50;
  const std::string file = SaveFile("last.sav");
  Save(file);
  Day = 5;
  Load(file);
  player_->ClearRecords();
  player_->AnswerWith("the result", [](Player&) { CloseWindow(ResultWindow); });
  Journey();
  EXPECT_EQ(Day, 31);
  EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{"ResultWindow"});
}

TEST_F(SavesTest, DailyLossesAtTheEndsOfTheSettingsRangeLoad) {
  StartGame();
  struct Case {
    int32_t health, happiness;
  };
  int n = 0;
  for (Case c : {Case{0, 20}, Case{20, 0}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.health) + "/" + std::to_string(c.happiness));
    const std::string file = Craft("losses" + std::to_string(++n), [&](const std::string& f) {
      WriteTable(f + "/vdrn.edb", StateTableFields, {{1, 2, 1, 4, 5, 6, 7, 8, c.health, c.happiness, 30, 1.2f}});
      WriteTable(f + "/vdrn1.edb", MarketTableFields, {});
      WriteTable(f + "/vdrn2.edb", StockTableFields, {});
    });
    player_->ClearRecords();
    Load(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
    EXPECT_EQ(DailyHealthLoss, c.health);
    EXPECT_EQ(DailyHappinessLoss, c.happiness);
  }
}

// A save whose card table the card routines could not read is refused, so
// the player's cards stay readable: drawing and picking a card after it
// runs without a run-time error.
TEST_F(SavesTest, AfterAHostileCardTableIsRefusedCardsAreDrawnAndPickedAsEver) {
  WriteCardTable({"名声", "清仓"});
  StartGame();
  WriteCards({"名声卡"});
  const std::string hostile = Craft("hostile", [&](const std::string& f) {
    WriteTable(f + "/vdrn.edb", StateTableFields, {{1, 2, 1, 4, 5, 6, 7, 8, 9, 10, 30, 1.2f}});
    WriteTable(f + "/vdrn1.edb", MarketTableFields, {});
    WriteTable(f + "/vdrn2.edb", StockTableFields, {});
    WriteTable(f + "/im01.edb", OwnedCardsFields, {{"名声卡", 1, 1}, {"清仓卡", 1, 2}});
    EditTable(f + "/im01.edb", "UPDATE records SET f2 = '很多' WHERE f1 = '名声卡'; UPDATE records SET f3 = x'00'");
  });
  FailedLoad(hostile);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"读取存档失败！"});

  CardOdds = 1;
  player_->ClearRecords();
  Journey();  // city 1 gives "名声卡"
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
  std::string description;
  player_->AnswerWith("pick the card", [&](Player& p) {
    p.ClickRow(CardListView, 0);
    description = p.Caption(CardDescriptionLabel);
    p.RightPressOn(CardListView);
  });
  player_->PressOn(CardSpot);
  EXPECT_FALSE(player_->EndedWith().has_value());
  EXPECT_EQ(description, "说明1");
  ASSERT_NE(OpenDatabase(CardFile()), 0);
  EXPECT_EQ(RecordCount(), 1);
  EXPECT_EQ(ReadFieldText(1), "名声卡");
  EXPECT_EQ(ReadFieldInt32(2), 2);
  CloseDatabase();
}

TEST_F(SavesTest, ASaveRemovesWhatAKilledSaveLeftBesideItsFile) {
  StartGame();
  const std::string file = SaveFile("x.sav");
  // A killed write's sibling, and files of the player's own that only look alike.
  ASSERT_TRUE(WriteFileBytes(file + ".brevast-Ab12Cd", "half an archive"));
  const std::vector<std::string> kept = {"x.sav.backup", "x.sav.brevast-note.txt", "y.sav.brevast-Ab12Cd"};
  for (const std::string& name : kept) ASSERT_TRUE(WriteFileBytes(SaveFile(name), "mine"));
  Save(file);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_ + "/save")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = kept;
  expected.push_back("x.sav");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

}  // namespace
