// System-wide hot keys: an X11 key grab through Qt's xcb connection, and an
// application-wide key filter where there is no X11 (or the grab fails while
// the program has the focus).
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "desktop_qt.h"
#include "frame.h"
#include "ui_internal.h"

namespace {

// One registration: the unit handle whose event 0 is raised, plus the key as a modifiers sum and a
// system key code.
struct HotKey {
  int64_t target;
  int modifiers;
  int keyCode;
};

// Every registration in the order made. A target registering the same key again replaces its older
// entry, but different targets may share one key.
std::vector<HotKey>& HotKeys() {
  static std::vector<HotKey> keys;
  return keys;
}

// A key grabbed on the X server, and the hot key it stands for.
struct XGrab {
  // Pairs the hot key as registered with the X keycode and the X modifier mask it was grabbed
  // under; the X filter compares presses against those last two.
  int modifiers;
  int keyCode;
  xcb_keycode_t xKey;
  uint16_t xModifiers;
};

// Holds at most one record per hot key, since a new grab of the same modifiers and key replaces
// the old one. Records are never removed, even after ForgetHotKeys.
std::vector<XGrab>& XGrabs() {
  static std::vector<XGrab> grabs;
  return grabs;
}

// Whether any target still holds this key. This lets the X filter ignore grabs left over from keys
// that ForgetHotKeys has dropped.
bool Registered(int modifiers, int keyCode) {
  return std::any_of(HotKeys().begin(), HotKeys().end(),
                     [&](const HotKey& h) { return h.modifiers == modifiers && h.keyCode == keyCode; });
}

// RaiseHotKey reads the registrations again when the posted call fires, so a key forgotten in
// between raises nothing.
void RaiseLater(int modifiers, int keyCode) {
  // Posted: a modal window opened by the handler must not run its loop
  // inside the filter that saw the key.
  QTimer::singleShot(0, qApp, [modifiers, keyCode] { ui::FromQt([&] { ui::RaiseHotKey(modifiers, keyCode); }); });
}

// Letters and digits share their codes with Qt's keys. The run from 0x70 maps onto F1 onward, so
// 0x72 gives Qt::Key_F3, and any other code gives 0.
int QtKey(int vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;  // the same codes
  if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + (vk - 0x70);
  if (vk == 0x20) return Qt::Key_Space;
  return 0;
}

// Gives the X keysym for the same keys, with letters as their lower-case symbol, so 'F' (0x46)
// looks for 0x66. The function-key run is offset from 0xFFBE, so 0x72 gives 0xFFC0. A result of 0
// means no grab.
uint32_t KeySym(int vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<uint32_t>(vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<uint32_t>(vk);
  if (vk >= 0x70 && vk <= 0x87) return 0xFFBEu + static_cast<uint32_t>(vk - 0x70);
  if (vk == 0x20) return 0x20;
  return 0;
}

// Builds the modifiers sum from Qt's flags, so Ctrl with Shift gives 2 + 4 = 6. Meta counts as
// Win.
int ModifiersOf(Qt::KeyboardModifiers m) {
  return (m & Qt::AltModifier ? HotKeyAlt : 0) | (m & Qt::ControlModifier ? HotKeyCtrl : 0) |
         (m & Qt::ShiftModifier ? HotKeyShift : 0) | (m & Qt::MetaModifier ? HotKeyWin : 0);
}

// Installed on the whole application, so it sees key presses for every widget while the program
// has the focus.
class KeyFilter : public QObject {
 protected:
  // Modifiers must match exactly. Codes are kept distinct, so several targets on one key post a
  // single raise, which RaiseHotKey then fans out to each of them. A matched press is consumed and
  // never reaches the focused widget.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const int modifiers = ModifiersOf(key->modifiers());
      std::vector<int> codes;
      for (const HotKey& h : HotKeys()) {
        if (h.modifiers != modifiers || QtKey(h.keyCode) != key->key()) continue;
        if (std::find(codes.begin(), codes.end(), h.keyCode) == codes.end()) codes.push_back(h.keyCode);
      }
      for (int code : codes) RaiseLater(modifiers, code);
      if (!codes.empty()) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The lock bits are masked out of each press and grabbed in every combination, so CapsLock or
// NumLock being on does not stop a hot key.
constexpr uint16_t LockMask = XCB_MOD_MASK_LOCK, NumLockMask = XCB_MOD_MASK_2;

// Sees raw X events before Qt does, including grabbed keys pressed while another program has the
// focus.
class XKeyFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // An event from any other native backend passes through untouched.
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event sent by another client; masking it lets such
    // presses match as well.
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Keeps the eight modifier bits without the lock bits, so the state equals the grabbed mask.
    // For example, Ctrl+Shift with CapsLock on still gives Shift|Control.
    const uint16_t state = press->state & ~(LockMask | NumLockMask) & 0xFF;
    bool matched = false;
    for (const XGrab& g : XGrabs()) {
      // A press is consumed only when it matches a grab whose key is still registered.
      if (g.xKey != press->detail || g.xModifiers != state || !Registered(g.modifiers, g.keyCode)) continue;
      RaiseLater(g.modifiers, g.keyCode);
      matched = true;
    }
    return matched;
  }
};

// Fetches the whole keyboard map in one round trip and returns the first keycode listing the
// keysym. It returns 0 when the reply fails or no key carries that keysym, which makes GrabX11
// give up.
xcb_keycode_t KeyCodeFor(xcb_connection_t* c, uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto cookie = xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count));
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> reply(
      xcb_get_keyboard_mapping_reply(c, cookie, nullptr), &free);
  if (!reply) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
  const int per = reply->keysyms_per_keycode;
  for (int k = 0; k < count; ++k) {
    // Only the first two symbols of each keycode are searched.
    for (int i = 0; i < per && i < 2; ++i) {
      if (syms[k * per + i] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + k);
    }
  }
  return 0;
}

// Grabs the key on the root window with and without NumLock and CapsLock.
void GrabX11(int modifiers, int keyCode) {
  // On a platform without an X11 connection nothing is grabbed, and the application-wide key
  // filter alone serves the key.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* c = x11->connection();
  const uint32_t sym = KeySym(keyCode);
  // A key with no keysym, or one missing from the keyboard map, is neither grabbed nor recorded.
  XGrab grab{modifiers, keyCode, sym ? KeyCodeFor(c, sym) : xcb_keycode_t{0}, 0};
  if (grab.xKey == 0) return;
  // Alt maps to Mod1 and Win to Mod4.
  grab.xModifiers = static_cast<uint16_t>((modifiers & HotKeyShift ? XCB_MOD_MASK_SHIFT : 0) |
                                          (modifiers & HotKeyCtrl ? XCB_MOD_MASK_CONTROL : 0) |
                                          (modifiers & HotKeyAlt ? XCB_MOD_MASK_1 : 0) |
                                          (modifiers & HotKeyWin ? XCB_MOD_MASK_4 : 0));
  // The grab is on the root of the first screen, so the key is caught whichever window has the
  // focus.
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Four grabs per key, one for each on/off combination of the two lock bits, because X matches a
  // grab's modifiers exactly.
  for (uint16_t extra : {uint16_t{0}, LockMask, NumLockMask, uint16_t(LockMask | NumLockMask)}) {
    auto cookie = xcb_grab_key_checked(c, 1, root, grab.xModifiers | extra, grab.xKey,
                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Refused when another program holds it: the key is still seen while
    // this program has the focus.
    if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) free(error);
  }
  // The key is recorded even when the server refused every grab; its presses then still arrive
  // while this program has the focus.
  std::erase_if(XGrabs(), [&](const XGrab& g) { return g.modifiers == modifiers && g.keyCode == keyCode; });
  XGrabs().push_back(grab);
  // Installed once and static, so it outlives every registration.
  static XKeyFilter filter;
  static bool installed = false;
  if (!installed) {
    qApp->installNativeEventFilter(&filter);
    installed = true;
  }
}

}  // namespace

namespace ui {

// Raises event 0 on each target registered for this key, walking a copy because a handler may
// register or forget keys while it runs. Any registration whose handle still names a window and
// role counts as raised, even when that window or unit is no longer found.
bool RaiseHotKey(int modifiers, int keyCode) {
  bool raised = false;
  for (const HotKey& h : std::vector<HotKey>(HotKeys())) {
    if (h.modifiers != modifiers || h.keyCode != keyCode) continue;
    std::string window, role;
    if (!UnitOfHandle(h.target, window, role)) continue;
    auto rec = FindWindow(window.c_str());
    UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
    if (unit) Raise(unit->layout->onEvent0, 0, 0);
    raised = true;
  }
  return raised;
}

// Drops only the registrations; X grabs stay on the server and their records stay too, and
// Registered filters them out.
void ForgetHotKeys() { HotKeys().clear(); }

void QtDesktop::GrabHotKey(int modifiers, int keyCode) { GrabX11(modifiers, keyCode); }

}  // namespace ui

// Returns 0 when the handle names no unit, has an empty role, or no application exists yet, and 1
// otherwise; the window argument is ignored. The grab is requested before the registration is
// stored, and the application filter is made once and never deleted.
int RegisterHotKey(int64_t, int64_t target, int modifiers, int keyCode) {
  std::string window, role;
  if (!ui::UnitOfHandle(target, window, role) || role.empty() || !qApp) return 0;
  ui::CurrentDesktop().GrabHotKey(modifiers, keyCode);
  auto& keys = HotKeys();
  // Registering the same target and key again replaces the entry, so one press raises that target
  // only once.
  std::erase_if(keys, [&](const HotKey& h) {
    return h.target == target && h.modifiers == modifiers && h.keyCode == keyCode;
  });
  keys.push_back(HotKey{target, modifiers, keyCode});
  static KeyFilter* filter = nullptr;
  if (!filter) {
    filter = new KeyFilter;
    qApp->installEventFilter(filter);
  }
  return 1;
}
