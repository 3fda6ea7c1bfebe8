// Under real window managers, on two monitors side by side (ctest runs each
// window manager's tests on an X server of its own, tests/ui/two_monitors.sh;
// the tests start the window manager there): whatever the desktop does to a
// modal window, the player gets back to it; a dragged window keeps the point
// pressed under the pointer; modal windows open on the game's monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <tuple>
#include <utility>

#include "x11_program.h"

namespace {

using namespace x11_program;
using namespace std::chrono_literals;

struct WindowManager {
  const char* name;
  std::vector<std::string> command;  // none: the bare X server
  // What it makes impossible to try, for the cases that say so.
  // A modal window minimised takes the window it blocks with it: nothing is
  // left on the screen to click.
  bool minimisesTheOwnerToo = false;
  // With Qt's window over the settings window minimised, the main window
  // stays on the screen without the focus. Openbox minimises it too; xfwm4
  // gives it the focus, which brings the chain back before any click.
  bool leavesTheMainWindowUnderQtsWindow = false;
  // Without its desktop shell, KWin leaves the windows on the screen to show
  // the desktop.
  bool hidesWindowsToShowTheDesktop = true;
  // IceWM neither rolls up the game's windows nor minimises Qt's modal ones.
  bool rollsUpTheGameWindows = true;
};

void PrintTo(const WindowManager& m, std::ostream* os) { *os << m.name; }

const WindowManager Openbox{.name = "Openbox", .command = {"openbox"}, .minimisesTheOwnerToo = true};
// xfwm4 reads its settings over D-Bus.
const WindowManager Xfwm4{.name = "Xfwm4", .command = {"dbus-run-session", "--", "xfwm4", "--compositor=off"}};
// With its taskbar.
const WindowManager IceWM{.name = "IceWM", .command = {"icewm"}, .rollsUpTheGameWindows = false};
// KDE's, without its compositor (the tests look at the X server's windows)
// and its log.
const WindowManager KWin{
    .name = "KWin",
    .command = {"dbus-run-session", "--", "env", "KWIN_COMPOSE=N", "QT_LOGGING_RULES=*=false", "kwin_x11"},
    .leavesTheMainWindowUnderQtsWindow = true,
    .hidesWindowsToShowTheDesktop = false};
// Fluxbox shows the desktop by its own key alone, with no request for it.
// Its settings leave the screen's background be: setting it, it would open a
// window of its own that takes the focus.
const WindowManager Fluxbox{
    .name = "Fluxbox", .command = {"fluxbox", "-rc", FLUXBOX_SETTINGS}, .hidesWindowsToShowTheDesktop = false};
const WindowManager NoWindowManager{"None", {}};

// The monitors: two of 1024x768 side by side, the left one primary.
constexpr int MonitorWidth = 1024, MonitorHeight = 768;
constexpr int SettingsWidth = 393, SettingsHeight = 237, MessageWidth = 399, MessageHeight = 100;
constexpr int FileChooserWidth = 720;

class DesktopTest : public RealProgramTest {
 public:
  static void StopWindowManager() {
    running_.clear();
    if (windowManager_ <= 0) return;
    kill(-windowManager_, SIGTERM);
    // Fluxbox has been seen to hang in its own handler of the signal.
    if (!WaitFor([] { return waitpid(windowManager_, nullptr, WNOHANG) == windowManager_; }, 5s)) {
      kill(-windowManager_, SIGKILL);
      waitpid(windowManager_, nullptr, 0);
    }
    windowManager_ = -1;
    // The next one's is then waited for, not a stale one's.
    X11 x;
    x.Forget("_NET_SUPPORTING_WM_CHECK");
  }

 protected:
  // The window manager this test runs under, started once for all the tests
  // that share it. One just started may let requests pass while it settles
  // in: it counts as started once it has done what the tests ask of it.
  void Use(const WindowManager& manager) {
    if (running_ == manager.name) return;
    StopWindowManager();
    running_ = manager.name;
    if (manager.command.empty()) return;
    windowManager_ = Spawn(manager.command, "", true);
    ASSERT_GT(windowManager_, 0) << manager.name;
    ASSERT_TRUE(WaitFor([&] { return !x_.Values(x_.Root(), "_NET_SUPPORTING_WM_CHECK").empty(); }))
        << manager.name << " does not manage the screen";
    // Openbox has been seen to let the first map request pass.
    const xcb_window_t probe = x_.NewWindow(MonitorWidth + 100, 100, 200, 100);
    const auto shown = [&] { return x_.Viewable(probe); };
    const auto hidden = [&] { return !x_.Viewable(probe); };
    const bool showsDesktop = manager.hidesWindowsToShowTheDesktop;
    const char* missed = nullptr;
    if (!AskUntil(ManagedAndShown(probe), [&] { x_.Map(probe); })) {
      missed = "manage a window";
    } else if (showsDesktop && !AskUntil(hidden, [&] { ShowDesktop(true); })) {
      missed = "show desktop";
    } else if (showsDesktop && !AskUntil(shown, [&] { ShowDesktop(false); })) {
      missed = "leave show desktop";
    } else if (!AskUntil(hidden, [&] { Minimise(probe); })) {
      missed = "minimise";
    } else if (!AskUntil(shown, [&] { Activate(probe); })) {
      missed = "activate";
    }
    x_.Destroy(probe);
    ASSERT_FALSE(missed) << manager.name << " does not " << missed;
    ASSERT_TRUE(WaitFor([&] { return !Managed(probe); })) << manager.name << " keeps a destroyed window";
  }

  // The request made again until what it asks for holds: a request the
  // window manager let pass is not waited for to the end.
  template <class Done, class Request>
  bool AskUntil(Done done, Request request) {
    return WaitFor([&] {
      request();
      return WaitFor(done, 500ms);
    });
  }

  bool Managed(xcb_window_t w) {
    const std::vector<uint32_t> managed = x_.Values(x_.Root(), "_NET_CLIENT_LIST");
    return std::find(managed.begin(), managed.end(), w) != managed.end();
  }

  std::function<bool()> ManagedAndShown(xcb_window_t w) {
    return [this, w] { return Managed(w) && x_.Viewable(w); };
  }

  void ShowDesktop(bool on) { x_.AskWindowManager(x_.Root(), "_NET_SHOWING_DESKTOP", {on ? 1u : 0u}); }

  // Whether the window is stacked above the other.
  bool Above(xcb_window_t upper, xcb_window_t lower) { return x_.StackedAbove(upper, lower); }

  // The window is on the screen, above the other and has the keyboard focus:
  // what the player can act on.
  ::testing::AssertionResult OnTop(xcb_window_t modal, xcb_window_t below) {
    if (!x_.Viewable(modal)) return ::testing::AssertionFailure() << "not on the screen";
    if (!Above(modal, below)) return ::testing::AssertionFailure() << "below the window it blocks";
    if (x_.Focus() != modal) return ::testing::AssertionFailure() << "the focus is on " << x_.Focus();
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult ComesBackOnTop(xcb_window_t modal, xcb_window_t below) {
    if (WaitFor([&] { return static_cast<bool>(OnTop(modal, below)); })) return ::testing::AssertionSuccess();
    return OnTop(modal, below);
  }

  // On top and staying there: the program's own requests for a window it has
  // just shown are answered, and a window manager that took the focus away a
  // moment has been answered back. What is asked of the desktop after that
  // is not undone by a request that was still on its way.
  ::testing::AssertionResult SettlesOnTop(xcb_window_t modal, xcb_window_t below) {
    if (WaitFor([&] { return HoldsFor([&] { return static_cast<bool>(OnTop(modal, below)); }, 300ms); })) {
      return ::testing::AssertionSuccess();
    }
    return OnTop(modal, below);
  }

  // A click on the window where the other one, over it, leaves it bare:
  // the goods on sale, else a corner.
  void ClickBeside(xcb_window_t w, xcb_window_t over) {
    const auto at = x_.Position(w), overAt = x_.Position(over);
    const auto overSize = x_.Size(over);
    ASSERT_TRUE(at && overAt && overSize) << "no window";
    for (const auto& [x, y] : {std::make_pair(100, 450), std::make_pair(8, 40), std::make_pair(MainWidth - 8, 40),
                               std::make_pair(8, MainHeight - 8), std::make_pair(MainWidth - 8, MainHeight - 8)}) {
      // Give or take the frame of the window over it.
      const int left = overAt->first - 10, top = overAt->second - 40;
      const int right = overAt->first + overSize->first + 10, bottom = overAt->second + overSize->second + 10;
      const int sx = at->first + x, sy = at->second + y;
      if (sx < left || sx >= right || sy < top || sy >= bottom) return ClickAt(w, x, y);
    }
    FAIL() << "no bare place to click";
  }

  // As a taskbar entry, Alt+Tab or wmctrl -a do.
  void Activate(xcb_window_t w) { x_.AskWindowManager(w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0}); }
  // As the minimise button does: xdotool windowminimize.
  void Minimise(xcb_window_t w) { x_.AskWindowManager(w, "WM_CHANGE_STATE", {3 /* IconicState */}); }

  // The main window, once 进入游戏 is pressed.
  xcb_window_t Main() {
    Start();
    const auto main = EnterGame();
    EXPECT_TRUE(main) << "no main window";
    return main.value_or(XCB_NONE);
  }

  // The settings window, opened over the main window by 功能.
  xcb_window_t Settings(xcb_window_t main) {
    ClickAt(main, 175, 505);
    const auto settings = WaitFor([&] { return x_.Shown(pid_, SettingsWidth, SettingsHeight); });
    EXPECT_TRUE(settings) << "no settings window";
    return settings.value_or(XCB_NONE);
  }

  std::optional<xcb_window_t> FileChooser() {
    return x_.ShownSized(pid_, [](int w, int h) { return w == FileChooserWidth && h < MainHeight; });
  }

  static std::string running_;
  static pid_t windowManager_;
};

std::string DesktopTest::running_;
pid_t DesktopTest::windowManager_ = -1;

class WindowManagerStopped : public ::testing::Environment {
 public:
  void TearDown() override { DesktopTest::StopWindowManager(); }
};

const auto* const stopped = ::testing::AddGlobalTestEnvironment(new WindowManagerStopped);

// ---- under a window manager ----

class ManagedTest : public DesktopTest, public ::testing::WithParamInterface<WindowManager> {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    Use(GetParam());
  }
};

// Show desktop hides every window; the main window brought back brings back
// the modal window that blocks it.
TEST_P(ManagedTest, ShowDesktopThenTheMainWindowActivated) {
  if (!GetParam().hidesWindowsToShowTheDesktop) GTEST_SKIP() << "hides no window to show the desktop";
  // Left on by an earlier test, it would not hide the windows now.
  x_.AskWindowManager(x_.Root(), "_NET_SHOWING_DESKTOP", {0});
  const xcb_window_t main = Main();
  const xcb_window_t settings = Settings(main);
  ASSERT_TRUE(settings && main);
  ASSERT_TRUE(SettlesOnTop(settings, main)) << "as shown";
  x_.WatchHiding(settings);
  x_.WatchHiding(main);
  x_.AskWindowManager(x_.Root(), "_NET_SHOWING_DESKTOP", {1});
  ASSERT_TRUE(WaitFor([&] { return x_.HasBeenHidden(settings) && x_.HasBeenHidden(main); })) << "show desktop";
  EXPECT_FALSE(x_.Viewable(settings) || x_.Viewable(main)) << "back by themselves";
  Activate(main);
  EXPECT_TRUE(ComesBackOnTop(settings, main));
}

// Minimised by the window manager, the modal window comes back when the
// main window is clicked or activated.
TEST_P(ManagedTest, ModalWindowMinimisedThenTheMainWindowClickedOrActivated) {
  const WindowManager& manager = GetParam();
  const xcb_window_t main = Main();
  ASSERT_TRUE(main);
  ClickAt(main, 305, 85);  // the player's own city: 您不能原地踏步
  const auto shown = WaitFor([&] { return x_.Shown(pid_, MessageWidth, MessageHeight); });
  ASSERT_TRUE(shown) << "no message";
  const xcb_window_t message = *shown;
  ASSERT_TRUE(SettlesOnTop(message, main)) << "as shown";
  // Another program's window, on the other monitor, holds the focus as the
  // message goes: a window manager that would give it to the main window
  // brings the message back before the click or the activation could.
  const xcb_window_t other = x_.NewWindow(MonitorWidth + 100, 100, 200, 100);
  x_.Map(other);
  ASSERT_TRUE(WaitFor(ManagedAndShown(other))) << "another program's window is not shown";
  // On a busy machine IceWM now and then brings the message back all the
  // same: minimised again until it stays so.
  const auto minimise = [&] {
    return WaitFor([&] {
      if (!AskUntil([&] { return x_.Focus() == other; }, [&] { Activate(other); })) return false;
      x_.WatchHiding(message);
      Minimise(message);
      return WaitFor([&] { return x_.HasBeenHidden(message); }) &&
             HoldsFor([&] { return !x_.Viewable(message); }, 300ms);
    });
  };

  ASSERT_TRUE(minimise()) << "not minimised";
  if (manager.minimisesTheOwnerToo) {
    EXPECT_TRUE(WaitFor([&] { return !x_.Viewable(main); }))
        << "the main window stays: it can be clicked, " << manager.name << " is wrongly marked";
  } else {
    ASSERT_TRUE(x_.Viewable(main)) << "the main window went with the message: nothing to click";
    ASSERT_FALSE(x_.Viewable(message)) << "back before the click, the focus on " << x_.Focus();
    ClickAt(main, 100, 450);  // the goods on sale
    EXPECT_TRUE(ComesBackOnTop(message, main)) << "after a click";
    ASSERT_TRUE(minimise()) << "not minimised again";
  }
  ASSERT_FALSE(x_.Viewable(message)) << "back before the activation";
  Activate(main);
  EXPECT_TRUE(ComesBackOnTop(message, main)) << "after the activation";
  x_.Destroy(other);
}

// The keyboard focus goes back to the modal window from the file chooser it
// opened, not to the main window both block: Enter still presses 保存设置.
TEST_P(ManagedTest, FocusBackOnTheModalWindowOnceTheFileChooserCloses) {
  const xcb_window_t main = Main();
  const xcb_window_t settings = Settings(main);
  ASSERT_TRUE(settings && main);
  ClickAt(settings, 324, 61);  // 读取进度
  const auto chooser = WaitFor([&] { return FileChooser(); });
  ASSERT_TRUE(chooser) << "no file chooser";
  ASSERT_TRUE(WaitFor([&] { return x_.Focus() == *chooser; })) << "the file chooser has no focus";
  Xdotool({"key", "Escape"});
  ASSERT_TRUE(WaitFor([&] { return !x_.Viewable(*chooser); })) << "the file chooser stays";
  // A key typed while a window manager still takes the focus away a moment
  // would be lost on any desktop.
  EXPECT_TRUE(SettlesOnTop(settings, main));
  Xdotool({"key", "Return"});
  EXPECT_TRUE(WaitFor([&] { return !x_.Viewable(settings); }))
      << "Enter did not press 保存设置, the focus on " << x_.Focus();
}

struct ModalCase {
  const char* name;
  std::optional<std::pair<int, int>> clickOnMain;  // after 进入游戏; none: the menu itself
  int width, height;
};

void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

// A case of the kind under one window manager.
template <class Case>
class ManagerAndCaseTest : public DesktopTest,
                           public ::testing::WithParamInterface<std::tuple<WindowManager, Case>> {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    Use(std::get<0>(this->GetParam()));
  }
};

class ModalWindowTest : public ManagerAndCaseTest<ModalCase> {};

const ModalCase modalCases[] = {
    {"Menu", std::nullopt, MenuWidth, MenuHeight},
    {"Message", std::make_pair(305, 85), MessageWidth, MessageHeight},  // the player's own city: 您不能原地踏步
    {"Settings", std::make_pair(175, 505), SettingsWidth, SettingsHeight},  // 功能
};

// Clicked, the main window stays below the modal window, which names it its
// owner and keeps the keyboard focus.
TEST_P(ModalWindowTest, StaysOnTopWhenTheMainWindowIsClicked) {
  const ModalCase& c = std::get<1>(GetParam());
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
  ASSERT_TRUE(ComesBackOnTop(*modal, *main)) << "as shown";

  ClickAt(*main, 100, 450);  // the goods on sale
  EXPECT_TRUE(ComesBackOnTop(*modal, *main));
  EXPECT_TRUE(HoldsFor([&] { return Above(*modal, *main); }, 1s)) << "buried by the main window";
}

struct RollUpCase {
  const char* name;
  bool fileChooser;       // 读取进度's, open over the settings window
  bool rollsFileChooser;  // else the settings window
};

void PrintTo(const RollUpCase& c, std::ostream* os) { *os << c.name; }

const RollUpCase rollUpCases[] = {
    {"Settings", false, false},
    {"SettingsUnderTheFileChooser", true, false},
    {"FileChooser", true, true},
};

class RollUpTest : public ManagerAndCaseTest<RollUpCase> {};

// Rolled up (shaded) by the window manager, a modal window, at the top of
// the chain or under it, is unrolled with the chain back in order and the
// focus on the top when the main window is clicked, and again when it is
// activated: Escape and Enter reach the file chooser and 保存设置.
TEST_P(RollUpTest, UnrolledWhenTheMainWindowIsClickedOrActivated) {
  const auto& [manager, c] = GetParam();
  if (!manager.rollsUpTheGameWindows) GTEST_SKIP() << "rolls up no window of the game";
  const xcb_window_t main = Main();
  const xcb_window_t settings = Settings(main);
  ASSERT_TRUE(settings && main);
  ASSERT_TRUE(ComesBackOnTop(settings, main)) << "as shown";
  xcb_window_t top = settings;
  if (c.fileChooser) {
    ClickAt(settings, 324, 61);  // 读取进度
    const auto chooser = WaitFor([&] { return FileChooser(); });
    ASSERT_TRUE(chooser) << "no file chooser";
    top = *chooser;
  }
  const xcb_window_t below = c.fileChooser ? settings : main;
  ASSERT_TRUE(SettlesOnTop(top, below)) << "as shown";
  const xcb_window_t rolled = c.rollsFileChooser ? top : settings;
  const xcb_atom_t shaded = x_.Atom("_NET_WM_STATE_SHADED");
  const auto rolledUp = [&] {
    const std::vector<uint32_t> state = x_.Values(rolled, "_NET_WM_STATE");
    return std::find(state.begin(), state.end(), shaded) != state.end();
  };
  const auto back = [&] { return !rolledUp() && Above(settings, main) && OnTop(top, below); };
  const std::pair<const char*, std::function<void()>> asks[] = {
      {"a click on the main window", [&] { ClickBeside(main, top); }},
      {"an activation of the main window", [&] { Activate(main); }},
  };
  for (const auto& [name, ask] : asks) {
    x_.AskWindowManager(rolled, "_NET_WM_STATE", {1, shaded, 0, 2});
    ASSERT_TRUE(WaitFor(rolledUp)) << "not rolled up before " << name;
    ask();
    EXPECT_TRUE(WaitFor(back, 5s)) << "after " << name << ": "
                                   << (rolledUp() ? "still rolled up"
                                                  : "unrolled, the focus on " + std::to_string(x_.Focus()));
  }
  if (c.fileChooser) {
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(WaitFor([&] { return !x_.Viewable(top); }, 5s)) << "Escape did not reach the file chooser";
    ASSERT_TRUE(SettlesOnTop(settings, main)) << "once the file chooser closed";
  }
  Xdotool({"key", "Return"});
  EXPECT_TRUE(WaitFor([&] { return !x_.Viewable(settings); }, 5s)) << "Enter did not press 保存设置";
}

// ---- Qt's own windows over the settings window ----

struct SystemWindowCase {
  const char* name;
  std::pair<int, int> button;  // on the settings window
  const char* answer;          // the key that answers it
};

void PrintTo(const SystemWindowCase& c, std::ostream* os) { *os << c.name; }

const SystemWindowCase systemWindowCases[] = {
    {"FileChooser", std::make_pair(324, 28), "Escape"},  // 保存进度
    {"SystemBox", std::make_pair(324, 94), "Return"},    // 清空富人榜: 完成！
};

class SystemWindowTest : public ManagerAndCaseTest<SystemWindowCase> {
 protected:
  // A shown window of the program that is neither the main nor the settings
  // window.
  std::optional<xcb_window_t> Other() {
    return x_.ShownSized(pid_, [](int w, int h) {
      return !(w == MainWidth && h == MainHeight) && !(w == SettingsWidth && h == SettingsHeight);
    });
  }

  // Some window managers minimise the settings window with the window on it.
  // KWin may hand the focus to the main window before it takes the minimised
  // one off the screen, and Qt then hands it back up to its modal window:
  // asked again then.
  ::testing::AssertionResult Minimised(xcb_window_t w) {
    for (int ask = 0; ask < 5; ++ask) {
      // Seen by its unmapping: xfwm4 hands the focus to the main window,
      // which brings the chain back before a look could find it gone.
      x_.WatchHiding(w);
      Minimise(w);
      if (WaitFor([&] { return x_.HasBeenHidden(w); }, 3s)) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "not minimised";
  }

  // The whole chain back, bottom first, the top one with the keyboard focus.
  ::testing::AssertionResult ChainBack(xcb_window_t top, xcb_window_t settings, xcb_window_t main) {
    const auto back = [&] { return x_.Viewable(settings) && Above(settings, main) && OnTop(top, settings); };
    if (WaitFor(back, 5s)) return ::testing::AssertionSuccess();
    if (!x_.Viewable(settings) || !Above(settings, main)) {
      return ::testing::AssertionFailure() << "the settings window is not back above the main window";
    }
    return OnTop(top, settings);
  }
};

// Minimised, Qt's window comes back with the settings window under it when
// the main window is clicked, and again when it is activated; the key that
// answers it still reaches it, and the focus goes back to the settings window.
TEST_P(SystemWindowTest, MinimisedThenTheMainWindowClickedThenActivated) {
  const auto& [manager, c] = GetParam();
  const xcb_window_t main = Main();
  const xcb_window_t settings = Settings(main);
  ASSERT_TRUE(settings && main);
  ClickAt(settings, c.button.first, c.button.second);
  const auto shown = WaitFor([&] { return Other(); });
  ASSERT_TRUE(shown) << "no " << c.name;
  const xcb_window_t top = *shown;
  ASSERT_TRUE(ChainBack(top, settings, main)) << "as shown";

  if (manager.leavesTheMainWindowUnderQtsWindow) {
    // The chain may come back by itself, should the window manager hand the
    // main window the focus: minimised again then.
    bool stays = false;
    for (int ask = 0; ask < 5 && !stays; ++ask) {
      ASSERT_TRUE(Minimised(top));
      stays = HoldsFor([&] { return !x_.Viewable(top); }, 300ms);
    }
    ASSERT_TRUE(x_.Viewable(main)) << "the main window went too";
    ASSERT_FALSE(x_.Viewable(top)) << "back before the click";
    ClickAt(main, 100, 450);  // the goods on sale
    EXPECT_TRUE(ChainBack(top, settings, main)) << "after a click";
  }
  ASSERT_TRUE(Minimised(top));
  Activate(main);
  EXPECT_TRUE(ChainBack(top, settings, main)) << "after the activation";

  Xdotool({"key", c.answer});
  EXPECT_TRUE(WaitFor([&] { return !x_.Viewable(top); }, 5s)) << c.answer << " did not reach it";
  EXPECT_TRUE(ComesBackOnTop(settings, main)) << "once it closed";
}

// ---- with or without a window manager ----

class AnyDesktopTest : public DesktopTest, public ::testing::WithParamInterface<WindowManager> {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    Use(GetParam());
  }

  // Whether the window is where it is expected, give or take a few pixels.
  auto Near(xcb_window_t w, std::pair<int, int> expected) {
    return [this, w, expected] {
      const auto at = x_.Position(w);
      return at && std::abs(at->first - expected.first) <= 3 && std::abs(at->second - expected.second) <= 3;
    };
  }

  // Wholly on the monitor right of the primary one and, if asked, about its
  // middle (a window manager's frame and taskbar shift it a little).
  ::testing::AssertionResult OnTheRightMonitor(xcb_window_t w, bool middle) {
    const auto at = x_.Position(w);
    const auto size = x_.Size(w);
    if (!at || !size) return ::testing::AssertionFailure() << "no window";
    const auto [width, height] = *size;
    const int middleX = at->first + width / 2, middleY = at->second + height / 2;
    const bool within = at->first >= MonitorWidth && at->first + width <= 2 * MonitorWidth && at->second >= 0 &&
                        at->second + height <= MonitorHeight;
    const bool centred = std::abs(middleX - MonitorWidth * 3 / 2) <= 40 && std::abs(middleY - MonitorHeight / 2) <= 40;
    if (within && (centred || !middle)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << at->first << "," << at->second;
  }

  // A window manager may place the window once more after showing it.
  ::testing::AssertionResult EndsOnTheRightMonitor(xcb_window_t w, bool middle) {
    if (WaitFor([&] { return static_cast<bool>(OnTheRightMonitor(w, middle)); })) return ::testing::AssertionSuccess();
    return OnTheRightMonitor(w, middle);
  }
};

// The point pressed on the title strip stays under the pointer for the whole
// drag, through a window manager's taking over; a tap leaves the window be.
TEST_P(AnyDesktopTest, DragKeepsThePointPressedUnderThePointer) {
  const xcb_window_t main = Main();
  ASSERT_TRUE(main);
  const auto start = x_.Position(main);
  ASSERT_TRUE(start);
  const auto moved = [&](int x, int y) { return std::make_pair(start->first + x, start->second + y); };
  Xdotool({"mousemove", "--window", std::to_string(main), "60", "10", "mousedown", "1", "mousemove_relative", "--",
           "80", "60"});
  EXPECT_TRUE(WaitFor(Near(main, moved(80, 60)))) << "the first step";
  Xdotool({"mousemove_relative", "--", "2", "1"});
  EXPECT_TRUE(WaitFor(Near(main, moved(82, 61)))) << "the second step";
  EXPECT_TRUE(HoldsFor(Near(main, moved(82, 61)), 1s)) << "jumped to " << x_.Position(main)->first << ","
                                                        << x_.Position(main)->second;
  // The button up, the pointer wanders off: the window stays.
  Xdotool({"mouseup", "1", "mousemove", "--", "900", "700", "sleep", "0.1", "mousemove", "--", "20", "20"});
  EXPECT_TRUE(HoldsFor(Near(main, moved(82, 61)), 500ms)) << "moved once let go";
  // A touchpad's tap: press and release at one instant.
  Xdotool({"mousemove", "--window", std::to_string(main), "60", "10", "click", "1"});
  EXPECT_TRUE(HoldsFor([&] { return x_.Position(main) == moved(82, 61); }, 1s)) << "moved by a tap";
}

// With the main window dragged onto the right monitor, messages, the settings
// window and the file chooser open on that monitor.
TEST_P(AnyDesktopTest, ModalWindowsOpenOnTheMonitorOfTheMainWindow) {
  const xcb_window_t main = Main();
  ASSERT_TRUE(main);
  const auto start = x_.Position(main);
  ASSERT_TRUE(start);
  const std::pair<int, int> right(MonitorWidth + 150, start->second);
  Xdotool({"mousemove", "--window", std::to_string(main), "60", "10", "mousedown", "1", "mousemove_relative", "--",
           std::to_string(right.first - start->first), "0", "mouseup", "1"});
  ASSERT_TRUE(WaitFor(Near(main, right)))
      << "not dragged onto the right monitor from " << start->first << ": at " << x_.Position(main)->first << ","
      << x_.Position(main)->second;

  ClickAt(main, 305, 85);  // the player's own city: 您不能原地踏步
  const auto message = WaitFor([&] { return x_.Shown(pid_, MessageWidth, MessageHeight); });
  ASSERT_TRUE(message) << "no message";
  EXPECT_TRUE(EndsOnTheRightMonitor(*message, true)) << "the message";
  x_.RequestClose(*message);
  ASSERT_TRUE(WaitFor([&] { return !x_.Viewable(*message); })) << "the message stays";

  const xcb_window_t settings = Settings(main);
  ASSERT_TRUE(settings);
  EXPECT_TRUE(EndsOnTheRightMonitor(settings, true)) << "the settings window";
  ClickAt(settings, 324, 61);  // 读取进度
  const auto chooser = WaitFor([&] { return FileChooser(); });
  ASSERT_TRUE(chooser) << "no file chooser";
  // Qt's own dialog, centred on the window it belongs to.
  EXPECT_TRUE(EndsOnTheRightMonitor(*chooser, false)) << "the file chooser";
}

// ---- with no window manager ----

class BareServerTest : public DesktopTest, public ::testing::WithParamInterface<WindowManager> {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    Use(GetParam());
  }

  bool StackedAbove(xcb_window_t upper, xcb_window_t lower) { return x_.StackedAbove(upper, lower); }
};

// Another program raises the main window (wmctrl -a does so with no window
// manager): the modal windows go back above it, the top one with the focus
// still, and Escape then Enter reach the file chooser and the settings
// window.
TEST_P(BareServerTest, MainWindowRaisedByAnotherProgram) {
  const xcb_window_t main = Main();
  const xcb_window_t settings = Settings(main);
  ASSERT_TRUE(settings && main);
  ASSERT_TRUE(WaitFor([&] { return StackedAbove(settings, main) && x_.Focus() == settings; }, 5s)) << "as shown";
  Xdotool({"windowraise", std::to_string(main)});
  EXPECT_TRUE(WaitFor([&] { return StackedAbove(settings, main); }, 5s)) << "left below the main window";
  EXPECT_TRUE(HoldsFor([&] { return StackedAbove(settings, main); }, 500ms)) << "buried by the main window";

  ClickAt(settings, 324, 28);  // 保存进度
  const auto chooser = WaitFor([&] { return FileChooser(); });
  ASSERT_TRUE(chooser) << "no file chooser";
  ASSERT_TRUE(WaitFor([&] { return x_.Focus() == *chooser; }, 5s)) << "the file chooser has no focus";
  Xdotool({"windowraise", std::to_string(main)});
  Xdotool({"windowraise", std::to_string(settings)});
  EXPECT_TRUE(WaitFor([&] { return StackedAbove(*chooser, settings) && StackedAbove(settings, main); }, 5s))
      << "left below the windows it blocks";
  EXPECT_EQ(x_.Focus(), *chooser);
  Xdotool({"key", "Escape"});
  ASSERT_TRUE(WaitFor([&] { return !x_.Viewable(*chooser); }, 5s)) << "Escape did not reach the file chooser";
  ASSERT_TRUE(WaitFor([&] { return x_.Focus() == settings; }, 5s)) << "the focus is not back";
  Xdotool({"key", "Return"});
  EXPECT_TRUE(WaitFor([&] { return !x_.Viewable(settings); }, 5s)) << "Enter did not press 保存设置";
}

// Three modal windows: the settings window, the file chooser of 保存进度 and
// Qt's question whether to replace the save named. Whatever another program
// does to the stacking, the chain comes back in order, the question keeps the
// focus, and then the game leaves the stacking alone.
TEST_P(BareServerTest, ChainOfThreeBackInOrderAfterEachOutsideChange) {
  const xcb_window_t main = Main();
  const xcb_window_t settings = Settings(main);
  ASSERT_TRUE(settings && main);
  std::ofstream(folder_ + "/save/abc.sav") << "an earlier save";
  ClickAt(settings, 324, 28);  // 保存进度
  const auto chooser = WaitFor([&] { return FileChooser(); });
  ASSERT_TRUE(chooser) << "no file chooser";
  ASSERT_TRUE(WaitFor([&] { return x_.Focus() == *chooser; }, 5s)) << "the file chooser has no focus";
  Xdotool({"type", "abc"});
  Xdotool({"key", "Return"});
  // Qt's question belongs to the file chooser; the list of names that match
  // what was typed may be on the screen too.
  const auto question = WaitFor([&]() -> std::optional<xcb_window_t> {
    for (xcb_window_t w : x_.TopLevels()) {
      if (x_.Viewable(w) && x_.Values(w, "WM_TRANSIENT_FOR") == std::vector<uint32_t>{*chooser}) return w;
    }
    return std::nullopt;
  });
  ASSERT_TRUE(question) << "no question whether to replace abc.sav";
  const auto inOrder = [&] {
    return StackedAbove(*question, *chooser) && StackedAbove(*chooser, settings) && StackedAbove(settings, main);
  };
  ASSERT_TRUE(WaitFor([&] { return inOrder() && x_.Focus() == *question; }, 5s)) << "as shown";

  x_.WatchRestacks();
  const auto restacks = [&] {
    int sum = 0;
    for (xcb_window_t w : {main, settings, *chooser, *question}) sum += x_.Restacks(w);
    return sum;
  };
  // No restack of the game's windows for 2 s: what a restore did has ended.
  const auto quiet = [&] {
    const int before = restacks();
    return HoldsFor([&] { return restacks() == before; }, 2s);
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the main window raised", [&] { Xdotool({"windowraise", std::to_string(main)}); }},
      {"the settings window lowered", [&] { x_.Lower(settings); }},
      {"the file chooser lowered", [&] { x_.Lower(*chooser); }},
      {"the question lowered", [&] { x_.Lower(*question); }},
      {"the lowest window raised", [&] { x_.Circulate(XCB_CIRCULATE_RAISE_LOWEST); }},
      {"the highest window lowered", [&] { x_.Circulate(XCB_CIRCULATE_LOWER_HIGHEST); }},
  };
  for (const auto& [name, change] : changes) {
    const int before = restacks();
    change();
    ASSERT_TRUE(WaitFor([&] { return restacks() > before; }, 5s)) << name << ": nothing restacked";
    EXPECT_TRUE(WaitFor(inOrder, 5s)) << name << ": the chain is not back in order";
    EXPECT_TRUE(WaitFor(quiet, 10s)) << name << ": the game keeps restacking its windows";
    EXPECT_TRUE(inOrder()) << name << ": out of order once settled";
    EXPECT_EQ(x_.Focus(), *question) << name;
  }

  Xdotool({"key", "Escape"});  // not replaced
  ASSERT_TRUE(WaitFor([&] { return !x_.Viewable(*question); }, 5s)) << "Escape did not reach the question";
  ASSERT_TRUE(WaitFor([&] { return x_.Focus() == *chooser; }, 5s)) << "the focus is not back on the file chooser";
  Xdotool({"key", "Escape"});
  ASSERT_TRUE(WaitFor([&] { return !x_.Viewable(*chooser); }, 5s)) << "Escape did not reach the file chooser";
  ASSERT_TRUE(WaitFor([&] { return x_.Focus() == settings; }, 5s)) << "the focus is not back on the settings window";
}

std::string ManagerName(const ::testing::TestParamInfo<WindowManager>& info) { return info.param.name; }

// A case's name, then its window manager's, which ctest picks the tests by.
template <class Param>
std::string CaseAndManager(const ::testing::TestParamInfo<Param>& info) {
  return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Managed, ManagedTest, ::testing::Values(Openbox, Xfwm4, IceWM, KWin, Fluxbox), ManagerName);
INSTANTIATE_TEST_SUITE_P(Managed, ModalWindowTest,
                         ::testing::Combine(::testing::Values(Openbox, Xfwm4, IceWM, KWin, Fluxbox),
                                            ::testing::ValuesIn(modalCases)),
                         CaseAndManager<ModalWindowTest::ParamType>);
INSTANTIATE_TEST_SUITE_P(Managed, RollUpTest,
                         ::testing::Combine(::testing::Values(Openbox, Xfwm4, IceWM, KWin, Fluxbox),
                                            ::testing::ValuesIn(rollUpCases)),
                         CaseAndManager<RollUpTest::ParamType>);
// Not IceWM: it minimises no modal window of Qt's.
INSTANTIATE_TEST_SUITE_P(Managed, SystemWindowTest,
                         ::testing::Combine(::testing::Values(Openbox, Xfwm4, KWin, Fluxbox),
                                            ::testing::ValuesIn(systemWindowCases)),
                         CaseAndManager<SystemWindowTest::ParamType>);
INSTANTIATE_TEST_SUITE_P(Bare, BareServerTest, ::testing::Values(NoWindowManager), ManagerName);
INSTANTIATE_TEST_SUITE_P(Any, AnyDesktopTest,
                         ::testing::Values(Openbox, Xfwm4, IceWM, KWin, Fluxbox, NoWindowManager),
                         ManagerName);

}  // namespace
