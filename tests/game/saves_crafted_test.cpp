// Saves crafted to make SQLite act on files beside a save's tables: journals
// that name other files, that grow a table, that block; tables in WAL mode;
// an archive damaged at its end. Each is refused at once and touches nothing.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "saves_fixture.h"
#include "sqlite_side_files.h"

namespace {

class CraftedSavesTest : public SavesTest {
 protected:
  // The game's own kind of save, then `more` adds to or changes its folder.
  std::string CraftFrom(const std::string& name, const std::function<void(const std::string&)>& more) {
    return Craft(name, [&](const std::string& f) {
      WriteTable(f + "/vdrn.edb", StateTableFields, {{5, 6, 3, 90, 90, 90, 1, 150, 0, 0, 30, 1.2f}});
      WriteTable(f + "/vdrn1.edb", MarketTableFields, {{"货1", 5}});
      WriteTable(f + "/vdrn2.edb", StockTableFields, {{"货1", 5, 1}});
      WriteTable(f + "/im01.edb", OwnedCardsTableFields, {{"名声卡", 1, 1}});
      more(f);
    });
  }
};

TEST_F(CraftedSavesTest, FilesBesideTheTablesAreNeverActedOn) {
  StartGame();
  Journey();
  Journey();
  WriteCards({"升级卡"});
  const std::string victim = folder_ + "/victim.txt";
  ASSERT_TRUE(WriteFileBytes(victim, "the player's own"));
  const std::string fifo = folder_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = folder_ + "/huge";
  ASSERT_TRUE(WriteFileBytes(huge, std::string(64 << 20, 'x')));

  struct Case {
    const char* what;
    std::string member, bytes;
  };
  const Case cases[] = {
      {"a journal naming a file by its absolute path", "vdrn.edb-journal", HotJournal(2, victim)},
      {"a journal naming the player's cards", "vdrn1.edb-journal", HotJournal(2, "dat/Im01.edb")},
      {"a journal naming the settings", "vdrn2.edb-journal", HotJournal(2, "install.ini")},
      {"a journal naming a pipe", "vdrn.edb-journal", HotJournal(2, fifo)},
      {"a journal naming a 64 MiB file", "vdrn.edb-journal", HotJournal(2, huge)},
      {"a journal growing the cards to 1 GiB", "im01.edb-journal", HotJournal(1u << 18)},
      {"a journal growing the cards past any disk", "im01.edb-journal", HotJournal(0x7fffffff)},
  };
  const Snapshot before = Now();
  const std::string cards = ReadFileBytes(CardFile());
  const std::string settings = ReadFileBytes(folder_ + "/install.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = CraftFrom(c.member, [&](const std::string& f) {
      ASSERT_TRUE(WriteFileBytes(f + "/" + c.member, c.bytes));
    });
    player_->ClearRecords();
    FailedLoad(file);
    EXPECT_EQ(player_->Messages(), (std::vector<std::string>{Question, "读取存档失败！"}));
    EXPECT_EQ(ReadFileBytes(victim), "the player's own");
    EXPECT_TRUE(ReadFileBytes(CardFile()) == cards);
    EXPECT_TRUE(ReadFileBytes(folder_ + "/install.ini") == settings);
    EXPECT_TRUE(fs::exists(fifo));
    EXPECT_EQ(fs::file_size(huge), 64u << 20);
    EXPECT_EQ(Now(), before);
  }
  // The game goes on, and a save of its own loads.
  Journey();
  const std::string own = SaveFile("own.sav");
  Save(own);
  player_->ClearRecords();
  Load(own);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{Question});
}

// A table in WAL mode is read with its log: what SQLite shows is not the
// file's bytes, so such a table is refused, with its log or without.
TEST_F(CraftedSavesTest, TablesInWalModeAreRefused) {
  StartGame();
  WriteCards({"升级卡"});
  const std::string cards = ReadFileBytes(CardFile());
  struct Case {
    const char* what;
    const char* table;
    const char* change;
  };
  const Case cases[] = {
      {"cards with a log making a count no number", "im01.edb", "UPDATE records SET f2 = '很多'"},
      {"cards in WAL mode alone", "im01.edb", ""},
      {"a state table in WAL mode", "vdrn.edb", ""},
      {"a market table with a log", "vdrn1.edb", "UPDATE records SET f2 = 7"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = CraftFrom("wal" + std::to_string(++n), [&](const std::string& f) {
      ASSERT_TRUE(ToWalMode(f + "/" + c.table, c.change));
      // Only the four tables go into a save: the log would be refused on its own.
      fs::remove(f + "/" + c.table + "-wal");
      fs::remove(f + "/" + c.table + "-shm");
    });
    player_->ClearRecords();
    FailedLoad(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"读取存档失败！"});
    EXPECT_TRUE(ReadFileBytes(CardFile()) == cards);
    EXPECT_EQ(Day, 1);
  }
}

// Three good members, then a damaged one: none of the good ones is unpacked.
TEST_F(CraftedSavesTest, AnArchiveDamagedAtItsEndLeavesNothingUnpacked) {
  StartGame();
  const std::string file = CraftFrom("damaged", [](const std::string&) {});
  std::string bytes = ReadFileBytes(file);
  const size_t directory = bytes.find("PK\x01\x02");
  const size_t last = bytes.rfind("PK\x03\x04", directory);
  ASSERT_NE(directory, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  bytes[(last + 64 + directory) / 2] ^= 0x55;  // inside the last member's data
  ASSERT_TRUE(WriteFileBytes(file, bytes));
  const std::string cards = ReadFileBytes(CardFile());
  FailedLoad(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"读取存档失败！"});
  EXPECT_TRUE(NoWorkLeft());
  EXPECT_TRUE(ReadFileBytes(CardFile()) == cards);
}

// The cards put in place are the records that passed the check.
TEST_F(CraftedSavesTest, TheCheckedCardsAreTheCardsPutInPlace) {
  StartGame();
  const std::string file = CraftFrom("cards", [](const std::string& f) {
    WriteTable(f + "/im01.edb", OwnedCardsTableFields, {{"时光卡", 2, 5}, {"名声卡", 1, 1}});
  });
  Load(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
  EXPECT_EQ(CardRows(CardFile()), (Rows{{"时光卡", "2", "5"}, {"名声卡", "1", "1"}}));
}

}  // namespace
