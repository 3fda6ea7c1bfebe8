// Test mode: the scripted player's way into the windows.
#include "ui_testing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "ui_internal.h"
#include "ui_widgets.h"

namespace {

// The hooks of the running test; test mode is on exactly while these are set, from EnterTestMode
// until LeaveTestMode resets them.
std::unique_ptr<ui_test::Hooks>& ActiveHooks() {
  static std::unique_ptr<ui_test::Hooks> hooks;
  return hooks;
}

// The innermost running Wait loop, so StopWaiting can end it early; a nested Wait swaps itself in
// and puts the outer loop back when it returns.
QEventLoop*& WaitLoop() {
  static QEventLoop* loop = nullptr;
  return loop;
}

using ui_test::Failure;

// The window, shown and loaded, or a failure naming what is missing.
std::shared_ptr<ui::WinRec> ShownWindow(const std::string& window) {
  auto rec = ui::FindWindow(window.c_str());
  // A closed record counts as not shown even if its shown flag is still set.
  if (!rec || !rec->shown || rec->closed) throw Failure("window " + window + " is not shown");
  // A window under an open modal one fails too, naming the modal window's role, so a script cannot
  // act past an open dialog.
  if (auto modal = ui::BlockedBy(rec->widget)) {
    throw Failure("window " + window + " takes no input while " + modal->layout.role + " is open");
  }
  return rec;
}

// A unit without a widget passes the check; only a widget's visibility within its window and its
// enabled state are tested.
ui::UnitRec& ShownUnit(ui::WinRec& rec, const std::string& role) {
  ui::UnitRec* unit = ui::FindUnit(rec, role);
  if (!unit) throw Failure("window " + rec.layout.role + " has no unit " + role);
  if (unit->widget && (!unit->widget->isVisibleTo(rec.widget) || !unit->widget->isEnabled())) {
    throw Failure(rec.layout.role + "." + role + " is hidden or disabled");
  }
  return *unit;
}

// Passive units whose left press, when they have no handler of their own, Press forwards to the
// window beneath.
bool LetsPressesThrough(UnitKind k) {
  return k == UnitKind::Label || k == UnitKind::TransparentLabel || k == UnitKind::PictureBox ||
         k == UnitKind::GroupBox || k == UnitKind::ShapeBox;
}

}  // namespace

namespace ui {

bool TestMode() { return ActiveHooks() != nullptr; }
const ui_test::Hooks* TestHooks() { return ActiveHooks().get(); }

// Outside a Wait this does nothing.
void StopWaiting() {
  if (WaitLoop()) WaitLoop()->quit();
}

std::optional<int>& ScreenWidthOverride() {
  static std::optional<int> width;
  return width;
}

std::vector<std::string>& OpenedAddresses() {
  static std::vector<std::string> opened;
  return opened;
}

int& DragCount() {
  static int drags = 0;
  return drags;
}

}  // namespace ui

namespace ui_test {

// Replaces any hooks already installed and starts the recorded addresses and the drag count
// afresh.
void EnterTestMode(Hooks hooks) {
  ActiveHooks() = std::make_unique<Hooks>(std::move(hooks));
  ui::OpenedAddresses().clear();
  ui::DragCount() = 0;
}

void LeaveTestMode() {
  // Windows are closed first and the posted events and deferred deletes are then run, so closing
  // completes while the hooks are still in place; any pending exception is taken and dropped.
  for (auto& rec : ui::LoadedWindows()) ui::CloseRecord(*rec);
  FlushEvents();
  ui::ForgetHotKeys();
  ui::TakePendingException();
  ui::ScreenWidthOverride().reset();
  ActiveHooks().reset();
}

void SetScreenWidth(std::optional<int> width) { ui::ScreenWidthOverride() = width; }
std::vector<std::string> OpenedAddresses() { return ui::OpenedAddresses(); }
int DragsStarted() { return ui::DragCount(); }

// The shown, unclosed window with the highest shownOrder wins; an empty string means none is
// shown.
std::string TopWindow() {
  std::shared_ptr<ui::WinRec> top;
  for (auto& rec : ui::LoadedWindows()) {
    if (rec->shown && !rec->closed && (!top || rec->shownOrder > top->shownOrder)) top = rec;
  }
  return top ? top->layout.role : std::string();
}

bool IsShown(const std::string& window) {
  auto rec = ui::FindWindow(window.c_str());
  return rec && rec->shown && !rec->closed;
}

// Needs the window loaded but not shown; a unit matches by role or by caption, the widget's
// current text replacing the layout caption, and an empty caption never matches.
std::optional<std::string> FindButton(const std::string& window, const std::string& captionOrRole) {
  auto rec = ui::FindWindow(window.c_str());
  if (!rec) return std::nullopt;
  for (const ui::UnitRec& unit : rec->units) {
    const UnitLayout& u = *unit.layout;
    const bool button = u.kind == UnitKind::ColourButton || u.kind == UnitKind::ImageButton ||
                        u.kind == UnitKind::HyperlinkBox;
    if (!button) continue;
    std::string caption = u.caption;
    if (auto* b = qobject_cast<QAbstractButton*>(unit.widget.data())) caption = b->text().toStdString();
    if (u.role == captionOrRole || (!caption.empty() && caption == captionOrRole)) return u.role;
  }
  return std::nullopt;
}

void Click(const std::string& window, const std::string& role) {
  auto rec = ShownWindow(window);
  ui::UnitRec& unit = ShownUnit(*rec, role);
  UnitKind k = unit.layout->kind;
  // Only the three button kinds can be clicked; any other unit is a failure, not a silent no-op.
  if (k != UnitKind::ColourButton && k != UnitKind::ImageButton && k != UnitKind::HyperlinkBox) {
    throw Failure(window + "." + role + " is not a button");
  }
  ui::ClickUnit(window, role);
}

void Press(const std::string& window, const std::string& role, bool right, int x, int y, int keys) {
  auto rec = ShownWindow(window);
  ui::UnitRec& unit = ShownUnit(*rec, role);
  const UnitLayout& u = *unit.layout;
  // A unit with a handler for that button gets the press at x, y in its own coordinates.
  if (right ? u.onRightDown : u.onLeftDown) return ui::PressUnit(window, role, right, x, y, keys);
  // Like the mouse: a unit without its own handler lets the press reach the
  // window, unless it is a control that keeps presses.
  if (right || !LetsPressesThrough(u.kind) || !unit.widget) return;
  // Unit coordinates become window coordinates, e.g. a press at (3, 4) on a label placed at (20,
  // 30) in the window reaches it at (23, 34).
  QPoint at = unit.widget->mapTo(rec->widget, QPoint(x, y));
  ui::PressWindow(window, at.x(), at.y(), keys);
}

void PressWindow(const std::string& window, int x, int y, int keys) {
  ShownWindow(window);
  ui::PressWindow(window, x, y, keys);
}

void Type(const std::string& window, const std::string& role, const std::string& text) {
  auto rec = ShownWindow(window);
  auto* box = dynamic_cast<ui::EditBoxWidget*>(ShownUnit(*rec, role).widget.data());
  if (!box) throw Failure(window + "." + role + " is not an edit box");
  // The whole text is set at once rather than typed key by key, so the number-entry key filter is
  // not applied.
  box->line()->setText(QString::fromStdString(text));
}

void ClickRow(const std::string& window, const std::string& role, int row, bool doubleClick) {
  auto rec = ShownWindow(window);
  auto* list = dynamic_cast<ui::ReportListWidget*>(ShownUnit(*rec, role).widget.data());
  if (!list) throw Failure(window + "." + role + " is not a report list");
  if (row < 0 || row >= list->topLevelItemCount()) {
    throw Failure(window + "." + role + " has no row " + std::to_string(row));
  }
  QTreeWidgetItem* item = list->topLevelItem(row);
  // programChange is held true around the selection change, and SelectionChanged is raised here
  // explicitly, only when the row was not selected already.
  if (!item->isSelected()) {
    list->programChange = true;
    list->setCurrentItem(item);
    list->programChange = false;
    ui::SelectionChanged(window, role);
  }
  // The click is reported every time; a double click adds an activation after it.
  ui::RowClicked(window, role);
  if (doubleClick) ui::RowActivated(window, role);
}

void PressEnter(const std::string& window) {
  ShownWindow(window);
  ui::PressDefaultButton(window);
}

void PressHotKey(int modifiers, int keyCode) { ui::RaiseHotKey(modifiers, keyCode); }

void Tick(const std::string& window, const std::string& role) {
  // Unlike the other actions, a timer need only be loaded, not shown.
  auto rec = ui::FindWindow(window.c_str());
  ui::UnitRec* unit = rec ? ui::FindUnit(*rec, role) : nullptr;
  if (!unit || unit->layout->kind != UnitKind::Timer) throw Failure(window + "." + role + " is not a loaded timer");
  ui::TickUnit(window, role);
}

void Deactivate(const std::string& window) { ui::WindowDeactivated(window); }

void Wait(int milliseconds) {
  // An exception left by an earlier handler is thrown before waiting; one raised during the wait
  // is thrown after it.
  if (std::exception_ptr e = ui::TakePendingException()) std::rethrow_exception(e);
  QEventLoop loop;
  QEventLoop* outer = std::exchange(WaitLoop(), &loop);
  // A negative time waits zero milliseconds, ending the loop on the next pass.
  QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
  loop.exec();
  WaitLoop() = outer;
  // Events posted by what ran during the wait are delivered before returning.
  FlushEvents();
  if (std::exception_ptr e = ui::TakePendingException()) std::rethrow_exception(e);
}

void RethrowPending() {
  if (std::exception_ptr e = ui::TakePendingException()) std::rethrow_exception(e);
}

void FlushEvents() {
  QCoreApplication::sendPostedEvents();
  // Deferred deletions are sent by a call of their own, after the other posted events.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace ui_test
