/*
 * Tests saving and loading a game through the settings window. A save archive holds four
 * SQLite-backed tables: the twelve state values, the market list, the warehouse list and the
 * player's cards. A load restores all of these, and it refuses any archive the game could not have
 * written, showing a failure message and leaving the globals, lists, card file, current directory
 * and temporary folder untouched. The tests drive the fixture's Save, Load and FailedLoad, which
 * plan the player's answers and run OpenSettings. Craft builds archives from tables written
 * directly, and EditTable changes them by SQL. Snapshot, Now and Set read and write the twelve
 * globals, with the debt factor compared by its bits.
 */
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "saves_fixture.h"

namespace {

// These rows are put into the lists before each save and must come back in this order after the
// load.
const Rows SavedMarket = {{"货3", "17"}, {"货0", "11"}, {"货7", "20"}};
const Rows SavedStock = {{"货0", "11", "40"}, {"货7", "19", "2"}};

// A save followed by a journey and then a load brings back the saved values, lists and cards
// exactly. The city and the player marker stay where the journey left them.
TEST_F(SavesTest, ALoadBringsBackTheSavedGameToTheLastWen) {
  struct Case {
    const char* what;
    int64_t money, debt;
    float growth;
  };
  // The cases take money and debt past the range where a float is exact (2^24), past 32 bits, and
  // out to both int64 ends, so any narrowing anywhere along the way would show.
  const Case cases[] = {
      {"beyond 2^24, negative money", -123456789, (int64_t{1} << 24) + 3, 1.2f},
      {"beyond 2^32", (int64_t{1} << 32) + 7, (int64_t{1} << 40) + 1, 1.05f},
      {"the 64-bit ends", INT64_MIN, INT64_MAX, 1.05f},
  };
  // The settings say a daily health loss of 5, so that the last check can tell whether the saved
  // loss or the settings' loss was applied.
  WriteSetting("分值", "健康", "5");
  StartGame();
  Journey();
  Journey();
  WriteCards({"健康卡", "时光卡"});
  const Rows cards = CardRows(CardFile());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Day 3 of 30 with daily losses 3 and 4. The growth factor is held as bits so that the
    // comparison is exact.
    const Snapshot saved{c.money, c.debt, 3, 70, 61, 82, 2, 250, 3, 4, 30, Bits(c.growth)};
    Set(saved);
    FillList(MarketList, SavedMarket);
    FillList(StockList, SavedStock);
    const std::string file = SaveFile("game" + std::to_string(++n) + ".sav");
    player_->ClearRecords();
    Save(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
    // Saving must only read the globals, never change them.
    EXPECT_EQ(Now(), saved) << "saving changes nothing";
    EXPECT_TRUE(NoWorkLeft());

    // Play on to another city, then go back to the save: the player stays
    // where he went.
    const std::string savedCity = CurrentCity;
    // Every value is made different before the journey, so that each one can only match again
    // through the load.
    Set({1, 2, 3, 90, 90, 90, 7, 8, 0, 0, 30, Bits(1.5f)});
    Journey();
    const std::string city = CurrentCity;
    // The marker's position is taken after the journey and compared after the load, showing that
    // the load does not move it.
    const int64_t markerLeft = ReadNumberProperty(PlayerMarker, PropLeft);
    ASSERT_NE(city, savedCity);
    FillList(MarketList, {{"货9", "1"}});
    FillList(StockList, {{"货9", "1", "1"}});
    WriteCards({"天使卡"});
    player_->ClearRecords();
    Load(file);
    EXPECT_EQ(Now(), saved);
    EXPECT_EQ(ListRows(MarketList, 2), SavedMarket);
    EXPECT_EQ(ListRows(StockList, 3), SavedStock);
    EXPECT_EQ(CardRows(CardFile()), cards);
    // After the journeys the day is past 1, so Load answers the give-up question, and that
    // question is the only message shown.
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{Question});
    EXPECT_FALSE(IsWindowLoaded(SettingsWindow));
    // The money label shows the full 64-bit value, for example "财产：-123456789" in the first case.
    EXPECT_EQ(player_->Caption(MoneyLabel), "财产：" + ToText(static_cast<long long>(c.money)));
    EXPECT_EQ(player_->Caption(DebtLabel), "债务：" + ToText(static_cast<long long>(c.debt)));
    EXPECT_EQ(player_->Caption(DayLabel), "总30天 第3天");
    EXPECT_EQ(ReadTextProperty(MainWindow, PropCaption), "Brevast   总30天 第3天");
    EXPECT_EQ(player_->Caption(HealthValue), "70");
    EXPECT_EQ(CurrentCity, city);
    EXPECT_EQ(ReadNumberProperty(PlayerMarker, PropLeft), markerLeft);
    EXPECT_NE(city, savedCity);
    EXPECT_TRUE(NoWorkLeft());
    // The load puts the current directory back to the test's folder.
    EXPECT_EQ(CurrentDirectory(), folder_);
  }
  // The save's daily health loss (3) counts, not the file's (5).
  Set({1000, 1000, 3, 70, 61, 82, 1, 150, 3, 4, 30, Bits(1.2f)});
  Journey();
  EXPECT_EQ(Day, 4);
  EXPECT_EQ(Health, 67);
}

// A save writes exactly the four members, one record per list row in list order, and the new
// game's values as a single state record.
TEST_F(SavesTest, TheArchiveHoldsTheFourMembersWithTheRowsInOrder) {
  StartGame();
  WriteCards({"名声卡"});
  // The price "涨" is no number and "15.9" is a fraction, so the expected records hold 0 and 15.
  FillList(MarketList, {{"货1", "12"}, {"货2", "涨"}, {"货3", "15.9"}});
  // An empty warehouse still yields a vdrn2.edb member, one without records.
  FillList(StockList, {});
  const std::string file = SaveFile("a.sav");
  Save(file);
  const std::string out = folder_ + "/out";
  EXPECT_EQ(Unpack(file, out), (std::set<std::string>{"vdrn.edb", "vdrn1.edb", "vdrn2.edb", "im01.edb"}));
  // Record 1 is row 0; a cell that is no number is kept as 0.
  EXPECT_EQ(AsTexts(Records(out + "/vdrn1.edb", 2)), (Rows{{"货1", "12"}, {"货2", "0"}, {"货3", "15"}}));
  EXPECT_TRUE(Records(out + "/vdrn2.edb", 3).empty());
  EXPECT_EQ(CardRows(out + "/im01.edb"), (Rows{{"名声卡", "1", "1"}}));
  const auto state = Records(out + "/vdrn.edb", 12);
  ASSERT_EQ(state.size(), 1u);
  // The factor is compared as the text of 1.2f widened to double, because what is stored is the
  // float's value, not the double 1.2.
  EXPECT_EQ(AsTexts(state)[0], (std::vector<std::string>{"1000", "1000", "1", "100", "100", "100", "1", "150", "0",
                                                        "0", "30", ToText(static_cast<double>(1.2f))}));

  // An empty warehouse loads as an empty list.
  FillList(StockList, {{"货9", "1", "1"}});
  Load(file);
  EXPECT_EQ(ListRowCount(StockList), 0);
  EXPECT_EQ(ListRows(MarketList, 2), (Rows{{"货1", "12"}, {"货2", "0"}, {"货3", "15"}}));
}

// These answers are planned before StartGame and are used during it: the 系统设置 menu entry opens the
// settings, and the game is saved there before any journey.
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
  // Field 3 of the state record is the day, "1" for a save made at the start.
  EXPECT_EQ(ToText(Records(out + "/vdrn.edb", 12).at(0).at(2)), "1");
}

// A save holds the cards the game had: with no card file, none. Its load,
// like that of an archive without a card table, leaves the player none.
TEST_F(SavesTest, WithoutACardFileTheSaveHoldsNoCardsAndItsLoadLeavesNone) {
  StartGame();
  // With the card file removed, the save still writes an im01.edb member, but one without records.
  fs::remove(CardFile());
  const std::string file = SaveFile("nocards.sav");
  Save(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  EXPECT_EQ(Unpack(file, folder_ + "/out"),
            (std::set<std::string>{"vdrn.edb", "vdrn1.edb", "vdrn2.edb", "im01.edb"}));
  EXPECT_TRUE(Records(folder_ + "/out/im01.edb", 3).empty());
  // The three other tables are copied from the unpacked save into a new archive that has no card
  // member at all.
  const std::string withoutCards = Craft("three", [&](const std::string& f) {
    for (const char* member : {"vdrn.edb", "vdrn1.edb", "vdrn2.edb"})
      fs::copy_file(folder_ + "/out/" + member, f + "/" + member);
  });
  for (const std::string& save : {file, withoutCards}) {
    SCOPED_TRACE(save);
    // The cards are rewritten before every load, so each load has cards it must remove.
    WriteCards({"时光卡", "停留卡"});
    player_->ClearRecords();
    Load(save);
    // The day is still 1 here, so no give-up question is shown.
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
    EXPECT_TRUE(Records(CardFile(), 3).empty());
  }
}

// The work is done, and its folder gone, before the message shows: a program
// ended under the message leaves nothing behind.
TEST_F(SavesTest, NoWorkFolderOutlastsTheWorkUnderItsMessage) {
  // Covers a successful save, a save into a missing folder, and a load of a file that is not an
  // archive. In every case the temporary folder must already be empty when the message appears.
  StartGame();
  const std::string good = SaveFile("b.sav");
  const std::string broken = SaveFile("broken.sav");
  ASSERT_TRUE(WriteFileBytes(broken, "no archive"));
  struct Case {
    Unit button;
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {SaveGameButton, good, "保存游戏成功！"},
      {SaveGameButton, folder_ + "/no-such-folder/b.sav", "保存游戏失败！"},
      {LoadGameButton, broken, "读取存档失败！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    bool empty = false;
    player_->ClearRecords();
    player_->Answer(c.button).AnswerFile(c.file);
    // This step runs while the message is showing. It records whether the work folder is already
    // gone and then dismisses the message.
    player_->AnswerWith("look under the message", [&](Player& p) {
      empty = NoWorkLeft();
      p.Click(MessageOkButton);
    });
    player_->AnswerWith("the settings stay open", [](Player&) {
      EXPECT_TRUE(IsWindowLoaded(SettingsWindow));
      CloseWindow(SettingsWindow);
    });
    player_->Run(OpenSettings);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(empty);
    EXPECT_TRUE(NoWorkLeft());
  }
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
    // The current directory is moved to "/", so that the check further down shows the game
    // restored it to the test's folder.
    SetCurrentDirectory("/");
    player_->Answer(button);
    // After the journey the day is past 1, so a load first asks. The answer 5 is the same one Load
    // gives in order to go on.
    if (button.role == LoadGameButton.role) player_->AnswerMessageBox(5);
    player_->CancelFile();
    player_->AnswerWith("the settings stay open", [](Player&) {
      EXPECT_TRUE(IsWindowLoaded(SettingsWindow));
      CloseWindow(SettingsWindow);
    });
    player_->Run(OpenSettings);
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    // Only the load shows a message: the give-up question it asks before opening the dialog.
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

  // No work folder can be made: the temporary folder takes none.
  player_->ClearRecords();
  SetCurrentDirectory("/");
  // Money is set to 5 so that the last check can tell the new save's state from the old save's
  // 1000.
  Money = 5;
  {
    // The temporary folder stays read-only only inside this scope, for this one save.
    ReadOnlyFolder full(TempFolder());
    Save(file);
  }
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏失败！"});
  // The failed save leaves the earlier archive byte for byte as it was.
  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_EQ(CurrentDirectory(), folder_);

  // The archive cannot be written: the work folder goes all the same.
  player_->ClearRecords();
  // The archive's folder does not exist, so writing fails after the work folder is made, and that
  // folder must still be removed.
  Save(folder_ + "/no-such-folder/d.sav");
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏失败！"});
  EXPECT_TRUE(NoWorkLeft());

  // Without a card file now, none of the old one may slip into the new save.
  fs::remove(CardFile());
  player_->ClearRecords();
  Save(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  EXPECT_EQ(Unpack(file, folder_ + "/out"),
            (std::set<std::string>{"vdrn.edb", "vdrn1.edb", "vdrn2.edb", "im01.edb"}));
  EXPECT_TRUE(Records(folder_ + "/out/im01.edb", 3).empty());
  // Field 1 of the state record is the money, 5 from the change above, so this archive really is
  // the new save.
  EXPECT_EQ(ToText(Records(folder_ + "/out/vdrn.edb", 12).at(0).at(0)), "5");
  EXPECT_TRUE(NoWorkLeft());
}

// A save that says it kept the game has kept its cards too.
TEST_F(SavesTest, ACardFileThatCannotBeReadFailsTheSave) {
  StartGame();
  WriteCards({"健康卡"});
  const std::string file = SaveFile("cards.sav");
  // Mode 0 makes the card file unreadable for the save that follows.
  ASSERT_EQ(chmod(CardFile().c_str(), 0), 0);
  {
    FolderModesObeyed obeyed;
    Save(file);
  }
  // The mode is restored before the checks, so that the next save can read the cards.
  ASSERT_EQ(chmod(CardFile().c_str(), 0644), 0);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏失败！"});
  // A failed save writes no archive at all at the chosen path.
  EXPECT_FALSE(fs::exists(file));
  // Readable again, the same save keeps them.
  player_->ClearRecords();
  Save(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
  Unpack(file, folder_ + "/out");
  EXPECT_EQ(AsTexts(Records(folder_ + "/out/im01.edb", 3)), (Rows{{"健康卡", "1", "1"}}));
}

TEST_F(SavesTest, ABrokenSaveIsRefusedAndTheGameStaysWhole) {
  // Values 1 to 6, then house 1 and warehouse 150, losses 9 and 10, 30 days and factor 1.2f. The
  // last block loads these to prove they are accepted.
  const std::vector<Value> goodState = {1, 2, 3, 4, 5, 6, 1, 150, 9, 10, 30, 1.2f};
  // The flags choose which of the three tables get written, so a case can leave one out or replace
  // it.
  auto good = [&](const std::string& folder, bool state, bool market, bool stock) {
    if (state) WriteTable(folder + "/vdrn.edb", StateTableFields, {goodState});
    if (market) WriteTable(folder + "/vdrn1.edb", MarketTableFields, {{"货1", 5}});
    if (stock) WriteTable(folder + "/vdrn2.edb", StockTableFields, {{"货1", 5, 1}});
  };
  StartGame();
  Journey();
  Journey();
  // A good save unpacked where an earlier run could have left it: its members
  // must not stand in for the ones a broken archive lacks.
  const std::string whole = Craft("whole", [&](const std::string& f) { good(f, true, true, true); });
  // Folders holding the good tables stay in the temporary folder for every case. A load that
  // picked them up would succeed where it must fail.
  for (const char* left : {"vdrn1", "load-left", "save-left"}) Unpack(whole, TempFolder() + left);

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
         // Field 5 is declared as text and holds "五", so the state has a field that is not a
         // number.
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
         // Index 8 is field 9, the daily health loss. 21 lies past the 0 to 20 that the range test
         // further down shows loading.
         state[8] = 21;
         WriteTable(f + "/vdrn.edb", StateTableFields, {state});
       })},
      {"a daily happiness loss of 100", Craft("happiness100", [&](const std::string& f) {
         good(f, false, true, true);
         std::vector<Value> state = goodState;
         // Index 9 is field 10, the daily happiness loss.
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
         // The card table has only two fields, under other names and with another text size.
         WriteTable(f + "/im01.edb", {{"名称", FieldText, 18}, {"数量", FieldInt, 4}}, {{"名声卡", 1}});
       })},
      {"a card table with a text count field", Craft("textcount", [&](const std::string& f) {
         good(f, true, true, true);
         WriteTable(f + "/im01.edb", {{"name", FieldText, 20}, {"n", FieldText, 4}, {"h", FieldInt, 4}},
                    {{"名声卡", "1", 1}});
       })},
      {"a card count that is no number", Craft("wordcount", [&](const std::string& f) {
         good(f, true, true, true);
         WriteTable(f + "/im01.edb", OwnedCardsTableFields, {{"名声卡", 1, 1}});
         // The count column f2 is set to text after the store has written the record.
         EditTable(f + "/im01.edb", "UPDATE records SET f2 = '很多'");
       })},
      {"a card without a city", Craft("nocity", [&](const std::string& f) {
         good(f, true, true, true);
         // The second card record gives only two values, so its third field is left out.
         WriteTable(f + "/im01.edb", OwnedCardsTableFields, {{"健康卡", 1, 4}, {"名声卡", 1}});
       })},
      {"a card file that is no table", Craft("cardgarbage", [&](const std::string& f) {
         good(f, true, true, true);
         ASSERT_TRUE(WriteFileBytes(f + "/im01.edb", "not a table"));
       })},
      {"more members than a save could have", Craft("many", [&](const std::string& f) {
         good(f, true, true, true);
         // Thirty empty files bring the archive to 33 members.
         for (int i = 0; i < 30; ++i) std::ofstream(f + "/m" + std::to_string(i));
       })},
  };
  // The cards are written after the archives are crafted, so every failed load is compared against
  // these exact bytes.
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
    // Two journeys put the day at 3, so every load asks the question before it fails.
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

// A field of type 5 keeps a whole number or a fraction; either is taken by
// field number into the game's own width.
TEST_F(SavesTest, StoredNumbersOfEitherKindAreConvertedByFieldNumber) {
  struct Case {
    const char* what;
    Value stored;  // fields 1 and 3
    Value growth;  // field 12
    int64_t money;
    int32_t day;
    float expectedGrowth;
  };
  const Case cases[] = {
      {"a 64-bit value keeps its low 32 bits", Value(static_cast<long long>((int64_t{1} << 32) + 5)), 1.2f,
       (int64_t{1} << 32) + 5, 5, 1.2f},
      {"a fraction is truncated toward zero", Value(7.9), 1.2f, 7, 7, 1.2f},
      {"a float beyond 32 bits", Value(8589934593.0), 1.2f, 8589934593, 1, 1.2f},
      {"a 64-bit fraction becomes the nearest 32-bit float", Value(2), Value(1.05), 2, 2, 1.05f},
      {"so does the new game's factor as a double", Value(2), Value(1.2), 2, 2, 1.2f},
  };
  StartGame();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fields named otherwise: only their numbers count.
    std::vector<FieldDescription> fields(12, FieldDescription{"x", FieldNumber, 20});
    std::vector<Value> state = {c.stored, 2, c.stored, 4, 5, 6, 1, 150, 9, 10, 30, c.growth};
    const std::string file = Craft("kinds" + std::to_string(++n), [&](const std::string& f) {
      WriteTable(f + "/vdrn.edb", fields, {state});
      WriteTable(f + "/vdrn1.edb", MarketTableFields, {});
      WriteTable(f + "/vdrn2.edb", StockTableFields, {});
    });
    // The day is set back to 1 before each load, so no question is asked and Messages stays empty.
    Day = 1;
    player_->ClearRecords();
    Load(file);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
    EXPECT_EQ(Money, c.money);
    EXPECT_EQ(Day, c.day);
    EXPECT_EQ(Bits(DebtGrowth), Bits(c.expectedGrowth));
  }
}

TEST_F(SavesTest, PastTheFirstDayALoadAsksFirstAndNoKeepsTheGame) {
  StartGame();
  const std::string file = SaveFile("day1.sav");
  Save(file);
  // The journey moves the day past 1, so the next load asks first.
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
  // The day is 2 here, so the question is shown. Once the save loads, the day is 1 and the next
  // load shows nothing.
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
  // Day 5 shows that the day comes from the save, and it also makes Load answer the question.
  Day = 5;
  Load(file);
  player_->ClearRecords();
  // The result window that the settlement opens is closed by this planned step.
  player_->AnswerWith("the result", [](Player&) { CloseWindow(ResultWindow); });
  Journey();
  // The loaded day 30 plus one journey gives 31, and the settlement shows ResultWindow as the only
  // modal window.
  EXPECT_EQ(Day, 31);
  EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{"ResultWindow"});
}

TEST_F(SavesTest, DailyLossesAtTheEndsOfTheSettingsRangeLoad) {
  StartGame();
  struct Case {
    int32_t health, happiness;
  };
  int n = 0;
  // 0 and 20 are the ends of the accepted range, and 1/1 lies inside it. The refusals of 21, 100
  // and -1 above bound it.
  for (Case c : {Case{0, 20}, Case{20, 0}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.health) + "/" + std::to_string(c.happiness));
    const std::string file = Craft("losses" + std::to_string(++n), [&](const std::string& f) {
      WriteTable(f + "/vdrn.edb", StateTableFields, {{1, 2, 1, 4, 5, 6, 1, 150, c.health, c.happiness, 30, 1.2f}});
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
  // The card names here feed the draw and the description that the end of the test checks.
  WriteCardTable({"名声", "清仓"});
  StartGame();
  WriteCards({"名声卡"});
  const std::string hostile = Craft("hostile", [&](const std::string& f) {
    WriteTable(f + "/vdrn.edb", StateTableFields, {{1, 2, 1, 4, 5, 6, 1, 150, 9, 10, 30, 1.2f}});
    WriteTable(f + "/vdrn1.edb", MarketTableFields, {});
    WriteTable(f + "/vdrn2.edb", StockTableFields, {});
    WriteTable(f + "/im01.edb", OwnedCardsTableFields, {{"名声卡", 1, 1}, {"清仓卡", 1, 2}});
    // One card's count becomes text, and every card's third field becomes a blob, so the card
    // table can't be read the way the game reads it.
    EditTable(f + "/im01.edb", "UPDATE records SET f2 = '很多' WHERE f1 = '名声卡'; UPDATE records SET f3 = x'00'");
  });
  FailedLoad(hostile);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{"读取存档失败！"});

  // A card odds value of 1 makes the journey draw a card, which the next line's comment relies on.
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
  // No ending value means the game did not stop while picking the card.
  EXPECT_FALSE(player_->EndedWith().has_value());
  EXPECT_EQ(description, "说明1");
  ASSERT_NE(OpenDatabase(CardFile()), 0);
  // The file still holds a single 名声卡 record, now with count 2 against the 1 that WriteCards gave
  // it.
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
  // Only the leftover is gone: the three look-alikes stay, next to the new x.sav.
  EXPECT_EQ(names, expected);
}

// A save of the game's own kind (state, one market row, one warehouse row,
// optionally cards) whose tables are then changed by SQL behind the store's
// back, as a crafted file would be.
const std::vector<Value> ReachableState = {1000, 1000, 3, 90, 90, 90, 1, 150, 0, 0, 30, 1.2f};

// One crafted case: the state record and an SQL change for each table. An empty string leaves that
// table as the store wrote it.
struct CraftedSave {
  const char* what = "";
  std::vector<Value> state = ReachableState;
  std::string stateSql, marketSql, stockSql, cardsSql;
};

// The member pointer picks which table's SQL to fill; MarketSql, for example, sets marketSql and
// leaves the other three empty.
CraftedSave Crafted(const char* what, std::string CraftedSave::*table, std::string sql) {
  CraftedSave c;
  c.what = what;
  c.*table = std::move(sql);
  return c;
}
CraftedSave StateSql(const char* what, std::string sql) { return Crafted(what, &CraftedSave::stateSql, sql); }
CraftedSave MarketSql(const char* what, std::string sql) { return Crafted(what, &CraftedSave::marketSql, sql); }
CraftedSave StockSql(const char* what, std::string sql) { return Crafted(what, &CraftedSave::stockSql, sql); }
CraftedSave CardsSql(const char* what, std::string sql) { return Crafted(what, &CraftedSave::cardsSql, sql); }

// Field numbers start at 1, so {3, 40} writes state[2], the day, as 40.
CraftedSave StateWith(const char* what, std::initializer_list<std::pair<size_t, Value>> changes) {
  CraftedSave c;
  c.what = what;
  for (const auto& [field, value] : changes) c.state[field - 1] = value;
  return c;
}

// The records table with a column whose value SQLite computes: the rows are
// written first and the column's expression put into the schema after, as
// a crafted file would hold it without SQLite ever computing it.
std::string ComputedColumn(size_t fields, const std::string& expression, int rows) {
  std::string columns, values, quoted;
  for (size_t i = 2; i <= fields; ++i) {
    columns += ", f" + std::to_string(i);
    values += ", 5";
  }
  // Single quotes are doubled because the expression goes inside a quoted SQL string.
  for (char c : expression) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  const std::string head = "CREATE TABLE records(id INTEGER PRIMARY KEY, deleted INTEGER NOT NULL DEFAULT 0";
  std::string sql = "DROP TABLE records; " + head + columns + ");";
  for (int r = 0; r < rows; ++r) sql += " INSERT INTO records(deleted" + columns + ") VALUES(0" + values + ");";
  // writable_schema lets the UPDATE of sqlite_schema replace the stored CREATE text without
  // rewriting any row.
  return sql + " PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = '" + head + ", f1 AS (" + quoted + ")" +
         columns + ")' WHERE name = 'records';";
}

// Rows 1 to `rows` appended, each column computed from the row number n.
std::string ManyRows(int rows, const std::string& columns, const std::string& values) {
  return "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " + std::to_string(rows) +
         ") INSERT INTO records(deleted, " + columns + ") SELECT 0, " + values + " FROM c";
}

TEST_F(SavesTest, ASaveTheGameCouldNotHaveWrittenIsRefusedAndChangesNothing) {
  // The first group holds tables the store itself would not produce; the second holds state values
  // play does not reach. Each must be refused, leaving everything as it was.
  const CraftedSave crafted[] = {
      // Tables that are not the game's own.
      MarketSql("a name computed as 300 M characters", ComputedColumn(2, "printf('%.*c', 300000000, 'x')", 2)),
      MarketSql("names computed as 5 MB blobs", ComputedColumn(2, "zeroblob(5000000)", 4)),
      StateSql("money computed by a long expression",
               ComputedColumn(12, "length(replace(hex(zeroblob(200000000)),'0','00'))", 1)),
      StockSql("warehouse names computed", ComputedColumn(3, "zeroblob(5000000)", 1)),
      CardsSql("cards computed", ComputedColumn(3, "zeroblob(5000000)", 1)),
      MarketSql("a trigger", "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records; END"),
      StockSql("a view", "CREATE VIEW v AS SELECT * FROM records"),
      MarketSql("an index", "CREATE INDEX i ON records(f2)"),
      StateSql("a table of its own", "CREATE TABLE more(x)"),
      MarketSql("a third market field", "ALTER TABLE records ADD COLUMN f3; INSERT INTO fields VALUES(3, 'x', 3, 20)"),
      MarketSql("a market name field of another size", "UPDATE fields SET size = 200 WHERE number = 1"),
      MarketSql("a price field of another type", "UPDATE fields SET type = 5 WHERE number = 2"),
      StateSql("a state field of another type", "UPDATE fields SET type = 3 WHERE number = 4"),
      MarketSql("150,000 market rows", ManyRows(150000, "f1, f2", "'货' || n, n")),
      MarketSql("a market row more than there are goods", ManyRows(14, "f1, f2", "'货' || n, n")),
      StockSql("a warehouse row more than there are goods", ManyRows(14, "f1, f2, f3", "'货' || n, n, 1")),
      MarketSql("a market name of 1 MB", "UPDATE records SET f1 = printf('%.*c', 1000000, 'x')"),
      MarketSql("a market name a byte beyond its size", "UPDATE records SET f1 = printf('%.*c', 101, 'x')"),
      MarketSql("a price held as text", "UPDATE records SET f2 = '5'"),
      MarketSql("a price held as a fraction", "UPDATE records SET f2 = 5.5"),
      StockSql("a quantity beyond 32 bits", "UPDATE records SET f3 = 4294967296"),
      MarketSql("a name held as bytes", "UPDATE records SET f1 = x'e8b4a7'"),
      MarketSql("an empty price", "UPDATE records SET f2 = NULL"),
      MarketSql("a row marked deleted", "UPDATE records SET deleted = 1"),
      StateSql("money held as text", "UPDATE records SET f1 = '1000'"),
      StateSql("money held as bytes", "UPDATE records SET f1 = x'00'"),
      StateSql("two state records",
               "INSERT INTO records(deleted, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12) "
               "SELECT deleted, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12 FROM records"),
      CardsSql("eleven cards", ManyRows(10, "f1, f2, f3", "'卡' || n, 1, 1")),
      // Values play could never reach.
      StateWith("day 40 of 30", {{3, 40}}),
      StateWith("a game of 0 days", {{11, 0}}),
      StateWith("a day past the largest game", {{3, INT32_MAX}, {11, INT32_MAX - 1}}),
      StateWith("a negative game length", {{3, -5}, {11, -3}}),
      StateWith("a game shorter than a new one", {{3, 1}, {11, 29}}),
      StateWith("no health", {{4, 0}}),
      StateWith("negative health", {{4, -5}}),
      StateWith("health beyond its bar", {{4, 101}}),
      StateWith("fame beyond its bar", {{6, 101}}),
      StateWith("house level 0", {{7, 0}}),
      StateWith("a warehouse smaller than a new house's", {{7, 3}, {8, 149}}),
      StateWith("a negative debt", {{2, -1}}),
      StateWith("a debt factor nothing sets", {{12, 1.1f}}),
      StateWith("a whole debt factor", {{12, 2}}),
  };
  StartGame();
  Journey();
  Journey();
  WriteCards({"升级卡"});
  const std::string cards = ReadFileBytes(CardFile());
  const Snapshot before = Now();
  const Rows market = ListRows(MarketList, 2);
  const Rows stock = ListRows(StockList, 3);
  const std::string money = player_->Caption(MoneyLabel);
  int n = 0;
  for (const CraftedSave& c : crafted) {
    SCOPED_TRACE(c.what);
    const std::string file = Craft("crafted" + std::to_string(++n), [&](const std::string& f) {
      WriteTable(f + "/vdrn.edb", StateTableFields, {c.state});
      WriteTable(f + "/vdrn1.edb", MarketTableFields, {{"货1", 5}});
      WriteTable(f + "/vdrn2.edb", StockTableFields, {{"货1", 5, 1}});
      // A card member is written only for the case that edits cards; every other archive has no
      // card table.
      if (!c.cardsSql.empty()) WriteTable(f + "/im01.edb", OwnedCardsTableFields, {{"名声卡", 1, 1}});
      const std::pair<const char*, const std::string*> edits[] = {{"/vdrn.edb", &c.stateSql},
                                                                  {"/vdrn1.edb", &c.marketSql},
                                                                  {"/vdrn2.edb", &c.stockSql},
                                                                  {"/im01.edb", &c.cardsSql}};
      // Each non-empty SQL runs straight on the table file after the store has written it.
      for (const auto& [member, sql] : edits)
        if (!sql->empty()) EditTable(f + member, *sql);
    });
    player_->ClearRecords();
    FailedLoad(file);
    // Two journeys put the day at 3, so the question comes before the failure message.
    EXPECT_EQ(player_->Messages(), (std::vector<std::string>{Question, "读取存档失败！"}));
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(ListRows(MarketList, 2), market);
    EXPECT_EQ(ListRows(StockList, 3), stock);
    EXPECT_EQ(player_->Caption(MoneyLabel), money);
    EXPECT_EQ(ReadFileBytes(CardFile()), cards);
  }
}

// Saved by the game at the edges of what play reaches, each loads back whole.
TEST_F(SavesTest, TheGamesOwnSavesAtTheEdgesOfPlayLoadBack) {
  // 1.2f and 1.05f are the two factors these cases use. The crafted case above refuses 1.1f and
  // the whole factor 2.
  const uint32_t start = Bits(1.2f), lowered = Bits(1.05f);
  // These values load even though some look extreme: a day of 0 or INT32_MIN, for example, loads
  // here, while day 40 of a 30-day game is refused above.
  const struct {
    const char* what;
    Snapshot state;
  } cases[] = {
      {"the first day", {1000, 1000, 1, 100, 100, 100, 1, 150, 0, 0, 30, start}},
      {"the last day", {5000, 0, 30, 1, 100, 100, 1, 150, 20, 20, 30, start}},
      {"day 0 after a stay card on day 1", {1000, 1000, 0, 100, 100, 100, 1, 150, 5, 5, 30, start}},
      {"day -1 after two stay cards carried from an earlier game", {1000, 1000, -1, 100, 100, 100, 1, 150, 5, 5, 30, start}},
      {"the least day", {1000, 1000, INT32_MIN, 100, 100, 100, 1, 150, 5, 5, 30, start}},
      {"one time card on day 1", {1000, 1000, 1, 100, 100, 100, 1, 150, 5, 5, 33, start}},
      {"two carried time cards on day 1", {1000, 1000, 1, 100, 100, 100, 1, 150, 5, 5, 36, start}},
      {"a game length no run of time cards gives", {1000, 1000, 1, 100, 100, 100, 1, 150, 5, 5, 31, start}},
      {"a game lengthened to the end of 32 bits", {1000, 1000, 7, 100, 100, 100, 1, 150, 5, 5, INT32_MAX, start}},
      {"a fraction of a level bought", {1000, 0, 9, 50, 50, 50, 129, 3989, 3, 3, 30, start}},
      {"a game lengthened by a time card a day", {1000, 1000, 20, 100, 100, 100, 1, 150, 5, 5, 90, start}},
      {"a long game on its last day",
       {1000, 1000, INT32_MAX - 1, 100, 100, 100, 1, 150, 5, 5, INT32_MAX - 1, start}},
      {"the longest game on its last day", {1000, 1000, INT32_MAX, 100, 100, 100, 1, 150, 5, 5, INT32_MAX, start}},
      {"the richest", {INT64_MAX, 0, 15, 100, INT32_MAX, 100, INT32_MAX, INT32_MAX, 1, 1, 30, lowered}},
      {"the poorest", {INT64_MIN, INT64_MAX, 15, 1, INT32_MIN, INT32_MIN, 1, 150, 20, 20, 30, lowered}},
      {"a house upgraded on the least room", {10, 0, 9, 50, 50, 50, 1000, 150 + 30 * 999, 3, 3, 30, start}},
  };
  StartGame();
  Rows market, stock;
  // Every one of the fixture's fourteen goods in the market and the warehouse.
  for (int i = 0; i < 14; ++i) {
    market.push_back({"货" + std::to_string(i), "12"});
    stock.push_back({"货" + std::to_string(i), "11", "3"});
  }
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Set(c.state);
    FillList(MarketList, market);
    FillList(StockList, stock);
    const std::string file = SaveFile("edge" + std::to_string(++n) + ".sav");
    player_->ClearRecords();
    Save(file);
    // Other values, with day 2, are set before the load, so the load asks the question and every
    // value must come back from the archive.
    Set({1, 2, 2, 50, 50, 50, 1, 150, 0, 0, 30, start});
    ListClear(MarketList);
    ListClear(StockList);
    Load(file);
    EXPECT_EQ(player_->Messages(), (std::vector<std::string>{"保存游戏成功！", Question}));
    EXPECT_EQ(Now(), c.state);
    EXPECT_EQ(ListRows(MarketList, 2), market);
    EXPECT_EQ(ListRows(StockList, 3), stock);
  }
}

// The saved cards go in before anything else; a load whose cards cannot be
// written is refused and leaves the player's cards and game as they were.
TEST_F(SavesTest, ALoadWhoseCardsCannotBeWrittenIsRefused) {
  StartGame();
  WriteCards({"健康卡", "时光卡"});
  const Rows savedCards = CardRows(CardFile());
  const std::string file = SaveFile("cards.sav");
  Save(file);
  WriteCards({"天使卡"});
  const std::string cards = ReadFileBytes(CardFile());
  Money = 77;
  FillList(MarketList, {{"货9", "1"}});
  const Snapshot before = Now();
  const std::string dat = folder_ + "/dat";

  // Each way of making the dat folder unwritable is tried in turn, and the folder is restored when
  // each loop ends.
  for (Unwritable how : EveryUnwritable) {
    SCOPED_TRACE(Describe(how));
    UnwritableFolder unwritable(dat, how);
    player_->ClearRecords();
    FailedLoad(file);
    // The day is 1, so no question is asked; the failure message is the only one shown.
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"读取存档失败！"});
    EXPECT_EQ(Now(), before);
    // The market keeps the row put in before the load, showing that the refused load changed no
    // list.
    EXPECT_EQ(ListRows(MarketList, 2), (Rows{{"货9", "1"}}));
    EXPECT_EQ(ReadFileBytes(CardFile()), cards);
  }
  // With room again the same save loads, cards and all.
  player_->ClearRecords();
  Load(file);
  EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
  EXPECT_EQ(CardRows(CardFile()), savedCards);
  // 1000 is the money of the new game that was saved, not the 77 set afterwards.
  EXPECT_EQ(Money, 1000);
}

}  // namespace
