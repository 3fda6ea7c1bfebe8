// Loading, closing and reloading windows, modal nesting and how the player
// regains control.
#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include "frame.h"
#include "layout.h"
#include "player.h"
#include "ui_internal.h"
#include "ui_widgets.h"
#include "window.h"

namespace {

// The window and unit handles shared by the tests; NoteText addresses the label unit "NoteText"
// inside the "Note" window.
constexpr Window Outer{"Outer"};
constexpr Window Question{"Question"};
constexpr Window Note{"Note"};
constexpr Unit NoteText{"Note", "NoteText"};

// Every test registers its windows through this 200 by 100 layout. Tests that need more set fields
// afterwards, such as onEvent6, closingButton, background or showsCreatorBehind.
WindowLayout Dialog(const char* role, std::vector<UnitLayout> units, EventHandler created = nullptr) {
  WindowLayout w;
  w.role = role;
  w.width = 200;
  w.height = 100;
  w.units = std::move(units);
  w.onCreated = std::move(created);
  return w;
}

// A 60 by 24 colour button at (10, 60) whose role doubles as its name. Answer and Click are given
// its caption, so two such buttons overlap on screen but are still told apart.
UnitLayout Button(const char* role, const char* caption, EventHandler click) {
  return UnitLayout::ColourButton(role, role, 10, 60, 60, 24).Caption(caption).OnClick(std::move(click));
}

TEST(WindowTest, CreationHandlerRunsBeforeTheWindowIsVisible) {
  Player p;
  std::vector<int64_t> seen;
  // The handler pushes load state and visibility as numbers, so {1, 0} means loaded but not yet
  // visible while creation runs.
  RegisterWindowLayout(Dialog("Outer", {}, [&] {
    seen.push_back(IsWindowLoaded(Outer));
    seen.push_back(ReadNumberProperty(Outer, PropVisible));
  }));
  p.Run([] { LoadWindow(Outer, NoOwner, false); });
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 0}));
  EXPECT_EQ(ReadNumberProperty(Outer, PropVisible), 1);
  EXPECT_EQ(p.TopWindow(), "Outer");
}

// A message inside a question inside a modal window: each modal LoadWindow
// returns only after its own window has closed, innermost first.
TEST(WindowTest, NestedModalWindowsReturnInOrder) {
  Player p;
  std::vector<std::string> log;
  // The label's caption is written by the creation handler, and the player later reports it among
  // Messages.
  RegisterWindowLayout(Dialog("Note", {UnitLayout::TransparentLabel("标签1", "NoteText", 5, 5, 190, 20),
                                       Button("NoteOk", "好", [] { CloseWindow(Note); })},
                              [] { WriteProperty(NoteText, PropCaption, std::string("消息")); }));
  // Question stays open while the Note it loads is modal, and is closed only after that load
  // returns, so the two loads unwind innermost first.
  RegisterWindowLayout(Dialog("Question", {Button("Yes", "是", [&] {
                                log.push_back("yes pressed");
                                LoadWindow(Note, NoOwner, true);
                                log.push_back("note returned");
                                CloseWindow(Question);
                              })}));
  RegisterWindowLayout(Dialog("Outer", {Button("Ask", "问", [&] {
                                log.push_back("asking");
                                LoadWindow(Question, NoOwner, true);
                                log.push_back("question returned");
                              }),
                                        UnitLayout::ColourButton("b2", "Done", 80, 60, 60, 24)
                                            .Caption("完")
                                            .OnClick([] { CloseWindow(Outer); })}));
  // Answers are used in queue order as modal windows wait: Ask and later Done in Outer, Yes in
  // Question, OK in Note. Done can only apply once Question and Note have closed.
  p.Answer("问").Answer("是").Answer("好").Answer("完");
  p.Run([&] {
    LoadWindow(Outer, NoOwner, true);
    log.push_back("outer returned");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"asking", "yes pressed", "note returned", "question returned",
                                           "outer returned"}));
  // ModalWindows keeps opening order, not closing order. PlannedLeft of zero shows every queued
  // answer was used.
  EXPECT_EQ(p.ModalWindows(), (std::vector<std::string>{"Outer", "Question", "Note"}));
  EXPECT_EQ(p.Messages(), std::vector<std::string>{"消息"});
  EXPECT_EQ(p.PlannedLeft(), 0u);
  EXPECT_FALSE(IsWindowLoaded(Outer));
}

TEST(WindowTest, WindowClosingItselfWhileCreatedNeverShows) {
  // Both load modes are checked. With modal true, the load must return although no answer is
  // queued, because the window is gone before any wait.
  for (bool modal : {true, false}) {
    Player p;
    RegisterWindowLayout(Dialog("Outer", {}, [] { CloseWindow(Outer); }));
    p.Run([&] { LoadWindow(Outer, NoOwner, modal); });
    EXPECT_FALSE(IsWindowLoaded(Outer)) << modal;
    EXPECT_TRUE(p.Shown().empty()) << modal;
  }
}

TEST(WindowTest, ReloadingRunsTheCreationHandlerAgainOnAFreshWindow) {
  Player p;
  int created = 0;
  // The label starts with a fixed caption that the second load must restore.
  RegisterWindowLayout(Dialog("Note", {UnitLayout::Label("标签1", "NoteText", 5, 5, 190, 20).Caption("原文")},
                              [&] { ++created; }));
  p.Run([] { LoadWindow(Note, NoOwner, false); });
  // Note is still loaded here. Loading it again must still run creation on a new window and drop
  // this edit.
  WriteProperty(NoteText, PropCaption, std::string("改过"));
  p.Run([] { LoadWindow(Note, NoOwner, false); });
  EXPECT_EQ(created, 2);
  EXPECT_EQ(ReadTextProperty(NoteText, PropCaption), "原文");
  // Each load counts as one showing.
  EXPECT_EQ(p.Shown().size(), 2u);
}

TEST(WindowTest, TimerTickClosesItsWindow) {
  Player p;
  int ticks = 0;
  // A 50 ms timer that closes its own window on its first tick.
  WindowLayout w = Dialog("Note", {UnitLayout::Timer("时钟1", "NoteTimer", 50).OnTick([&] {
                            ++ticks;
                            CloseWindow(Note);
                          })});
  RegisterWindowLayout(w);
  p.Run([] { LoadWindow(Note, NoOwner, false); });
  EXPECT_TRUE(p.WaitUntil([] { return !IsWindowLoaded(Note); }));
  // A few periods more: the timer went with its window.
  p.Wait(200);
  // One tick only: at a 50 ms period the 200 ms wait would otherwise have added about four.
  EXPECT_EQ(ticks, 1);

  // The player's own tick does the same at once.
  p.Run([] { LoadWindow(Note, NoOwner, false); });
  // Tick fires the named timer's handler at once, without waiting out its period.
  p.Tick(Unit{"Note", "NoteTimer"});
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(IsWindowLoaded(Note));
}

TEST(WindowTest, LosingActivationRaisesEventSix) {
  Player p;
  WindowLayout w = Dialog("Note", {});
  // The layout's onEvent6 handler is what Deactivate is expected to trigger.
  w.onEvent6 = [] { CloseWindow(Note); };
  RegisterWindowLayout(w);
  p.Run([] { LoadWindow(Note, NoOwner, false); });
  p.Deactivate(Note);
  EXPECT_FALSE(IsWindowLoaded(Note));
}

TEST(WindowTest, EnterPressesTheDefaultButton) {
  Player p;
  std::string pressed;
  RegisterWindowLayout(Dialog("Note", {Button("A", "甲", [&] { pressed = "A"; }),
                                       Button("B", "乙", [&] { pressed = "B"; }).DefaultButton()}));
  p.Run([] { LoadWindow(Note, NoOwner, false); });
  p.PressEnter();
  EXPECT_EQ(pressed, "B");
}

// Press then release go straight to the widget through Qt, bypassing Player::Click. This checks
// whether Qt itself delivers input. The point (5, 5) is local and is mapped to global for the
// event.
void MouseClick(QWidget* w) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
}

// Like a disabled owner: the windows shown before a modal window take no
// input while it is open; one opened from it stays usable.
TEST(WindowTest, ModalWindowTakesInputOnlyFromWindowsShownBeforeIt) {
  Player p;
  std::vector<std::string> log;
  RegisterWindowLayout(Dialog("Outer", {Button("A", "甲", [&] { log.push_back("outer"); })}));
  RegisterWindowLayout(Dialog("Note", {Button("NoteOk", "好", [&] { log.push_back("note"); })}));
  RegisterWindowLayout(Dialog("Question", {Button("Open", "开", [] { LoadWindow(Note, NoOwner, false); }),
                                           Button("Shut", "关", [] { CloseWindow(Question); })}));
  p.Run([] { LoadWindow(Outer, NoOwner, false); });
  // The Open answer loads Note non-modally from inside modal Question. While Question still waits,
  // the callback probes which windows take input before Shut closes it.
  p.Answer("开")
      .AnswerWith("use the other windows",
                  [](Player& q) {
                    // Player::Click refuses Outer's button, and the raw click on it must be
                    // dropped too. The click on Note's button, opened after Question, reaches its
                    // handler.
                    EXPECT_THROW(q.Click(Unit{"Outer", "A"}), PlayerFailure);
                    MouseClick(ui::FindUnit(Unit{"Outer", "A"})->widget);
                    MouseClick(ui::FindUnit(Unit{"Note", "NoteOk"})->widget);
                  })
      .Answer("关");
  p.Run([] { LoadWindow(Question, NoOwner, true); });
  // With Question closed, the same raw click now reaches Outer, so "outer" follows "note".
  MouseClick(ui::FindUnit(Unit{"Outer", "A"})->widget);
  EXPECT_EQ(log, (std::vector<std::string>{"note", "outer"}));
}

// The window whose layout says it ends its creator's start (the title menu)
// brings the creator onto the screen behind it, though the creator counts as
// visible only once its creation handler has returned; any other modal window
// opened by the same handler (a fatal message) stands alone.
TEST(WindowTest, WindowBeingCreatedShowsOnlyBehindTheWindowThatEndsItsStart) {
  Player p;
  std::vector<std::string> log;
  // Asks Qt whether the widget is shown, which is separate from the Visible property the program
  // reads.
  auto onScreen = [] { return ui::FindWindow("Outer")->widget->isVisible(); };
  RegisterWindowLayout(Dialog("Note", {Button("NoteOk", "好", [] { CloseWindow(Note); })}));
  WindowLayout menu = Dialog("Question", {Button("Enter", "进", [] { CloseWindow(Question); })});
  menu.showsCreatorBehind = true;
  RegisterWindowLayout(menu);
  // Outer's creation handler opens Note and then the menu modally, so both waits happen before
  // Outer's creation returns.
  RegisterWindowLayout(Dialog("Outer", {}, [] {
    WriteProperty(Outer, PropBackgroundPicture, Picture{"DialogBackground.gif"});
    LoadWindow(Note, NoOwner, true);
    LoadWindow(Question, NoOwner, true);
  }));
  // Makes the callback for one modal wait: it logs Outer's screen state and Visible property,
  // checks that the click into Outer fails, then presses the given caption.
  auto look = [&](const char* press) {
    return [&log, onScreen, press](Player& q) {
      log.push_back(std::string(onScreen() ? "on screen" : "hidden") + ", visible " +
                    std::to_string(ReadNumberProperty(Outer, PropVisible)));
      EXPECT_THROW(q.Click(Unit{"Outer", "NoteOk"}), PlayerFailure);
      q.Click(press);
    };
  };
  p.AnswerWith("look behind the note", look("好")).AnswerWith("look behind the menu", look("进"));
  p.Run([] { LoadWindow(Outer, NoOwner, false); });
  // Behind Note, Outer is off screen. Behind the menu it is on screen but still reads Visible 0
  // until its creation handler returns, and only then reads 1.
  EXPECT_EQ(log, (std::vector<std::string>{"hidden, visible 0", "on screen, visible 0"}));
  EXPECT_EQ(ReadNumberProperty(Outer, PropVisible), 1);
}

// Any other window whose creation handler opens a modal window stays off the
// screen until that handler has returned: it is never seen half filled.
TEST(WindowTest, OnlyTheStartWindowShowsBehindTheModalItOpensWhileCreated) {
  Player p;
  RegisterWindowLayout(Dialog("Note", {Button("NoteOk", "好", [] { CloseWindow(Note); })}));
  RegisterWindowLayout(Dialog("Outer", {}));
  // Question's creation handler waits on modal Note. It has a background but no
  // showsCreatorBehind, so it must stay off screen during that wait.
  WindowLayout question = Dialog("Question", {}, [] { LoadWindow(Note, NoOwner, true); });
  question.background = "DialogBackground.gif";
  RegisterWindowLayout(question);
  p.Run([] { LoadWindow(Outer, NoOwner, false); });
  // Starts true so the check fails if the answer callback never runs.
  bool onScreenMeanwhile = true;
  p.AnswerWith("look behind the note", [&](Player& q) {
    onScreenMeanwhile = ui::FindWindow("Question")->widget->isVisible();
    q.Click("好");
  });
  p.Run([] { LoadWindow(Question, NoOwner, false); });
  EXPECT_FALSE(onScreenMeanwhile);
  EXPECT_TRUE(ui::FindWindow("Question")->widget->isVisible());
}

// A close request of the window system (close box, Alt+F4), as Qt gets it
// from the X server's WM_DELETE_WINDOW: the window's closing button is
// pressed (its sound and its handler, which decides); a window without one
// simply closes; a window behind a modal one takes no request.
TEST(WindowTest, CloseRequestPressesTheClosingButton) {
  Player p;
  std::vector<std::string> log;
  WindowLayout asked = Dialog("Question", {Button("No", "否", [&] { log.push_back("no pressed"); })});
  asked.units.back().Sound("DialogButtonSound.wav");
  asked.closingButton = "No";
  RegisterWindowLayout(asked);
  RegisterWindowLayout(Dialog("Note", {}));
  p.Run([] {
    LoadWindow(Question, NoOwner, false);
    LoadWindow(Note, NoOwner, false);
  });
  // windowHandle()->close() delivers a close request as the window system would. Question's
  // request presses No, plays its sound and leaves it loaded, since No's handler does not close
  // it. Note has no closing button and simply unloads.
  ui::FindWindow("Question")->widget->windowHandle()->close();
  ui::FindWindow("Note")->widget->windowHandle()->close();
  EXPECT_EQ(log, std::vector<std::string>{"no pressed"});
  EXPECT_EQ(p.Sounds(), std::vector<std::string>{"DialogButtonSound.wav"});
  EXPECT_EQ(IsWindowLoaded(Question), 1) << "the button's handler decides";
  EXPECT_EQ(IsWindowLoaded(Note), 0);

  // While the modal Note waits, a close request to Question behind it must not press No, so the
  // log keeps one entry.
  p.AnswerWith("close the window behind", [&](Player& q) {
    ui::FindWindow("Question")->widget->windowHandle()->close();
    q.Click("好");
  });
  // Note is registered again, now with an OK button that ends its modal wait.
  RegisterWindowLayout(Dialog("Note", {Button("NoteOk", "好", [] { CloseWindow(Note); })}));
  p.Run([] { LoadWindow(Note, NoOwner, true); });
  EXPECT_EQ(log, std::vector<std::string>{"no pressed"}) << "blocked by the modal note";
}

// ---- the player regaining control ----

TEST(PlayerTest, UnansweredModalWindowFailsNamingIt) {
  Player p;
  RegisterWindowLayout(Dialog("Note", {UnitLayout::Label("标签1", "NoteText", 5, 5, 190, 20)},
                              [] { WriteProperty(NoteText, PropCaption, std::string("等回答")); }));
  // With no answer queued, Run is expected to throw. The message names the waiting window and
  // quotes the label text written at its creation.
  try {
    p.Run([] { LoadWindow(Note, NoOwner, true); });
    FAIL() << "no failure";
  } catch (const PlayerFailure& e) {
    EXPECT_NE(std::string(e.what()).find("Note"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("等回答"), std::string::npos) << e.what();
  }
}

TEST(PlayerTest, AnswerOfTheWrongKindFails) {
  RegisterWindowLayout(Dialog("Note", {}));
  {
    Player p;
    // A message-box answer does not fit a modal window, and a button answer does not fit a message
    // box; each mismatch makes Run throw.
    p.AnswerMessageBox(5);
    EXPECT_THROW(p.Run([] { LoadWindow(Note, NoOwner, true); }), PlayerFailure);
  }
  {
    Player p;
    p.Answer("确定");
    EXPECT_THROW(p.Run([] { MessageBox("问", MessageBoxYesNo | MessageBoxQuestion | MessageBoxSecondDefault); }), PlayerFailure);
  }
}

TEST(PlayerTest, MissingButtonFails) {
  Player p;
  RegisterWindowLayout(Dialog("Note", {Button("A", "甲", [] {})}));
  // No button in Note has this caption, so the answer cannot be applied.
  p.Answer("乙");
  EXPECT_THROW(p.Run([] { LoadWindow(Note, NoOwner, true); }), PlayerFailure);
}

TEST(PlayerTest, EndProgramInsideNestedModalsStopsTheHandler) {
  Player p;
  bool exitRan = false, afterEnd = false, afterModal = false;
  // The exit routine must still run when EndProgram is called two modal levels deep.
  RegisterExitRoutine([&] { exitRan = true; });
  RegisterWindowLayout(Dialog("Note", {Button("Quit", "退出", [&] {
                                EndProgram(3);
                                afterEnd = true;
                              })}));
  RegisterWindowLayout(Dialog("Outer", {Button("Open", "开", [&] {
                                LoadWindow(Note, NoOwner, true);
                                afterModal = true;
                              })}));
  // Open loads Note modally from Outer's wait, and Quit then ends the program with 3. Neither
  // handler continues past that point.
  p.Answer("开").Answer("退出");
  p.Run([] { LoadWindow(Outer, NoOwner, true); });
  EXPECT_EQ(p.EndedWith(), 3);
  EXPECT_TRUE(exitRan);
  EXPECT_FALSE(afterEnd);
  EXPECT_FALSE(afterModal);
}

TEST(PlayerTest, EndProgramFromATimerDuringAWait) {
  Player p;
  bool after = false;
  // A 20 ms timer ends the program from inside WaitUntil, and its handler must not continue after
  // EndProgram.
  RegisterWindowLayout(Dialog("Note", {UnitLayout::Timer("时钟1", "NoteTimer", 20).OnTick([&] {
                                EndProgram(4);
                                after = true;
                              })}));
  p.Run([] { LoadWindow(Note, NoOwner, false); });
  EXPECT_TRUE(p.WaitUntil([&] { return p.EndedWith().has_value(); }));
  EXPECT_EQ(p.EndedWith(), 4);
  EXPECT_FALSE(after);
}

TEST(PlayerTest, StartStopsWhereTheMessageLoopWouldRun) {
  Player p;
  bool afterLoop = false;
  RegisterWindowLayout(Dialog("Outer", {}));
  // Start runs the callback only as far as RunMessageLoop, leaving Outer on top and no end code
  // recorded.
  p.Start([&] {
    LoadWindow(Outer, NoOwner, false);
    RunMessageLoop();
    afterLoop = true;
  });
  EXPECT_FALSE(afterLoop);
  EXPECT_FALSE(p.EndedWith().has_value());
  EXPECT_EQ(p.TopWindow(), "Outer");
}

TEST(PlayerTest, LeavingClosesEveryWindow) {
  // The player's destructor at the end of the inner block is expected to unload Outer, which is
  // still loaded there.
  RegisterWindowLayout(Dialog("Outer", {}));
  {
    Player p;
    p.Run([] { LoadWindow(Outer, NoOwner, false); });
  }
  EXPECT_FALSE(IsWindowLoaded(Outer));
}

}  // namespace
