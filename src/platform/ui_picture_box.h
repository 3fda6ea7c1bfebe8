#pragma once
// The picture box: a still or animated picture, stretched or at its size.
#include <QWidget>

#include "ui_pictures.h"
#include "ui_widgets.h"

namespace ui {

class PictureBoxWidget : public QWidget {
 public:
  PictureBoxWidget(UnitId id, int displayMode, QWidget* parent);
  ~PictureBoxWidget() override;
  void SetPicture(AnimationPtr picture);
  const AnimationPtr& picture() const { return picture_; }
  size_t frame() const { return frame_; }
  // Called by the shared animation clock when the frame is due; the clock
  // draws it.
  void Advance(qint64 now);
  qint64 due() const { return due_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  bool Animated() const;
  void Schedule();
  UnitId id_;
  int displayMode_;
  AnimationPtr picture_;
  size_t frame_ = 0;
  qint64 due_ = 0;
};

}  // namespace ui
