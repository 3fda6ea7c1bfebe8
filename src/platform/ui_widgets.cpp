#include "ui_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "text.h"
#include "ui_internal.h"

namespace ui {
namespace {

const UnitLayout* LayoutOf(const UnitId& id) {
  auto window = FindWindow(id.window.c_str());
  if (!window) return nullptr;
  UnitRec* unit = FindUnit(*window, id.role);
  return unit ? unit->layout : nullptr;
}

AnimationPtr PictureAt(const std::vector<std::string>& files, size_t i) {
  return i < files.size() ? HeldPicture(files[i]) : nullptr;
}

}  // namespace

bool HandlePress(const UnitId& id, QMouseEvent* e, QPoint offset) {
  bool right = e->button() == Qt::RightButton;
  if (e->button() != Qt::LeftButton && !right) return false;
  const UnitLayout* layout = LayoutOf(id);
  if (!layout || !(right ? layout->onRightDown : layout->onLeftDown)) return false;
  QPoint at = e->position().toPoint() + offset;
  int keys = KeyState(e->modifiers());
  e->accept();
  FromQt([&] { PressUnit(id.window, id.role, right, at.x(), at.y(), keys); });
  return true;
}

QColor ToQColor(Colour c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
bool IsDefault(Colour c) { return (c & 0xFF000000u) != 0; }

QFont ToQFont(const FontSpec& spec) {
  QFont font = QApplication::font();
  if (spec.face) font.setFamily(QString::fromUtf8(spec.face));
  if (spec.pixels > 0) font.setPixelSize(spec.pixels);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 100, 900)));
  return font;
}

int KeyState(Qt::KeyboardModifiers m) {
  return (m & Qt::ControlModifier ? 1 : 0) | (m & Qt::ShiftModifier ? 2 : 0) |
         (m & Qt::AltModifier ? 4 : 0);
}

// ---- window ----

WindowWidget::WindowWidget(std::string role, QWidget* owner)
    : QWidget(owner, Qt::Window), role_(std::move(role)) {}

void WindowWidget::SetBackgroundPicture(AnimationPtr picture) {
  background_ = std::move(picture);
  update();
}

void WindowWidget::ShapeFromPicture(AnimationPtr picture, QRgb key) {
  shapePicture_ = std::move(picture);
  shapeKey_ = key;
  if (isVisible()) ApplyShape();
}

void WindowWidget::ApplyShape() {
  if (!shapePicture_) return;
  const QBitmap mask = std::exchange(shapePicture_, nullptr)->MaskOutside(shapeKey_);
  if (!mask.isNull()) setMask(mask);
}

// Sent before the window is mapped, so it never appears unshaped.
void WindowWidget::showEvent(QShowEvent* e) {
  ApplyShape();
  QWidget::showEvent(e);
}

void WindowWidget::paintEvent(QPaintEvent*) {
  if (afterFirstPaint_) QTimer::singleShot(0, this, std::exchange(afterFirstPaint_, nullptr));
  if (!background_ || background_->frames().empty()) return;
  QPainter painter(this);
  painter.drawTiledPixmap(rect(), background_->frames().front());
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  QPoint at = e->position().toPoint();
  int keys = KeyState(e->modifiers());
  pressedAt_ = e->globalPosition().toPoint();
  // A drag whose release went astray ends here; the press may start another.
  dragFrom_.reset();
  following_ = false;
  FromQt([&] { PressWindow(role_, at.x(), at.y(), keys); });
}

void WindowWidget::MoveOnDrag() {
  // Where the press was, not where the pointer is now: by now it may have
  // gone on.
  dragFrom_ = pressedAt_;
  windowFrom_ = pos();
}

// The window is moved here for the whole drag, not handed to the desktop's
// own move: window managers start theirs from where the button went down,
// so the window would jump back by what it had already followed.
void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!dragFrom_ || !(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
  const QPoint travelled = e->globalPosition().toPoint() - *dragFrom_;
  if (!following_ && travelled.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return;
  following_ = true;
  move(windowFrom_ + travelled);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
  dragFrom_.reset();
  following_ = false;
  QWidget::mouseReleaseEvent(e);
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    bool pressed = false;
    FromQt([&] { pressed = PressDefaultButton(role_); });
    if (pressed) return;
  }
  QWidget::keyPressEvent(e);
}

void WindowWidget::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
    // Only for this very window: a closed one may have been loaded again.
    auto window = FindWindow(role_.c_str());
    if (window && window->widget == this) {
      std::string role = role_;
      FromQt([&] { WindowDeactivated(role); });
    }
  }
  QWidget::changeEvent(e);
}

bool WindowWidget::event(QEvent* e) {
  const bool done = QWidget::event(e);
  // Qt writes the system title when the window is created and at each change.
  if (e->type() == QEvent::WindowTitleChange || e->type() == QEvent::Show) ClearSystemTitle(this);
  return done;
}

void WindowWidget::closeEvent(QCloseEvent* e) {
  // A close request of the window system (Alt+F4, a close box: on X11 the
  // WM_DELETE_WINDOW message) that the program did not make itself. The one
  // rule: a window whose layout names a closing button gets that button
  // pressed, so the request does exactly what the player's own click would
  // (a dialog's OK or cancel, the result's close with its question, the main
  // window's end of the program); any other window simply closes. A window
  // whose input a modal window has takes no request at all.
  if (BlockedBy(this)) return e->ignore();
  auto window = FindWindow(role_.c_str());
  const bool current = window && window->widget == this && !window->closed;
  if (current && !window->layout.closingButton.empty()) {
    e->ignore();
    // Copied: the click may close this window and free its layout.
    const std::string role = role_, button = window->layout.closingButton;
    FromQt([&] { ClickUnit(role, button); });
    return;
  }
  e->accept();
  if (current) CloseRecord(*window);
  if (LoadedWindows().empty()) QCoreApplication::quit();
}

// ---- labels ----

void LabelWidget::mousePressEvent(QMouseEvent* e) {
  if (!HandlePress(id_, e)) QLabel::mousePressEvent(e);
}

// Wrapped texts are laid out as the layouts were measured: lines one pixel
// apart (the fonts' own line spacing would push the last lines of a full
// label out of it) and blanks half as wide as a Chinese character (the
// introduction's run of blanks is what ends its first paragraph).
void LabelWidget::paintEvent(QPaintEvent* e) {
  if (!wordWrap()) return QLabel::paintEvent(e);
  QPainter painter(this);
  if (autoFillBackground()) painter.fillRect(rect(), palette().color(backgroundRole()));
  QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QString shown = text();
  shown.replace(QLatin1Char(' '), QChar(0x2002));  // en space: half an em, still a break
  QTextLayout layout(shown, font());
  layout.setTextOption(option);
  const QFontMetrics metrics(font());
  const int step = std::min(metrics.lineSpacing(), std::max(font().pixelSize(), metrics.ascent()) + 1);
  int y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width());
    line.setPosition(QPointF(0, y));
    y += step;
  }
  layout.endLayout();
  painter.setPen(palette().color(foregroundRole()));
  layout.draw(&painter, QPointF(0, 0));
}

HyperlinkWidget::HyperlinkWidget(UnitId id, const UnitLayout& layout, QWidget* parent)
    : QLabel(parent), id_(std::move(id)), plain_(layout.normal.text), over_(layout.linkOver),
      pressed_(layout.linkPressed) {
  Tint(plain_);
}

void HyperlinkWidget::Tint(Colour colour) {
  if (IsDefault(colour)) colour = plain_;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, IsDefault(colour) ? QColor(Qt::blue) : ToQColor(colour));
  setPalette(p);
}

void HyperlinkWidget::enterEvent(QEnterEvent*) { Tint(over_); }
void HyperlinkWidget::leaveEvent(QEvent*) { Tint(plain_); }

void HyperlinkWidget::mousePressEvent(QMouseEvent* e) {
  if (HandlePress(id_, e)) return;
  if (e->button() == Qt::LeftButton) Tint(pressed_);
}

void HyperlinkWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  Tint(over_);
  if (rect().contains(e->position().toPoint())) {
    FromQt([&] { ClickUnit(id_.window, id_.role); });
  }
}

// ---- edit box ----

void EditLine::keyPressEvent(QKeyEvent* e) {
  const QString typed = e->text();
  if (numberEntry_ && typed.size() == 1 && typed[0].isPrint() && !typed[0].isDigit() &&
      typed[0] != '-' && typed[0] != '.' && !(e->modifiers() & Qt::ControlModifier)) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

namespace {

// One arrow of a number box: a solid triangle in the box's text colour on
// its background, drawn the other way round while pressed.
class ArrowButton : public QAbstractButton {
 public:
  ArrowButton(bool up, QColor ink, QColor paper, QWidget* parent)
      : QAbstractButton(parent), up_(up), ink_(ink), paper_(paper) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const bool down = isDown();
    const QColor back = down ? ink_ : paper_, fore = down ? paper_ : ink_;
    painter.fillRect(rect(), back);
    painter.setPen(ink_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // As tall as half its width, as large as the button allows.
    const int half = std::max(2, std::min(width() - 6, 2 * (height() - 3)) / 2);
    const int cx = width() / 2, top = (height() - half) / 2, bottom = top + half;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fore);
    QPolygon arrow;
    if (up_) {
      arrow << QPoint(cx - half, bottom) << QPoint(cx + half, bottom) << QPoint(cx, top);
    } else {
      arrow << QPoint(cx - half, top) << QPoint(cx + half, top) << QPoint(cx, bottom);
    }
    painter.drawPolygon(arrow);
  }

 private:
  bool up_;
  QColor ink_, paper_;
};

}  // namespace

EditBoxWidget::EditBoxWidget(const UnitLayout& layout, QWidget* parent)
    : QWidget(parent), line_(new EditLine(layout.numberEntry, this)),
      lower_(std::min(layout.lower, layout.upper)), upper_(std::max(layout.lower, layout.upper)) {
  // The box's font reaches its line only once the box is shown: every font
  // change lays the text out anew, loading the font, and a window built
  // behind the title menu should not pay for that before the menu is drawn.
  QFont held = line_->font();
  held.setResolveMask(QFont::AllPropertiesResolved);
  line_->setFont(held);
  line_->setFrame(layout.border);
  Qt::Alignment align = layout.align == Align::Centre  ? Qt::AlignHCenter
                        : layout.align == Align::Right ? Qt::AlignRight
                                                       : Qt::AlignLeft;
  line_->setAlignment(align | Qt::AlignVCenter);
  setFocusProxy(line_);
  if (layout.arrows) {
    arrows_ = new QWidget(this);
    // Drawn in the box's own colours: the style's pale arrows vanish on a
    // light box in a dark window.
    const QColor ink = IsDefault(layout.normal.text) ? QColor(Qt::black) : ToQColor(layout.normal.text);
    const QColor paper = IsDefault(layout.normal.back) ? QColor(Qt::white) : ToQColor(layout.normal.back);
    auto* up = new ArrowButton(true, ink, paper, arrows_);
    auto* down = new ArrowButton(false, ink, paper, arrows_);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(up), static_cast<QAbstractButton*>(down)}) {
      b->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(up, &QAbstractButton::clicked, this, [this] { Step(1); });
    QObject::connect(down, &QAbstractButton::clicked, this, [this] { Step(-1); });
  }
}

void EditBoxWidget::Step(int step) {
  int64_t n = TruncateToInt64(ToNumber(line_->text().toStdString()));
  n = std::clamp<int64_t>(n + step, lower_, upper_);
  line_->setText(QString::number(n));
}

void EditBoxWidget::showEvent(QShowEvent* e) {
  if (line_->testAttribute(Qt::WA_SetFont)) line_->setFont(QFont());
  QWidget::showEvent(e);
}

void EditBoxWidget::resizeEvent(QResizeEvent*) {
  const int arrowWidth = arrows_ ? 16 : 0;
  line_->setGeometry(0, 0, std::max(0, width() - arrowWidth), height());
  if (!arrows_) return;
  arrows_->setGeometry(width() - arrowWidth, 0, arrowWidth, height());
  const auto buttons = arrows_->findChildren<ArrowButton*>();
  const int half = height() / 2;
  if (buttons.size() == 2) {
    buttons[0]->setGeometry(0, 0, arrowWidth, half);
    buttons[1]->setGeometry(0, half, arrowWidth, height() - half);
  }
}

// ---- buttons ----

ImageButtonWidget::ImageButtonWidget(const UnitLayout& layout, QWidget* parent) : QAbstractButton(parent) {
  for (size_t i = 0; i < pictures_.size(); ++i) pictures_[i] = PictureAt(layout.pictures, i);
}

void ImageButtonWidget::paintEvent(QPaintEvent*) {
  // A missing state picture falls back: pressed to mouse over, and every
  // state to normal.
  const AnimationPtr& normal = pictures_[0];
  AnimationPtr shown = normal;
  if (!isEnabled()) {
    if (pictures_[3]) shown = pictures_[3];
  } else if (isDown()) {
    shown = pictures_[2] ? pictures_[2] : pictures_[1] ? pictures_[1] : normal;
  } else if (over_ && pictures_[1]) {
    shown = pictures_[1];
  }
  if (!shown || shown->frames().empty()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, shown->frames().front());
}

void ImageButtonWidget::enterEvent(QEnterEvent*) {
  over_ = true;
  update();
}

void ImageButtonWidget::leaveEvent(QEvent*) {
  over_ = false;
  update();
}

ColourButtonWidget::ColourButtonWidget(const UnitLayout& layout, QWidget* parent)
    : QAbstractButton(parent), normal_(layout.normal), over_(layout.over), pressed_(layout.pressed) {
  setText(QString::fromStdString(layout.caption));
}

void ColourButtonWidget::paintEvent(QPaintEvent*) {
  StateColours state = isDown() ? pressed_ : hovering_ ? over_ : normal_;
  auto pick = [](Colour wanted, Colour fallback, QColor system) {
    if (!IsDefault(wanted)) return ToQColor(wanted);
    if (!IsDefault(fallback)) return ToQColor(fallback);
    return system;
  };
  QPainter painter(this);
  painter.fillRect(rect(), pick(state.back, normal_.back, palette().color(QPalette::Button)));
  painter.setPen(pick(state.text, normal_.text, palette().color(QPalette::ButtonText)));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) {
    painter.setPen(QPen(painter.pen().color(), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void ColourButtonWidget::enterEvent(QEnterEvent*) {
  hovering_ = true;
  update();
}

void ColourButtonWidget::leaveEvent(QEvent*) {
  hovering_ = false;
  update();
}

// ---- report list ----

void ReportListWidget::mousePressEvent(QMouseEvent* e) {
  QTreeWidget::mousePressEvent(e);
  HandlePress(id_, e, viewport()->pos());
}

// ---- shape box ----

ShapeBoxWidget::ShapeBoxWidget(Colour colour, QWidget* parent)
    : QWidget(parent), colour_(IsDefault(colour) ? QColor(Qt::black) : ToQColor(colour)) {}

void ShapeBoxWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (width() <= 1 || height() <= 1) {
    painter.fillRect(rect(), colour_);
  } else {
    painter.setPen(colour_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace ui
