// A modal window takes the input of the windows shown before it.
#include <QApplication>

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

}  // namespace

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
