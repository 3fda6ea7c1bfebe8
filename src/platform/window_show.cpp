// Loading a window: building it, its creation handler, putting it on the
// screen, and a modal one's wait.
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "desktop.h"
#include "ui_internal.h"
#include "ui_widgets.h"

namespace ui {
namespace {

uint64_t& ShownCounter() {
  static uint64_t counter = 0;
  return counter;
}

// On the monitor that holds the owner, where the player is looking; without
// one, on the primary monitor.
void Centre(QWidget* w, const QWidget* owner = nullptr) {
  QScreen* screen = owner ? QGuiApplication::screenAt(owner->frameGeometry().center()) : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// A window appears once its creation handler has returned, filled. The one
// exception is the start window: its creation handler ends in the title menu,
// and the menu alone on an empty desktop would be all of the game the player
// sees, so the start window, filled by then, is put behind the window whose
// layout says it ends its creator's start. Any other modal window opened
// during a creation (a fatal message) stands alone. The start window still
// counts as visible only when its handler returns.
QWidget* CreatorToShowBehind(const WinRec& rec) {
  if (!rec.layout.showsCreatorBehind) return nullptr;
  QWidget* creator = nullptr;
  for (auto& other : LoadedWindows()) {
    if (other.get() == &rec) continue;
    if (!other->creating || other->shown || other->closed || creator || !other->widget) return nullptr;
    creator = other->widget;
  }
  return creator;
}

void Show(WinRec& rec) {
  WindowWidget* w = rec.widget;
  if (!w) return;
  QWidget* creator = rec.modal ? CreatorToShowBehind(rec) : nullptr;
  QWidget* owner = nullptr;
  if (rec.modal) {
    // Kept above the window it was opened over.
    owner = TopOwner(&rec);
    BelongTo(w, owner ? owner : creator);
    BlockWindowsBehind(rec, creator);
  }
  // The creator shown behind is not on the screen yet.
  Centre(w, owner);
  rec.shown = true;
  rec.shownOrder = ++ShownCounter();
  w->show();
  // The modal window first, as it is what the player acts on; the window
  // behind it follows once the modal one has been drawn.
  if (creator) {
    CurrentDesktop().AfterDrawn(rec, [modal = QPointer<QWidget>(w), behind = QPointer<QWidget>(creator)] {
      if (!modal || !behind || !behind->isHidden()) return;
      Centre(behind);
      behind->show();
      OwnerShown(modal);
      modal->raise();
      modal->activateWindow();
    });
  }
  CurrentDesktop().WindowShown(rec);
}

struct CreatingScope {
  WinRec& rec;
  explicit CreatingScope(WinRec& r) : rec(r) { rec.creating = true; }
  ~CreatingScope() { rec.creating = false; }
};

}  // namespace

QWidget* TopOwner(const WinRec* except) {
  const WinRec* top = nullptr;
  for (auto& rec : LoadedWindows()) {
    if (rec.get() == except || !rec->shown || rec->closed || !rec->widget || rec->widget->parentWidget()) continue;
    if (!top || rec->shownOrder > top->shownOrder) top = rec.get();
  }
  return top ? top->widget.data() : nullptr;
}

}  // namespace ui

using namespace ui;

void LoadWindow(Window window, Window owner, bool modal) {
  if (!window.role) return;
  const WindowLayout* layout = FindWindowLayout(window.role);
  if (!layout) {
    std::fprintf(stderr, "no layout for window %s\n", window.role);
    return;
  }
  if (auto loaded = FindWindow(window.role)) CloseRecord(*loaded);
  auto rec = std::make_shared<WinRec>();
  rec->layout = *layout;
  rec->modal = modal;
  AddWindow(rec);
  QWidget* ownerWidget = nullptr;
  if (auto ownerRec = FindWindow(owner.role)) ownerWidget = ownerRec->widget;
  BuildWindow(*rec, ownerWidget);
  {
    CreatingScope creating(*rec);
    Raise(rec->layout.onCreated);
  }
  if (rec->closed) return;
  Show(*rec);
  if (!modal || rec->closed) return;
  CurrentDesktop().RunModal(*rec);
}
