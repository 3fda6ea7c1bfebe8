// What the window system does for a window: handles, the drag, the shape,
// the owner of a modal one, the file dialog.
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <map>
#include <vector>

#include "desktop.h"
#include "ui_internal.h"
#include "ui_widgets.h"

using namespace ui;

namespace {

struct HandleTable {
  std::map<std::pair<std::string, std::string>, int64_t> byUnit;
  std::map<int64_t, std::pair<std::string, std::string>> byHandle;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), &free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Written anew, WM_TRANSIENT_FOR makes a window manager read the window's
// owner and type again.
void WriteOwner(QWidget* modal) {
  xcb_connection_t* c = X11Connection();
  QWindow* owner = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
  if (!c || !owner || !modal->internalWinId()) return;
  const auto id = static_cast<xcb_window_t>(owner->winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(modal->internalWinId()),
                      XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &id);
  xcb_flush(c);
}

// A window manager puts a window in a frame, and perhaps the frame in
// another: no deeper than this.
constexpr int MaxFrameDepth = 8;

// None when it cannot be told.
xcb_window_t ParentOf(xcb_connection_t* c, xcb_window_t w) {
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr),
                                                                &free);
  return tree ? tree->parent : static_cast<xcb_window_t>(XCB_NONE);
}

// The window that has the keyboard focus, or none.
xcb_window_t FocusWindow(xcb_connection_t* c) {
  std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> focus(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &free);
  return focus ? focus->focus : static_cast<xcb_window_t>(XCB_NONE);
}

// The activations the game has asked for itself, a moment ago: they come
// back to it on their way to the window manager, and are no taskbar's.
struct GameRequest {
  xcb_window_t window;
  QElapsedTimer asked;
};

std::vector<GameRequest>& GameRequests() {
  static std::vector<GameRequest> requests;
  return requests;
}

// Whether the request is one of the game's own, which it then forgets.
bool AskedByTheGame(xcb_window_t window) {
  std::vector<GameRequest>& requests = GameRequests();
  // One that never came back is forgotten after a while.
  requests.erase(std::remove_if(requests.begin(), requests.end(),
                                [](const GameRequest& r) { return r.asked.hasExpired(2000); }),
                 requests.end());
  const auto found =
      std::find_if(requests.begin(), requests.end(), [window](const GameRequest& r) { return r.window == window; });
  if (found == requests.end()) return false;
  requests.erase(found);
  return true;
}

// A request about the window to the window manager, as a pager or taskbar
// (source 2) sends it.
void AskDesktop(xcb_connection_t* c, QWidget* window, xcb_atom_t type, std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window->internalWinId());
  event.type = type;
  std::copy(data.begin(), data.end(), event.data.data32);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

void Tell(const std::function<void(QWidget*)>& callback, xcb_window_t id) {
  QWidget* window = callback ? QWidget::find(static_cast<WId>(id)) : nullptr;
  if (window && window->isWindow()) callback(window);
}

class SystemWatch : public QAbstractNativeEventFilter {
 public:
  SystemWatch(SystemEvents events, uint8_t input) : events_(std::move(events)), input_(input) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_FOCUS_IN: {
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        // Only the window itself, not the pointer's way through it.
        if (focus->detail <= XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL) Tell(events_.activated, focus->event);
        break;
      }
      case XCB_BUTTON_PRESS:
        Tell(events_.pressed, static_cast<const xcb_button_press_event_t*>(message)->event);
        break;
      case XCB_GE_GENERIC: {
        // Qt takes the pointer through the X input extension.
        const auto* press = static_cast<const xcb_input_button_press_event_t*>(message);
        if (press->extension == input_ && press->event_type == XCB_INPUT_BUTTON_PRESS) {
          Tell(events_.pressed, press->event);
        }
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        // Sent by a window manager (a move), it tells nothing of the
        // stacking.
        if (!(event->response_type & 0x80)) Tell(events_.restacked, configure->window);
        break;
      }
      case XCB_CIRCULATE_NOTIFY:
        Tell(events_.restacked, static_cast<const xcb_circulate_notify_event_t*>(message)->window);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  SystemEvents events_;
  uint8_t input_;  // the input extension's number; 0 without it
};

// A taskbar's requests go to the screen's window, on their way to the window
// manager; one may hand the activation of a blocked window to its minimised
// modal window and give the focus to no window at all. A connection of its
// own watches them there: Qt's would take such a request for the focus
// itself.
class RequestWatch : public QObject {
 public:
  // On the display Qt opened, which need not be $DISPLAY's.
  RequestWatch(std::function<void(QWidget*)> asked, xcb_atom_t active, const char* display)
      : asked_(std::move(asked)), active_(active), c_(xcb_connect(display, nullptr)) {
    if (xcb_connection_has_error(c_)) {
      xcb_disconnect(c_);
      c_ = nullptr;
      return;
    }
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root, XCB_CW_EVENT_MASK,
                                 &mask);
    xcb_flush(c_);
    auto* notifier = new QSocketNotifier(xcb_get_file_descriptor(c_), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
      Read();
      if (xcb_connection_has_error(c_)) notifier->setEnabled(false);
    });
  }

 private:
  void Read() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      std::unique_ptr<xcb_generic_event_t, decltype(&free)> held(event, &free);
      if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
      const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
      if (request->type == active_ && !AskedByTheGame(request->window)) Tell(asked_, request->window);
    }
  }

  std::function<void(QWidget*)> asked_;
  xcb_atom_t active_;
  xcb_connection_t* c_;  // lives as long as the program; null if it failed
};

}  // namespace

namespace ui {

int64_t HandleOf(const std::string& window, const std::string& role) {
  HandleTable& t = Handles();
  auto key = std::make_pair(window, role);
  auto found = t.byUnit.find(key);
  if (found != t.byUnit.end()) return found->second;
  const int64_t handle = 0x10000 + static_cast<int64_t>(t.byUnit.size());
  t.byUnit[key] = handle;
  t.byHandle[handle] = key;
  return handle;
}

bool UnitOfHandle(int64_t handle, std::string& window, std::string& role) {
  auto found = Handles().byHandle.find(handle);
  if (found == Handles().byHandle.end()) return false;
  window = found->second.first;
  role = found->second.second;
  return true;
}

std::vector<std::string> QtNameFilters(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= filter.size()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::string> filters;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string text = parts[i];
    // Qt reads the patterns from the parentheses at the end: drop any there
    // and put the real ones.
    if (!text.empty() && text.back() == ')') {
      size_t open = text.rfind('(');
      if (open != std::string::npos) text.erase(open);
    }
    std::string patterns = parts[i + 1];
    std::replace(patterns.begin(), patterns.end(), ';', ' ');
    filters.push_back(Trim(text) + " (" + Trim(patterns) + ")");
  }
  return filters;
}

void ClearSystemTitle(QWidget* window) {
  // Qt hands the X server the program's name for an empty title; taskbars
  // would then show a title the window does not have.
  if (!window || !window->windowTitle().isEmpty() || !window->internalWinId()) return;
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  static const xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
  if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
  }
  xcb_flush(c);
}

void BelongTo(QWidget* modal, QWidget* owner) {
  // Qt hands the desktop the owner only as it maps the window: set on the
  // native window before the first show.
  modal->winId();
  if (owner) {
    owner->window()->winId();
    modal->windowHandle()->setTransientParent(owner->window()->windowHandle());
  }
  WatchModalWindows();
  if (X11Connection()) HandActivationToModal();
}

void OwnerShown(QWidget* modal) { WriteOwner(modal); }

bool OnScreen(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window->internalWinId()) return true;
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
      xcb_get_window_attributes_reply(
          c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(window->internalWinId())), nullptr),
      &free);
  return !attributes || attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool HasFocus(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  return c && window->internalWinId() && FocusWindow(c) == static_cast<xcb_window_t>(window->internalWinId());
}

void FocusFromFrame(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window->internalWinId() || !OnScreen(window)) return;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->internalWinId()),
                      XCB_CURRENT_TIME);
  xcb_flush(c);
}

bool FocusOnFrame(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window->internalWinId()) return false;
  const xcb_window_t focus = FocusWindow(c);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root) return false;
  xcb_window_t at = static_cast<xcb_window_t>(window->internalWinId());
  for (int depth = 0; depth < MaxFrameDepth && at != XCB_NONE && at != root; ++depth) {
    at = ParentOf(c, at);
    if (at == focus) return true;
  }
  return false;
}

void WatchSystemEvents(SystemEvents events) {
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  static const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (active != XCB_ATOM_NONE && display) {
    (new RequestWatch(events.activated, active, X11DisplayName(display)))->setParent(qApp);
  }
  const char name[] = "XInputExtension";
  std::unique_ptr<xcb_query_extension_reply_t, decltype(&free)> input(
      xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr), &free);
  // Lives as long as the program.
  qApp->installNativeEventFilter(
      new SystemWatch(std::move(events), input && input->present ? input->major_opcode : 0));
}

bool StackedInOrder(const std::vector<QWidget*>& under, const std::vector<QWidget*>& chain, bool framedToo) {
  xcb_connection_t* c = X11Connection();
  if (!c || chain.empty()) return true;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &free);
  if (!tree) return true;
  const xcb_window_t* first = xcb_query_tree_children(tree.get());  // bottom first
  const xcb_window_t* last = first + xcb_query_tree_children_length(tree.get());
  // The window itself, or the window manager's frame that holds it: what
  // the screen stacks. Window managers' own lists of the stacking are not
  // always true to it.
  const auto place = [&](QWidget* w) {
    xcb_window_t at = static_cast<xcb_window_t>(w->internalWinId());
    for (int depth = 0; at != XCB_NONE && at != root && depth < MaxFrameDepth; ++depth) {
      if (const xcb_window_t* found = std::find(first, last, at); found != last) return found;
      if (!framedToo) return last;
      at = ParentOf(c, at);
    }
    return last;
  };
  const xcb_window_t* bottom = place(chain.front());
  if (bottom == last) return true;
  const xcb_window_t* below = bottom;
  for (size_t i = 1; i < chain.size(); ++i) {
    const xcb_window_t* at = place(chain[i]);
    if (at == last) return true;
    // Two windows in one frame (tabbed) lie level.
    if (at < below) return false;
    below = at;
  }
  return std::none_of(under.begin(), under.end(), [&](QWidget* w) {
    const xcb_window_t* at = place(w);
    return at != last && at > bottom;
  });
}

bool RolledUp(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window->internalWinId()) return false;
  static const xcb_atom_t state = Atom(c, "_NET_WM_STATE"), shaded = Atom(c, "_NET_WM_STATE_SHADED");
  if (state == XCB_ATOM_NONE || shaded == XCB_ATOM_NONE) return false;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
      xcb_get_property_reply(
          c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->internalWinId()), state, XCB_ATOM_ATOM, 0, 64),
          nullptr),
      &free);
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, shaded) != atoms + count;
}

void ShowAgain(QWidget* window, bool focus) {
  if (window->isMinimized()) window->showNormal();
  window->raise();
  // Asked even of a window Qt deems active already: Qt counts one active
  // while the focus it last heard of is in a window above it, hidden since.
  if (focus && window->windowHandle()) window->windowHandle()->requestActivate();
  xcb_connection_t* c = X11Connection();
  if (!c || !window->internalWinId()) return;
  static const xcb_atom_t state = Atom(c, "_NET_WM_STATE"), shaded = Atom(c, "_NET_WM_STATE_SHADED");
  static const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
  // A rolled-up window would take the focus in its frame alone; Qt does not
  // know of rolling up.
  if (state != XCB_ATOM_NONE && shaded != XCB_ATOM_NONE) AskDesktop(c, window, state, {0, shaded, 0, 2});
  // Qt's own request names the program as its source, which window managers
  // may refuse, and it does not map again a window the desktop hid without
  // telling Qt (show desktop). A taskbar's request does both.
  if (active != XCB_ATOM_NONE && (focus || !OnScreen(window))) {
    GameRequests().push_back({static_cast<xcb_window_t>(window->internalWinId()), {}});
    GameRequests().back().asked.start();
    AskDesktop(c, window, active, {2, XCB_CURRENT_TIME});
  }
}

}  // namespace ui

int64_t WindowHandle(Window window) { return window.role ? HandleOf(window.role, "") : 0; }

int64_t WindowHandle(Unit unit) {
  return unit.window && unit.role ? HandleOf(unit.window, unit.role) : 0;
}

void SendWindowMessage(Window window, int message, int64_t a, int64_t) {
  if (message != MessageNonClientButtonDown || a != HitCaption) return;
  auto rec = FindWindow(window.role);
  if (!rec || !rec->widget || rec->closed) return;
  CurrentDesktop().StartDrag(*rec);
}

void ShapeWindowFromPicture(Window window, Picture picture, uint32_t colour) {
  auto rec = FindWindow(window.role);
  AnimationPtr pic = HeldPicture(picture.file ? picture.file : "");
  if (!rec || !rec->widget || !pic) return;
  // The system colour number is 0x00BBGGRR.
  const QRgb key = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  rec->widget->ShapeFromPicture(std::move(pic), key);
}

int ShowFileDialog(Unit dialog) {
  UnitRec* rec = FindUnit(dialog);
  if (!rec) return 0;
  const UnitLayout& u = *rec->layout;
  FileDialogSetup setup{dialog.window, u.role, rec->dialogKind == DialogSave, u.filter, u.defaultExtension,
                        rec->initialFolder};
  std::optional<std::string> chosen = CurrentDesktop().ChooseFile(setup);
  // The dialog's loop may have closed the window: look the unit up again.
  rec = FindUnit(dialog);
  if (!chosen) return 0;
  if (rec) rec->fileName = *chosen;
  return 1;
}
