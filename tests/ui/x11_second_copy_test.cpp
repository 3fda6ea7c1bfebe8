// Under a real X server (ctest runs this under Xvfb): the real program
// started twice from one program folder, as a double double-click on its
// launcher starts it.
#include <gtest/gtest.h>

#include <map>

#include "files.h"
#include "ini.h"
#include "x11_program.h"

namespace {

using namespace x11_program;

std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadFileBytes(e.path().string());
  }
  return files;
}

// The second copy says the game is running and ends, touching no file; the
// first plays on with its card. Killed, the first keeps no later start out.
TEST_F(RealProgramTest, ASecondCopyFromTheSameFolderSaysSoAndEndsAndAKilledFirstKeepsNoOneOut) {
  // A card on every journey and no price event to answer.
  ASSERT_TRUE(WriteIniValue(folder_ + "/install.ini", "分值", "卡片几率", "1"));
  ASSERT_TRUE(WriteIniValue(folder_ + "/install.ini", "随机数", "几率", "4"));
  Start();
  const auto main = EnterGame();
  ASSERT_TRUE(main) << "no main window";
  ClickAt(*main, 369, 310);  // 长安城: its card is drawn and kept
  ASSERT_TRUE(WaitFor([&] { return x_.Shown(pid_, 160, 245); })) << "no card pop-up";
  ASSERT_TRUE(WaitFor([&] { return FileExists(folder_ + "/dat/Im01.edb"); }));
  const auto before = Files(folder_);

  const pid_t second = Spawn({folder_ + "/" + fs::path(BREVAST_PROGRAM).filename().string()}, folder_);
  ASSERT_GT(second, 0);
  // Its message, and no window of the game.
  const auto message = WaitFor([&] {
    return x_.ShownSized(second, [](int w, int h) { return w > 0 && h > 0; });
  });
  ASSERT_TRUE(message) << "the second copy showed nothing";
  EXPECT_FALSE(x_.Shown(second, MenuWidth, MenuHeight));
  EXPECT_FALSE(x_.Shown(second, MainWidth, MainHeight));
  EXPECT_EQ(waitpid(second, nullptr, WNOHANG), 0) << "it waits for the player to read it";
  x_.RequestClose(*message);
  int status = -1;
  const bool ended = WaitFor([&] { return waitpid(second, &status, WNOHANG) == second; }, std::chrono::seconds(20));
  if (!ended) kill(second, SIGKILL);
  ASSERT_TRUE(ended) << "the second copy did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Files(folder_) == before) << "the second copy touched a file of the folder";
  EXPECT_TRUE(x_.Shown(pid_, MainWidth, MainHeight)) << "the first copy's game is gone";

  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  Start();
  EXPECT_TRUE(EnterGame()) << "a start after the first copy was killed did not run";
}

}  // namespace
