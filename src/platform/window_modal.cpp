// A modal window takes the input and the activation of the windows shown
// before it.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "ui_internal.h"
#include "ui_widgets.h"

namespace ui {
namespace {

// Nothing to restore: every window of the chain on the screen, unrolled and
// in order, the top one with the keyboard focus.
bool Settled(const std::vector<QWidget*>& chain) {
  if (std::any_of(chain.begin(), chain.end(), [](QWidget* w) { return !OnScreen(w) || RolledUp(w); })) return false;
  return HasFocus(chain.back()) && StackedInOrder(BlockedWindows(), chain, true);
}

// Back on the screen, bottom first, unrolled and raised, the top one given
// the keyboard focus if asked: a window manager may have minimised a whole
// chain with its top.
void ShowChain(const std::vector<QWidget*>& chain, bool focus) {
  for (QWidget* window : chain) ShowAgain(window, focus && window == chain.back());
}

// A minimised or hidden modal window would leave the player a game that
// takes no input and nothing to click: as the window system does for a
// disabled window, the activation of a window it blocks goes on to it.
class ActivationToModal : public QObject {
 public:
  // A moment later, and only if the blocked window is still on the screen:
  // show desktop may pass it the focus on the way to hiding it. Asked once
  // more if the focus stays on it, as a window manager may answer requests
  // out of turn.
  void HandOver(QWidget* blocked) {
    // Each window that asked meanwhile counts: the first may be one the
    // window manager hid with the modal window.
    if (!waiting_.empty()) {
      if (std::find(waiting_.begin(), waiting_.end(), blocked) == waiting_.end()) waiting_.push_back(blocked);
      return;
    }
    if (TooOften()) return;
    waiting_.push_back(blocked);
    QTimer::singleShot(100, this, [this] {
      const std::vector<QPointer<QWidget>> waiting = std::exchange(waiting_, {});
      const auto shown = std::find_if(waiting.begin(), waiting.end(),
                                      [](const QPointer<QWidget>& w) { return w && OnScreen(w); });
      const std::vector<QWidget*> chain = ModalChain();
      if (chain.empty() || shown == waiting.end() || Settled(chain)) return;
      const QPointer<QWidget> blocked = *shown;
      ShowChain(chain, true);
      // Asked again if the focus went back to the blocked window. A window
      // manager may leave it in the frame of the top one: handed on once the
      // window is unrolled, asked again while it is not.
      QTimer::singleShot(250, this, [this, blocked] {
        if (!blocked || !Blocked(blocked)) return;
        QWidget* top = TopModal();
        if (top && FocusOnFrame(top) && !RolledUp(top)) {
          FocusFromFrame(top);
        } else if (HasFocus(blocked) || (top && FocusOnFrame(top))) {
          HandOver(blocked);
        }
      });
    });
  }

  void Activated(QWidget* window) {
    if (Blocked(window)) HandOver(window);
  }

  // Read from the window system: Qt drops a click on a window its own
  // modality blocks before any event filter sees it.
  void Pressed(QWidget* window) {
    if (!Blocked(window)) return;
    given_up_ = false;
    since_.invalidate();
    HandOver(window);
  }

  // Whatever changed the stacking (another program raising, lowering or
  // circulating, with no window manager to keep the modal windows above the
  // ones they block), the chain goes back on top in order. A chain in order
  // is left alone, so the restore's own restacking ends here. The focus goes
  // to the top only from a window of the chain: keys typed into one that
  // was out of sight went nowhere the player could see.
  void Restacked(QWidget*) {
    const std::vector<QWidget*> chain = ModalChain();
    if (chain.empty() || StackedInOrder(BlockedWindows(), chain, false)) return;
    ShowChain(chain, std::any_of(chain.begin(), chain.end(), [](QWidget* w) { return HasFocus(w); }));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) Activated(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
  }

 private:
  // A window manager that keeps taking the activation back is not fought
  // forever: past ten hand-overs in a second, only the player's next click
  // on a blocked window starts them again.
  bool TooOften() {
    if (!since_.isValid() || since_.elapsed() > 1000) {
      since_.start();
      count_ = 0;
    }
    if (++count_ > 10) given_up_ = true;
    return given_up_;
  }

  QElapsedTimer since_;
  int count_ = 0;
  bool given_up_ = false;
  std::vector<QPointer<QWidget>> waiting_;  // for the moment's wait
};

// Null until a modal window is shown on X11.
ActivationToModal*& Handover() {
  static ActivationToModal* handover = nullptr;
  return handover;
}

// Keeps input from the windows a modal window blocks, as the window system
// disables them; unlike Qt's application modality it leaves windows opened
// later usable.
class ModalInputFilter : public QObject {
 protected:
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

}  // namespace

void HandActivationToModal() {
  if (Handover()) return;
  Handover() = new ActivationToModal;
  Handover()->setParent(qApp);
  qApp->installEventFilter(Handover());
  // Qt tells of an activation only when the active window changes: a window
  // it deems active already may be given the focus again. The window clicked
  // may well have the activation already: no activation comes to hand over.
  WatchSystemEvents({[](QWidget* window) { Handover()->Activated(window); },
                     [](QWidget* window) { Handover()->Pressed(window); },
                     [](QWidget* window) { Handover()->Restacked(window); }});
}

void ActivateTopModal() {
  if (!Handover()) return;
  if (QWidget* top = TopModal()) ShowAgain(top, true);
}

void BlockWindowsBehind(WinRec& rec, QWidget* creator) {
  static ModalInputFilter* filter = nullptr;
  if (!filter) {
    filter = new ModalInputFilter;
    qApp->installEventFilter(filter);
  }
  for (auto& other : LoadedWindows()) {
    if (other.get() != &rec && other->shown && !other->closed && other->widget) rec.blocks.push_back(other->widget.data());
  }
  if (creator) rec.blocks.push_back(creator);
}

std::shared_ptr<WinRec> BlockedBy(const QWidget* window) {
  for (auto& rec : LoadedWindows()) {
    if (!rec->modal || !rec->shown || rec->closed) continue;
    for (const QPointer<QWidget>& blocked : rec->blocks) {
      if (blocked == window) return rec;
    }
  }
  return nullptr;
}

}  // namespace ui
