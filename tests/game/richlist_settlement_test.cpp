// The end of a game: seizure, the rich-list rule, the name and the entry.
#include "richlist/settlement.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "folder_faults.h"
#include "on_screen.h"
#include "richlist_fixture.h"
#include "fixed_machine.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs the work in a child process traced from its start, lets it make
// `calls` system calls and kills it as it enters the next (nothing but the
// process's own memory changes between two calls). False when the work
// finished first.
bool KillAtCall(int calls, const std::function<void()>& work) {
  pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork";
    return false;
  }
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(2);
    raise(SIGSTOP);
    work();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFSTOPPED(status)) {
    ADD_FAILURE() << "the child cannot be traced";
    return false;
  }
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int signal = 0, entered = 0;
  bool inside = false;
  for (;;) {
    ptrace(PTRACE_SYSCALL, child, nullptr, signal);
    waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) return false;
    signal = 0;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // A signal meant for the child is passed on.
      signal = WSTOPSIG(status);
      continue;
    }
    inside = !inside;
    if (inside && entered++ == calls) break;
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return true;
}

std::vector<std::string> ResultLines(Player& p) {
  return {p.Caption(VerdictLabel), p.Caption(FinalMoneyLabel), p.Caption(FinalHealthLabel),
          p.Caption(FinalHappinessLabel), p.Caption(FinalFameLabel)};
}

TEST_F(RichListTest, MoneyNotAboveDebtIsSeizedAndTheQuestionDecides) {
  struct Case {
    int64_t money, debt;
    bool again;
  };
  StartGame();
  WriteTenRecords();
  // The last case ends the program.
  for (Case c : {Case{5000, 5000, true}, Case{100, 5000, true}, Case{5000, 5000, false}}) {
    SCOPED_TRACE(std::to_string(c.money) + "/" + std::to_string(c.debt) + (c.again ? " again" : " end"));
    auto before = ReadFileBytes(RichListPath());
    player_->Answer(MessageOkButton).Answer(c.again ? "确  定" : "取  消");
    EndGame(c.money, c.debt);

    EXPECT_EQ(player_->Messages(),
              (std::vector<std::string>{"猪肉张逼上门来，掠去了你所有财产！", "再来一次吗？"}));
    EXPECT_EQ(player_->ModalWindows(), (std::vector<std::string>{"MessageWindow", "ConfirmWindow"}));
    // The end-of-game sound: ResultWindow is still loaded under the message.
    auto sounds = player_->Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "snd\\z01.mp3"), sounds.end());
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "snd\\bs04.mp3"), sounds.end());
    EXPECT_EQ(IsWindowLoaded(ResultWindow), 0);
    EXPECT_EQ(ReadFileBytes(RichListPath()), before);
    if (c.again) {
      EXPECT_FALSE(player_->EndedWith());
      EXPECT_EQ(Day, 1);
      EXPECT_EQ(Money, 1000);
      EXPECT_EQ(Debt, 1000);
    } else {
      EXPECT_EQ(player_->EndedWith(), 0);
    }
  }
}

TEST_F(RichListTest, RuleNeedsAllThreeBoundsAndMoneyAboveThePoorestOfTen) {
  struct Case {
    const char* what;
    bool tenRecords;  // else three
    int64_t money, debt;
    int32_t health, happiness, fame;
    int32_t qualifies;
  };
  const Case cases[] = {
      {"just above every bound", false, 2, 1, 61, 61, 81, 1},
      {"health 60", false, 100000, 0, 60, 100, 100, 0},
      {"happiness 60", false, 100000, 0, 100, 60, 100, 0},
      {"fame 80", false, 100000, 0, 100, 100, 80, 0},
      {"ten: equal to the poorest", true, 100, 0, 100, 100, 100, 0},
      {"ten: one above the poorest", true, 101, 0, 100, 100, 100, 1},
      {"ten: net of a debt equal to the poorest", true, 5100, 5000, 100, 100, 100, 0},
      {"ten: net of a debt above the poorest", true, 5101, 5000, 100, 100, 100, 1},
      {"ten: rich but fame 80", true, 100000, 0, 100, 100, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.tenRecords) {
      WriteTenRecords();
    } else {
      WriteRichList({{"甲", 500}, {"乙", 400}, {"丙", 300}});
    }
    Money = c.money;
    Debt = c.debt;
    Health = c.health;
    Happiness = c.happiness;
    Fame = c.fame;
    EXPECT_EQ(QualifiesForRichList(), c.qualifies);
    EXPECT_EQ(OpenDatabase(RichListPath()), 1) << "the rule left its table open";
    CloseDatabase();
  }
}

TEST_F(RichListTest, QualifyingPlayerIsNamedEnteredSortedAndThePoorestDropped) {
  StartGame();
  WriteTenRecords();
  HouseLevel = 3;
  PlanEntry("  张三 ", false);
  EndGame(5450, 5000, 90, 70, 85);

  EXPECT_EQ(player_->ModalWindows(), (std::vector<std::string>{"InputWindow", "ResultWindow", "ConfirmWindow"}));
  EXPECT_EQ(player_->Messages(),
            (std::vector<std::string>{"欢迎加入富人榜！", "金钱：450", "健康：90", "快乐：70", "名声：85", "要再来一次吗？"}));
  Rows records = RichListRecords();
  ASSERT_EQ(records.size(), 10u);
  // Kept as typed, surrounding blanks too; field 1 stays empty.
  EXPECT_EQ(records[6], (std::vector<std::string>{"", "  张三 ", "450", "90", "70", "85", "三级"}));
  EXPECT_EQ(RichListNames(),
            (std::vector<std::string>{"富0", "富1", "富2", "富3", "富4", "富5", "  张三 ", "富6", "富7", "富8"}));
  // Settlement changes neither money nor debt.
  EXPECT_EQ(Money, 5450);
  EXPECT_EQ(Debt, 5000);
  auto sounds = player_->Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "snd\\o01.mp3"), sounds.end());
  EXPECT_EQ(player_->EndedWith(), 0);
}

TEST_F(RichListTest, BlankNamesBecomeTheNamelessAndTheNameOutlivesTheGame) {
  StartGame();
  WriteRichList({});
  int64_t money = 2000;
  for (const char* typed : {"李四", "", "   "}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    PlanEntry(typed);
    // Each richer than the last, so each new entry sorts first.
    EndGame(money += 100, 1000);
    EXPECT_EQ(PlayerName, TrimSpaces(typed).empty() ? "无名氏" : typed);
    EXPECT_EQ(RichListNames().front(), PlayerName);
    // The new game keeps the name.
    EXPECT_EQ(Day, 1);
  }
  EXPECT_EQ(RichListNames(), (std::vector<std::string>{"无名氏", "无名氏", "李四"}));
}

TEST_F(RichListTest, EntryKeepsTheTenRichestOfTheSortedTable) {
  struct Case {
    int records, after;
  };
  StartGame();
  // A table that came with more than ten is brought back to ten.
  for (Case c : {Case{3, 4}, Case{9, 10}, Case{10, 10}, Case{12, 10}}) {
    SCOPED_TRACE(c.records);
    std::vector<RichRecord> records;
    for (int i = 0; i < c.records; ++i) records.push_back({"旧" + std::to_string(i), 10 + i});
    WriteRichList(records);
    PlanEntry("新");
    EndGame(1000000, 0);
    auto names = RichListNames();
    ASSERT_EQ(names.size(), static_cast<size_t>(c.after));
    EXPECT_EQ(names.front(), "新");
    // The shipped order was poorest first; the sorted copy is richest first.
    for (int i = 1; i < c.after; ++i) EXPECT_EQ(names[i], "旧" + std::to_string(c.records - i)) << i;
  }
}

TEST_F(RichListTest, NotQualifyingLeavesTheTableAloneAndStillShowsTheResult) {
  StartGame();
  WriteTenRecords();
  auto before = ReadFileBytes(RichListPath());
  PlanClose();
  EndGame(5100, 5000, 100, 59, 100);

  EXPECT_EQ(player_->ModalWindows(), (std::vector<std::string>{"ResultWindow", "ConfirmWindow"}));
  EXPECT_EQ(player_->Messages(),
            (std::vector<std::string>{"你没有加入富人榜！", "金钱：100", "健康：100", "快乐：59", "名声：100", "要再来一次吗？"}));
  EXPECT_EQ(ReadFileBytes(RichListPath()), before);
}

TEST_F(RichListTest, AMissingTableIsMadeWithTheEntryAndNeverFromAnEarlierSortFile) {
  StartGame();
  // An earlier entry's sort file, then the table goes.
  WriteRichList({{"旧", 777}});
  ASSERT_TRUE(CopyFile(RichListPath(), RichListSortPath()));
  std::filesystem::remove(NativePath(RichListPath()));

  // Without a table the rule counts no records, so the player enters.
  HouseLevel = 2;
  player_->AnswerType(NameBox, "王五").Answer(NameOkButton).AnswerWith("the result", [](Player& p) {
    EXPECT_EQ(ResultLines(p), (std::vector<std::string>{"欢迎加入富人榜！", "金钱：3000", "健康：100", "快乐：100",
                                                        "名声：100"}));
    p.Click(ResultCloseButton);
  });
  player_->Answer("确  定");
  EndGame(3000, 0);
  EXPECT_EQ(RichListRecords(), (Rows{{"", "王五", "3000", "100", "100", "100", "二级"}}));
  ASSERT_NE(OpenDatabase(RichListPath()), 0);
  std::vector<std::pair<std::string, int32_t>> fields;
  for (const FieldDescription& f : DatabaseFields()) fields.emplace_back(f.name, f.type);
  CloseDatabase();
  EXPECT_EQ(fields, (std::vector<std::pair<std::string, int32_t>>{{"名次", FieldText},
                                                                  {"名称", FieldText},
                                                                  {"金钱", FieldLong},
                                                                  {"健康", FieldInt},
                                                                  {"快乐", FieldInt},
                                                                  {"名声", FieldInt},
                                                                  {"房屋等级", FieldText}}));
  // The next entry sorts into the table made.
  PlanEntry("赵六");
  EndGame(5000, 0);
  EXPECT_EQ(RichListNames(), (std::vector<std::string>{"赵六", "王五"}));
}

TEST_F(RichListTest, ASortFileThatCannotBeWrittenDoesNotSpoilTheEntry) {
  StartGame();
  for (const char* temporary : {"/missing/", "/a-file/"}) {
    SCOPED_TRACE(temporary);
    WriteTenRecords();
    ASSERT_TRUE(WriteFileBytes(folder_ + "/a-file", "x"));
    SetTemporaryFolder(folder_ + temporary);
    PlanEntry("新");
    EndGame(450, 0);
    EXPECT_EQ(player_->Messages().at(0), "欢迎加入富人榜！");
    EXPECT_EQ(RichListNames(),
              (std::vector<std::string>{"富0", "富1", "富2", "富3", "富4", "富5", "新", "富6", "富7", "富8"}));
  }
}

TEST_F(RichListTest, AProgramFolderThatCannotBeWrittenIsToldAndTheGameGoesOn) {
  StartGame();
  struct Case {
    const char* what;
    bool table;
  };
  for (Case c : {Case{"a missing table", false}, Case{"the shipped table", true}}) {
    SCOPED_TRACE(c.what);
    if (c.table) {
      WriteTenRecords();
    } else {
      std::filesystem::remove(NativePath(RichListPath()));
    }
    const std::string before = ReadFileBytes(RichListPath());
    PlanEntry("新");
    {
      FolderModesObeyed obeyed;
      ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
      const bool writable = WriteFileBytes(folder_ + "/probe", "x");
      if (!writable) EndGame(5000, 0);
      chmod(folder_.c_str(), 0700);
      ASSERT_FALSE(writable) << "the program folder must be read-only for this test";
    }
    EXPECT_EQ(player_->Messages(), (std::vector<std::string>{"富人榜无法写入！", "金钱：5000", "健康：100",
                                                             "快乐：100", "名声：100", "要再来一次吗？"}));
    EXPECT_EQ(ReadFileBytes(RichListPath()), before);
    EXPECT_EQ(FileExists(RichListPath()), c.table);
    EXPECT_FALSE(player_->EndedWith().has_value());
    EXPECT_EQ(Day, 1);
  }
}

// The entry in a child process, stopped at each of its system calls in turn
// and killed there: the table holds the old ten or the new ten, never a mix.
TEST_F(RichListTest, AnEntryKilledAtAnyStepLeavesTheOldTableOrTheNewOne) {
  // Every kill replays the entry from its start, its fsyncs too; a memory-
  // backed folder, where the system has one, makes them cost nothing.
  char shm[] = "/dev/shm/brevast-kill-XXXXXX";
  const std::string place = mkdtemp(shm) ? shm : folder_;
  std::filesystem::create_directories(place + "/tmp");
  SetRunDirectory(place);
  SetTemporaryFolder(place + "/tmp/");
  WriteTenRecords();
  const Rows old = RichListRecords();
  const RichListEntry entry{"新", 450, 90, 70, 85, "三级"};
  Rows sorted = old;
  sorted.insert(sorted.begin() + 6, {"", "新", "450", "90", "70", "85", "三级"});
  sorted.pop_back();

  // Each run starts from the same file, so the kills walk through one
  // sequence of calls.
  const std::string oldFile = ReadFileBytes(RichListPath());
  const std::string journal = NativePath(RichListPath()) + "-journal";
  int oldSeen = 0, newSeen = 0;
  bool finished = false;
  for (int calls = 0; !finished && calls < 100000; ++calls) {
    finished = !KillAtCall(calls, [&] { EnterRichList(entry); });
    const Rows now = RichListRecords();
    if (now == old) {
      ++oldSeen;
    } else {
      EXPECT_EQ(now, sorted) << "killed at call " << calls;
      ++newSeen;
    }
    std::filesystem::remove(journal);
    if (!finished) std::ofstream(NativePath(RichListPath()), std::ios::binary) << oldFile;
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(RichListRecords(), sorted);
  EXPECT_GT(oldSeen, 10);
  EXPECT_GT(newSeen, 0);
  // Each write cleared what the killed ones before it left beside the table.
  for (const auto& e : std::filesystem::directory_iterator(place))
    EXPECT_EQ(e.path().filename().string().find("top.edb."), std::string::npos) << e.path();
  SetRunDirectory(folder_);
  SetTemporaryFolder(folder_ + "/tmp/");
  if (place != folder_) std::filesystem::remove_all(place);
}

TEST_F(RichListTest, MoneyThatIsNoNumberInAFullTableIsARunTimeError) {
  StartGame();
  ASSERT_NE(CreateDatabase(RichListPath(), {{"名次", FieldText, 4}, {"名称", FieldText, 20}, {"金钱", FieldText, 8}}),
            0);
  ASSERT_NE(OpenDatabase(RichListPath()), 0);
  for (int i = 0; i < 10; ++i) AddRecord({Value(), "富", "很多"});
  CloseDatabase();
  auto before = ReadFileBytes(RichListPath());
  player_->AnswerMessageBox(1);
  EndGame(100000, 0);
  ASSERT_EQ(player_->Messages().size(), 1u);
  EXPECT_NE(player_->Messages()[0].find("代码 7"), std::string::npos) << player_->Messages()[0];
  EXPECT_EQ(player_->EndedWith(), 1);
  EXPECT_EQ(ReadFileBytes(RichListPath()), before);
}

// The result window appears only once it is filled: neither the name prompt
// nor the lender's seizure stands in front of an empty one.
TEST_F(RichListTest, ResultWindowIsNeverSeenEmpty) {
  StartGame();
  WriteRichList({});
  std::vector<std::string> seen;
  auto look = [&seen](const char* when) {
    seen.push_back(std::string(when) + (OnScreen("ResultWindow") ? ": result shown" : ": result hidden"));
  };
  player_->AnswerWith("the name", [&](Player& p) {
    look("name prompt");
    p.Type(NameBox, "甲");
    p.Click(NameOkButton);
  });
  player_->AnswerWith("the result", [&](Player& p) {
    look("result");
    p.Click(ResultCloseButton);
  });
  player_->Answer("确  定");
  EndGame(9000, 1000);
  player_->AnswerWith("the seizure", [&](Player& p) {
    look("seizure");
    p.Click(MessageOkButton);
  });
  player_->Answer("确  定");
  EndGame(1000, 9000);
  EXPECT_EQ(seen, (std::vector<std::string>{"name prompt: result hidden", "result: result shown",
                                             "seizure: result hidden"}));
  EXPECT_EQ(player_->PlannedLeft(), 0u);
}

}  // namespace
