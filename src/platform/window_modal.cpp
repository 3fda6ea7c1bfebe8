// A modal window takes the input and the activation of the windows shown
// before it.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "ui_internal.h"
#include "ui_widgets.h"

namespace ui {
namespace {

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

// The window the player must answer first: a system box or file chooser
// (Qt's own modality) over any of the game's modal windows.
QWidget* TopModal() {
  if (QWidget* box = QApplication::activeModalWidget()) return box;
  const WinRec* top = nullptr;
  for (auto& rec : LoadedWindows()) {
    // One the game itself hid stays hidden.
    if (!rec->modal || !rec->shown || rec->closed || !rec->widget || rec->widget->isHidden()) continue;
    if (!top || rec->shownOrder > top->shownOrder) top = rec.get();
  }
  return top ? top->widget.data() : nullptr;
}

bool Within(const QWidget* window, const QWidget* top) {
  for (const QWidget* w = window; w; w = w->parentWidget()) {
    if (w == top) return true;
  }
  return false;
}

// A minimised or hidden modal window would leave the player a game that
// takes no input and nothing to click: as the window system does for a
// disabled window, the activation goes on to the modal window.
class ActivationToModal : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      QWidget* top = TopModal();
      const bool blocked = window->isWindow() && top && !Within(window, top) &&
                           (QApplication::activeModalWidget() || BlockedBy(window));
      if (blocked && !TooOften()) {
        QTimer::singleShot(0, top, [top = QPointer<QWidget>(top)] {
          if (top && top == TopModal()) ShowAgain(top);
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // A desktop that keeps handing the activation back is not fought forever.
  bool TooOften() {
    if (!since_.isValid() || since_.elapsed() > 1000) {
      since_.start();
      count_ = 0;
    }
    return ++count_ > 4;
  }

  QElapsedTimer since_;
  int count_ = 0;
};

bool& Handing() {
  static bool handing = false;
  return handing;
}

}  // namespace

void HandActivationToModal() {
  if (Handing()) return;
  Handing() = true;
  auto* filter = new ActivationToModal;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

void ActivateTopModal() {
  if (!Handing()) return;
  if (QWidget* top = TopModal()) ShowAgain(top);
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
