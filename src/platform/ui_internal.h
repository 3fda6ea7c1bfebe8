#pragma once
// The window layer's own records: each loaded window with its units, and the
// one way handlers are run.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout.h"
#include "window.h"

class QEventLoop;

namespace ui {

class WindowWidget;

struct UnitRec {
  const UnitLayout* layout = nullptr;  // points into the window record's layout
  QPointer<QWidget> widget;            // none for timers, file dialogs, compressors
  QPointer<QTimer> timer;
  int width = 0;  // as written: a picture box may be given a width below 1
  int dialogKind = 0;
  std::string initialFolder, fileName;
  bool captionWritten = false;  // by the creation handler
};

struct WinRec {
  WindowLayout layout;
  QPointer<WindowWidget> widget;
  std::vector<UnitRec> units;  // in unit order
  std::unordered_map<std::string, size_t> byRole;
  bool modal = false;
  bool creating = false;
  bool shown = false;
  bool closed = false;
  QEventLoop* loop = nullptr;
  uint64_t shownOrder = 0;
  // A modal window takes input from the windows shown before it, as long as
  // it is open; windows opened after it (a non-modal one from its handler)
  // stay usable.
  std::vector<QPointer<QWidget>> blocks;
};

// window_registry.cpp: loaded windows only.
void AddWindow(std::shared_ptr<WinRec> window);
std::shared_ptr<WinRec> FindWindow(const char* role);
std::vector<std::shared_ptr<WinRec>> LoadedWindows();
// The unit of a loaded window; unknown roles are reported on stderr.
UnitRec* FindUnit(Unit unit);
UnitRec* FindUnit(WinRec& window, const std::string& role);
void CloseRecord(WinRec& window);

// window_modal.cpp: the modal window takes the input of the windows shown
// before it, and of the creator shown behind it.
void BlockWindowsBehind(WinRec& modal, QWidget* creator);
// The open modal window that takes input from this top-level widget, if any.
std::shared_ptr<WinRec> BlockedBy(const QWidget* window);
// From now on, a window a modal window blocks hands its activation to the
// topmost modal window (on X11).
void HandActivationToModal();

// modal_chain.cpp: the modal windows the player must answer, the game's own
// and Qt's, bottom first in the order shown (those shown once this watches),
// without those the game itself hid.
void WatchModalWindows();
std::vector<QWidget*> ModalChain();
QWidget* TopModal();
// Whether the chain keeps the top-level window from the player: a window of
// the chain below its top, or one a window of the chain takes the input of.
bool Blocked(const QWidget* window);
// The shown top-level windows that are blocked and not in the chain.
std::vector<QWidget*> BlockedWindows();
// The topmost modal window is given the keyboard focus: a modal window above
// it has closed.
void ActivateTopModal();

// window_build.cpp
void BuildWindow(WinRec& window, QWidget* owner);

// Handlers are copied before they run: a handler may close its own window,
// which frees the layout that holds it.
template <class Handler, class... Args>
void Raise(const Handler& handler, Args... args) {
  if (!handler) return;
  Handler copy = handler;
  copy(args...);
}

// window_dispatch.cpp
// Runs work called from Qt's dispatch (signals, events), as the desktop
// runs it: no exception may pass through Qt.
void FromQt(const std::function<void()>& work);

// Events shared by Qt's dispatch and the scripted player.
void ClickUnit(const std::string& window, const std::string& role);
void PressUnit(const std::string& window, const std::string& role, bool right, int x, int y, int keys);
void PressWindow(const std::string& window, int x, int y, int keys);
// A unit's event without arguments: onTick, onSelectionChanged, onRowClicked,
// onRowActivated.
void RaiseUnitEvent(const std::string& window, const std::string& role, EventHandler UnitLayout::*event);
void WindowDeactivated(const std::string& window);
// Presses the default button of the window; false when it has none shown.
bool PressDefaultButton(const std::string& window);

// Handles stand for units by role, so a rebuilt window keeps them.
int64_t HandleOf(const std::string& window, const std::string& role);
bool UnitOfHandle(int64_t handle, std::string& window, std::string& role);

// "存档文件(*.sav)|*.sav" as Qt's name filters: "存档文件 (*.sav)".
std::vector<std::string> QtNameFilters(const std::string& filter);

// Hot keys (frame_hotkey.cpp): raises event 0 of the targets registered for
// the key; false when there is none.
bool RaiseHotKey(int modifiers, int keyCode);
void ForgetHotKeys();

// The default font, with the faces the layouts name mapped to installed ones.
void SetUpFonts();
// Keeps an empty window title empty on the desktop (X11 only).
void ClearSystemTitle(QWidget* window);
// Before its first show: the modal window is kept above its owner (none:
// above no window in particular), and activating a window it blocks brings
// it back.
void BelongTo(QWidget* modal, QWidget* owner);
// The owner of the shown modal window has been shown after it.
void OwnerShown(QWidget* modal);
// Restored, mapped, unrolled and raised, whatever the desktop did to it, and
// given the keyboard focus if asked.
void ShowAgain(QWidget* window, bool focus);
// Whether the window system shows the top-level window now, and whether it
// has the keyboard focus; on the screen and not focused where it cannot tell.
bool OnScreen(QWidget* window);
bool HasFocus(QWidget* window);
// Whether the window manager's frame around the window holds the focus, as
// it may while the window is rolled up: the window itself gets no key.
bool FocusOnFrame(QWidget* window);
// The focus handed from the frame around it to the window on the screen: a
// window manager that deems the window focused already does not.
void FocusFromFrame(QWidget* window);
// What the window system tells of the top-level windows, read before Qt can
// drop it (X11 only): each time one is given the keyboard focus, even one Qt
// deems active already, or a taskbar asks for it; pressed with a mouse
// button; restacked.
struct SystemEvents {
  std::function<void(QWidget*)> activated, pressed, restacked;
};
void WatchSystemEvents(SystemEvents events);
// Whether the chain lies above every window under it, its own windows one
// above the other, bottom first. Windows a window manager frames are
// compared only if asked, by their frames; true where the order cannot be
// told.
bool StackedInOrder(const std::vector<QWidget*>& under, const std::vector<QWidget*>& chain, bool framedToo);
// Rolled up (shaded) by the window manager.
bool RolledUp(QWidget* window);
// The name of the display Xlib opened (x11_display.cpp).
const char* X11DisplayName(void* display);

// window_show.cpp: the shown window a modal window opened now belongs to,
// not counting the pop-ups that belong to a window themselves; null when
// none is shown.
QWidget* TopOwner(const WinRec* except = nullptr);

// Chinese (China) as Qt's default locale, and Qt's Simplified Chinese texts
// for its own dialogs (ui_chinese.cpp).
void SpeakChinese();

}  // namespace ui
