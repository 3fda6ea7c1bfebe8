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
