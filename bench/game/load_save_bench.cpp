// Loading a save through the settings window: the largest crafted save the
// archive's limits let through, the crafted tables that once crashed or froze
// the game, and the crafted files beside them that once made SQLite delete,
// grow or block on other files, each refused (target: a few milliseconds),
// beside a real save of a full market and warehouse loaded whole, and made:
// the save reads its archive back before it says so.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive.h"
#include "cards/card_tables.h"
#include "files.h"
#include "fixed_machine.h"
#include "frame/dialog_units.h"
#include "frame/layouts.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "frame/table_list.h"
#include "frame.h"
#include "player.h"
#include "saves/save_tables.h"
#include "saves/settings_units.h"
#include "sqlite_side_files.h"
#include "state/game_state.h"
#include "store.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

// The archive takes at most 4 MiB in all; the other two tables need a few KB.
constexpr sqlite3_int64 kLargestMarket = (4 << 20) - (64 << 10);

struct Game {
  explicit Game(std::string f) : folder(std::move(f)) {}
  std::string folder;
  Player player;
};

Game& TheGame() {
  static Game* game = [] {
    char pattern[] = "/tmp/brevast-bench-XXXXXX";
    auto* g = new Game(mkdtemp(pattern));
    fs::create_directories(g->folder + "/dat");
    fs::create_directories(g->folder + "/save");
    fs::create_directories(g->folder + "/tmp");
    fs::copy_file(fs::path(BREVAST_PROGRAM_DIR) / "dat" / "md.edb", g->folder + "/dat/md.edb");
    SetRunDirectory(g->folder);
    SetTemporaryFolder(g->folder + "/tmp/");
    SetCurrentDirectory(g->folder);
    RegisterGameLayouts();
    g->player.Answer("进入游戏");
    g->player.Start(ProgramEntry);
    std::atexit([] { fs::remove_all(TheGame().folder); });
    return g;
  }();
  return *game;
}

void OpenSettings() { LoadWindow(SettingsWindow, MainWindow, true); }

void Exec(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

sqlite3_int64 FileSize(const std::string& file) { return static_cast<sqlite3_int64>(fs::file_size(file)); }

// The game as it stands, with every good in both lists and ten cards held.
void FillTheGame() {
  ListClear(StockList);
  for (int r = 0; r < ListRowCount(MarketList); ++r) {
    ListInsertRow(StockList, ListGetCellText(MarketList, r, 0));
    ListSetCellText(StockList, r, 1, "10");
    ListSetCellText(StockList, r, 2, "5");
  }
  WriteTableImage(OwnedCardsPath(), OwnedCardsTemplate());
  OpenDatabase(OwnedCardsPath());
  for (int city = 1; city <= CardCities; ++city) AddRecord({"卡" + ToText(city), city, city});
  CloseDatabase();
}

// Saves through the settings window; false unless the save says it is made.
bool SaveTo(const std::string& file) {
  Game& g = TheGame();
  g.player.ClearRecords();
  g.player.Answer(SaveGameButton).AnswerFile(file).Answer(MessageOkButton);
  g.player.AnswerWith("close", [](Player&) { CloseWindow(SettingsWindow); });
  g.player.Run(OpenSettings);
  return g.player.Messages() == std::vector<std::string>{"保存游戏成功！"} && g.player.PlannedLeft() == 0;
}

// A real save of the game as it stands, with every good in both lists.
std::string RealSave() {
  const std::string file = TheGame().folder + "/save/real.sav";
  FillTheGame();
  SaveTo(file);
  return file;
}

// A save of the game's own state and warehouse whose market table is changed
// by `sql`, or, with `largest`, filled with rows to the archive's limit;
// `more` then adds to its folder before it is packed.
std::string CraftedSave(const std::string& name, const std::string& sql, bool largest = false,
                        const std::function<void(const std::string&)>& more = nullptr) {
  Game& g = TheGame();
  const std::string from = g.folder + "/craft-" + name;
  fs::create_directories(from);
  CreateDatabase(from + "/" + StateMember, StateFields());
  OpenDatabase(from + "/" + StateMember);
  AddRecord({1000, 1000, 1, 100, 100, 100, 1, 150, 0, 0, 30, 1.2f});
  CloseDatabase();
  CreateDatabase(from + "/" + StockMember, StockFields());
  const std::string market = from + "/" + MarketMember;
  CreateDatabase(market, MarketFields());
  if (!sql.empty()) Exec(market, sql);
  while (largest && FileSize(market) < kLargestMarket) {
    Exec(market,
         "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) "
         "INSERT INTO records(deleted, f1, f2) SELECT 0, '货' || n, n FROM c");
  }
  if (more) more(from);
  const std::string archive = g.folder + "/save/" + name + ".sav";
  CompressToFile(from, archive);
  return archive;
}

// A save whose folder holds one more file beside its tables.
std::string SaveWithMember(const std::string& name, const std::string& member, const std::string& bytes) {
  return CraftedSave(name, "", false, [&](const std::string& from) { WriteFileBytes(from + "/" + member, bytes); });
}

// The market's records with a name column whose value SQLite computes, put
// into the schema after the rows are written, as a crafted file holds it.
std::string Computed(const std::string& expression, int rows) {
  std::string quoted;
  for (char c : expression) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  const std::string head = "CREATE TABLE records(id INTEGER PRIMARY KEY, deleted INTEGER NOT NULL DEFAULT 0";
  std::string sql = "DROP TABLE records; " + head + ", f2);";
  for (int r = 0; r < rows; ++r) sql += " INSERT INTO records(deleted, f2) VALUES(0, 5);";
  return sql + " PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = '" + head + ", f1 AS (" + quoted +
         "), f2)' WHERE name = 'records';";
}

void Load(benchmark::State& state, const std::string& file, bool refused) {
  Game& g = TheGame();
  for (auto _ : state) {
    Day = 1;
    g.player.ClearRecords();
    g.player.Answer(LoadGameButton).AnswerFile(file);
    if (refused) {
      g.player.Answer(MessageOkButton);
      g.player.AnswerWith("close", [](Player&) { CloseWindow(SettingsWindow); });
    }
    g.player.Run(OpenSettings);
    const bool wasRefused = !g.player.Messages().empty() && g.player.Messages().back() == "读取存档失败！";
    if (wasRefused != refused || g.player.PlannedLeft() != 0) {
      state.SkipWithError(refused ? "the save was not refused" : "the save did not load");
      break;
    }
  }
}

void LoadARealSave(benchmark::State& state) { Load(state, RealSave(), false); }

// The save reads its archive back as the load would before it reports it made.
void SaveARealGame(benchmark::State& state) {
  FillTheGame();
  const std::string file = TheGame().folder + "/save/again.sav";
  for (auto _ : state) {
    if (!SaveTo(file)) {
      state.SkipWithError("the save was not made");
      break;
    }
  }
}

void RefuseTheLargestSave(benchmark::State& state) {
  static const std::string file = CraftedSave("largest", "", true);
  // The archive itself must pass, so that the tables are what is refused.
  const std::string into = TheGame().folder + "/unpacked";
  RemoveDirectory(into);
  CreateDirectory(into);
  if (DecompressToFolder(file, into, SaveMembers()) != 1) {
    state.SkipWithError("the archive's limits refuse the save already");
    return;
  }
  Load(state, file, true);
}

void RefuseAComputedNameOf300MCharacters(benchmark::State& state) {
  static const std::string file = CraftedSave("printf", Computed("printf('%.*c', 300000000, 'x')", 2));
  Load(state, file, true);
}

void RefuseComputedBlobsOf5MB(benchmark::State& state) {
  static const std::string file = CraftedSave("zeroblob", Computed("zeroblob(5000000)", 4));
  Load(state, file, true);
}

// The saves that once made SQLite act on files beside the tables.
void RefuseAJournalNamingAFile(benchmark::State& state) {
  static const std::string victim = TheGame().folder + "/victim.txt";
  WriteFileBytes(victim, "kept");
  static const std::string file = SaveWithMember("victim", "vdrn.edb-journal", HotJournal(2, victim));
  Load(state, file, true);
}

void RefuseAJournalNamingAPipe(benchmark::State& state) {
  static const std::string fifo = TheGame().folder + "/fifo";
  mkfifo(fifo.c_str(), 0600);
  static const std::string file = SaveWithMember("fifo", "vdrn.edb-journal", HotJournal(2, fifo));
  Load(state, file, true);
}

void RefuseAJournalNamingA64MiBFile(benchmark::State& state) {
  static const std::string huge = TheGame().folder + "/huge";
  WriteFileBytes(huge, std::string(64 << 20, 'x'));
  static const std::string file = SaveWithMember("huge", "vdrn.edb-journal", HotJournal(2, huge));
  Load(state, file, true);
}

void RefuseAJournalGrowingTheCards(benchmark::State& state) {
  static const std::string file = SaveWithMember("grow", "im01.edb-journal", HotJournal(1u << 18));
  Load(state, file, true);
}

void RefuseCardsInWalModeWithALog(benchmark::State& state) {
  static const std::string file = CraftedSave("wal", "", false, [](const std::string& from) {
    const std::string cards = from + "/" + CardsMember;
    WriteFileBytes(cards, EmptyTableImage(OwnedCardsFields()));
    ToWalMode(cards, "INSERT INTO records(deleted, f1, f2, f3) VALUES(0, '名声卡', 'many', 1)");
    std::filesystem::remove(cards + "-shm");
  });
  Load(state, file, true);
}

void RefuseAnArchiveDamagedAtItsEnd(benchmark::State& state) {
  static const std::string file = [] {
    const std::string f = CraftedSave("damaged", "");
    std::string bytes = ReadFileBytes(f);
    const size_t directory = bytes.find("PK\x01\x02");
    const size_t last = bytes.rfind("PK\x03\x04", directory);
    bytes[(last + 64 + directory) / 2] ^= 0x55;
    WriteFileBytes(f, bytes);
    return f;
  }();
  Load(state, file, true);
}

BENCHMARK(SaveARealGame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(LoadARealSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RefuseTheLargestSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RefuseAComputedNameOf300MCharacters)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(RefuseComputedBlobsOf5MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RefuseAJournalNamingAFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RefuseAJournalNamingAPipe)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RefuseAJournalNamingA64MiBFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RefuseAJournalGrowingTheCards)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RefuseCardsInWalModeWithALog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RefuseAnArchiveDamagedAtItsEnd)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
