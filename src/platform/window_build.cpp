// Builds a window's widgets from its layout.
#include <QApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "ui_internal.h"
#include "ui_picture_box.h"
#include "ui_widgets.h"

namespace ui {
namespace {

// Copies into the palette only the colours the layout sets, so a default text or back colour keeps
// the style's own. With fill, a set back colour also makes the widget paint its background itself.
void SetColours(QWidget* w, QPalette::ColorRole textRole, QPalette::ColorRole backRole,
                const StateColours& colours, bool fill) {
  QPalette p = w->palette();
  if (!IsDefault(colours.text)) p.setColor(textRole, ToQColor(colours.text));
  if (!IsDefault(colours.back)) p.setColor(backRole, ToQColor(colours.back));
  w->setPalette(p);
  if (fill && !IsDefault(colours.back)) w->setAutoFillBackground(true);
}

// Any alignment other than Centre or Right, Left included, becomes left.
Qt::Alignment Horizontal(Align a) {
  return a == Align::Centre ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
}

// The caption is shown as plain text, so any markup in it appears literally, and it sits at the
// top of the unit. Only a Label fills its back colour. A TransparentLabel gets the same palette
// but leaves its background unpainted, so what lies behind shows through.
QWidget* MakeLabel(const UnitLayout& u, const UnitId& id, QWidget* parent) {
  auto* label = new LabelWidget(id, parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(u.caption));
  label->setAlignment(Horizontal(u.align) | Qt::AlignTop);
  label->setWordWrap(u.wordWrap);
  SetColours(label, QPalette::WindowText, QPalette::Window, u.normal, u.kind == UnitKind::Label);
  return label;
}

// Builds a flat, single-selection, read-only report list with one header section per layout
// column.
QWidget* MakeList(const UnitLayout& u, const UnitId& id, QWidget* parent) {
  auto* list = new ReportListWidget(id, parent);
  // Set before the columns exist: left unset, the header measures the widest
  // glyph of the font for every column, which is slow for Chinese fonts.
  list->header()->setMinimumSectionSize(1);
  list->setColumnCount(static_cast<int>(u.columns.size()));
  QStringList titles;
  for (const Column& c : u.columns) titles << QString::fromStdString(c.title);
  list->setHeaderLabels(titles);
  list->setHeaderHidden(!u.headerRow);
  {
    // Unheard by the list: each width would start a timer that lays the rows
    // out, measuring them in their font, even while the list is not shown.
    const QSignalBlocker quiet(list->header());
    for (size_t i = 0; i < u.columns.size(); ++i) list->setColumnWidth(static_cast<int>(i), u.columns[i].width);
  }
  // Columns keep exactly the layout's widths: the last one is not stretched to the list's edge,
  // and the player cannot reorder them.
  list->header()->setStretchLastSection(false);
  list->header()->setSectionsMovable(false);
  // With no tree decoration or indent, column 0 starts at the left edge like every other column.
  list->setRootIsDecorated(false);
  list->setIndentation(0);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setFrameShape(u.border ? QFrame::StyledPanel : QFrame::NoFrame);
  SetColours(list, QPalette::Text, QPalette::Base, u.normal, false);
  // The roles are copied into the handlers by value, because the id passed in is a temporary made
  // in BuildWindow's loop.
  const std::string window = id.window, role = id.role;
  // ListInsertRow, ListDeleteRow and ListClear set programChange, so selection changes they cause
  // are dropped here. Only the player's changes reach onSelectionChanged.
  QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [list, window, role] {
    if (!list->programChange) FromQt([&] { RaiseUnitEvent(window, role, &UnitLayout::onSelectionChanged); });
  });
  QObject::connect(list, &QTreeWidget::itemClicked, list,
                   [window, role] { FromQt([&] { RaiseUnitEvent(window, role, &UnitLayout::onRowClicked); }); });
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, list,
                   [window, role] { FromQt([&] { RaiseUnitEvent(window, role, &UnitLayout::onRowActivated); }); });
  return list;
}

// Returns the widget for the unit's kind, or nullptr for a timer, file dialog or compressor, and
// BuildWindow then skips placing it. A timer is recorded in rec instead, so CloseRecord can stop
// it.
QWidget* MakeUnit(const UnitLayout& u, const UnitId& id, QWidget* parent, UnitRec& rec) {
  switch (u.kind) {
    case UnitKind::Label:
    case UnitKind::TransparentLabel:
      return MakeLabel(u, id, parent);
    case UnitKind::EditBox: {
      auto* box = new EditBoxWidget(u, parent);
      // An edit box's colours go on its inner line, which is what draws the text.
      SetColours(box->line(), QPalette::Text, QPalette::Base, u.normal, false);
      return box;
    }
    case UnitKind::PictureBox: {
      auto* box = new PictureBoxWidget(id, u.displayMode, parent);
      SetColours(box, QPalette::WindowText, QPalette::Window, u.normal, true);
      // Only the first listed picture is shown when the window is built.
      if (!u.pictures.empty()) box->SetPicture(HeldPicture(u.pictures.front()));
      return box;
    }
    case UnitKind::ImageButton:
    case UnitKind::ColourButton: {
      // Both button kinds share one click path: ClickUnit plays a colour button's sound and then
      // raises onClick.
      QAbstractButton* button = u.kind == UnitKind::ImageButton
                                    ? static_cast<QAbstractButton*>(new ImageButtonWidget(u, parent))
                                    : new ColourButtonWidget(u, parent);
      const std::string window = id.window, role = id.role;
      QObject::connect(button, &QAbstractButton::clicked, button,
                       [window, role] { FromQt([&] { ClickUnit(window, role); }); });
      return button;
    }
    case UnitKind::ReportList:
      return MakeList(u, id, parent);
    case UnitKind::ShapeBox:
      // The shape's colour is the text colour, or the back colour when the text colour is default.
      return new ShapeBoxWidget(IsDefault(u.normal.text) ? u.normal.back : u.normal.text, parent);
    case UnitKind::GroupBox: {
      auto* box = new GroupBoxWidget(QString::fromStdString(u.caption), parent);
      SetColours(box, QPalette::WindowText, QPalette::Window, u.normal, false);
      return box;
    }
    case UnitKind::HyperlinkBox: {
      auto* link = new HyperlinkWidget(id, u, parent);
      link->setTextFormat(Qt::PlainText);
      link->setText(QString::fromStdString(u.caption));
      return link;
    }
    case UnitKind::Timer: {
      auto* timer = new QTimer(parent);
      rec.timer = timer;
      const std::string window = id.window, role = id.role;
      QObject::connect(timer, &QTimer::timeout, timer,
                       [window, role] { FromQt([&] { RaiseUnitEvent(window, role, &UnitLayout::onTick); }); });
      // A period of zero or less leaves the timer created but not started.
      if (u.period > 0) timer->start(u.period);
      return nullptr;
    }
    case UnitKind::FileDialog:
    case UnitKind::Compressor:
      return nullptr;
  }
  return nullptr;
}

bool IsButton(UnitKind k) { return k == UnitKind::ImageButton || k == UnitKind::ColourButton; }

}  // namespace

// Creates the window's top-level widget, then each unit in layout order, then the tab order. A
// unit naming a parent finds it only if that parent comes earlier in the layout and has a widget;
// otherwise the unit goes directly on the window.
void BuildWindow(WinRec& rec, QWidget* owner) {
  const WindowLayout& layout = rec.layout;
  auto* window = new WindowWidget(layout.role, owner);
  rec.widget = window;
  window->setObjectName(QString::fromStdString(layout.role));
  // Kept off so that a close does not delete the widget under the record; CloseRecord hides it and
  // deletes it later itself.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  // A modal window is a dialog, which the desktop keeps above its owner.
  const Qt::WindowType type = rec.modal ? Qt::Dialog : Qt::Window;
  if (layout.frame == FrameKind::None) {
    window->setWindowFlags(type | Qt::FramelessWindowHint);
    // A frameless window is fixed at exactly the layout size.
    window->setFixedSize(layout.width, layout.height);
  } else {
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // The layouts give outer sizes: leave room for the borders and title bar.
    window->setFixedSize(std::max(1, layout.width - 6), std::max(1, layout.height - 22));
  }
  window->setWindowTitle(QString::fromStdString(layout.title));
  if (!IsDefault(layout.back)) {
    QPalette p = window->palette();
    p.setColor(QPalette::Window, ToQColor(layout.back));
    window->setPalette(p);
    window->setAutoFillBackground(true);
  }
  if (!layout.background.empty()) window->SetBackgroundPicture(HeldPicture(layout.background));

  // Sized once up front, so the UnitRec addresses that FindUnit returns stay valid while later
  // units look up their parents.
  rec.units.resize(layout.units.size());
  std::vector<std::pair<int, QWidget*>> focusStops;
  for (size_t i = 0; i < layout.units.size(); ++i) {
    const UnitLayout& u = layout.units[i];
    UnitRec& unit = rec.units[i];
    unit.layout = &u;
    unit.width = u.width;
    // If two units share a role, the later one wins the lookup.
    rec.byRole[u.role] = i;
    QWidget* parent = window;
    if (!u.parent.empty()) {
      UnitRec* holder = FindUnit(rec, u.parent);
      if (holder && holder->widget) parent = holder->widget;
    }
    QWidget* w = MakeUnit(u, UnitId{layout.role, u.role}, parent, unit);
    if (!w) continue;
    unit.widget = w;
    w->setObjectName(QString::fromStdString(u.name));
    // Negative layout sizes are clamped to zero.
    w->setGeometry(u.left, u.top, std::max(0, u.width), std::max(0, u.height));
    // A font is set only when the layout departs from the default: a face, a pixel size, or a
    // weight other than 400.
    if (u.font.face || u.font.pixels > 0 || u.font.weight != 400) w->setFont(ToQFont(u.font));
    if (u.handPointer) w->setCursor(HandCursor());
    // A picture box narrower than one pixel starts hidden.
    if (u.hidden || (u.kind == UnitKind::PictureBox && u.width < 1)) w->setHidden(true);
    // A unit with a focus order takes Tab focus. Without one, a button never takes focus, an edit
    // box or report list takes it only on click, and any other kind keeps its widget's default.
    if (u.focusOrder >= 0) {
      w->setFocusPolicy(Qt::StrongFocus);
      focusStops.emplace_back(u.focusOrder, w);
    } else if (IsButton(u.kind)) {
      w->setFocusPolicy(Qt::NoFocus);
    } else if (u.kind == UnitKind::EditBox || u.kind == UnitKind::ReportList) {
      w->setFocusPolicy(Qt::ClickFocus);
    }
    // An edit box's focus lands on its inner line, so the line gets the same policy as the box.
    if (auto* box = dynamic_cast<EditBoxWidget*>(w)) box->line()->setFocusPolicy(w->focusPolicy());
  }
  // A stable sort keeps layout order among equal focus orders. Example: focus orders 2, 0, 2 give
  // the second unit first, then the first and third units in layout order.
  std::stable_sort(focusStops.begin(), focusStops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < focusStops.size(); ++i) {
    QWidget::setTabOrder(focusStops[i - 1].second, focusStops[i].second);
  }
  // The unit with the lowest focus order starts with focus.
  if (!focusStops.empty()) focusStops.front().second->setFocus();
}

}  // namespace ui
