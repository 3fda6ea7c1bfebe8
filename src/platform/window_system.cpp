// What the window system does for a window: handles, the drag, the shape,
// the owner of a modal one, the file dialog.
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <map>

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

// The name the running window manager gives itself, "" without one.
std::string WindowManagerName(xcb_connection_t* c) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  auto read = [c](xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr), &free);
    if (!reply) return std::string();
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<size_t>(xcb_get_property_value_length(reply.get())));
  };
  const std::string check = read(root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
  if (check.size() != sizeof(xcb_window_t)) return "";
  xcb_window_t manager;
  std::memcpy(&manager, check.data(), sizeof manager);
  return read(manager, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
}

// Window managers take minimise from a dialog through the Motif hint Qt
// writes, except Openbox, which offers it on every dialog and on no toolbar,
// but gives a new toolbar no focus. There, once it has the focus, the window
// is named a toolbar first: it keeps its title and close box.
void NameToolbar(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window->internalWinId() || WindowManagerName(c) != "Openbox") return;
  // The program has one connection: its atoms are asked for once.
  static const xcb_atom_t property = Atom(c, "_NET_WM_WINDOW_TYPE");
  static const std::array<xcb_atom_t, 2> types{Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                               Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")};
  if (property == XCB_ATOM_NONE || types[0] == XCB_ATOM_NONE || types[1] == XCB_ATOM_NONE) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->internalWinId()), property,
                      XCB_ATOM_ATOM, 32, static_cast<uint32_t>(types.size()), types.data());
  WriteOwner(window);
}

class ToolbarOnceActive : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) {
      NameToolbar(static_cast<QWidget*>(watched));
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }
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
  if (X11Connection()) modal->installEventFilter(new ToolbarOnceActive(modal));
}

void OwnerShown(QWidget* modal) { WriteOwner(modal); }

bool LeftButtonHeld() {
  xcb_connection_t* c = X11Connection();
  if (!c) return true;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::unique_ptr<xcb_query_pointer_reply_t, decltype(&free)> pointer(
      xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr), &free);
  return !pointer || (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1);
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
