// Under a real X server (ctest runs this under Xvfb): the real program, played
// with the pointer (xdotool), and closed from the desktop the way a window
// manager closes a window, by WM_DELETE_WINDOW.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ini.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

template <class T>
using Reply = std::unique_ptr<T, decltype(&free)>;

class X11 {
 public:
  X11() : c_(xcb_connect(nullptr, nullptr)) {}
  ~X11() { xcb_disconnect(c_); }
  bool Ok() const { return !xcb_connection_has_error(c_); }
  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

  xcb_atom_t Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  // The shown top-level window of the process with this size, if any.
  std::optional<xcb_window_t> Shown(pid_t pid, int width, int height) {
    const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, Root()), nullptr), &free);
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      const xcb_window_t w = children[i];
      Reply<xcb_get_window_attributes_reply_t> attrs(
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr), &free);
      if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr), &free);
      if (!geometry || geometry->width != width || geometry->height != height) continue;
      Reply<xcb_get_property_reply_t> owner(
          xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr), &free);
      if (!owner || xcb_get_property_value_length(owner.get()) != 4) continue;
      if (*static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) != static_cast<uint32_t>(pid)) continue;
      return w;
    }
    return std::nullopt;
  }

  // What a window manager sends for Alt+F4 or its close box.
  void RequestClose(xcb_window_t w) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c_);
  }

  // Whether Ctrl+F can be grabbed on the root window: not while another
  // client holds it. A grab made here is let go at once.
  bool CanGrabCtrlF() {
    const xcb_keycode_t key = KeyCodeOfF();
    if (key == 0) return false;
    Reply<xcb_generic_error_t> error(
        xcb_request_check(c_, xcb_grab_key_checked(c_, 1, Root(), XCB_MOD_MASK_CONTROL, key, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC)),
        &free);
    if (error) return false;
    xcb_ungrab_key(c_, key, Root(), XCB_MOD_MASK_CONTROL);
    xcb_flush(c_);
    return true;
  }

 private:
  xcb_keycode_t KeyCodeOfF() {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<uint8_t>(count)), nullptr),
        &free);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int k = 0; k < count; ++k) {
      if (syms[k * map->keysyms_per_keycode] == 'f') return static_cast<xcb_keycode_t>(setup->min_keycode + k);
    }
    return 0;
  }

  xcb_connection_t* c_;
};

pid_t Spawn(const std::vector<std::string>& args, const std::string& folder = "") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A left click at the point of the window, through the X server's own input.
void ClickAt(xcb_window_t w, int x, int y) {
  const pid_t pid = Spawn({"xdotool", "mousemove", "--window", std::to_string(w), std::to_string(x),
                           std::to_string(y), "click", "1"});
  ASSERT_GT(pid, 0) << "xdotool";
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
}

template <class F>
auto WaitFor(F f, std::chrono::milliseconds limit = std::chrono::seconds(20)) -> decltype(f()) {
  const auto end = Clock::now() + limit;
  for (;;) {
    if (auto found = f()) return found;
    if (Clock::now() > end) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The program as it is built, in a folder of its own: it writes the player's
// cards there.
class RealProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Ok()) << "needs an X server";
    char pattern[] = "/tmp/brevast-x11-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::copy(fs::path(BREVAST_PROGRAM).parent_path(), folder_, fs::copy_options::recursive);
  }
  void TearDown() override {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(folder_);
  }

  // The exit status once the program has ended by itself, or none.
  std::optional<int> Ended(std::chrono::milliseconds limit) {
    int status = 0;
    const auto end = Clock::now() + limit;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  X11 x_;
  std::string folder_;
  pid_t pid_ = -1;
};

// With the card pop-up on the screen (a card after every journey), the main
// window closed from the desktop ends the program, which lets go of Ctrl+F.
TEST_F(RealProgramTest, MainWindowClosedFromTheDesktopBesideTheCardPopupEndsTheProgram) {
  // A card on every journey and no price event to answer.
  ASSERT_TRUE(WriteIniValue(folder_ + "/install.ini", "分值", "卡片几率", "1"));
  ASSERT_TRUE(WriteIniValue(folder_ + "/install.ini", "随机数", "几率", "4"));
  pid_ = Spawn({folder_ + "/" + fs::path(BREVAST_PROGRAM).filename().string()}, folder_);
  ASSERT_GT(pid_, 0);
  const auto menu = WaitFor([&] { return x_.Shown(pid_, 380, 250); });
  ASSERT_TRUE(menu) << "no menu";
  EXPECT_FALSE(x_.CanGrabCtrlF()) << "the program holds Ctrl+F";
  ClickAt(*menu, 308, 210);  // 进入游戏
  ASSERT_TRUE(WaitFor([&] { return !x_.Shown(pid_, 380, 250); })) << "the menu stays";
  const auto main = x_.Shown(pid_, 720, 537);
  ASSERT_TRUE(main) << "no main window";
  ClickAt(*main, 369, 310);  // 长安城
  ASSERT_TRUE(WaitFor([&] { return x_.Shown(pid_, 160, 245); })) << "no card pop-up";
  x_.RequestClose(*main);
  EXPECT_EQ(Ended(std::chrono::seconds(10)), std::optional<int>(0));
  EXPECT_TRUE(x_.CanGrabCtrlF()) << "Ctrl+F still held";
}

}  // namespace
