// Test mode: a scripted desktop in Qt's place, and the scripted player's way
// into the windows.
#include "ui_testing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "desktop_qt.h"
#include "sound.h"
#include "ui_internal.h"
#include "ui_widgets.h"

namespace {

using ui_test::Failure;
using ui_test::Hooks;

// The event loop that Wait is running, or null. RunFromQt quits it through StopWaiting, so a
// handler's exception ends the wait at once instead of after the full delay; Wait saves and
// restores the outer value, so nested waits each quit their own loop.
QEventLoop*& WaitLoop() {
  static QEventLoop* loop = nullptr;
  return loop;
}

// With no Wait running it does nothing, and the exception stays pending until the next Wait or
// RethrowPending.
void StopWaiting() {
  if (WaitLoop()) WaitLoop()->quit();
}

// Gives the shown hook every label, transparent label and hyperlink box as role and current Qt
// text (empty when the widget is no QLabel), and, for modal windows only, the captions flagged
// captionWritten.
ui_test::ShownInfo Describe(const ui::WinRec& rec) {
  ui_test::ShownInfo info;
  info.role = rec.layout.role;
  info.modal = rec.modal;
  for (const ui::UnitRec& unit : rec.units) {
    UnitKind k = unit.layout->kind;
    if (k != UnitKind::Label && k != UnitKind::TransparentLabel && k != UnitKind::HyperlinkBox) continue;
    auto* label = qobject_cast<QLabel*>(unit.widget.data());
    std::string caption = label ? label->text().toStdString() : std::string();
    info.captions.emplace_back(unit.layout->role, caption);
    if (unit.captionWritten && rec.modal) info.written.push_back(caption);
  }
  return info;
}

// Records every sound asked for and still plays it.
class RecordedSounds : public SoundOutput {
 public:
  // Each sound name goes to the hook first and then to the real audio device; a null hook only
  // skips the record.
  explicit RecordedSounds(std::function<void(const std::string&)> record) : record_(std::move(record)) {}
  void PlayFile(const std::string& file, int times) override {
    if (record_) record_(file);
    AudioDevice().PlayFile(file, times);
  }
  void PlayHeld(const std::string& name, const std::string& wavBytes) override {
    if (record_) record_(name);
    AudioDevice().PlayHeld(name, wavBytes);
  }

 private:
  std::function<void(const std::string&)> record_;
};

// The desktop of the tests: what would wait for a person asks the player,
// what would reach outside the program is recorded, and the program's end
// and its message loop unwind to the player.
class ScriptedDesktop : public ui::QtDesktop {
 public:
  // sounds_ copies hooks_.sound, which works only because hooks_ is declared, and so built, before
  // sounds_.
  explicit ScriptedDesktop(Hooks hooks) : hooks_(std::move(hooks)), sounds_(hooks_.sound) {}

  // Both throw instead of looping or exiting, so control unwinds out of the program with
  // MessageLoopReached or with ProgramEnded carrying the exit code.
  void RunMessageLoop() override { throw ui_test::MessageLoopReached{}; }
  [[noreturn]] void EndProgram(int code) override { throw ui_test::ProgramEnded{code}; }

  // An exception is kept for the player, which throws it again from its
  // action; the handlers Qt calls after it has lost control do not run.
  void RunFromQt(const std::function<void()>& work) override {
    // Only the first exception is kept, and it stays until TakePending clears it.
    if (pending_) return;
    try {
      work();
    } catch (...) {
      // Catching everything keeps the exception from crossing Qt's event dispatch; stopping the
      // wait lets Wait return and rethrow promptly.
      pending_ = std::current_exception();
      StopWaiting();
    }
  }

  void RunModal(ui::WinRec& window) override {
    // No nested event loop runs: answerWindow drives the window, and its predicate reads
    // window.closed live, so the hook can stop once the player's actions close it.
    hooks_.answerWindow(window.layout.role, [&window] { return !window.closed; });
  }

  void WindowShown(ui::WinRec& window) override {
    // Qt's own showing runs first, so the texts Describe reads are already in the widgets.
    QtDesktop::WindowShown(window);
    if (hooks_.shown) hooks_.shown(Describe(window));
  }

  // Nothing waits for the offscreen screen's drawing.
  void AfterDrawn(ui::WinRec&, std::function<void()> work) override { work(); }

  // Only counted for DragsStarted; no drag begins.
  void StartDrag(ui::WinRec&) override { ++drags_; }

  int MessageBox(const std::string& text, int style) override { return hooks_.messageBox(text, style); }

  std::optional<std::string> ChooseFile(const ui::FileDialogSetup& setup) override {
    // An empty optional from the hook means cancel and passes through unchanged. With
    // defaultSuffix sav, save1 becomes save1.sav while save1.dat is kept.
    std::optional<std::string> chosen = hooks_.fileDialog(setup.role);
    // As Qt's dialog does: a name without a suffix gets the default one.
    if (chosen && !setup.defaultSuffix.empty() && QFileInfo(QString::fromStdString(*chosen)).suffix().isEmpty()) {
      *chosen += "." + setup.defaultSuffix;
    }
    return chosen;
  }

  // Recorded instead of launched; OpenedAddresses hands out a copy.
  void OpenAddress(const std::string& address) override { opened_.push_back(address); }
  void GrabHotKey(int, int) override {}
  // With no override set, the real screen's width is given.
  int ScreenWidth() override { return screenWidth_ ? *screenWidth_ : QtDesktop::ScreenWidth(); }

  // Clears pending_ as it returns it, so each exception is thrown again at most once.
  std::exception_ptr TakePending() { return std::exchange(pending_, nullptr); }
  std::optional<int> screenWidth_;
  std::vector<std::string> opened_;
  int drags_ = 0;
  RecordedSounds& Sounds() { return sounds_; }

 private:
  Hooks hooks_;
  RecordedSounds sounds_;
  std::exception_ptr pending_;
};

// The single active test desktop, null outside test mode. ui::UseDesktop and UseSoundOutput point
// into it, so LeaveTestMode unhooks both before resetting it.
std::unique_ptr<ScriptedDesktop>& Active() {
  static std::unique_ptr<ScriptedDesktop> desktop;
  return desktop;
}

// Throws logic_error outside test mode instead of dereferencing null.
ScriptedDesktop& Desktop() {
  if (!Active()) throw std::logic_error("the window layer is not in test mode");
  return *Active();
}

// Outside test mode there is nothing pending, so it returns quietly instead of throwing as Desktop
// does.
void RethrowFromQt() {
  if (!Active()) return;
  if (std::exception_ptr e = Active()->TakePending()) std::rethrow_exception(e);
}

// The window, shown and loaded, or a failure naming what is missing.
std::shared_ptr<ui::WinRec> ShownWindow(const std::string& window) {
  // The record must exist, be shown and not closed; a modal window blocking it also fails, naming
  // the modal's role, since real input would not reach it either.
  auto rec = ui::FindWindow(window.c_str());
  if (!rec || !rec->shown || rec->closed) throw Failure("window " + window + " is not shown");
  if (auto modal = ui::BlockedBy(rec->widget)) {
    throw Failure("window " + window + " takes no input while " + modal->layout.role + " is open");
  }
  return rec;
}

ui::UnitRec& ShownUnit(ui::WinRec& rec, const std::string& role) {
  // A unit with a null widget passes the visibility check; one with a widget must be visible
  // relative to its window and enabled.
  ui::UnitRec* unit = ui::FindUnit(rec, role);
  if (!unit) throw Failure("window " + rec.layout.role + " has no unit " + role);
  if (unit->widget && (!unit->widget->isVisibleTo(rec.widget) || !unit->widget->isEnabled())) {
    throw Failure(rec.layout.role + "." + role + " is hidden or disabled");
  }
  return *unit;
}

// In Press, units of these kinds that have no handler of their own pass a left press on to the
// window.
bool LetsPressesThrough(UnitKind k) {
  return k == UnitKind::Label || k == UnitKind::TransparentLabel || k == UnitKind::PictureBox ||
         k == UnitKind::GroupBox || k == UnitKind::ShapeBox;
}

// Keeps the timers' ticks back while the player runs the event loop over
// what is queued: a timer ticks when the test waits or ticks it.
class HoldTimers : public QObject {
 protected:
  // Returning true stops delivery of timer events sent to QTimer objects only; every other event
  // passes.
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched);
  }
};

}  // namespace

namespace ui_test {

// Replaces any earlier test desktop, then points the window layer and the sound output at it.
void EnterTestMode(Hooks hooks) {
  Active() = std::make_unique<ScriptedDesktop>(std::move(hooks));
  ui::UseDesktop(Active().get());
  UseSoundOutput(&Active()->Sounds());
}

void LeaveTestMode() {
  // Closing every window and then flushing deletes their widgets while the desktop still exists;
  // hot keys, sound and desktop are unhooked before the desktop object is destroyed.
  for (auto& rec : ui::LoadedWindows()) ui::CloseRecord(*rec);
  FlushEvents();
  ui::ForgetHotKeys();
  UseSoundOutput(nullptr);
  ui::UseDesktop(nullptr);
  Active().reset();
}

void SetScreenWidth(std::optional<int> width) { Desktop().screenWidth_ = width; }
std::vector<std::string> OpenedAddresses() { return Desktop().opened_; }
int DragsStarted() { return Desktop().drags_; }

// Picks the shown, unclosed window with the highest shownOrder, keeping the first one found on a
// tie; an empty string when none is shown.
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

// Only colour buttons, image buttons and hyperlink boxes count. The live text of a QAbstractButton
// replaces the layout caption, an empty caption never matches, and the first match in unit order
// wins.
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
  // Checked only after ShownWindow and ShownUnit, so a click on a hidden or blocked unit fails for
  // that reason first.
  if (k != UnitKind::ColourButton && k != UnitKind::ImageButton && k != UnitKind::HyperlinkBox) {
    throw Failure(window + "." + role + " is not a button");
  }
  ui::ClickUnit(window, role);
}

void Press(const std::string& window, const std::string& role, bool right, int x, int y, int keys) {
  auto rec = ShownWindow(window);
  ui::UnitRec& unit = ShownUnit(*rec, role);
  const UnitLayout& u = *unit.layout;
  // The unit's own handler for this mouse button takes the press with the coordinates unchanged.
  if (right ? u.onRightDown : u.onLeftDown) return ui::PressUnit(window, role, right, x, y, keys);
  // Like the mouse: a unit without its own handler lets the press reach the
  // window, unless it is a control that keeps presses.
  if (right || !LetsPressesThrough(u.kind) || !unit.widget) return;
  // Unit coordinates become window coordinates; a label placed at 10,10 directly in the window and
  // pressed at 5,5 reaches the window at 15,15.
  QPoint at = unit.widget->mapTo(rec->widget, QPoint(x, y));
  ui::PressWindow(window, at.x(), at.y(), keys);
}

void PressWindow(const std::string& window, int x, int y, int keys) {
  // Only checks that the window takes input; which unit lies under the point is not looked at.
  ShownWindow(window);
  ui::PressWindow(window, x, y, keys);
}

void Type(const std::string& window, const std::string& role, const std::string& text) {
  auto rec = ShownWindow(window);
  auto* box = dynamic_cast<ui::EditBoxWidget*>(ShownUnit(*rec, role).widget.data());
  if (!box) throw Failure(window + "." + role + " is not an edit box");
  // Sets the whole text at once through the box's line editor.
  box->line()->setText(QString::fromStdString(text));
}

void ClickRow(const std::string& window, const std::string& role, int row, bool doubleClick) {
  auto rec = ShownWindow(window);
  auto* list = dynamic_cast<ui::ReportListWidget*>(ShownUnit(*rec, role).widget.data());
  if (!list) throw Failure(window + "." + role + " is not a report list");
  // Rows are top-level items counted from 0.
  if (row < 0 || row >= list->topLevelItemCount()) {
    throw Failure(window + "." + role + " has no row " + std::to_string(row));
  }
  QTreeWidgetItem* item = list->topLevelItem(row);
  // programChange is raised around setCurrentItem so the list treats the switch as the program's
  // own; the selection event is then raised once, and only when the row was not already selected.
  if (!item->isSelected()) {
    list->programChange = true;
    list->setCurrentItem(item);
    list->programChange = false;
    ui::RaiseUnitEvent(window, role, &UnitLayout::onSelectionChanged);
  }
  ui::RaiseUnitEvent(window, role, &UnitLayout::onRowClicked);
  if (doubleClick) ui::RaiseUnitEvent(window, role, &UnitLayout::onRowActivated);
}

void PressEnter(const std::string& window) {
  ShownWindow(window);
  ui::PressDefaultButton(window);
}

void PressHotKey(int modifiers, int keyCode) { ui::RaiseHotKey(modifiers, keyCode); }

void Tick(const std::string& window, const std::string& role) {
  auto rec = ui::FindWindow(window.c_str());
  ui::UnitRec* unit = rec ? ui::FindUnit(*rec, role) : nullptr;
  // The window need only be loaded, not shown or unblocked, and the tick handler runs whether or
  // not the timer is running.
  if (!unit || unit->layout->kind != UnitKind::Timer) throw Failure(window + "." + role + " is not a loaded timer");
  ui::RaiseUnitEvent(window, role, &UnitLayout::onTick);
}

void Deactivate(const std::string& window) { ui::WindowDeactivated(window); }

void Wait(int milliseconds) {
  // A pending exception from earlier is thrown before any new wait could hide it.
  RethrowFromQt();
  QEventLoop loop;
  QEventLoop* outer = std::exchange(WaitLoop(), &loop);
  // Negative delays become 0, which still runs one pass of the loop; the timer belongs to loop and
  // goes with it.
  QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
  loop.exec();
  WaitLoop() = outer;
  // Widgets closed during the wait are deleted before any exception caught meanwhile is thrown.
  FlushEvents();
  RethrowFromQt();
}

void RethrowPending() { RethrowFromQt(); }

void FlushEvents() {
  HoldTimers hold;
  QCoreApplication::instance()->installEventFilter(&hold);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // processEvents alone does not delete objects scheduled by deleteLater, so those posted events
  // are sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::instance()->removeEventFilter(&hold);
}

}  // namespace ui_test
