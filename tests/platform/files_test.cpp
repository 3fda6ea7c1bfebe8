#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "child_program.h"
#include "files.h"
#include "temp_folder.h"
#include "fixed_machine.h"

namespace fs = std::filesystem;

namespace {

TEST(Paths, BackslashesBecomeSlashes) {
  EXPECT_EQ(NativePath("dat\\Im01.edb"), "dat/Im01.edb");
  EXPECT_EQ(NativePath("\\top.edb"), "/top.edb");
  EXPECT_EQ(NativePath("a/b"), "a/b");
}

TEST(Paths, RunDirectoryIsTheExecutablesFolderUnlessSet) {
  std::string run = RunDirectory();
  ASSERT_FALSE(run.empty());
  EXPECT_NE(run.back(), '/');
  EXPECT_TRUE(FileExists(run + "/platform_files_test"));
  SetRunDirectory("/tmp/game\\");
  EXPECT_EQ(RunDirectory(), "/tmp/game");
  SetRunDirectory("");
  EXPECT_EQ(RunDirectory(), run);
}

TEST(Paths, CurrentFolderAcceptsBackslashes) {
  TempFolder folder;
  fs::create_directories(folder / "a/b");
  std::string before = CurrentDirectory();
  ASSERT_TRUE(SetCurrentDirectory(folder.path() + "\\a\\b"));
  EXPECT_EQ(CurrentDirectory(), fs::canonical(folder / "a/b").string());
  EXPECT_FALSE(SetCurrentDirectory(folder / "missing"));
  SetCurrentDirectory(before);
}

// SpecialFolderPath keeps its choice for the run, so each case runs in a
// child process with its own environment.
class TemporaryFolder : public ::testing::Test {
 protected:
  std::string Usual() const { return folder / ("brevast-" + std::to_string(geteuid())); }
  static bool IsPrivate(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 0777) == 0700;
  }
  void UseOnlyTmpdir() {
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", folder.path().c_str(), 1);
  }
  TempFolder folder;
};

TEST_F(TemporaryFolder, IsAPrivateFolderEndingWithASeparator) {
  EXPECT_EXIT(
      {
        UseOnlyTmpdir();
        std::string path = SpecialFolderPath(SpecialFolderTemporary);
        bool ok = path == Usual() + "/" && IsPrivate(Usual()) && SpecialFolderPath(SpecialFolderTemporary) == path &&
                  SpecialFolderPath(5).empty();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(TemporaryFolder, APlantedLinkOrOpenFolderIsNotUsed) {
  fs::create_directory(folder / "elsewhere");
  for (bool link : {true, false}) {
    fs::remove_all(Usual());
    if (link) {
      fs::create_directory_symlink(folder / "elsewhere", Usual());
    } else {
      fs::create_directory(Usual());
      chmod(Usual().c_str(), 0777);
    }
    EXPECT_EXIT(
        {
          UseOnlyTmpdir();
          std::string path = SpecialFolderPath(SpecialFolderTemporary);
          path.pop_back();
          bool ok = !path.empty() && path != Usual() && IsPrivate(path) &&
                    fs::canonical(path).string().find("elsewhere") == std::string::npos;
          std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << (link ? "link" : "open folder");
  }
}

// A folder made for one run, the usual name being someone else's, goes as
// the run ends normally; a process forked from the run leaves it be.
TEST_F(TemporaryFolder, OneMadeForARunAloneGoesWithTheRun) {
  WriteTestFile(Usual(), "someone else's");
  EXPECT_EXIT(
      {
        UseOnlyTmpdir();
        std::string path = SpecialFolderPath(SpecialFolderTemporary);
        path.pop_back();
        bool ok = path.rfind(Usual() + "-", 0) == 0 && IsPrivate(path);
        {
          const WorkFolder work("save-");
          ok = ok && !work.Path().empty();
        }
        const pid_t forked = fork();
        if (forked == 0) std::exit(0);
        ok = ok && forked > 0 && waitpid(forked, nullptr, 0) == forked && IsPrivate(path);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{fs::path(Usual()).filename().string()});
}

TEST(TemporaryFolderOverride, TestsCanSetIt) {
  TempFolder folder;
  SetTemporaryFolder(folder.path());
  EXPECT_EQ(SpecialFolderPath(SpecialFolderTemporary), folder.path() + "/");
  SetTemporaryFolder("");
  EXPECT_NE(SpecialFolderPath(SpecialFolderTemporary), folder.path() + "/");
}

TEST(WriteFileBytes, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  std::string file = folder / "help.txt";
  WriteTestFile(file, "an older and longer text than the new one");
  const std::string bytes("\r\n\0\xff", 4);
  ASSERT_TRUE(WriteFileBytes(file, bytes));
  EXPECT_EQ(ReadTestFile(file), bytes);
  EXPECT_EQ(ReadFileBytes(file), bytes);
  ASSERT_TRUE(WriteFileBytes(folder.path() + "\\empty", ""));
  EXPECT_TRUE(FileExists(folder / "empty"));
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"empty", "help.txt"}));
  EXPECT_FALSE(WriteFileBytes(folder / "missing/help.txt", "x"));
  EXPECT_EQ(ReadFileBytes(folder / "missing/help.txt"), "");
}

TEST(CopyFile, CopiesOverTheTargetOrLeavesItWhole) {
  TempFolder folder;
  std::string data(300000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  WriteTestFile(folder / "Im01.edb", data);
  WriteTestFile(folder / "im01.edb.old", "old");
  ASSERT_TRUE(CopyFile(folder / "Im01.edb", folder / "copy"));
  EXPECT_EQ(ReadTestFile(folder / "copy"), data);
  ASSERT_TRUE(CopyFile(folder / "im01.edb.old", folder / "copy"));
  EXPECT_EQ(ReadTestFile(folder / "copy"), "old");
  // A missing source, or one that fails while read, changes nothing.
  EXPECT_FALSE(CopyFile(folder / "missing", folder / "copy"));
  fs::create_directory(folder / "adir");
  EXPECT_FALSE(CopyFile(folder / "adir", folder / "copy"));
  EXPECT_EQ(ReadTestFile(folder / "copy"), "old");
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"Im01.edb", "adir", "copy", "im01.edb.old"}));
}

TEST(CopyFile, AKilledCopyLeavesTheOldFileWhole) {
  TempFolder folder;
  std::string target = folder / "top.edb";
  WriteTestFile(target, "the old rich list");
  std::string source = folder / "pipe";
  ASSERT_EQ(mkfifo(source.c_str(), 0600), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CopyFile(source, target);  // blocks on the pipe until killed
    _exit(0);
  }
  // Nothing may stop the test before the child is killed, or it would hang.
  int pipe = open(source.c_str(), O_WRONLY);
  std::string half(100000, 'n');
  bool fed = pipe >= 0 && write(pipe, half.data(), half.size()) == static_cast<ssize_t>(half.size());
  // Wait until the copy has written part of its new file, then kill it.
  std::string partial;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (fed && partial.empty() && std::chrono::steady_clock::now() < end) {
    for (const std::string& name : FolderNames(folder.path()))
      if (name.rfind("top.edb.", 0) == 0 && fs::file_size(folder / name) > 0) partial = name;
    if (partial.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  if (pipe >= 0) close(pipe);
  EXPECT_TRUE(fed);
  EXPECT_FALSE(partial.empty());
  EXPECT_EQ(ReadTestFile(target), "the old rich list");
}

// A write killed before its rename leaves its sibling "<name>.brevast-XXXXXX";
// the next write of that target removes it, unless a live writer holds it.
TEST(WriteFileBytes, TheNextWriteRemovesWhatAKilledWriteLeft) {
  TempFolder folder;
  const std::string target = folder / "x.sav";
  WriteTestFile(target, "the old archive");
  // Files that only look alike are the player's, or another target's.
  const std::vector<std::string> others = {"x.sav.backup", "x.sav.brevast-abc", "x.sav.brevast-abcdefg",
                                           "x.sav.brevast-ab.def", "y.sav.brevast-abcdef", "x.sav.XXXXXX"};
  for (const std::string& name : others) WriteTestFile(folder / name, "mine");
  WriteTestFile(folder / "outside", "mine");
  fs::create_symlink(folder / "outside", folder / "x.sav.brevast-link01");
  fs::create_directory(folder / "x.sav.brevast-folder");

  // Two copies blocked reading their pipes: one is killed, one stays alive.
  auto startCopy = [&](const std::string& pipe) {
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    pid_t child = fork();
    if (child == 0) {
      CopyFile(pipe, target);
      _exit(0);
    }
    int fd = open(pipe.c_str(), O_WRONLY);
    std::string half(100000, 'n');
    EXPECT_EQ(write(fd, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    return std::pair{child, fd};
  };
  auto siblings = [&] {
    std::vector<std::string> found;
    for (const std::string& name : FolderNames(folder.path()))
      if (name.rfind("x.sav.brevast-", 0) == 0 && std::find(others.begin(), others.end(), name) == others.end() &&
          fs::is_regular_file(fs::symlink_status(folder / name)))
        found.push_back(name);
    return found;
  };
  auto waitForSiblings = [&](size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (siblings().size() < count && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return siblings();
  };
  auto [alive, alivePipe] = startCopy(folder / "pipe1");
  const std::vector<std::string> first = waitForSiblings(1);
  // A second write starting meanwhile leaves the live sibling alone.
  auto [killed, killedPipe] = startCopy(folder / "pipe2");
  const std::vector<std::string> both = waitForSiblings(2);
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  close(killedPipe);

  const bool written = WriteFileBytes(target, "new");
  const std::vector<std::string> now = siblings();
  kill(alive, SIGKILL);
  waitpid(alive, nullptr, 0);
  close(alivePipe);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(written);
  // The killed write's sibling is gone, the live one's stays.
  EXPECT_EQ(now, first);
  EXPECT_EQ(ReadTestFile(target), "new");
  for (const std::string& name : others) EXPECT_EQ(ReadTestFile(folder / name), "mine") << name;
  EXPECT_TRUE(fs::is_symlink(folder / "x.sav.brevast-link01"));
  EXPECT_EQ(ReadTestFile(folder / "outside"), "mine");
  EXPECT_TRUE(fs::is_directory(folder / "x.sav.brevast-folder"));
  // Now stale too, it goes with the next write.
  ASSERT_TRUE(CopyFile(folder / "outside", target));
  EXPECT_EQ(siblings(), std::vector<std::string>{});
}
// Two copies of the game in different program folders share the temporary
// folder and write one file there ("mosk27.tmp"): neither write fails, and
// the file is always one of the two whole.
TEST(WriteFileBytes, TwoProcessesWritingOneTargetNeitherFailNorMix) {
  TempFolder folder;
  const std::string target = folder / "mosk27.tmp";
  const std::string mine(65536, 'a'), theirs(65536, 'b');
  constexpr int kWrites = 400;
  auto writer = [&](const std::string& bytes) {
    pid_t child = fork();
    if (child == 0) {
      int failed = 0;
      for (int i = 0; i < kWrites; ++i) failed += WriteFileBytes(target, bytes) ? 0 : 1;
      _exit(failed > 0 ? 1 : 0);
    }
    return child;
  };
  const pid_t first = writer(mine), second = writer(theirs);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // Read all along the writes.
  int mixed = 0;
  std::vector<int> codes;
  for (pid_t left[2] = {first, second}; codes.size() < 2;) {
    const std::string now = ReadTestFile(target);
    if (!now.empty() && now != mine && now != theirs) ++mixed;
    for (pid_t& p : left) {
      int status = 0;
      if (p > 0 && waitpid(p, &status, WNOHANG) == p) {
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        p = 0;
      }
    }
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 0})) << "a write failed";
  EXPECT_EQ(mixed, 0);
  const std::string last = ReadTestFile(target);
  EXPECT_TRUE(last == mine || last == theirs);
  EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"mosk27.tmp"});
}

TEST(WorkFolder, EachIsNewPrivateAndGoesWithAllItHolds) {
  TempFolder folder;
  SetTemporaryFolder(folder.path());
  std::string first, second;
  {
    const WorkFolder a("save-"), b("save-");
    first = a.Path();
    second = b.Path();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
      EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder.path()));
      EXPECT_EQ(fs::path(path).filename().string().rfind("save-", 0), 0u) << path;
      struct stat st;
      ASSERT_EQ(lstat(path.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    fs::create_directories(first + "/members");
    WriteTestFile(first + "/members/vdrn.edb", "t");
    WriteTestFile(first + "/draft.sav", "d");
  }
  EXPECT_TRUE(FolderNames(folder.path()).empty());
  // No temporary folder to make it in: none.
  SetTemporaryFolder(folder / "missing/");
  EXPECT_EQ(WorkFolder("load-").Path(), "");
  SetTemporaryFolder("");
}

// A run that holds a work folder with a file in it until it is killed.
struct WorkingRun {
  pid_t pid = -1;
  std::string path;
};

WorkingRun StartWorkingRun(const char* prefix) {
  int report[2];
  if (pipe(report) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    const WorkFolder work(prefix);
    WriteTestFile(work.Path() + "/draft.sav", "half an archive");
    const std::string line = work.Path() + "\n";
    if (write(report[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
    for (;;) pause();
  }
  close(report[1]);
  WorkingRun run{pid, ""};
  char c;
  while (pid > 0 && read(report[0], &c, 1) == 1 && c != '\n') run.path += c;
  close(report[0]);
  return run;
}

void KillRun(const WorkingRun& run) {
  if (run.pid <= 0) return;
  kill(run.pid, SIGKILL);
  waitpid(run.pid, nullptr, 0);
}

// Making a work folder removes those a killed run left, never one a live
// run holds, nor anything that only looks like a work folder: a link (or
// where it points), a file, another user's folder, other names.
TEST(WorkFolder, TheNextRemovesWhatAKilledRunLeftButNoLiveRunsFolder) {
  TempFolder folder, outside;
  SetTemporaryFolder(folder.path());
  WriteTestFile(outside / "mine", "mine");
  fs::create_directory_symlink(outside.path(), folder / "save-Ab12Cd");
  WriteTestFile(folder / "load-Ab12Cd", "a file");
  for (const char* name : {"Save-Ab12Cd", "save-Ab12C", "save-Ab12Cde", "save_Ab12Cd", "notes"}) {
    fs::create_directory(folder / name);
    WriteTestFile(folder / name + "/kept", "kept");
  }
  // Only root can give a folder to someone else.
  fs::create_directory(folder / "load-Nobody");
  if (chown((folder / "load-Nobody").c_str(), 65534, 65534) != 0) fs::remove(folder / "load-Nobody");
  const std::vector<std::string> planted = FolderNames(folder.path());

  const WorkingRun live = StartWorkingRun("save-"), killed = StartWorkingRun("load-");
  KillRun(killed);
  const bool leftByTheKilled = fs::exists(killed.path + "/draft.sav");
  bool liveKept = false, killedTaken = false;
  {
    const WorkFolder next("save-");
    liveKept = ReadTestFile(live.path + "/draft.sav") == "half an archive";
    killedTaken = !fs::exists(fs::symlink_status(killed.path));
  }
  KillRun(live);
  const bool leftByTheLive = fs::exists(live.path + "/draft.sav");
  { const WorkFolder after("load-"); }
  EXPECT_FALSE(live.path.empty());
  EXPECT_FALSE(killed.path.empty());
  EXPECT_TRUE(leftByTheKilled);
  EXPECT_TRUE(liveKept);
  EXPECT_TRUE(killedTaken);
  EXPECT_TRUE(leftByTheLive);
  EXPECT_EQ(FolderNames(folder.path()), planted);
  EXPECT_EQ(FolderNames(outside.path()), std::vector<std::string>{"mine"});
  for (const char* name : {"Save-Ab12Cd", "save-Ab12C", "save-Ab12Cde", "save_Ab12Cd", "notes"})
    EXPECT_EQ(ReadTestFile(folder / name + "/kept"), "kept") << name;
  SetTemporaryFolder("");
}

// Whether a program of another kind, util-linux's flock, finds the folder
// locked as the claim locks it.
bool HeldForOthers(const std::string& folder) {
  constexpr int kConflict = 9;
  ChildProgram probe({"flock", "--nonblock", "--conflict-exit-code", std::to_string(kConflict), folder, "true"});
  const std::optional<int> code = probe.Finish();
  EXPECT_TRUE(code == 0 || code == kConflict) << "flock could not look at " << folder;
  return code == kConflict;
}

// One process at a time holds a program folder, with no file made in it;
// killed, it holds it no more.
TEST(ProgramFolderClaim, HeldByOneProcessUntilItEnds) {
  TempFolder folder;
  SetRunDirectory(folder.path());
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const char claimed = ClaimProgramFolder() ? 'y' : 'n';
    if (write(report[1], &claimed, 1) != 1) _exit(1);
    for (;;) pause();
  }
  char claimed = 0;
  const bool told = read(report[0], &claimed, 1) == 1;
  const bool second = ClaimProgramFolder();
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  close(report[0]);
  close(report[1]);
  EXPECT_TRUE(told);
  EXPECT_EQ(claimed, 'y');
  EXPECT_FALSE(second);
  EXPECT_TRUE(FolderNames(folder.path()).empty());
  EXPECT_FALSE(HeldForOthers(folder.path()));
  EXPECT_TRUE(ClaimProgramFolder());
  EXPECT_TRUE(HeldForOthers(folder.path()));
  // Claimed again by the one that holds it, it stays held.
  EXPECT_TRUE(ClaimProgramFolder());
  EXPECT_TRUE(HeldForOthers(folder.path()));
  // A claim of another folder lets go of this one.
  SetRunDirectory("");
  ClaimProgramFolder();
  EXPECT_FALSE(HeldForOthers(folder.path()));
}

TEST(Folders, CreateAcceptsAnExistingFolderOnly) {
  TempFolder folder;
  EXPECT_TRUE(CreateDirectory(folder.path() + "\\vdrn"));
  EXPECT_TRUE(fs::is_directory(folder / "vdrn"));
  EXPECT_TRUE(CreateDirectory(folder / "vdrn"));
  WriteTestFile(folder / "file", "x");
  EXPECT_FALSE(CreateDirectory(folder / "file"));
  EXPECT_FALSE(CreateDirectory(folder / "no/such"));
}

TEST(Folders, RemoveTakesEverythingInsideButFollowsNoLink) {
  TempFolder folder;
  fs::create_directories(folder / "outside/keep");
  WriteTestFile(folder / "outside/keep/file", "mine");
  fs::create_directories(folder / "vdrn/sub/deeper");
  WriteTestFile(folder / "vdrn/vdrn.edb", "t");
  WriteTestFile(folder / "vdrn/sub/deeper/x", "t");
  fs::create_directory_symlink(folder / "outside", folder / "vdrn/link");
  fs::create_directory_symlink(folder / "outside/keep", folder / "vdrn/sub/link");
  fs::create_symlink(folder / "outside/keep/file", folder / "vdrn/filelink");

  EXPECT_TRUE(RemoveDirectory(folder.path() + "\\vdrn\\"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "vdrn")));
  EXPECT_EQ(ReadTestFile(folder / "outside/keep/file"), "mine");

  // A link standing where the folder should be is not removed through.
  fs::create_directory_symlink(folder / "outside", folder / "vdrn1");
  EXPECT_FALSE(RemoveDirectory(folder / "vdrn1"));
  EXPECT_EQ(ReadTestFile(folder / "outside/keep/file"), "mine");
  EXPECT_FALSE(RemoveDirectory(folder / "missing"));
}

}  // namespace
