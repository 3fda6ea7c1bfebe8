// The window layer outside test mode: real nested event loops, the ending of
// the process, and the program's own pointer.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "frame.h"
#include "layout.h"
#include "player.h"
#include "ui_pictures.h"
#include "window.h"

namespace {

constexpr Window Outer{"LoopOuter"};
constexpr Window Inner{"LoopInner"};

void EnsurePlatform() { Player starts; }

WindowLayout Empty(const char* role) {
  WindowLayout w;
  w.role = role;
  w.width = 120;
  w.height = 80;
  return w;
}

TEST(ProductionTest, ModalLoadsRunNestedLoopsThatReturnInnermostFirst) {
  EnsurePlatform();
  RegisterWindowLayout(Empty("LoopOuter"));
  RegisterWindowLayout(Empty("LoopInner"));
  std::vector<std::string> log;
  QTimer::singleShot(20, [&] {
    QTimer::singleShot(40, [&] {
      log.push_back("closing inner");
      CloseWindow(Inner);
    });
    LoadWindow(Inner, Outer, true);
    log.push_back("inner returned");
    CloseWindow(Outer);
  });
  LoadWindow(Outer, NoOwner, true);
  log.push_back("outer returned");
  EXPECT_EQ(log, (std::vector<std::string>{"closing inner", "inner returned", "outer returned"}));
  EXPECT_FALSE(IsWindowLoaded(Outer));
  EXPECT_FALSE(IsWindowLoaded(Inner));
}

TEST(ProductionDeathTest, EndProgramRunsTheExitRoutineAndEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RegisterExitRoutine([] { std::fputs("exit routine ran\n", stderr); });
        EndProgram(7);
      },
      testing::ExitedWithCode(7), "exit routine ran");
}

TEST(ProductionTest, HandPointerComesFromTheHeldCursorWithItsHotSpot) {
  EnsurePlatform();
  const QCursor hand = ui::HandCursor();
  EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
  EXPECT_EQ(hand.hotSpot(), QPoint(12, 2));
  EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
}

}  // namespace
