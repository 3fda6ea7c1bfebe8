// Under a real X server (ctest runs this under Xvfb): the real program, played
// with the pointer (xdotool), and closed from the desktop the way a window
// manager closes a window, by WM_DELETE_WINDOW.
#include <gtest/gtest.h>

#include "ini.h"
#include "x11_program.h"

namespace {

using namespace x11_program;

// With the card pop-up on the screen (a card after every journey), the main
// window closed from the desktop ends the program, which lets go of Ctrl+F.
TEST_F(RealProgramTest, MainWindowClosedFromTheDesktopBesideTheCardPopupEndsTheProgram) {
  // A card on every journey and no price event to answer.
  ASSERT_TRUE(WriteIniValue(folder_ + "/install.ini", "分值", "卡片几率", "1"));
  ASSERT_TRUE(WriteIniValue(folder_ + "/install.ini", "随机数", "几率", "4"));
  Start();
  ASSERT_TRUE(WaitFor([&] { return x_.Shown(pid_, MenuWidth, MenuHeight); })) << "no menu";
  EXPECT_FALSE(x_.CanGrabCtrlF()) << "the program holds Ctrl+F";
  const auto main = EnterGame();
  ASSERT_TRUE(main) << "no main window";
  ClickAt(*main, 369, 310);  // 长安城
  ASSERT_TRUE(WaitFor([&] { return x_.Shown(pid_, 160, 245); })) << "no card pop-up";
  x_.RequestClose(*main);
  EXPECT_EQ(Ended(std::chrono::seconds(30)), std::optional<int>(0));
  EXPECT_TRUE(x_.CanGrabCtrlF()) << "Ctrl+F still held";
}

}  // namespace
