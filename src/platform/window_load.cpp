// Loading and closing windows, and running their handlers.
#include <QApplication>
#include <QEventLoop>
#include <QWindow>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "frame.h"
#include "sound.h"
#include "ui_internal.h"
#include "ui_pictures.h"
#include "ui_testing.h"
#include "ui_widgets.h"

namespace ui {
namespace {

// Holds the loaded windows by role, at most one record per role. shared_ptr lets a caller holding
// a record keep it alive after it is erased here.
std::map<std::string, std::shared_ptr<WinRec>>& Registry() {
  static std::map<std::string, std::shared_ptr<WinRec>> windows;
  return windows;
}

// Holds an exception thrown by a handler in test mode until the test collects it with
// TakePendingException.
std::exception_ptr& Pending() {
  static std::exception_ptr pending;
  return pending;
}

// Grows with each Show and gives shownOrder, so the most recently shown window can be found.
uint64_t& ShownCounter() {
  static uint64_t counter = 0;
  return counter;
}

// Centres the widget on the primary screen's available area; with no screen the widget stays where
// it is.
void Centre(QWidget* w) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// Reports a shown window to the test hooks: the captions of its labels and hyperlinks, and, for a
// modal window only, those units' captions whose captionWritten is set.
ui_test::ShownInfo Describe(const WinRec& rec) {
  ui_test::ShownInfo info;
  info.role = rec.layout.role;
  info.modal = rec.modal;
  for (const UnitRec& unit : rec.units) {
    UnitKind k = unit.layout->kind;
    if (k != UnitKind::Label && k != UnitKind::TransparentLabel && k != UnitKind::HyperlinkBox) continue;
    auto* label = qobject_cast<QLabel*>(unit.widget.data());
    std::string caption = label ? label->text().toStdString() : std::string();
    info.captions.emplace_back(unit.layout->role, caption);
    if (unit.captionWritten && rec.modal) info.written.push_back(caption);
  }
  return info;
}

// Keeps input from the windows a modal window blocks, as the window system
// disables them; unlike Qt's application modality it leaves windows opened
// later usable.
class ModalInputFilter : public QObject {
 protected:
  // Only mouse, wheel and key events are swallowed, and only for widgets whose top-level window
  // appears in a shown modal window's blocks. Painting and other events still pass, so blocked
  // windows keep redrawing.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (watched->isWidgetType() && BlockedBy(static_cast<QWidget*>(watched)->window())) return true;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

// Finds the most recently shown window that is still open and not except, or null; a new modal
// window is placed above it.
std::shared_ptr<WinRec> TopShown(const WinRec& except) {
  std::shared_ptr<WinRec> top;
  for (auto& [role, rec] : Registry()) {
    if (rec.get() == &except || !rec->shown || rec->closed || !rec->widget) continue;
    if (!top || rec->shownOrder > top->shownOrder) top = rec;
  }
  return top;
}

// A window still in its creation handler that opens a modal window is put on
// the screen behind it once it has its look (the main window behind the
// menu); it counts as visible only when its creation handler has returned.
QWidget* CreatorToShowBehind(const WinRec& rec) {
  for (auto& [role, other] : Registry()) {
    if (other.get() == &rec || !other->creating || other->shown || other->closed) continue;
    // Only a creator that already has a background picture qualifies; the first such creator in
    // role order is taken.
    if (other->widget && other->widget->HasBackgroundPicture()) return other->widget;
  }
  return nullptr;
}

// Blocks are collected before rec is marked shown, so a modal window never blocks itself. The
// creator is added separately because the registry scan skips windows not yet shown.
void Show(WinRec& rec) {
  WindowWidget* w = rec.widget;
  if (!w) return;
  QWidget* creator = rec.modal ? CreatorToShowBehind(rec) : nullptr;
  std::shared_ptr<WinRec> below = TopShown(rec);
  if (rec.modal) {
    // One filter serves the whole application; it is installed at the first modal show and kept.
    static ModalInputFilter* filter = nullptr;
    if (!filter) {
      filter = new ModalInputFilter;
      qApp->installEventFilter(filter);
    }
    for (auto& [role, other] : Registry()) {
      if (other.get() != &rec && other->shown && !other->closed && other->widget) rec.blocks.push_back(other->widget.data());
    }
    if (creator) rec.blocks.push_back(creator);
  }
  Centre(w);
  rec.shown = true;
  rec.shownOrder = ++ShownCounter();
  w->show();
  // The modal window first, as it is what the player acts on; the window
  // behind it follows once the modal one has been drawn.
  if (creator) {
    auto showBehind = [modal = QPointer<QWidget>(w), behind = QPointer<QWidget>(creator)] {
      // Does nothing if either window is gone, or if the creator was already shown in the
      // meantime.
      if (!modal || !behind || !behind->isHidden()) return;
      Centre(behind);
      behind->show();
      if (modal->windowHandle() && behind->windowHandle()) {
        modal->windowHandle()->setTransientParent(behind->windowHandle());
      }
      modal->raise();
      modal->activateWindow();
    };
    // In test mode the step runs at once rather than after the first paint.
    if (TestMode()) {
      showBehind();
    } else {
      w->AfterFirstPaint(showBehind);
    }
  }
  // Kept above the window it was opened over.
  QWidget* under = below ? below->widget.data() : creator;
  if (rec.modal && under && w->windowHandle() && under->windowHandle()) {
    w->windowHandle()->setTransientParent(under->windowHandle());
  }
  // Raising and activation are skipped on the offscreen platform.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    w->raise();
    w->activateWindow();
  }
  if (const ui_test::Hooks* hooks = TestHooks(); hooks && hooks->shown) hooks->shown(Describe(rec));
}

struct CreatingScope {
  WinRec& rec;
  // Cleared even if the creation handler throws.
  explicit CreatingScope(WinRec& r) : rec(r) { rec.creating = true; }
  ~CreatingScope() { rec.creating = false; }
};

struct LoopScope {
  WinRec& rec;
  // Lets CloseRecord find the modal loop and quit it while it runs.
  LoopScope(WinRec& r, QEventLoop* loop) : rec(r) { rec.loop = loop; }
  ~LoopScope() { rec.loop = nullptr; }
};

}  // namespace

// A null role finds nothing.
std::shared_ptr<WinRec> FindWindow(const char* role) {
  if (!role) return nullptr;
  auto found = Registry().find(role);
  return found == Registry().end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<WinRec>> LoadedWindows() {
  std::vector<std::shared_ptr<WinRec>> all;
  for (auto& [role, rec] : Registry()) all.push_back(rec);
  return all;
}

// Returns the shown modal window whose blocks list holds this window, or null.
std::shared_ptr<WinRec> BlockedBy(const QWidget* window) {
  for (auto& [role, rec] : Registry()) {
    if (!rec->modal || !rec->shown || rec->closed) continue;
    for (const QPointer<QWidget>& blocked : rec->blocks) {
      if (blocked == window) return rec;
    }
  }
  return nullptr;
}

UnitRec* FindUnit(WinRec& window, const std::string& role) {
  auto found = window.byRole.find(role);
  // byRole holds indexes into units; the returned pointer stays valid only while units is not
  // resized.
  return found == window.byRole.end() ? nullptr : &window.units[found->second];
}

UnitRec* FindUnit(Unit unit) {
  auto window = FindWindow(unit.window);
  if (!window || !unit.role) return nullptr;
  UnitRec* rec = FindUnit(*window, unit.role);
  // A missing unit in a loaded window is logged; a missing window is not.
  if (!rec) std::fprintf(stderr, "window %s has no unit %s\n", unit.window, unit.role);
  return rec;
}

// A second call returns at once. The registry entry is erased only if it still points at this
// record, so closing an old record after its role was reloaded leaves the new one registered.
void CloseRecord(WinRec& rec) {
  if (rec.closed) return;
  rec.closed = true;
  auto found = Registry().find(rec.layout.role);
  if (found != Registry().end() && found->second.get() == &rec) Registry().erase(found);
  for (UnitRec& unit : rec.units) {
    // Stopped so that no further timeout reaches a closed window.
    if (unit.timer) unit.timer->stop();
  }
  if (rec.widget) {
    // Deleted later: the close may come from a handler of one of its widgets.
    rec.widget->hide();
    rec.widget->deleteLater();
  }
  // Ends the modal LoadWindow call waiting on this record's loop.
  if (rec.loop) rec.loop->quit();
}

// Outside test mode, an exception escaping a handler is printed and ends the program. In test mode
// the first one is stored and waiting stops. Later handlers are then skipped until the test takes
// the exception.
void FromQt(const std::function<void()>& work) {
  if (TestMode() && Pending()) return;  // the test has already lost control
  try {
    work();
  } catch (...) {
    if (TestMode()) {
      Pending() = std::current_exception();
      StopWaiting();
      return;
    }
    // Rethrown only to read a std::exception's message before aborting.
    try {
      throw;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "unexpected exception in a handler: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "unexpected exception in a handler\n");
    }
    std::abort();
  }
}

std::exception_ptr TakePendingException() { return std::exchange(Pending(), nullptr); }

void ClickUnit(const std::string& window, const std::string& role) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (!unit || rec->closed) return;
  const UnitLayout& u = *unit->layout;
  if (u.kind == UnitKind::ColourButton && !u.sound.empty()) PlayHeldSound(u.sound, HeldSound(u.sound));
  if (u.kind == UnitKind::HyperlinkBox && !u.target.empty()) ShellOpen(u.target);
  Raise(u.onClick);
}

void PressUnit(const std::string& window, const std::string& role, bool right, int x, int y, int keys) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (!unit || rec->closed) return;
  Raise(right ? unit->layout->onRightDown : unit->layout->onLeftDown, x, y, keys);
}

void PressWindow(const std::string& window, int x, int y, int keys) {
  auto rec = FindWindow(window.c_str());
  if (!rec || rec->closed) return;
  Raise(rec->layout.onLeftDown, x, y, keys);
}

// Like the other handler raisers, this finds the window and unit by name again and does nothing
// once the window is closed.
void TickUnit(const std::string& window, const std::string& role) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (unit && !rec->closed) Raise(unit->layout->onTick);
}

void SelectionChanged(const std::string& window, const std::string& role) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (unit && !rec->closed) Raise(unit->layout->onSelectionChanged);
}

void RowClicked(const std::string& window, const std::string& role) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (unit && !rec->closed) Raise(unit->layout->onRowClicked);
}

void RowActivated(const std::string& window, const std::string& role) {
  auto rec = FindWindow(window.c_str());
  UnitRec* unit = rec ? FindUnit(*rec, role) : nullptr;
  if (unit && !rec->closed) Raise(unit->layout->onRowActivated);
}

void WindowDeactivated(const std::string& window) {
  auto rec = FindWindow(window.c_str());
  if (rec && rec->shown && !rec->closed) Raise(rec->layout.onEvent6);
}

// Clicks the first enabled default button in layout order that is visible within the window; false
// when there is none or the window is not shown.
bool PressDefaultButton(const std::string& window) {
  auto rec = FindWindow(window.c_str());
  if (!rec || !rec->shown) return false;
  for (const UnitRec& unit : rec->units) {
    if (!unit.layout->defaultButton || !unit.widget) continue;
    if (!unit.widget->isVisibleTo(rec->widget) || !unit.widget->isEnabled()) continue;
    ClickUnit(window, unit.layout->role);
    return true;
  }
  return false;
}

}  // namespace ui

using namespace ui;

// An unknown role is logged and nothing else happens. A window already loaded is closed first, so
// its record is replaced and its old widget goes away later.
void LoadWindow(Window window, Window owner, bool modal) {
  if (!window.role) return;
  const WindowLayout* layout = FindWindowLayout(window.role);
  if (!layout) {
    std::fprintf(stderr, "no layout for window %s\n", window.role);
    return;
  }
  if (auto loaded = FindWindow(window.role)) CloseRecord(*loaded);
  auto rec = std::make_shared<WinRec>();
  // The layout is copied into the record, and each unit's layout pointer points into this copy.
  rec->layout = *layout;
  rec->modal = modal;
  // Registered before building and before the creation handler, so that handler can find its own
  // window and units.
  Registry()[layout->role] = rec;
  QWidget* ownerWidget = nullptr;
  // If the owner is NoOwner or not loaded, the window has no parent widget.
  if (auto ownerRec = FindWindow(owner.role)) ownerWidget = ownerRec->widget;
  BuildWindow(*rec, ownerWidget);
  {
    CreatingScope creating(*rec);
    Raise(rec->layout.onCreated);
  }
  // The creation handler may have closed the window, in which case it is never shown.
  if (rec->closed) return;
  Show(*rec);
  if (!modal || rec->closed) return;
  // Under test hooks, the test takes over the modal wait, given a check that tells whether the
  // window is still open.
  if (const ui_test::Hooks* hooks = TestHooks()) {
    hooks->answerWindow(rec->layout.role, [rec] { return !rec->closed; });
    return;
  }
  QEventLoop loop;
  LoopScope scope(*rec, &loop);
  // Runs until CloseRecord quits the loop; the local rec keeps the record alive for the whole
  // wait.
  loop.exec(QEventLoop::DialogExec);
}

void CloseWindow(Window window) {
  if (auto rec = FindWindow(window.role)) CloseRecord(*rec);
}

// Once closed, a window is erased from the registry, so this reads 0 for it.
int IsWindowLoaded(Window window) { return FindWindow(window.role) ? 1 : 0; }
