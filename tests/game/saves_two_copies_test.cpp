// Two copies of the game at once: a second start from the same program
// folder, and copies in different folders saving and loading at the same
// moment. The other copy is a program of its own (other_copy.cpp).
#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "fixed_machine.h"
#include "frame.h"
#include "saves_fixture.h"

namespace {

// Every file under the folder with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadFileBytes(e.path().string());
  }
  return files;
}

bool HoldsAFile(const std::string& folder) {
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) return true;
  return false;
}

// The money of the save unpacked in the folder; "" without a state record.
std::string SavedMoney(const std::string& folder) {
  const auto state = fs::exists(folder + "/vdrn.edb") ? Records(folder + "/vdrn.edb", 12) : decltype(Records("", 0)){};
  return state.empty() ? std::string() : ToText(state[0][0]);
}

// What the other copy showed, and the money of the game it ended with.
struct OtherCopy {
  std::vector<std::string> messages;
  std::optional<long long> money;
};

class TwoCopiesTest : public SavesTest {
 protected:
  // Another program folder holding the same game; it shares the temporary
  // folder, as every copy of one user does.
  std::string OtherFolder() {
    const std::string other = folder_ + "/other";
    if (!fs::exists(other)) {
      fs::create_directories(other + "/save");
      fs::copy(folder_ + "/dat", other + "/dat", fs::copy_options::recursive);
      fs::copy_file(folder_ + "/install.ini", other + "/install.ini");
    }
    return other;
  }

  std::vector<std::string> OtherCopyArgs(const std::string& folder, std::vector<std::string> rest) const {
    std::vector<std::string> args = {BREVAST_OTHER_COPY, folder, TempFolder()};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
  }

  OtherCopy RunOtherCopy(std::vector<std::string> rest) {
    ChildProgram copy(OtherCopyArgs(OtherFolder(), std::move(rest)));
    EXPECT_TRUE(copy.Started());
    std::istringstream lines(copy.AllOutput());
    EXPECT_EQ(copy.Finish(), std::optional<int>(0));
    OtherCopy seen;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("message ", 0) == 0) seen.messages.push_back(line.substr(8));
      if (line.rfind("money ", 0) == 0) seen.money = std::stoll(line.substr(6));
    }
    return seen;
  }

  // A copy runs in this folder; this process then starts the game there too.
  void StartBesideARunningCopy(bool readOnly) {
    ChildProgram first(OtherCopyArgs(folder_, {"run"}));
    ASSERT_TRUE(first.WaitForLine("running")) << "the first copy did not start";
    WriteCards({"健康卡", "时光卡"});  // what it has drawn since
    const auto before = Files(folder_);
    ResetGameState();
    player_->ClearRecords();
    player_->AnswerMessageBox(MessageBoxOk);
    {
      std::optional<ReadOnlyFolder> unwritable;
      if (readOnly) unwritable.emplace(folder_);
      player_->Start(ProgramEntry);
    }
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{"游戏已经在运行！"});
    EXPECT_EQ(player_->EndedWith(), std::optional<int>(0));
    EXPECT_FALSE(IsWindowLoaded(MainWindow));
    EXPECT_TRUE(Files(folder_) == before) << "the second start touched a file of the folder";
    EXPECT_TRUE(first.Running());

    // Killed, the first copy keeps no one out.
    first.Kill();
    player_->ClearRecords();
    player_->Answer("进入游戏");
    {
      std::optional<ReadOnlyFolder> unwritable;
      if (readOnly) unwritable.emplace(folder_);
      player_->Start(ProgramEntry);
    }
    EXPECT_EQ(player_->PlannedLeft(), 0u);
    EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
    EXPECT_EQ(player_->ModalWindows(), std::vector<std::string>{"MenuWindow"});
    EXPECT_TRUE(IsWindowLoaded(MainWindow));
    // Its start empties the cards, as every start does.
    EXPECT_TRUE(CardRows(CardFile()).empty());
  }
};

TEST_F(TwoCopiesTest, ASecondStartFromTheSameFolderSaysSoAndTouchesNothing) { StartBesideARunningCopy(false); }

TEST_F(TwoCopiesTest, ASecondStartIsKeptOutWhereTheFolderCannotBeWritten) { StartBesideARunningCopy(true); }

TEST_F(TwoCopiesTest, CopiesInDifferentFoldersRunSideBySide) {
  ChildProgram first(OtherCopyArgs(OtherFolder(), {"run"}));
  ASSERT_TRUE(first.WaitForLine("running")) << "the other copy did not start";
  StartGame();
  EXPECT_EQ(player_->EndedWith(), std::nullopt);
  EXPECT_TRUE(IsWindowLoaded(MainWindow));
  EXPECT_TRUE(first.Running());
}

// The other copy saves or loads in the middle of this copy's save or load:
// once this copy's work has put its first file in the temporary folder, the
// next step of it waits until the other copy is done.
TEST_F(TwoCopiesTest, SavesAndLoadsAtTheSameMomentEachKeepToTheirOwnGame) {
  StartGame();
  const Rows market = ListRows(MarketList, 2);
  WriteCards({"健康卡"});
  Money = 111;
  const std::string ours = SaveFile("ours.sav");
  Save(ours);
  const std::string theirs = OtherFolder() + "/save/theirs.sav";
  ASSERT_EQ(RunOtherCopy({"save", theirs, "222"}).messages, std::vector<std::string>{"保存游戏成功！"});

  struct Case {
    const char* what;
    bool weSave, theySave;
  };
  const Case cases[] = {
      {"both save", true, true},
      {"we load while it saves", false, true},
      {"we save while it loads", true, false},
      {"both load", false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    Money = 300 + n;
    WriteCards({"时光卡"});
    FillList(MarketList, {{"货9", "1"}});
    const std::string ourFile = SaveFile("ours" + std::to_string(n) + ".sav");
    const std::string theirFile = OtherFolder() + "/save/theirs" + std::to_string(n) + ".sav";
    std::optional<OtherCopy> other;
    WhenProgramFolderAsked([&] {
      if (!HoldsAFile(TempFolder())) return false;
      other = c.theySave ? RunOtherCopy({"save", theirFile, std::to_string(400 + n)}) : RunOtherCopy({"load", theirs});
      return true;
    });
    player_->ClearRecords();
    if (c.weSave) {
      Save(ourFile);
    } else {
      Load(ours);
    }
    WhenProgramFolderAsked(nullptr);
    ASSERT_TRUE(other) << "the other copy never ran";

    if (c.weSave) {
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
      Unpack(ourFile, folder_ + "/out");
      EXPECT_EQ(SavedMoney(folder_ + "/out"), std::to_string(300 + n));
      EXPECT_EQ(CardRows(folder_ + "/out/im01.edb"), (Rows{{"时光卡", "1", "1"}}));
      EXPECT_EQ(AsTexts(Records(folder_ + "/out/vdrn1.edb", 2)), (Rows{{"货9", "1"}}));
    } else {
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
      EXPECT_EQ(Money, 111);
      EXPECT_EQ(CardRows(CardFile()), (Rows{{"健康卡", "1", "1"}}));
      EXPECT_EQ(ListRows(MarketList, 2), market);
    }
    if (c.theySave) {
      EXPECT_EQ(other->messages, std::vector<std::string>{"保存游戏成功！"});
      Unpack(theirFile, folder_ + "/out");
      EXPECT_EQ(SavedMoney(folder_ + "/out"), std::to_string(400 + n));
      EXPECT_TRUE(Records(folder_ + "/out/im01.edb", 3).empty());
    } else {
      EXPECT_EQ(other->messages, std::vector<std::string>{});
      EXPECT_EQ(other->money, std::optional<long long>(222));
    }
    EXPECT_TRUE(NoWorkLeft());
  }
}

// A copy killed in the middle of its save or load leaves its work folder;
// the next save or load of another copy removes it, but never the folder of
// a copy still at work, which then finishes its work as ever.
TEST_F(TwoCopiesTest, WorkAKilledCopyLeftGoesWithTheNextSaveOrLoadButLiveWorkStays) {
  StartGame();
  const std::string ours = SaveFile("ours.sav");
  Save(ours);
  auto workFolders = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(TempFolder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  struct Case {
    const char* what;
    std::vector<std::string> theirWork;
    const char* theirMessage;  // once let go; none for a load that succeeds
    bool weSave;
  };
  const std::string theirs = OtherFolder() + "/save/theirs.sav";
  const Case cases[] = {
      {"they save, we load", {"save", theirs, "222", "midway"}, "保存游戏成功！", false},
      {"they load, we save", {"load", ours, "midway"}, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildProgram killed(OtherCopyArgs(OtherFolder(), c.theirWork));
    ASSERT_TRUE(killed.WaitForLine("midway"));
    killed.Kill();
    const std::vector<std::string> left = workFolders();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(HoldsAFile(TempFolder() + left[0]));

    ChildProgram live(OtherCopyArgs(OtherFolder(), c.theirWork));
    ASSERT_TRUE(live.WaitForLine("midway"));
    std::vector<std::string> liveWork = workFolders();
    liveWork.erase(std::remove(liveWork.begin(), liveWork.end(), left[0]), liveWork.end());
    ASSERT_EQ(liveWork.size(), 1u);

    player_->ClearRecords();
    if (c.weSave) {
      Save(SaveFile("again.sav"));
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{"保存游戏成功！"});
    } else {
      Load(ours);
      EXPECT_EQ(player_->Messages(), std::vector<std::string>{});
    }
    ASSERT_EQ(workFolders(), liveWork) << "the live copy's work was taken";
    EXPECT_TRUE(HoldsAFile(TempFolder() + liveWork[0]));

    live.CloseInput();
    std::istringstream lines(live.AllOutput());
    EXPECT_EQ(live.Finish(), std::optional<int>(0));
    std::vector<std::string> messages;
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("message ", 0) == 0) messages.push_back(line.substr(8));
    EXPECT_EQ(messages, c.theirMessage ? std::vector<std::string>{c.theirMessage} : std::vector<std::string>{});
    EXPECT_TRUE(NoWorkLeft());
  }
}

}  // namespace
