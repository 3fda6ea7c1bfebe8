/*
 * Drives the game's real windows from a test. A Player fixes seeds, ticks and delays, and installs
 * hooks through which the scripted desktop hands it each modal window, message box and file dialog
 * to answer, along with each window shown and each sound played. Planned answers wait in a queue
 * that TakePlanned consumes in order. Actions run through Outermost, which turns program end and
 * the message loop into normal returns and UI failures into PlayerFailure. The records gathered in
 * the hooks are read back by the accessors.
 */
#include "player.h"

#include <QApplication>
#include <QDeadlineTimer>

#include "clock.h"
#include "random.h"
#include "ui_testing.h"
#include "fixed_machine.h"

namespace {

// Holds the single live Player; the constructor refuses a second one.
Player* current = nullptr;

// Starts the platform once per process. The environment variables are set only when the caller has
// not set them, and argc and argv are static so they stay valid after this function returns.
void EnsurePlatform() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  static int argc = 1;
  static char name[] = "brevast-test";
  static char* argv[] = {name, nullptr};
  InitPlatform(argc, argv);
}

// A null handle string becomes an empty one.
std::string Text(const char* s) { return s ? s : ""; }

}  // namespace

Player::Player(uint64_t seed, int64_t ticks) {
  if (current) throw std::logic_error("only one Player at a time");
  EnsurePlatform();
  current = this;
  FixPickedSeeds(seed);
  FixTickCount(ticks);
  SkipDelays(true);
  ui_test::Hooks hooks;
  // Every hook calls back into this Player, so the hooks must be removed with LeaveTestMode before
  // the Player is destroyed.
  hooks.answerWindow = [this](const std::string& role, const std::function<bool()>& open) {
    AnswerWindow(role, open);
  };
  hooks.messageBox = [this](const std::string& text, int style) { return AnswerMessageBoxNow(text, style); };
  hooks.fileDialog = [this](const std::string& dialog) { return AnswerFileNow(dialog); };
  // Texts a window wrote into its labels also go into messages_, after any earlier message-box
  // texts, so there is one ordered record.
  hooks.shown = [this](const ui_test::ShownInfo& info) {
    shown_.push_back(ShownWindow{info.role, info.modal, info.captions});
    messages_.insert(messages_.end(), info.written.begin(), info.written.end());
  };
  hooks.sound = [this](const std::string& sound) { sounds_.push_back(sound); };
  ui_test::EnterTestMode(std::move(hooks));
}

// Undoes the constructor in reverse: test mode first, then the fixed values, then the
// single-instance slot.
Player::~Player() {
  ui_test::LeaveTestMode();
  FixPickedSeeds(std::nullopt);
  FixTickCount(std::nullopt);
  SkipDelays(false);
  current = nullptr;
}

// ---- planned answers ----

Player& Player::Answer(const std::string& captionOrRole) {
  // The button is looked up when the answer runs, in the innermost modal window waiting at that
  // moment, not when the answer is planned.
  return AnswerWith("press " + captionOrRole, [captionOrRole](Player& p) {
    const std::string& window = p.waiting_.back();
    std::optional<std::string> role = ui_test::FindButton(window, captionOrRole);
    if (!role) throw PlayerFailure("window " + window + " has no button " + captionOrRole);
    ui_test::Click(window, *role);
  });
}

Player& Player::Answer(Unit button) {
  std::string window = Text(button.window), role = Text(button.role);
  return AnswerWith("press " + window + "." + role, [window, role](Player&) { ui_test::Click(window, role); });
}

Player& Player::AnswerType(Unit editBox, const std::string& text) {
  std::string window = Text(editBox.window), role = Text(editBox.role);
  return AnswerWith("type \"" + text + "\" into " + role,
                    [window, role, text](Player&) { ui_test::Type(window, role, text); });
}

Player& Player::AnswerWith(std::string what, std::function<void(Player&)> action) {
  planned_.push_back(Planned{Planned::WindowAction, std::move(what), std::move(action), 0, std::nullopt});
  return *this;
}

Player& Player::AnswerMessageBox(int result) {
  planned_.push_back(Planned{Planned::MessageBoxAnswer, "answer a message box with " + std::to_string(result),
                             nullptr, result, std::nullopt});
  return *this;
}

Player& Player::AnswerFile(const std::string& path) {
  planned_.push_back(Planned{Planned::FileAnswer, "choose the file " + path, nullptr, 0, path});
  return *this;
}

Player& Player::CancelFile() {
  planned_.push_back(Planned{Planned::FileAnswer, "cancel the file dialog", nullptr, 0, std::nullopt});
  return *this;
}

// next_ never passes planned_.size(), because TakePlanned advances it only below the size, so this
// cannot underflow.
size_t Player::PlannedLeft() const { return planned_.size() - next_; }

void Player::AnswerUnplannedWith(std::function<void(Player&, const std::string& role)> answer) {
  unplanned_ = std::move(answer);
}

// A kind mismatch throws without consuming the answer. The thrown text names the thing that opened
// and the answer that was planned next.
Player::Planned Player::TakePlanned(Planned::Kind kind, const std::string& waiting) {
  if (next_ >= planned_.size()) throw PlayerFailure(waiting + " opened with no planned answer left");
  const Planned& next = planned_[next_];
  if (next.kind != kind) {
    throw PlayerFailure(waiting + " opened, but the next planned answer is to " + next.what);
  }
  ++next_;
  return next;
}

// Uses the latest showing of the role and appends each non-empty caption as [unit: caption].
std::string Player::Describe(const std::string& role) const {
  std::string text = "window " + role;
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if (it->role != role) continue;
    for (const auto& [unit, caption] : it->captions) {
      if (!caption.empty()) text += " [" + unit + ": " + caption + "]";
    }
    break;
  }
  return text;
}

// waiting_ holds the role while its answers run, and Pop removes it even when an answer throws, so
// nested modal windows stack in order.
void Player::AnswerWindow(const std::string& role, const std::function<bool()>& open) {
  waiting_.push_back(role);
  struct Pop {
    std::vector<std::string>& w;
    ~Pop() { w.pop_back(); }
  } pop{waiting_};
  // An answer that never closes its window fails rather than hangs.
  constexpr int MostUnplanned = 100;
  int unplanned = 0;
  // open() is checked before every answer. A planned answer is always taken first, and the
  // unplanned one is used only once the queue is empty.
  while (open()) {
    if (next_ >= planned_.size() && unplanned_) {
      if (++unplanned > MostUnplanned) throw PlayerFailure(Describe(role) + " stays open under the unplanned answers");
      // A copy: the answer may replace itself.
      auto answer = unplanned_;
      answer(*this, role);
      continue;
    }
    Planned planned = TakePlanned(Planned::WindowAction, Describe(role));
    planned.action(*this);
  }
}

// The text is recorded before the answer is taken, so it appears in Messages() even when no answer
// fits. The style is ignored.
int Player::AnswerMessageBoxNow(const std::string& text, int) {
  messages_.push_back(text);
  return TakePlanned(Planned::MessageBoxAnswer, "message box \"" + text + "\"").result;
}

std::optional<std::string> Player::AnswerFileNow(const std::string& dialog) {
  return TakePlanned(Planned::FileAnswer, "file dialog " + dialog).file;
}

// ---- actions ----

template <class F>
void Player::Outermost(F&& f) {
  // Nested calls only translate failures, so ProgramEnded and the message-loop signal keep
  // unwinding to the outermost call.
  if (depth_ > 0) {
    // Inside a planned answer: whatever is thrown unwinds to the outermost call.
    try {
      f();
    } catch (const ui_test::Failure& e) {
      throw PlayerFailure(e.what());
    }
    return;
  }
  // Leave runs on every exit, including exceptions, lowering the depth and letting queued Qt
  // events run once.
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() {
      --depth;
      ui_test::FlushEvents();
    }
  } leave{depth_};
  try {
    f();
    // Failures raised in handlers that Qt dispatched were held back and are thrown here, so they
    // reach the same catch clauses.
    ui_test::RethrowPending();
  } catch (const ui_test::ProgramEnded& e) {
    ended_ = e.code;
  } catch (const ui_test::MessageLoopReached&) {
  } catch (const ui_test::Failure& e) {
    throw PlayerFailure(e.what());
  }
}

void Player::Start(const std::function<void()>& entry) { Outermost([&] { entry(); }); }
void Player::Run(const std::function<void()>& routine) { Outermost([&] { routine(); }); }

void Player::Click(const std::string& captionOrRole) {
  Outermost([&] {
    const std::string window = ui_test::TopWindow();
    if (window.empty()) throw PlayerFailure("no window is shown to press " + captionOrRole);
    std::optional<std::string> role = ui_test::FindButton(window, captionOrRole);
    if (!role) throw PlayerFailure("window " + window + " has no button " + captionOrRole);
    ui_test::Click(window, *role);
  });
}

void Player::Click(Unit button) { Outermost([&] { ui_test::Click(Text(button.window), Text(button.role)); }); }

void Player::PressOn(Unit unit, int x, int y, int keys) {
  Outermost([&] { ui_test::Press(Text(unit.window), Text(unit.role), false, x, y, keys); });
}

void Player::RightPressOn(Unit unit, int x, int y, int keys) {
  Outermost([&] { ui_test::Press(Text(unit.window), Text(unit.role), true, x, y, keys); });
}

void Player::PressOnWindow(Window window, int x, int y, int keys) {
  Outermost([&] { ui_test::PressWindow(Text(window.role), x, y, keys); });
}

void Player::Type(Unit editBox, const std::string& text) {
  Outermost([&] { ui_test::Type(Text(editBox.window), Text(editBox.role), text); });
}

void Player::ClickRow(Unit list, int row) {
  Outermost([&] { ui_test::ClickRow(Text(list.window), Text(list.role), row, false); });
}

void Player::DoubleClickRow(Unit list, int row) {
  Outermost([&] { ui_test::ClickRow(Text(list.window), Text(list.role), row, true); });
}

void Player::PressEnter() {
  Outermost([&] {
    const std::string window = ui_test::TopWindow();
    if (window.empty()) throw PlayerFailure("no window is shown to press Enter in");
    ui_test::PressEnter(window);
  });
}

void Player::PressHotKey(int modifiers, int keyCode) {
  Outermost([&] { ui_test::PressHotKey(modifiers, keyCode); });
}

void Player::Tick(Unit timer) { Outermost([&] { ui_test::Tick(Text(timer.window), Text(timer.role)); }); }

void Player::Deactivate(Window window) { Outermost([&] { ui_test::Deactivate(Text(window.role)); }); }

void Player::Wait(int milliseconds) { Outermost([&] { ui_test::Wait(milliseconds); }); }

// The condition is checked before any wait, so one that already holds returns true at once.
// Otherwise the loop waits in 10-millisecond steps until the condition holds or the deadline
// passes.
bool Player::WaitUntil(const std::function<bool()>& condition, int limitMilliseconds) {
  const QDeadlineTimer deadline(limitMilliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    Wait(10);
  }
  return true;
}

// ---- records ----

std::string Player::TopWindow() const { return ui_test::TopWindow(); }
std::string Player::Caption(Unit unit) const { return ReadTextProperty(unit, PropCaption); }
const std::vector<std::string>& Player::Messages() const { return messages_; }
const std::vector<ShownWindow>& Player::Shown() const { return shown_; }

std::vector<std::string> Player::ModalWindows() const {
  std::vector<std::string> roles;
  for (const ShownWindow& w : shown_) {
    if (w.modal) roles.push_back(w.role);
  }
  return roles;
}

std::vector<std::string> Player::Sounds() const { return sounds_; }

// Planned answers, the ended code and the unplanned answer are kept.
void Player::ClearRecords() {
  messages_.clear();
  shown_.clear();
  sounds_.clear();
}

std::optional<int> Player::EndedWith() const { return ended_; }
std::vector<std::string> Player::Opened() const { return ui_test::OpenedAddresses(); }
int Player::DragsStarted() const { return ui_test::DragsStarted(); }
void Player::SetScreenWidth(int pixels) { ui_test::SetScreenWidth(pixels); }
