#pragma once
// The scripted player: drives the real windows on the offscreen platform so
// that a game test reads like a game.
//
//   Player p;                               // fixed seeds and ticks, no delays
//   p.Answer("进入游戏");                    // planned: press it in the next modal window
//   p.Start(ProgramEntry);                  // runs until the message loop would start
//   p.Answer("确  定");
//   p.PressOn(CitySpot1);                   // the city's handler; its message is answered
//   EXPECT_EQ(p.Messages(), (std::vector<std::string>{"您不能原地踏步，无法继续！"}));
//   p.Click(CloseButton);
//   EXPECT_EQ(p.EndedWith(), 0);
//
// How it works. While a Player lives, a scripted desktop stands in for Qt's
// (ui_testing.h):
// - A modal LoadWindow (and MessageBox, ShowFileDialog) enters no event loop
//   of Qt. It shows the window, then takes the planned answers from the queue
//   in order and performs them on that window until it closes. A modal window
//   that is still open when the queue is empty throws PlayerFailure (never a
//   hang) unless an unplanned answer is set (AnswerUnplannedWith); so does an
//   answer of the wrong kind (a message-box answer for a window, a window
//   answer for a file dialog) or a button that is not there.
// - The actions (Click, PressOn, ClickRow...) set the real widgets' state and
//   call the bound handlers through the window layer's own dispatch, as a
//   click of the mouse would, so every handler, and every modal window opened
//   inside it, runs on the test's own stack.
// - EndProgram runs the exit routine and throws ProgramEnded. It unwinds only
//   through game code and the window layer (never through Qt's dispatch) up to
//   the outermost Player call, which records the code and returns: the rest of
//   the handler does not run. Windows stay loaded until the Player goes.
// - RunMessageLoop throws too: Start returns to the test there, with the
//   windows the entry loaded still open, and the code after the loop call
//   (the final EndProgram) does not run.
// - As with the mouse, a window shown before an open modal window takes no
//   input: an action on it throws PlayerFailure.
// - Events that Qt itself delivers (timers, during Wait) are dispatched with
//   any exception caught at the Qt boundary and thrown again from Wait. After
//   each outermost action Qt's event loop runs once over what is queued (the
//   window system's events, repaints), timers held back.
// - PlayerFailure and other exceptions reach the test (GoogleTest reports
//   them with their text).
//
// Only one Player at a time. It starts the platform on first use (the
// offscreen platform unless QT_QPA_PLATFORM says otherwise).
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frame.h"
#include "window.h"

// A planned action that cannot be done, or a modal window left unanswered.
struct PlayerFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A window as it was when it showed (after its creation handler).
struct ShownWindow {
  std::string role;
  bool modal = false;
  // Every label, transparent label and hyperlink box: role and caption, in
  // unit order.
  std::vector<std::pair<std::string, std::string>> captions;
};

class Player {
 public:
  // Fixes the picked random seeds (a sequence from `seed`), TickCount at
  // `ticks` and makes Delay return at once.
  explicit Player(uint64_t seed = 1, int64_t ticks = 1000);
  // Closes every window still loaded, without running handlers, and puts
  // Qt's desktop back.
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // ---- Planned answers, used in order by the modal things that open ----
  // Press the button with this caption (a colour button's) or role name in
  // the modal window that waits.
  Player& Answer(const std::string& captionOrRole);
  Player& Answer(Unit button);
  // Type the text into the edit box of the waiting modal window (the window
  // stays open; the next planned answer acts on it too).
  Player& AnswerType(Unit editBox, const std::string& text);
  // Any action on the waiting modal window; `what` names it in failures.
  Player& AnswerWith(std::string what, std::function<void(Player&)> action);
  // A system message box: 1 OK, 5 Yes, 0 No.
  Player& AnswerMessageBox(int result);
  // The file dialog: choose this path (as if typed and accepted); a second
  // form cancels it.
  Player& AnswerFile(const std::string& path);
  Player& CancelFile();
  // Answers not used yet.
  size_t PlannedLeft() const;
  // Answers each modal window that opens while no planned answer is left,
  // for play whose windows cannot be foreseen; an empty function stops it.
  // The answer is called again as long as its window stays open.
  void AnswerUnplannedWith(std::function<void(Player&, const std::string& role)> answer);

  // ---- Actions (each runs the handlers it raises, answering modals) ----
  // Runs the program entry (or any routine) until it returns or reaches
  // RunMessageLoop.
  void Start(const std::function<void()>& entry);
  // Runs any routine the way a handler runs.
  void Run(const std::function<void()>& routine);
  // Clicks a button (colour, image, hyperlink) by its caption or role name
  // in the window on top, or by its handle. The button must be shown.
  void Click(const std::string& captionOrRole);
  void Click(Unit button);
  // Left or right mouse button pressed on a unit (x, y inside it): its own
  // handler, or the window's when the unit has none and lets presses through.
  void PressOn(Unit unit, int x = 5, int y = 5, int keys = 0);
  void RightPressOn(Unit unit, int x = 5, int y = 5, int keys = 0);
  // Left mouse button pressed on the window's own surface.
  void PressOnWindow(Window window, int x = 5, int y = 5, int keys = 0);
  // Replaces the edit box's content as if typed.
  void Type(Unit editBox, const std::string& text);
  // Selects the row (selection changed, when it changes) and clicks it; the
  // double click then activates it.
  void ClickRow(Unit list, int row);
  void DoubleClickRow(Unit list, int row);
  // The Enter key in the window on top: presses its default button.
  void PressEnter();
  // A hot key (modifier 2 Ctrl, a virtual-key code): raises the registered
  // target's event 0; nothing when none is registered.
  void PressHotKey(int modifiers, int keyCode);
  // One tick of the timer, as if its period had passed.
  void Tick(Unit timer);
  // The window loses activation (window event 6).
  void Deactivate(Window window);
  // Lets the real event loop run for this long (timers fire).
  void Wait(int milliseconds);
  // Lets the real event loop run until the condition holds, at most this
  // long; whether it came to hold. A busy machine stretches what a fixed
  // Wait is meant to outlast.
  bool WaitUntil(const std::function<bool()>& condition, int limitMilliseconds = 30000);

  // ---- What the test saw ----
  // The role of the window on top (the last shown that is still loaded), or
  // "" when none is.
  std::string TopWindow() const;
  // The caption of a label, transparent label or hyperlink box.
  std::string Caption(Unit unit) const;
  // In order: each system message box's text, and for every modal window
  // shown, the captions its creation handler wrote into its labels (the
  // message of MessageWindow, the question of ConfirmWindow, ...).
  const std::vector<std::string>& Messages() const;
  // Every window shown, in order.
  const std::vector<ShownWindow>& Shown() const;
  // The roles of the modal windows shown, in order.
  std::vector<std::string> ModalWindows() const;
  // Every sound asked for (files and held sounds), in order.
  std::vector<std::string> Sounds() const;
  // Forgets the messages, shown windows and sounds so far.
  void ClearRecords();
  // The code given to EndProgram, once it has been called.
  std::optional<int> EndedWith() const;
  // Addresses given to ShellOpen (nothing is opened while testing).
  std::vector<std::string> Opened() const;
  // Drags of a window asked for (SendWindowMessage MessageNonClientButtonDown, HitCaption).
  int DragsStarted() const;
  // ScreenWidth gives this from now on.
  void SetScreenWidth(int pixels);

 private:
  struct Planned {
    enum Kind { WindowAction, MessageBoxAnswer, FileAnswer } kind;
    std::string what;
    std::function<void(Player&)> action;  // WindowAction
    int result = 0;                       // MessageBoxAnswer
    std::optional<std::string> file;      // FileAnswer; none cancels
  };
  // Called by the scripted desktop.
  void AnswerWindow(const std::string& role, const std::function<bool()>& open);
  int AnswerMessageBoxNow(const std::string& text, int style);
  std::optional<std::string> AnswerFileNow(const std::string& dialog);
  Planned TakePlanned(Planned::Kind kind, const std::string& waiting);
  std::string Describe(const std::string& role) const;
  template <class F>
  void Outermost(F&& f);

  std::vector<Planned> planned_;
  size_t next_ = 0;
  std::function<void(Player&, const std::string&)> unplanned_;
  int depth_ = 0;
  std::vector<std::string> waiting_;  // modal windows being answered, innermost last
  std::optional<int> ended_;
  std::vector<std::string> messages_;
  std::vector<ShownWindow> shown_;
  std::vector<std::string> sounds_;
};
