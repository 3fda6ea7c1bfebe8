// The window layer on Qt's own desktop, with no player: real nested event
// loops, the ending of the process, and the program's own pointer.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files.h"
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

// A private temporary folder made for this run alone, the usual name being
// someone else's, goes with the program's end, which skips what a normal
// exit runs.
TEST(ProductionDeathTest, TheEndRemovesATemporaryFolderMadeForThisRunAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from its start: it finds the parent's
  // folder in its environment.
  constexpr char kVariable[] = "BREVAST_TEST_END_FOLDER";
  const std::string usual = "brevast-" + std::to_string(geteuid());
  if (!std::getenv(kVariable)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brevast-end-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::ofstream(pattern + "/" + usual) << "someone else's";
    setenv(kVariable, pattern.c_str(), 1);
  }
  const std::string base = std::getenv(kVariable);
  EXPECT_EXIT(
      {
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", base.c_str(), 1);
        const std::string made = SpecialFolderPath(SpecialFolderTemporary);
        // Another code than the end's when no folder of the run's own was made.
        if (made.rfind(base + "/" + usual + "-", 0) != 0 || !FileExists(made)) std::_Exit(3);
        EndProgram(0);
      },
      testing::ExitedWithCode(0), "");
  unsetenv(kVariable);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(base)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{usual});
  std::filesystem::remove_all(base);
}

TEST(ProductionTest, HandPointerComesFromTheHeldCursorWithItsHotSpot) {
  EnsurePlatform();
  const QCursor hand = ui::HandCursor();
  EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
  EXPECT_EQ(hand.hotSpot(), QPoint(12, 2));
  EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
}

// The held pointer read by the program's own reader is what Qt's reader
// gives: the same pixels where it is opaque, transparent where it is not.
TEST(ProductionTest, HeldPointerReadsAsQtsReaderReadsIt) {
  EnsurePlatform();
  QFile f(":/pointer/HandPointer.cur");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QImage ours = ui::OneBitCursorImage(bytes);
  const QImage qts = QImage::fromData(bytes, "CUR").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(ours.size(), QSize(32, 32));
  ASSERT_EQ(qts.size(), ours.size());
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb a = ours.pixel(x, y), b = qts.pixel(x, y);
      ASSERT_EQ(qAlpha(a), qAlpha(b)) << "at " << x << "," << y;
      if (qAlpha(a) == 0) continue;
      ++opaque;
      EXPECT_EQ(a, b) << "at " << x << "," << y;
    }
  }
  EXPECT_GT(opaque, 50);  // a hand, not an empty picture
  // Not a cursor of one-bit images: left to Qt's reader.
  EXPECT_TRUE(ui::OneBitCursorImage(bytes.left(100)).isNull());
  EXPECT_TRUE(ui::OneBitCursorImage(QByteArray(400, '\0')).isNull());
}

}  // namespace
