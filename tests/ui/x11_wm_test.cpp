// Under a real window manager (ctest runs this under Xvfb, the tests start
// Openbox there): the modal windows stay above the window they belong to,
// and the main window moves only when dragged.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>

#include "x11_program.h"

namespace {

using namespace x11_program;
using namespace std::chrono_literals;

class WindowManagerTest : public RealProgramTest {
 protected:
  static void SetUpTestSuite() {
    X11 x;
    ASSERT_TRUE(x.Ok()) << "needs an X server";
    windowManager_ = Spawn({"openbox"});
    ASSERT_GT(windowManager_, 0) << "openbox";
    ASSERT_TRUE(WaitFor([&] { return !x.Values(x.Root(), "_NET_SUPPORTING_WM_CHECK").empty(); }))
        << "openbox does not manage the screen";
  }
  static void TearDownTestSuite() {
    if (windowManager_ <= 0) return;
    kill(windowManager_, SIGTERM);
    waitpid(windowManager_, nullptr, 0);
    windowManager_ = -1;
  }

  // Whether the window is stacked above the other.
  bool Above(xcb_window_t upper, xcb_window_t lower) {
    const std::vector<uint32_t> order = x_.Values(x_.Root(), "_NET_CLIENT_LIST_STACKING");  // bottom first
    const auto u = std::find(order.begin(), order.end(), upper), l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
  }

  bool Allows(xcb_window_t w, const char* action) {
    const std::vector<uint32_t> actions = x_.Values(w, "_NET_WM_ALLOWED_ACTIONS");
    return std::find(actions.begin(), actions.end(), x_.Atom(action)) != actions.end();
  }

  static pid_t windowManager_;
};

pid_t WindowManagerTest::windowManager_ = -1;

struct ModalCase {
  const char* name;
  std::optional<std::pair<int, int>> clickOnMain;  // after 进入游戏; none: the menu itself
  int width, height;
};

void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class ModalWindowTest : public WindowManagerTest, public ::testing::WithParamInterface<ModalCase> {};

const ModalCase modalCases[] = {
    {"Menu", std::nullopt, MenuWidth, MenuHeight},
    {"Message", std::make_pair(305, 85), 399, 100},  // the player's own city: 您不能原地踏步
    {"Settings", std::make_pair(175, 505), 393, 237},  // 功能
};

// Clicked, the main window stays below the modal window, which names it its
// owner.
TEST_P(ModalWindowTest, StaysAboveTheMainWindowClicked) {
  const ModalCase& c = GetParam();
  Start();
  std::optional<xcb_window_t> main;
  if (c.clickOnMain) {
    main = EnterGame();
    ASSERT_TRUE(main) << "no main window";
    ClickAt(*main, c.clickOnMain->first, c.clickOnMain->second);
  } else {
    main = WaitFor([&] { return x_.Shown(pid_, MainWidth, MainHeight); });
    ASSERT_TRUE(main) << "no main window";
  }
  const auto modal = WaitFor([&] { return x_.Shown(pid_, c.width, c.height); });
  ASSERT_TRUE(modal) << "no modal window";
  EXPECT_EQ(x_.Values(*modal, "WM_TRANSIENT_FOR"), std::vector<uint32_t>{*main});
  ASSERT_TRUE(WaitFor([&] { return Above(*modal, *main); })) << "shown below the main window";

  ClickAt(*main, 100, 450);  // the goods on sale
  EXPECT_TRUE(HoldsFor([&] { return Above(*modal, *main); }, 1500ms)) << "buried by the main window";

  EXPECT_TRUE(Allows(*modal, "_NET_WM_ACTION_CLOSE"));
  EXPECT_TRUE(Allows(*main, "_NET_WM_ACTION_MINIMIZE"));
}

INSTANTIATE_TEST_SUITE_P(Modal, ModalWindowTest, ::testing::ValuesIn(modalCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
  const char* name;
  std::vector<std::string> pointer;  // xdotool's steps once on the title strip, the button up
  int moved;                         // to the right
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragTest : public WindowManagerTest, public ::testing::WithParamInterface<DragCase> {};

const DragCase dragCases[] = {
    // A touchpad's tap: press and release at one instant.
    {"Tap", {"click", "1"}, 0},
    {"Drag", {"mousedown", "1", "mousemove_relative", "--", "100", "0", "mouseup", "1"}, 100},
};

// The main window moves by what the pointer was dragged with the button held,
// and no further once it is up.
TEST_P(DragTest, MainWindowMovesOnlyWhileDragged) {
  const DragCase& c = GetParam();
  Start();
  const auto main = EnterGame();
  ASSERT_TRUE(main) << "no main window";
  const auto start = x_.Position(*main);
  ASSERT_TRUE(start);
  std::vector<std::string> steps{"mousemove", "--window", std::to_string(*main), "70", "12"};  // "Brevast"
  steps.insert(steps.end(), c.pointer.begin(), c.pointer.end());
  Xdotool(steps);
  const auto expected = std::make_pair(start->first + c.moved, start->second);
  EXPECT_TRUE(WaitFor([&] { return x_.Position(*main) == expected; }, 5s));
  // The pointer wanders off: the window stays.
  Xdotool({"mousemove", "--", "900", "700", "sleep", "0.1", "mousemove", "--", "20", "20"});
  EXPECT_TRUE(HoldsFor([&] { return x_.Position(*main) == expected; }, 1s))
      << "now at " << x_.Position(*main)->first << "," << x_.Position(*main)->second;
}

INSTANTIATE_TEST_SUITE_P(Pointer, DragTest, ::testing::ValuesIn(dragCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
