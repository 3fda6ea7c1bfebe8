// The frame operations: shape, file dialog, message boxes, hot keys, fonts,
// run-time errors.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "frame.h"
#include "layout.h"
#include "player.h"
#include "runtime_error.h"
#include "ui_internal.h"
#include "ui_pictures.h"
#include "ui_widgets.h"
#include "window.h"

namespace {

constexpr Window Main{"Main"};
// The hidden label counts event 0 in `hotKeys`; the hot key test registers it as the key's target.
constexpr Unit Target{"Main", "Target"};
constexpr Unit Files{"Main", "Files"};

// SetUp registers a 12 by 6 Main window with a hidden label counting event 0 and a file dialog
// unit, then loads it in the player.
class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    WindowLayout w;
    w.role = "Main";
    w.width = 12;
    w.height = 6;
    // A left press sends the non-client caption message, which asks for a window drag; the drag
    // test counts the result.
    w.onLeftDown = [](int, int, int) { SendWindowMessage(Main, MessageNonClientButtonDown, HitCaption, 0); };
    w.units = {
        UnitLayout::Label("标签2", "Target", 0, 0, 1, 1).Hidden().OnEvent0([this](int, int) { ++hotKeys; }),
        UnitLayout::FileDialog("通用对话框1", "Files").Filter("存档文件(*.sav)|*.sav", "sav"),
    };
    RegisterWindowLayout(w);
    player.Run([] { LoadWindow(Main, NoOwner, false); });
  }

  QWidget* MainWidget() { return ui::FindWindow("Main")->widget; }

  Player player;
  int hotKeys = 0;
};

TEST_F(FrameTest, ShapeLeavesOutEveryPixelOfTheColour) {
  // Colour 255 takes out of the window's mask exactly the pixels of that colour.
  ShapeWindowFromPicture(Main, Picture{":/ui-test/Shape.bmp"}, 255);
  const QRegion mask = MainWidget()->mask();
  // Row 0 and the pixel at 5,3 are pure red; 0,5 is almost red and stays.
  for (QPoint out : {QPoint(0, 0), QPoint(11, 0), QPoint(5, 3)}) EXPECT_FALSE(mask.contains(out)) << out.x() << "," << out.y();
  for (QPoint in : {QPoint(0, 1), QPoint(4, 3), QPoint(6, 3), QPoint(0, 5), QPoint(11, 5)})
    EXPECT_TRUE(mask.contains(in)) << in.x() << "," << in.y();

  // The colour number is blue-green-red: 0xFF0000 is pure blue, of which the
  // picture has none.
  ShapeWindowFromPicture(Main, Picture{":/ui-test/Shape.bmp"}, 0xFF0000);
  EXPECT_TRUE(MainWidget()->mask().contains(QPoint(0, 0)));
}

// Shaped by its creation handler while still hidden, a window has its shape
// the moment it is shown, and a later shape replaces it.
TEST_F(FrameTest, HiddenWindowIsShapedAsItIsShown) {
  constexpr Window Shaped{"Shaped"};
  WindowLayout w;
  w.role = "Shaped";
  w.width = 12;
  w.height = 6;
  // Starts true, so the assertion passes only if onCreated ran and found the widget hidden.
  bool visibleWhenShaped = true;
  w.onCreated = [&] {
    visibleWhenShaped = ui::FindWindow("Shaped")->widget->isVisible();
    ShapeWindowFromPicture(Shaped, Picture{":/ui-test/Shape.bmp"}, 255);
  };
  RegisterWindowLayout(w);
  player.Run([] { LoadWindow(Shaped, NoOwner, false); });
  QWidget* widget = ui::FindWindow("Shaped")->widget;
  ASSERT_FALSE(visibleWhenShaped);
  ASSERT_TRUE(widget->isVisible());
  EXPECT_FALSE(widget->mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(widget->mask().contains(QPoint(0, 1)));
  // A colour that the picture lacks gives a shape with 0,0 back in it, replacing the first shape.
  ShapeWindowFromPicture(Shaped, Picture{":/ui-test/Shape.bmp"}, 0xFF0000);
  EXPECT_TRUE(widget->mask().contains(QPoint(0, 0)));
}

TEST(FileFilterTest, BecomesQtNameFilters) {
  struct Case {
    std::string filter;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{"存档文件(*.sav)|*.sav", {"存档文件 (*.sav)"}},
                        Case{"All|*.*|Text (*.txt)|*.txt;*.log", {"All (*.*)", "Text (*.txt *.log)"}},
                        Case{"", {}}}) {
    // An empty filter string gives no Qt filters at all.
    EXPECT_EQ(ui::QtNameFilters(c.filter), c.expected) << c.filter;
  }
}

TEST(CursorTest, HotSpotComesFromTheFirstEntry) {
  // Directory header, then width 32, height 32, colours, reserved, hot spot 12, 2.
  const char bytes[] = {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 12, 0, 2, 0};
  EXPECT_EQ(ui::CursorHotSpot(QByteArray(bytes, sizeof bytes)), QPoint(12, 2));
  // A buffer cut to eight bytes stops before the hot spot, and the result is the default QPoint().
  EXPECT_EQ(ui::CursorHotSpot(QByteArray(bytes, 8)), QPoint());
}

TEST_F(FrameTest, FileDialogGivesTheChosenFileWithTheDefaultSuffix) {
  WriteProperty(Files, PropDialogKind, int64_t{1});
  // The answers are used in order: a name with no suffix, a name with the suffix, then a cancel.
  player.AnswerFile("/tmp/saves/game").AnswerFile("/tmp/saves/old.sav").CancelFile();
  int chosen[3] = {};
  std::string names[3];
  player.Run([&] {
    for (int i = 0; i < 3; ++i) {
      chosen[i] = ShowFileDialog(Files);
      names[i] = ReadTextProperty(Files, PropFileName);
    }
  });
  EXPECT_EQ(chosen[0], 1);
  // "sav" is added to a name that has no suffix.
  EXPECT_EQ(names[0], "/tmp/saves/game.sav");
  EXPECT_EQ(chosen[1], 1);
  // A name that already ends with the suffix is kept as it is.
  EXPECT_EQ(names[1], "/tmp/saves/old.sav");
  // Cancel returns 0 and leaves the file name property at the last file chosen.
  EXPECT_EQ(chosen[2], 0);
  EXPECT_EQ(names[2], "/tmp/saves/old.sav");
}

TEST_F(FrameTest, MessageBoxesAreAnsweredAndRecorded) {
  // Queued answers are used one per MessageBox call, in order, and returned as given, 0 included.
  player.AnswerMessageBox(1).AnswerMessageBox(5).AnswerMessageBox(0);
  int results[3] = {};
  player.Run([&] {
    const int question = MessageBoxYesNo | MessageBoxQuestion | MessageBoxSecondDefault;
    results[0] = MessageBox("完成！", MessageBoxOkOnly);
    results[1] = MessageBox("你确定吗？", question);
    results[2] = MessageBox("再问", question);
  });
  EXPECT_EQ(results[0], 1);
  EXPECT_EQ(results[1], 5);
  EXPECT_EQ(results[2], 0);
  // The player records the text of every box in order.
  EXPECT_EQ(player.Messages(), (std::vector<std::string>{"完成！", "你确定吗？", "再问"}));
}

TEST_F(FrameTest, HotKeyRaisesEventZeroOfItsTarget) {
  // A nonzero result means the key was registered; only the exact modifier and key raise event 0
  // on the target, so the two wrong presses leave the count at 1.
  ASSERT_NE(RegisterHotKey(WindowHandle(Main), WindowHandle(Target), HotKeyCtrl, KeyCodeF), 0);
  player.PressHotKey(HotKeyCtrl, KeyCodeF);
  player.PressHotKey(0, KeyCodeF);
  player.PressHotKey(HotKeyCtrl, KeyCodeF + 1);
  EXPECT_EQ(hotKeys, 1);

  // A real Ctrl+F reaching the application, as on a platform without X11.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, "\x06");
  QApplication::sendEvent(MainWidget(), &press);
  // The key event is handled asynchronously, so WaitUntil polls for the count instead of checking
  // it at once.
  EXPECT_TRUE(player.WaitUntil([&] { return hotKeys > 1; }));
  EXPECT_EQ(hotKeys, 2);
}

TEST_F(FrameTest, WindowStateDragAndScreenWidth) {
  // The press reaches onLeftDown, whose caption message starts one drag.
  player.PressOnWindow(Main);
  EXPECT_EQ(player.DragsStarted(), 1);
  WriteProperty(Main, PropWindowState, int64_t{2});
  EXPECT_EQ(ReadNumberProperty(Main, PropWindowState), 2);
  player.SetScreenWidth(799);
  EXPECT_EQ(ScreenWidth(), 799);
}

// An error shows one message holding the error number and the file name, then ends the program;
// the queued answer closes that box.
TEST_F(FrameTest, RuntimeErrorIsShownAndEndsTheProgram) {
  player.AnswerMessageBox(1);
  player.Run([] { ReportRuntimeError(5, "dat\\md.edb"); });
  EXPECT_EQ(player.EndedWith(), 1);
  ASSERT_EQ(player.Messages().size(), 1u);
  EXPECT_NE(player.Messages()[0].find("5"), std::string::npos);
  EXPECT_NE(player.Messages()[0].find("dat\\md.edb"), std::string::npos);
}

TEST(FontTest, LayoutFacesMapToInstalledFonts) {
  Player p;  // the platform
  struct Case {
    const char* face;
    const char* installed;
  };
  // Each face named in layouts must resolve to an installed family whose name starts with the
  // expected one.
  for (const Case& c : {Case{"宋体", "AR PL UMing"}, Case{"Arial", "Liberation Sans"}}) {
    QFont font(QString::fromUtf8(c.face));
    EXPECT_TRUE(QFontInfo(font).family().startsWith(c.installed)) << QFontInfo(font).family().toStdString();
  }
  EXPECT_TRUE(QFontInfo(QApplication::font()).family().startsWith("WenQuanYi Micro Hei"));
}

// Qt's own dialogs speak Chinese whatever the locale: the file dialog of
// saving and loading and the buttons of the system message boxes.
TEST(TranslationTest, QtsOwnDialogsAreInChinese) {
  Player p;  // the platform
  QMessageBox box;
  EXPECT_TRUE(box.addButton(QMessageBox::Yes)->text().startsWith("是"));
  EXPECT_TRUE(box.addButton(QMessageBox::No)->text().startsWith("否"));
  EXPECT_TRUE(box.addButton(QMessageBox::Ok)->text().startsWith("确定"));

  QFileDialog files;
  // Qt's widget dialog builds the labels and the button box that are looked up below by object
  // name.
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.setAcceptMode(QFileDialog::AcceptSave);
  auto label = [&files](const char* name) {
    QLabel* l = files.findChild<QLabel*>(name);
    // "(none)" in a failure message shows the label was missing rather than wrongly translated.
    return l ? l->text().toStdString() : std::string("(none)");
  };
  EXPECT_EQ(label("lookInLabel"), "查找范围：");
  EXPECT_EQ(label("fileNameLabel"), "文件名称(&N)：");
  EXPECT_EQ(label("fileTypeLabel"), "文件类型：");
  auto* buttons = files.findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_NE(buttons, nullptr);
  EXPECT_TRUE(buttons->button(QDialogButtonBox::Save)->text().startsWith("保存"));
  EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->text().startsWith("取消"));
}

}  // namespace
