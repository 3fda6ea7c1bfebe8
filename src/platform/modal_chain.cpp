// The one list of the modal windows the player must answer, the game's own
// and Qt's (a file chooser, the question it asks over itself, a system box),
// in the order they were shown.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "ui_internal.h"
#include "ui_widgets.h"

namespace ui {
namespace {

std::vector<QPointer<QWidget>>& Shown() {
  static std::vector<QPointer<QWidget>> shown;
  return shown;
}

const WinRec* OwnRecord(const QWidget* window) {
  for (auto& rec : LoadedWindows()) {
    if (rec->widget == window) return rec.get();
  }
  return nullptr;
}

// Still to be answered: the game's own until it closes (the game may hide it
// a while), Qt's while it is shown modal.
bool Open(const QWidget* window) {
  if (const WinRec* rec = OwnRecord(window)) return rec->modal && rec->shown && !rec->closed;
  return window->isModal() && window->isVisible();
}

bool Within(const QWidget* window, const QWidget* top) {
  for (const QWidget* w = window; w; w = w->parentWidget()) {
    if (w == top) return true;
  }
  return false;
}

// Whether the window of the chain takes the input of the other one.
bool Keeps(const QWidget* modal, const QWidget* window) {
  if (const WinRec* rec = OwnRecord(modal)) {
    return std::find(rec->blocks.begin(), rec->blocks.end(), window) != rec->blocks.end();
  }
  // Qt's modality blocks every window but the dialog's own.
  return !Within(window, modal);
}

bool BlockedBy(const std::vector<QWidget*>& chain, const QWidget* window) {
  if (!window || !window->isWindow() || chain.empty() || Within(window, chain.back())) return false;
  return std::any_of(chain.begin(), chain.end(),
                     [window](const QWidget* modal) { return modal == window || Keeps(modal, window); });
}

class ShowWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    auto* window = static_cast<QWidget*>(watched);
    std::vector<QPointer<QWidget>>& shown = Shown();
    const auto found = std::find(shown.begin(), shown.end(), window);
    if (event->type() == QEvent::Show && found == shown.end() && Open(window)) {
      // Shown again after the game hid it, a window keeps its place.
      shown.emplace_back(window);
    } else if (event->type() == QEvent::Hide && !event->spontaneous() && found != shown.end() && !OwnRecord(window)) {
      // Qt's window answered, not minimised or rolled up: with no window
      // manager to pass it on, the focus would be left on no window. The
      // game's own pass it on as their loop ends.
      shown.erase(found);
      QTimer::singleShot(0, qApp, [] { ActivateTopModal(); });
    }
    return false;
  }
};

}  // namespace

void WatchModalWindows() {
  static ShowWatch* watch = nullptr;
  if (watch) return;
  watch = new ShowWatch;
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}

std::vector<QWidget*> ModalChain() {
  std::vector<QPointer<QWidget>>& shown = Shown();
  shown.erase(std::remove_if(shown.begin(), shown.end(), [](const QPointer<QWidget>& w) { return !w || !Open(w); }),
              shown.end());
  std::vector<QWidget*> chain;
  for (const QPointer<QWidget>& w : shown) {
    // One the game itself hid stays hidden.
    if (!w->isHidden()) chain.push_back(w);
  }
  return chain;
}

QWidget* TopModal() {
  const std::vector<QWidget*> chain = ModalChain();
  return chain.empty() ? nullptr : chain.back();
}

bool Blocked(const QWidget* window) { return BlockedBy(ModalChain(), window); }

std::vector<QWidget*> BlockedWindows() {
  std::vector<QWidget*> blocked;
  const std::vector<QWidget*> chain = ModalChain();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && std::find(chain.begin(), chain.end(), w) == chain.end() && BlockedBy(chain, w)) {
      blocked.push_back(w);
    }
  }
  return blocked;
}

}  // namespace ui
