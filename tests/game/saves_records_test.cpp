// The player's cards cross a save and a load as records, a save reported as
// made always loads, and a refused load leaves nothing behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixed_machine.h"
#include "saves_fixture.h"
#include "sqlite_side_files.h"

namespace {

// What a save may unpack to in all.
constexpr uintmax_t MostUnpacked = 4u << 20;
// A card table of a few cards, as the game writes it, stays far below this.
constexpr uintmax_t SmallCardFile = 64u << 10;

class SavedRecordsTest : public SavesTest {
 protected:
  // A save of the game's own kind, its tables and cards changed by `more`.
  std::string CraftSave(const std::string& name, const std::vector<std::vector<Value>>& cards,
                        const std::function<void(const std::string&)>& more = {}) {
    return Craft(name, [&](const std::string& f) {
      WriteTable(f + "/vdrn.edb", StateTableFields, {{5, 6, 3, 90, 90, 90, 1, 150, 0, 0, 30, 1.2f}});
      WriteTable(f + "/vdrn1.edb", MarketTableFields, {{"货1", 5}});
      WriteTable(f + "/vdrn2.edb", StockTableFields, {{"货1", 5, 1}});
      WriteTable(f + "/im01.edb", OwnedCardsTableFields, cards);
      if (more) more(f);
    });
  }

  // The table grown to `bytes` or just below by free pages: a dropped blob's.
  static void PadWithFreePages(const std::string& table, uintmax_t bytes) {
    const uintmax_t now = fs::file_size(table);
    ASSERT_GT(bytes, now + 8192);
    const uintmax_t blob = ((bytes - now) / 4096 - 2) * 4092;
    EditTable(table, "INSERT INTO records(id, deleted, f1, f2, f3) VALUES(999, 0, zeroblob(" + std::to_string(blob) +
                         "), 1, 1); DELETE FROM records WHERE id = 999");
    ASSERT_LE(fs::file_size(table), bytes);
    ASSERT_GT(fs::file_size(table), bytes - 4 * 4096);
  }
};

// A save whose card table is padded to the archive's limit loads, but only
// its records come along: the card file stays small, and every later save
// of the game's own loads.
TEST_F(SavedRecordsTest, PaddedCardsBringTheirRecordsAndNothingElse) {
  StartGame();
  const std::string padded = CraftSave("padded", {{"时光卡", 2, 5}, {"名声卡", 1, 1}}, [](const std::string& f) {
    uintmax_t tables = 0;
    for (const char* t : {"vdrn.edb", "vdrn1.edb", "vdrn2.edb"}) {
      // Small pages leave the most room for the cards.
      EditTable(f + "/" + t, "PRAGMA page_size = 512; VACUUM");
      tables += fs::file_size(f + "/" + t);
    }
    PadWithFreePages(f + "/im01.edb", MostUnpacked - tables);
  });
  const Rows cards = {{"时光卡", "2", "5"}, {"名声卡", "1", "1"}};
  Load(padded);
  ASSERT_EQ(player_->Messages(), std::vector<std::string>{});
  EXPECT_EQ(CardRows(CardFile()), cards);
  EXPECT_LT(fs::file_size(CardFile()), SmallCardFile);

  // A card file padded in place, as one left by an earlier version, is not
  // carried into a save either.
  for (const char* when : {"after the padded load", "from a padded card file"}) {
    SCOPED_TRACE(when);
    if (std::string(when) == "from a padded card file") PadWithFreePages(CardFile(), MostUnpacked);
    Journey();
    const std::string own = SaveFile(std::string("own-") + when + ".sav");
    player_->ClearRecords();
    Save(own);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
    const std::string out = folder_ + "/out";
    Unpack(own, out);
    EXPECT_LT(fs::file_size(out + "/im01.edb"), SmallCardFile);
    WriteCards({"天使卡"});
    player_->ClearRecords();
    Load(own);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{Question});
    EXPECT_EQ(CardRows(CardFile()), cards);
  }
}

// The cards a save holds are those the card file holds once the write a
// crash cut short is undone, as the next card routine would find them.
TEST_F(SavedRecordsTest, ACardFileACrashLeftIsReadAsItsJournalRestoresIt) {
  StartGame();
  WriteCards({"健康卡"});
  const std::string before = ReadFileBytes(CardFile());
  WriteCards({"健康卡", "时光卡", "天使卡"});
  ASSERT_TRUE(WriteFileBytes(CardFile() + "-journal", CrashJournal(before, ReadFileBytes(CardFile()))));
  const std::string file = SaveFile("crash.sav");
  Save(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  const std::string out = folder_ + "/out";
  Unpack(file, out);
  EXPECT_EQ(CardRows(out + "/im01.edb"), (Rows{{"健康卡", "1", "1"}}));
  EXPECT_EQ(CardRows(CardFile()), (Rows{{"健康卡", "1", "1"}}));
}

// Whatever keeps the cards from being read, or the save from loading, the
// save says it failed and the file the player chose keeps its earlier save.
TEST_F(SavedRecordsTest, ASaveItsLoadWouldRefuseFailsAndKeepsTheEarlierFile) {
  StartGame();
  const std::string dat = folder_ + "/dat";
  using Save = std::function<void()>;
  struct Case {
    const char* what;
    std::function<void(const Save&)> around;  // spoils the game for the save, and mends it
  };
  const Case cases[] = {
      {"the cards' folder cannot be searched",
       [&](const Save& save) {
         LockedOut locked(dat);
         save();
       }},
      {"the card file emptied",
       [&](const Save& save) {
         ASSERT_TRUE(WriteFileBytes(CardFile(), ""));
         save();
       }},
      {"the card file replaced by text",
       [&](const Save& save) {
         ASSERT_TRUE(WriteFileBytes(CardFile(), "no table, just text"));
         save();
       }},
      {"a card held no times",
       [&](const Save& save) {
         WriteTable(CardFile(), OwnedCardsTableFields, {{"名声卡", 0, 1}});
         save();
       }},
      {"a game past its last day",
       [&](const Save& save) {
         Day = 40;
         save();
         Day = 3;
       }},
  };
  const std::string file = SaveFile("kept.sav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Set({1000, 1000, 3, 70, 61, 82, 2, 250, 0, 0, 30, Bits(1.2f)});
    WriteCards({"健康卡", "时光卡"});
    SavesTest::Save(file);
    const std::string earlier = ReadFileBytes(file);
    player_->ClearRecords();
    c.around([&] { SavesTest::Save(file); });
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏失败！"});
    EXPECT_TRUE(ReadFileBytes(file) == earlier);
    EXPECT_TRUE(NoWorkLeft());
    EXPECT_EQ(CurrentDirectory(), folder_);

    // Once the cards can be read again, the save is made and loads.
    WriteCards({"健康卡", "时光卡"});
    SavesTest::Save(file);
    Set({1, 1, 2, 1, 1, 1, 1, 150, 0, 0, 30, Bits(1.2f)});
    WriteCards({});
    player_->ClearRecords();
    Load(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{Question});
    EXPECT_EQ(CardRows(CardFile()), (Rows{{"健康卡", "1", "1"}, {"时光卡", "1", "1"}}));
    EXPECT_EQ(Day, 3);
  }
}

// A goods row the disk has no room for fails the save as a missing state
// would: a save reported as made holds every row of the market and of the
// warehouse, and a failed one leaves the earlier file and no work behind.
TEST_F(SavedRecordsTest, AGoodsRowThatCannotBeWrittenFailsTheSave) {
  StartGame();
  const Rows market = {{"货1", "5"}, {"货2", "6"}};
  const Rows stock = {{"货1", "5", "1"}, {"货2", "6", "2"}};
  // Far more than the disk below holds: this row's append alone runs out of
  // room, the rows around it and the tables' other work fit.
  const std::string huge(1u << 20, 'x');
  struct Case {
    const char* what;
    Rows market, stock;
  };
  const Case cases[] = {
      {"a market row", {{"货1", "5"}, {huge, "6"}, {"货2", "7"}}, stock},
      {"a warehouse row", market, {{"货1", "5", "1"}, {"货2", "6", "2"}, {huge, "7", "3"}}},
  };
  const std::string file = SaveFile("rows.sav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillList(MarketList, market);
    FillList(StockList, stock);
    Save(file);
    const std::string earlier = ReadFileBytes(file);
    SmallDisk disk(TempFolder(), "512k");
    ASSERT_TRUE(disk.Mounted());
    FillList(MarketList, c.market);
    FillList(StockList, c.stock);
    player_->ClearRecords();
    Save(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏失败！"});
    EXPECT_TRUE(ReadFileBytes(file) == earlier);
    EXPECT_TRUE(NoWorkLeft());

    // The same disk takes the save without that row: the row alone failed it.
    FillList(MarketList, {{"货3", "8"}});
    FillList(StockList, {{"货3", "8", "4"}});
    player_->ClearRecords();
    Save(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
    Unpack(file, folder_ + "/out");
    EXPECT_EQ(AsTexts(Records(folder_ + "/out/vdrn1.edb", 2)), (Rows{{"货3", "8"}}));
    EXPECT_EQ(AsTexts(Records(folder_ + "/out/vdrn2.edb", 3)), (Rows{{"货3", "8", "4"}}));
    EXPECT_TRUE(NoWorkLeft());
  }
}

// Whatever the load refuses after unpacking, the game and its cards stay as
// they were and nothing of the save stays in
// the temporary folder; and it unpacks into a real folder of the player's
// only, never where a link in its place points.
TEST_F(SavedRecordsTest, ARefusedLoadLeavesNothingUnpacked) {
  StartGame();
  WriteCards({"升级卡"});
  const std::string cards = ReadFileBytes(CardFile());
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
  };
  const Case cases[] = {
      // Every writer removes a kind with its last card.
      {"a card held no times", [](const std::string& f) { EditTable(f + "/im01.edb", "UPDATE records SET f2 = 0"); }},
      {"a card held -1 times", [](const std::string& f) { EditTable(f + "/im01.edb", "UPDATE records SET f2 = -1"); }},
      {"day 40 of 30", [](const std::string& f) { EditTable(f + "/vdrn.edb", "UPDATE records SET f3 = 40"); }},
      {"a table in WAL mode", [](const std::string& f) { EditTable(f + "/vdrn2.edb", "PRAGMA journal_mode = WAL"); }},
      {"an index no table of the game has",
       [](const std::string& f) { EditTable(f + "/vdrn1.edb", "CREATE INDEX extra ON records(f1)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = CraftSave(std::string("refused-") + c.what, {{"名声卡", 1, 1}}, [&](const std::string& f) {
      c.spoil(f);
      fs::remove(f + "/vdrn2.edb-wal");
      fs::remove(f + "/vdrn2.edb-shm");
    });
    player_->ClearRecords();
    FailedLoad(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"读取存档失败！"});
    EXPECT_TRUE(NoWorkLeft());
    EXPECT_TRUE(ReadFileBytes(CardFile()) == cards);
    EXPECT_EQ(Day, 1);
  }

  // A good save, with what could lead the work astray planted in the
  // temporary folder: links and another user's folder named as work folders
  // are, which a cleanup must neither follow nor take. The load and the
  // save each work in a folder of a fresh name of their own, and nothing
  // reaches where the links point.
  const std::string good = CraftSave("good", {{"名声卡", 1, 1}});
  const std::string elsewhere = folder_ + "/elsewhere";
  fs::create_directories(elsewhere);
  ASSERT_TRUE(WriteFileBytes(elsewhere + "/mine", "mine"));
  for (const char* name : {"load-Ab12Cd", "save-Ab12Cd"}) fs::create_directory_symlink(elsewhere, TempFolder() + name);
  // Only root can give a folder to someone else.
  const std::string foreign = TempFolder() + "save-Nobody";
  fs::create_directory(foreign);
  ASSERT_TRUE(WriteFileBytes(foreign + "/theirs", "theirs"));
  if (chown(foreign.c_str(), 65534, 65534) != 0) fs::remove_all(foreign);
  auto names = [&] {
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(TempFolder())) found.insert(e.path().filename().string());
    return found;
  };
  const std::set<std::string> planted = names();
  std::set<std::string> worked;
  WhenProgramFolderAsked([&] {
    for (const std::string& name : names())
      if (!planted.count(name)) worked.insert(name);
    return false;
  });
  player_->ClearRecords();
  Load(good);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
  EXPECT_EQ(Day, 3);
  SavesTest::Save(SaveFile("again.sav"));
  WhenProgramFolderAsked(nullptr);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  ASSERT_EQ(worked.size(), 2u);
  for (const std::string& name : worked) {
    EXPECT_TRUE(name.rfind("load-", 0) == 0 || name.rfind("save-", 0) == 0) << name;
    EXPECT_EQ(name.size(), 11u) << name;
  }
  EXPECT_EQ(names(), planted);
  EXPECT_EQ(ReadFileBytes(elsewhere + "/mine"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
  if (fs::exists(foreign)) {
    EXPECT_EQ(ReadFileBytes(foreign + "/theirs"), "theirs");
  }
}

}  // namespace
