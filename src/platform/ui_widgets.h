#pragma once
#include <functional>
// The Qt widgets behind the unit kinds and the window itself.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "layout.h"
#include "ui_pictures.h"

namespace ui {

struct UnitId {
  std::string window, role;
};

class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(std::string role, QWidget* owner);
  void SetBackgroundPicture(AnimationPtr picture);
  // Shapes the window to the picture's pixels not of the key colour. A hidden
  // window takes its shape as it is shown: a window built behind the title
  // menu reads its picture only when it goes on the screen.
  void ShapeFromPicture(AnimationPtr picture, QRgb key);
  // Runs once, soon after the window has first been drawn.
  void AfterFirstPaint(std::function<void()> work) { afterFirstPaint_ = std::move(work); }
  // The left button is down on the window: it moves with the pointer once
  // dragged beyond the drag distance, until the button is released.
  void MoveOnDrag();

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void changeEvent(QEvent*) override;
  void closeEvent(QCloseEvent*) override;
  bool event(QEvent*) override;

 private:
  void ApplyShape();

  std::string role_;
  AnimationPtr background_;
  AnimationPtr shapePicture_;
  QRgb shapeKey_ = 0;
  std::function<void()> afterFirstPaint_;
  bool following_ = false;  // dragged beyond the drag distance
  QPoint pressedAt_;
  std::optional<QPoint> dragFrom_;  // the pointer at the press, while the drag lasts
  QPoint windowFrom_;
};

class LabelWidget : public QLabel {
 public:
  LabelWidget(UnitId id, QWidget* parent) : QLabel(parent), id_(std::move(id)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  UnitId id_;
};

class HyperlinkWidget : public QLabel {
 public:
  HyperlinkWidget(UnitId id, const UnitLayout& layout, QWidget* parent);

 protected:
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void Tint(Colour colour);
  UnitId id_;
  Colour plain_, over_, pressed_;
};

// Number entry filters what is typed; what the program writes stays as it is.
class EditLine : public QLineEdit {
 public:
  EditLine(bool numberEntry, QWidget* parent) : QLineEdit(parent), numberEntry_(numberEntry) {}

 protected:
  void keyPressEvent(QKeyEvent*) override;

 private:
  bool numberEntry_;
};

class EditBoxWidget : public QWidget {
 public:
  EditBoxWidget(const UnitLayout& layout, QWidget* parent);
  EditLine* line() const { return line_; }
  // Moves the number by the step, kept within the layout's limits.
  void Step(int step);

 protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  EditLine* line_;
  QWidget* arrows_ = nullptr;
  int lower_, upper_;
};

class ImageButtonWidget : public QAbstractButton {
 public:
  ImageButtonWidget(const UnitLayout& layout, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  std::array<AnimationPtr, 4> pictures_;  // normal, over, pressed, disabled
  bool over_ = false;
};

class ColourButtonWidget : public QAbstractButton {
 public:
  ColourButtonWidget(const UnitLayout& layout, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  StateColours normal_, over_, pressed_;
  bool hovering_ = false;
};

class ReportListWidget : public QTreeWidget {
 public:
  ReportListWidget(UnitId id, QWidget* parent) : QTreeWidget(parent), id_(std::move(id)) {}
  // Set while the program changes rows or the selection: only the player's
  // own choices raise the selection event.
  bool programChange = false;

 protected:
  void mousePressEvent(QMouseEvent*) override;

 private:
  UnitId id_;
};

class ShapeBoxWidget : public QWidget {
 public:
  ShapeBoxWidget(Colour colour, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor colour_;
};

class GroupBoxWidget : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
};

// Runs the unit's own handler for the press; false when it has none, so the
// press goes on to what lies behind.
bool HandlePress(const UnitId& id, QMouseEvent* e, QPoint offset = {});

QColor ToQColor(Colour colour);
bool IsDefault(Colour colour);
QFont ToQFont(const FontSpec& font);
// Ctrl 1, Shift 2, Alt 4, as handlers receive them.
int KeyState(Qt::KeyboardModifiers modifiers);

}  // namespace ui
