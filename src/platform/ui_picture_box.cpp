// The picture box, and the one clock that turns the frames of every
// animated picture.
#include "ui_picture_box.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

namespace ui {
namespace {

// One timer for every animated picture: frames falling due together are
// drawn in one wakeup and one repaint, which keeps idle windows cheap.
class AnimationClock : public QObject {
 public:
  AnimationClock() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    elapsed_.start();
  }
  qint64 Now() const { return elapsed_.elapsed(); }
  void Add(PictureBoxWidget* box) {
    if (std::find(boxes_.begin(), boxes_.end(), box) == boxes_.end()) boxes_.push_back(box);
    Reschedule();
  }
  void Remove(PictureBoxWidget* box) {
    boxes_.erase(std::remove(boxes_.begin(), boxes_.end(), box), boxes_.end());
    if (boxes_.empty()) timer_.stop();
  }

 private:
  void Tick() {
    const qint64 now = Now();
    // The new frames are drawn here and now, one paint of their own
    // rectangles a window: a posted update would cost another wakeup.
    std::vector<std::pair<QPointer<QWidget>, QRegion>> dirty;
    for (PictureBoxWidget* box : std::vector<PictureBoxWidget*>(boxes_)) {
      if (box->due() > now + Slack) continue;
      box->Advance(now);
      QWidget* window = box->window();
      const QRect rect(box->mapTo(window, QPoint(0, 0)), box->size());
      auto it = std::find_if(dirty.begin(), dirty.end(), [&](const auto& d) { return d.first == window; });
      if (it == dirty.end()) {
        dirty.emplace_back(window, rect);
      } else {
        it->second += rect;
      }
    }
    for (auto& [window, region] : dirty) {
      if (window) window->repaint(region);
    }
    Reschedule();
  }
  void Reschedule() {
    if (boxes_.empty()) return timer_.stop();
    qint64 next = boxes_.front()->due();
    for (PictureBoxWidget* box : boxes_) next = std::min(next, box->due());
    timer_.start(static_cast<int>(std::max<qint64>(0, next - Now())));
  }
  static constexpr qint64 Slack = 15;
  QTimer timer_;
  QElapsedTimer elapsed_;
  std::vector<PictureBoxWidget*> boxes_;
};

AnimationClock& Clock() {
  static AnimationClock* clock = new AnimationClock;  // lives as long as the program
  return *clock;
}

}  // namespace

PictureBoxWidget::PictureBoxWidget(UnitId id, int displayMode, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), displayMode_(displayMode) {}

PictureBoxWidget::~PictureBoxWidget() { Clock().Remove(this); }

bool PictureBoxWidget::Animated() const { return picture_ && picture_->frames().size() > 1; }

void PictureBoxWidget::SetPicture(AnimationPtr picture) {
  picture_ = std::move(picture);
  frame_ = 0;
  update();
  Clock().Remove(this);
  Schedule();
}

void PictureBoxWidget::Schedule() {
  // Visibility first: an animation is decoded only when it is shown.
  if (!isVisible() || !Animated()) return;
  due_ = Clock().Now() + picture_->delays()[frame_];
  Clock().Add(this);
}

void PictureBoxWidget::Advance(qint64 now) {
  if (!Animated()) return;
  frame_ = (frame_ + 1) % picture_->frames().size();
  due_ = std::max(due_, now - 15) + picture_->delays()[frame_];
}

void PictureBoxWidget::paintEvent(QPaintEvent*) {
  if (!picture_ || picture_->frames().empty()) return;
  QPainter painter(this);
  const QPixmap& pixmap = picture_->frames()[frame_];
  if (displayMode_ == 1) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), pixmap);
  } else {
    painter.drawPixmap(0, 0, pixmap);
  }
}

void PictureBoxWidget::mousePressEvent(QMouseEvent* e) {
  if (!HandlePress(id_, e)) QWidget::mousePressEvent(e);
}

void PictureBoxWidget::showEvent(QShowEvent*) { Schedule(); }
void PictureBoxWidget::hideEvent(QHideEvent*) { Clock().Remove(this); }

}  // namespace ui
