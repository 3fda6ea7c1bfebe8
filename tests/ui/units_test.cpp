// The unit kinds: edit boxes, report lists, picture boxes, buttons, presses.
#include <QApplication>
#include <QBitmap>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cstring>

#include "layout.h"
#include "player.h"
#include "ui_internal.h"
#include "ui_picture_box.h"
#include "ui_pictures.h"
#include "ui_widgets.h"
#include "window.h"

namespace {

constexpr Window Board{"Board"};
constexpr Unit Box{"Board", "Box"};
constexpr Unit Steps{"Board", "Steps"};
constexpr Unit List{"Board", "List"};
constexpr Unit Bar{"Board", "Bar"};

// One window with a unit of each kind the tests below use; handlers log.
class UnitsTest : public testing::Test {
 protected:
  // SetUp builds one 400 by 300 board whose handlers log to `log`, then loads it in the player.
  void SetUp() override {
    WindowLayout w;
    w.role = "Board";
    w.width = 400;
    w.height = 300;
    // Window presses log their coordinates in window pixels: the Name label at 50,200, pressed at
    // 3,4, logs "window 53,204".
    w.onLeftDown = [this](int x, int y, int) { log.push_back("window " + std::to_string(x) + "," + std::to_string(y)); };
    // Box takes numbers from 0 to 5000; Steps, with its third argument true, is the box that the
    // arrow tests step between 1 and 3.
    w.units = {
        UnitLayout::EditBox("编辑框1", "Box", 5, 5, 60, 20).NumberEntry(0, 5000, false),
        UnitLayout::EditBox("编辑框2", "Steps", 5, 30, 60, 20).NumberEntry(1, 3, true).Colours(0x000000, 0xD7FFD7),
        UnitLayout::ReportList("超级列表框1", "List", 100, 5, 200, 120)
            .Columns({{"商品", 100}, {"价格", 80}})
            .OnSelectionChanged([this] { log.push_back("selected " + std::to_string(ReadNumberProperty(List, PropSelectedRow))); })
            .OnRowClicked([this] { log.push_back("clicked"); })
            .OnRowActivated([this] { log.push_back("activated"); }),
        UnitLayout::PictureBox("图片框1", "Bar", 5, 60, 10, 4).Pictures({":/ui-test/Bar.gif"}),
        UnitLayout::TransparentLabel("透明标签1", "Spot", 5, 200, 40, 20)
            .OnLeftDown([this](int x, int y, int) { log.push_back("spot " + std::to_string(x) + "," + std::to_string(y)); }),
        UnitLayout::TransparentLabel("透明标签2", "Name", 50, 200, 40, 20).Caption("城"),
        UnitLayout::ColourButton("超级按钮1", "Beep", 100, 200, 60, 24).Caption("响").Sound("Beep.wav")
            .OnClick([this] { log.push_back("beep"); }),
        UnitLayout::HyperlinkBox("超级链接框1", "Link", 200, 200, 60, 20).Caption("论坛")
            .Link("https://forum.example/", 0x00FF00, 0xFFFF00),
    };
    RegisterWindowLayout(w);
    player.Run([] { LoadWindow(Board, NoOwner, false); });
  }

  Player player;
  std::vector<std::string> log;
};

// A program write and a typed entry both read back unchanged, even out of range or not numeric:
// the limits are not applied to the content.
TEST_F(UnitsTest, EditBoxReadsBackExactlyWhatWasWrittenOrTyped) {
  for (const char* text : {"", "007", "2.9", "5001", "-1", "6000", "abc"}) {
    WriteProperty(Box, PropContent, std::string(text));
    EXPECT_EQ(ReadTextProperty(Box, PropContent), text);
    player.Type(Box, text);
    EXPECT_EQ(ReadTextProperty(Box, PropContent), text);
  }
  // A number written reads back as its decimal text.
  WriteProperty(Box, PropContent, int64_t{5001});
  EXPECT_EQ(ReadTextProperty(Box, PropContent), "5001");

  // Keys typed into a number entry box: letters are left out.
  auto* box = dynamic_cast<ui::EditBoxWidget*>(ui::FindUnit(Box)->widget.data());
  box->line()->clear();
  for (QChar c : QString("5a-2.x")) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box->line(), &key);
  }
  // From "5a-2.x", the letters a and x are dropped; the digits, the minus and the point stay, with
  // no check that the result is a number.
  EXPECT_EQ(ReadTextProperty(Box, PropContent), "5-2.");
}

// Written while its window is still hidden, the box's text shows in the
// box's own font once the window is on the screen.
TEST(EditBoxFontTest, TextShowsInTheBoxsFont) {
  Player player;
  constexpr Window Typed{"Typed"};
  constexpr Unit Quantity{"Typed", "Quantity"};
  WindowLayout w;
  w.role = "Typed";
  w.width = 100;
  w.height = 40;
  w.units = {UnitLayout::EditBox("编辑框1", "Quantity", 5, 5, 60, 20).Font("Arial", 16)};
  // Written in onCreated, while the window is still hidden.
  w.onCreated = [] { WriteProperty(Quantity, PropContent, std::string("14")); };
  RegisterWindowLayout(w);
  player.Run([] { LoadWindow(Typed, NoOwner, false); });
  auto* box = dynamic_cast<ui::EditBoxWidget*>(ui::FindUnit(Quantity)->widget.data());
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  const QFontInfo shown(box->line()->font());
  EXPECT_TRUE(shown.family().startsWith("Liberation Sans")) << shown.family().toStdString();
  // The layout's size 16 comes out as a 16-pixel font.
  EXPECT_EQ(shown.pixelSize(), 16);
  EXPECT_EQ(box->line()->text(), "14");
}

// Step moves one step within 1 to 3: an empty box goes to 1, a value at a limit stays, 7 stepped
// down comes back to 3, and 2.9 stepped up gives 3.
TEST_F(UnitsTest, ArrowsMoveTheNumberWithinTheLimits) {
  auto* box = dynamic_cast<ui::EditBoxWidget*>(ui::FindUnit(Steps)->widget.data());
  ASSERT_NE(box, nullptr);
  struct Case {
    const char* before;
    int step;
    const char* after;
  };
  for (const Case& c : {Case{"", 1, "1"}, Case{"2", 1, "3"}, Case{"3", 1, "3"}, Case{"1", -1, "1"},
                        Case{"7", -1, "3"}, Case{"2.9", 1, "3"}}) {
    WriteProperty(Steps, PropContent, std::string(c.before));
    box->Step(c.step);
    EXPECT_EQ(ReadTextProperty(Steps, PropContent), c.after) << c.before << " " << c.step;
  }
}

// The arrows are drawn in the box's own colours: black on the pale green of
// the settings boxes, never the style's pale grey.
TEST_F(UnitsTest, ArrowsAreDrawnInTheBoxsColours) {
  QWidget* box = ui::FindUnit(Steps)->widget;
  const QImage image = box->grab().toImage();
  const int x = box->width() - 16;  // the arrows' column, 16 wide, two halves of 10
  const QColor ink(Qt::black), paper(0xD7, 0xFF, 0xD7);
  struct Case {
    int x, y;
    QColor colour;
  };
  // x + 8 is the middle of the arrows' column: the first three points must be ink, the two near
  // its left edge paper.
  for (const Case& c : {Case{x + 8, 5, ink}, Case{x + 8, 14, ink}, Case{x, 5, ink}, Case{x + 2, 8, paper},
                        Case{x + 2, 11, paper}}) {
    EXPECT_EQ(image.pixelColor(c.x, c.y), c.colour) << c.x - x << "," << c.y;
  }
}

TEST_F(UnitsTest, ListRowsCellsAndData) {
  // Each insert appends a row with its first-column text and its data number.
  ListInsertRow(List, "米", 30);
  ListInsertRow(List, "盐", 12);
  ListInsertRow(List, "米", 99);
  ListSetCellText(List, 1, 1, "12");
  // Column 5 is past the two columns, so the write is ignored; reads out of range give "" and data
  // 0.
  ListSetCellText(List, 1, 5, "ignored");
  EXPECT_EQ(ListRowCount(List), 3);
  EXPECT_EQ(ListGetCellText(List, 1, 1), "12");
  EXPECT_EQ(ListGetCellText(List, 7, 0), "");
  EXPECT_EQ(ListGetRowData(List, 2), 99);
  EXPECT_EQ(ListGetRowData(List, 3), 0);
  // The first row whose first column matches is found, and -1 is returned when none does.
  EXPECT_EQ(ListFindRow(List, "米"), 0);
  EXPECT_EQ(ListFindRow(List, "盐"), 1);
  EXPECT_EQ(ListFindRow(List, "茶"), -1);

  // Deleting past the end or at -1 changes nothing.
  ListDeleteRow(List, 3);   // past the end
  ListDeleteRow(List, -1);
  EXPECT_EQ(ListRowCount(List), 3);
  ListDeleteRow(List, 0);
  EXPECT_EQ(ListGetCellText(List, 0, 0), "盐");
  ListClear(List);
  EXPECT_EQ(ListRowCount(List), 0);
  // None of these list calls raise selection or click events.
  EXPECT_TRUE(log.empty());
}

TEST_F(UnitsTest, SelectedRowFollowsTheProgramAndThePlayer) {
  for (const char* goods : {"米", "盐", "茶"}) ListInsertRow(List, goods);
  // -1 means that no row is selected.
  EXPECT_EQ(ReadNumberProperty(List, PropSelectedRow), -1);
  WriteProperty(List, PropSelectedRow, int64_t{2});
  EXPECT_EQ(ReadNumberProperty(List, PropSelectedRow), 2);
  ListDeleteRow(List, 0);  // the selected row moves up with its goods
  EXPECT_EQ(ReadNumberProperty(List, PropSelectedRow), 1);
  ListDeleteRow(List, 1);  // deleting it leaves none selected
  EXPECT_EQ(ReadNumberProperty(List, PropSelectedRow), -1);
  WriteProperty(List, PropSelectedRow, int64_t{9});
  // An out-of-range row leaves the selection at -1.
  EXPECT_EQ(ReadNumberProperty(List, PropSelectedRow), -1);
  EXPECT_TRUE(log.empty()) << "the program's own changes raise no event";

  ListInsertRow(List, "茶");
  // The first click on row 1 gives "selected" then "clicked", a second click on the same row only
  // "clicked", and the double click on row 0 gives "selected", "clicked" and "activated".
  player.ClickRow(List, 1);
  player.ClickRow(List, 1);
  player.DoubleClickRow(List, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"selected 1", "clicked", "clicked", "selected 0", "clicked",
                                           "activated"}));
  // The list now holds rows 0 and 1 only, so clicking row 2 makes the player fail.
  EXPECT_THROW(player.ClickRow(List, 2), PlayerFailure);
}

TEST_F(UnitsTest, PictureBoxWidthShowsTheLeftPartOrNothing) {
  QWidget* box = ui::FindUnit(Bar)->widget;
  // Width 5 shows the left half of the 10-wide box.
  WriteProperty(Bar, PropWidth, int64_t{5});
  EXPECT_EQ(box->width(), 5);
  EXPECT_TRUE(box->isVisibleTo(box->window()));
  // The left part: the first frame is red all over, so any pixel is red.
  EXPECT_EQ(box->grab().toImage().pixelColor(4, 0), QColor(Qt::red));
  // A zero or negative width hides the box, yet it reads back exactly as written.
  for (int64_t width : {0, -3}) {
    WriteProperty(Bar, PropWidth, width);
    EXPECT_EQ(ReadNumberProperty(Bar, PropWidth), width);
    EXPECT_FALSE(box->isVisibleTo(box->window())) << width;
  }
  WriteProperty(Bar, PropWidth, int64_t{10});
  EXPECT_TRUE(box->isVisibleTo(box->window()));
}

TEST_F(UnitsTest, PictureFromBytes) {
  auto* box = dynamic_cast<ui::PictureBoxWidget*>(ui::FindUnit(Bar)->widget.data());
  QFile jpeg(":/ui-test/Card.jpg");
  ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
  // Bytes that decode set the picture, and bytes that fail clear it.
  WritePictureBytes(Bar, jpeg.readAll().toStdString());
  ASSERT_TRUE(box->picture());
  EXPECT_EQ(box->picture()->size(), QSize(30, 40));
  WritePictureBytes(Bar, "not a picture");
  EXPECT_FALSE(box->picture());
}

TEST(PicturesTest, FramesWithoutDelayRunAtOneHundredMilliseconds) {
  Player p;  // the platform
  ui::AnimationPtr bar = ui::HeldPicture(":/ui-test/Bar.gif");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->frames().size(), 3u);
  EXPECT_EQ(bar->delays(), (std::vector<int>{100, 100, 100}));
  // A 10 ms frame time becomes 100, while 40 is kept.
  EXPECT_EQ(ui::FrameTime(10), 100);
  EXPECT_EQ(ui::FrameTime(40), 40);
  // An unknown name gives a null pointer.
  EXPECT_FALSE(ui::HeldPicture("NoSuchPicture.bmp"));
}

// The shape read straight from a 24-bit bitmap's bytes is the one decoding
// it gives: rows bottom-up or top-down, widths with and without row padding,
// and the program's own map.
TEST(PicturesTest, ShapeFromBitmapBytesIsTheDecodedOnes) {
  Player p;  // the platform
  const QRgb red = qRgb(255, 0, 0);
  // The reference shape: Qt decodes the bytes, then masks the pixels that are exactly red.
  auto viaDecoding = [&](const QByteArray& bytes) {
    QImage image = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    return QBitmap::fromImage(image.createMaskFromColor(red, Qt::MaskInColor)).toImage();
  };
  auto bitmap = [](int width, int height, bool topDown) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Red, near-reds and other colours in a pattern that tells rows apart.
        const int k = (x * 7 + y * 3 + y * y) % 5;
        image.setPixel(x, y, k == 0 ? qRgb(255, 0, 0) : k == 1 ? qRgb(254, 0, 0) : k == 2 ? qRgb(255, 0, 1)
                             : qRgb(x * 9 % 256, y * 5 % 256, 40));
      }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    if (topDown) {
      // The same pixels stored top-down: a negative height, rows reversed.
      const int stride = (width * 3 + 3) / 4 * 4;
      // The first 54 bytes, the file and info headers, are kept, and the height field inside them,
      // at offset 22, is made negative.
      QByteArray flipped = bytes.left(54);
      for (int y = height - 1; y >= 0; --y) flipped += bytes.mid(54 + y * stride, stride);
      const int32_t negative = -height;
      std::memcpy(flipped.data() + 22, &negative, 4);
      bytes = flipped;
    }
    return bytes;
  };
  struct Case {
    int width, height;
    bool topDown;
  } cases[] = {{8, 3, false}, {13, 7, false}, {1, 1, false}, {30, 5, true}, {13, 7, true}};
  for (const Case& c : cases) {
    const QByteArray bytes = bitmap(c.width, c.height, c.topDown);
    // Offset 28 holds the bits per pixel, which must be 24 for the direct reader's path.
    ASSERT_EQ(bytes.mid(28, 2), QByteArray("\x18\x00", 2)) << "not a 24-bit bitmap";
    // The top-down bitmap holds the same pixels as the bottom-up one, so the expected shape comes
    // from decoding the latter.
    const QImage expected = viaDecoding(c.topDown ? bitmap(c.width, c.height, false) : bytes);
    EXPECT_EQ(ui::Animation(bytes).MaskOutside(red).toImage(), expected)
        << c.width << "x" << c.height << (c.topDown ? " top-down" : "");
  }
  QFile map(":/pictures/MapBackground.bmp");
  ASSERT_TRUE(map.open(QIODevice::ReadOnly));
  const QByteArray bytes = map.readAll();
  // The held map picture, read from its bytes, must give the decoded shape.
  EXPECT_EQ(ui::HeldPicture("MapBackground.bmp")->MaskOutside(red).toImage(), viaDecoding(bytes));
  // Once decoded, the frames give the same shape.
  ui::Animation decoded(bytes);
  ASSERT_EQ(decoded.size(), QSize(720, 537));
  EXPECT_EQ(decoded.MaskOutside(red).toImage(), viaDecoding(bytes));
}

TEST_F(UnitsTest, PressesReachTheUnitsHandlerOrTheWindowBehindIt) {
  // Spot runs its own handler; Name has none, so the press goes on to the window; Beep, a button,
  // logs nothing.
  player.PressOn(Unit{"Board", "Spot"}, 3, 4);
  player.PressOn(Unit{"Board", "Name"}, 3, 4);    // no handler: the window at 53,204
  player.PressOn(Unit{"Board", "Beep"}, 3, 4);    // a button keeps its presses
  player.PressOnWindow(Board, 7, 8);
  EXPECT_EQ(log, (std::vector<std::string>{"spot 3,4", "window 53,204", "window 7,8"}));
}

TEST_F(UnitsTest, ColourButtonPlaysItsSoundAndLinkOpensItsAddress) {
  // The button is found by its caption; the link records its address as opened and logs nothing.
  player.Click("响");
  player.Click(Unit{"Board", "Link"});
  EXPECT_EQ(log, std::vector<std::string>{"beep"});
  EXPECT_EQ(player.Sounds(), std::vector<std::string>{"Beep.wav"});
  EXPECT_EQ(player.Opened(), std::vector<std::string>{"https://forum.example/"});
  // An unknown caption, or a unit that cannot be clicked, makes the player fail.
  EXPECT_THROW(player.Click("无此按钮"), PlayerFailure);
  EXPECT_THROW(player.Click(List), PlayerFailure);
}

}  // namespace
