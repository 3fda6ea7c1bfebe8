#pragma once
// The real program under a real X server (ctest runs it under Xvfb): its
// windows as the X server and a window manager see them, played with the
// pointer (xdotool).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace x11_program {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

template <class T>
using Reply = std::unique_ptr<T, decltype(&free)>;

class X11 {
 public:
  X11() : c_(xcb_connect(nullptr, nullptr)) {}
  ~X11() { xcb_disconnect(c_); }
  X11(const X11&) = delete;
  X11& operator=(const X11&) = delete;
  bool Ok() const { return !xcb_connection_has_error(c_); }
  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

  xcb_atom_t Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  // A property of 32-bit values (windows, atoms, numbers); empty when unset.
  std::vector<uint32_t> Values(xcb_window_t w, const char* name) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                               nullptr),
        &free);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
  }

  // The top-level windows of the programs: the window manager's list when
  // one runs (it puts each in a frame of its own), else the root's children.
  std::vector<xcb_window_t> TopLevels() {
    std::vector<uint32_t> managed = Values(Root(), "_NET_CLIENT_LIST");
    if (!managed.empty()) return std::vector<xcb_window_t>(managed.begin(), managed.end());
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, Root()), nullptr), &free);
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
  }

  // Whether the first window, or the frame a window manager put it in, lies
  // above the second's on the screen. Some window managers' lists of the
  // stacking are not true to it.
  bool StackedAbove(xcb_window_t upper, xcb_window_t lower) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, Root()), nullptr), &free);
    if (!tree) return false;
    const xcb_window_t* first = xcb_query_tree_children(tree.get());  // bottom first
    const xcb_window_t* last = first + xcb_query_tree_children_length(tree.get());
    const xcb_window_t* u = std::find(first, last, OnTheScreen(upper));
    const xcb_window_t* l = std::find(first, last, OnTheScreen(lower));
    return u != last && l != last && u > l;
  }

  // The shown top-level window of the process whose size passes the test,
  // if any.
  template <class SizeTest>
  std::optional<xcb_window_t> ShownSized(pid_t pid, SizeTest fits) {
    for (xcb_window_t w : TopLevels()) {
      if (!Viewable(w)) continue;
      Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr), &free);
      if (!geometry || !fits(geometry->width, geometry->height)) continue;
      if (Values(w, "_NET_WM_PID") != std::vector<uint32_t>{static_cast<uint32_t>(pid)}) continue;
      return w;
    }
    return std::nullopt;
  }

  // The shown top-level window of the process with this size, if any.
  std::optional<xcb_window_t> Shown(pid_t pid, int width, int height) {
    return ShownSized(pid, [&](int w, int h) { return w == width && h == height; });
  }

  bool Viewable(xcb_window_t w) {
    Reply<xcb_get_window_attributes_reply_t> attrs(
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr), &free);
    return attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  // The window that has the keyboard focus.
  xcb_window_t Focus() {
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr),
                                             &free);
    return focus ? focus->focus : static_cast<xcb_window_t>(XCB_NONE);
  }

  // A request to the window manager about the window, as a taskbar or pager
  // sends it.
  void AskWindowManager(xcb_window_t w, const char* type, std::vector<uint32_t> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = Atom(type);
    for (size_t i = 0; i < data.size() && i < 5; ++i) event.data.data32[i] = data[i];
    xcb_send_event(c_, 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c_);
  }

  // A plain top-level window of the test's own, to be mapped where it is
  // asked to be (the position the user gave, in WM_NORMAL_HINTS).
  xcb_window_t NewWindow(int x, int y, int width, int height) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_window_t w = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen->root, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    uint32_t hints[18] = {1 | 2 /* USPosition, USSize */, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                          static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    return w;
  }

  void Map(xcb_window_t w) {
    xcb_map_window(c_, w);
    xcb_flush(c_);
  }

  void Destroy(xcb_window_t w) {
    xcb_destroy_window(c_, w);
    xcb_flush(c_);
  }

  // From now on, the window's leaving the screen is noted, its own or its
  // frame's: a window back a moment later has still been hidden.
  void WatchHiding(xcb_window_t w) {
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    for (xcb_window_t at = w; at != XCB_NONE && at != Root(); at = Parent(at)) {
      xcb_change_window_attributes(c_, at, XCB_CW_EVENT_MASK, &mask);
      watched_[at] = w;
    }
    hidden_.erase(w);
    xcb_flush(c_);
  }

  // Whether the watched window has left the screen since it was watched.
  bool HasBeenHidden(xcb_window_t w) {
    ReadEvents();
    return hidden_.count(w) > 0;
  }

  // From now on, each restack of the screen's own children is counted:
  // windows that nothing frames.
  void WatchRestacks() {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, Root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }

  // How many times the window has been restacked (or moved) so far.
  int Restacks(xcb_window_t w) {
    ReadEvents();
    return restacks_[w];
  }

  // Another program puts the window at the bottom of the stack.
  void Lower(xcb_window_t w) {
    const uint32_t below = XCB_STACK_MODE_BELOW;
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_STACK_MODE, &below);
    xcb_flush(c_);
  }

  // The lowest shown window of the screen raised to the top, or the highest
  // lowered to the bottom (XCirculateSubwindows).
  void Circulate(uint8_t direction) {
    xcb_circulate_window(c_, direction, Root());
    xcb_flush(c_);
  }

  void Forget(const char* property) {
    xcb_delete_property(c_, Root(), Atom(property));
    xcb_flush(c_);
  }

  // The window's place on the screen.
  std::optional<std::pair<int, int>> Position(xcb_window_t w) {
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, Root(), 0, 0), nullptr), &free);
    if (!at) return std::nullopt;
    return std::make_pair(static_cast<int>(at->dst_x), static_cast<int>(at->dst_y));
  }

  std::optional<std::pair<int, int>> Size(xcb_window_t w) {
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr), &free);
    if (!geometry) return std::nullopt;
    return std::make_pair(static_cast<int>(geometry->width), static_cast<int>(geometry->height));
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
  // The window's frame, or the window itself where nothing frames it.
  xcb_window_t OnTheScreen(xcb_window_t w) {
    for (xcb_window_t parent = Parent(w); parent != XCB_NONE && parent != Root(); parent = Parent(w)) w = parent;
    return w;
  }

  // What has come so far, once the server has answered all that was asked.
  void ReadEvents() {
    xcb_flush(c_);
    Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr), &free);
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c_)) {
      switch (event->response_type & 0x7F) {
        case XCB_UNMAP_NOTIFY: {
          const auto found = watched_.find(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
          if (found != watched_.end()) hidden_.insert(found->second);
          break;
        }
        case XCB_CONFIGURE_NOTIFY:
          ++restacks_[reinterpret_cast<xcb_configure_notify_event_t*>(event)->window];
          break;
        case XCB_CIRCULATE_NOTIFY:
          ++restacks_[reinterpret_cast<xcb_circulate_notify_event_t*>(event)->window];
          break;
        default:
          break;
      }
      free(event);
    }
  }

  xcb_window_t Parent(xcb_window_t w) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr), &free);
    return tree ? tree->parent : static_cast<xcb_window_t>(XCB_NONE);
  }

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
  std::map<xcb_window_t, xcb_window_t> watched_;  // the window or its frame: the window
  std::set<xcb_window_t> hidden_;
  std::map<xcb_window_t, int> restacks_;
};

// In a process group of its own, a program and all it starts can be ended
// together.
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& folder = "", bool ownGroup = false) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The pointer, through the X server's own input: xdotool with these
// arguments.
inline void Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const pid_t pid = Spawn(args);
  ASSERT_GT(pid, 0) << "xdotool";
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
}

// A left click at the point of the window.
inline void ClickAt(xcb_window_t w, int x, int y) {
  Xdotool({"mousemove", "--window", std::to_string(w), std::to_string(x), std::to_string(y), "click", "1"});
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

// Whether the condition holds all along the time given: what must not change
// is watched a while.
template <class F>
bool HoldsFor(F f, std::chrono::milliseconds time) {
  const auto end = Clock::now() + time;
  while (Clock::now() < end) {
    if (!f()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return f();
}

// The sizes of the menu and the main window.
constexpr int MenuWidth = 380, MenuHeight = 250, MainWidth = 720, MainHeight = 537;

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

  void Start() {
    pid_ = Spawn({folder_ + "/" + fs::path(BREVAST_PROGRAM).filename().string()}, folder_);
    ASSERT_GT(pid_, 0);
  }

  // The main window once 进入游戏 has been pressed in the menu.
  std::optional<xcb_window_t> EnterGame() {
    const auto menu = WaitFor([&] { return x_.Shown(pid_, MenuWidth, MenuHeight); });
    if (!menu) return std::nullopt;
    ClickAt(*menu, 308, 210);  // 进入游戏
    if (!WaitFor([&] { return !x_.Shown(pid_, MenuWidth, MenuHeight); })) return std::nullopt;
    // Mapped some time after the menu goes, later still on a busy machine.
    return WaitFor([&] { return x_.Shown(pid_, MainWidth, MainHeight); });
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

}  // namespace x11_program
