// The held pictures and pointer: sizes, formats, frame counts and the map's
// cut-out, read from the Qt resources the program uses.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPoint>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "media.h"

namespace {

// Decodes straight from the Qt resource path. An undecodable file gives a null image, whose size
// fails the size checks.
QImage Decode(const std::string& name) { return QImage(QString::fromStdString(":/" + name)); }

TEST(HeldPictures, MapBackgroundIsThePaddedUncompressedBitmap) {
  ASSERT_TRUE(QFile(":/pictures/MapBackground.bmp").exists());
  std::string bytes = Resource("pictures/MapBackground.bmp");
  // 1159976 = 54 header bytes + 720 * 537 * 3 pixel bytes + 2. Rows of 2160 bytes need no row
  // padding, so the two bytes after the pixels are the padding the test name refers to.
  ASSERT_EQ(bytes.size(), 1159976u);
  auto h = ParseBmp(bytes);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->fileSize, 1159976u);
  EXPECT_EQ(h->pixelOffset, 54u);
  EXPECT_EQ(h->infoSize, 40u);
  EXPECT_EQ(h->width, 720);
  EXPECT_EQ(h->height, 537);
  EXPECT_EQ(h->planes, 1);
  EXPECT_EQ(h->bitsPerPixel, 24);
  EXPECT_EQ(h->compression, 0u);
  EXPECT_EQ(h->imageSize, 720u * 537u * 3u + 2u);
  QImage img = Decode("pictures/MapBackground.bmp");
  EXPECT_EQ(img.size(), QSize(720, 537));
}

// The window's shape: rows 0 and 1 cut away, rows 2 to 15 only the two tabs
// (title tab columns 0..141 from row 3, button tab 631..719 from row 2, each
// one run that widens downward), everything from row 16 whole.
TEST(HeldPictures, MapPureRedIsExactlyTheCutOut) {
  // Converting to RGB32 makes pixel() return plain colours, so the comparison with qRgb(255, 0, 0)
  // is exact. Pure red marks the cut-away area.
  QImage img = Decode("pictures/MapBackground.bmp").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(img.size(), QSize(720, 537));
  auto red = [&](int x, int y) { return img.pixel(x, y) == qRgb(255, 0, 0); };
  struct Tab {
    int first, last, firstRow;
  } tabs[] = {{0, 141, 3}, {631, 719, 2}};
  // Inside a tab span in rows 2 to 15 any pixel is allowed here. The curved corners there are
  // checked by the loop below.
  for (int y = 0; y < 537; ++y) {
    for (int x = 0; x < 720; ++x) {
      bool inTabSpan = false;
      for (const Tab& t : tabs) inTabSpan |= x >= t.first && x <= t.last && y >= t.firstRow;
      if (y < 2 || (y < 16 && !inTabSpan)) {
        ASSERT_TRUE(red(x, y)) << "not cut out at " << x << "," << y;
      } else if (y >= 16) {
        ASSERT_FALSE(red(x, y)) << "hole in the window at " << x << "," << y;
      }
    }
  }
  // In each tab row, the non-red pixels must form a single run that never narrows downward. The
  // run must fill the whole span by row 15 and start out narrower than the span. For the button
  // tab that span is 631..719, 89 columns.
  for (const Tab& t : tabs) {
    int previousWidth = 0;
    for (int y = t.firstRow; y < 16; ++y) {
      int runs = 0, width = 0;
      for (int x = t.first; x <= t.last; ++x) {
        if (!red(x, y)) {
          ++width;
          if (x == t.first || red(x - 1, y)) ++runs;
        }
      }
      EXPECT_EQ(runs, 1) << "tab at column " << t.first << ", row " << y;
      EXPECT_GE(width, previousWidth) << "tab at column " << t.first << ", row " << y;
      previousWidth = width;
    }
    EXPECT_EQ(previousWidth, t.last - t.first + 1) << "tab at column " << t.first << " is whole by row 15";
    int firstWidth = 0;
    for (int x = t.first; x <= t.last; ++x) firstWidth += !red(x, t.firstRow);
    EXPECT_GT(firstWidth, 0);
    EXPECT_LT(firstWidth, t.last - t.first + 1) << "upper corners are curved";
  }
}

struct JpegCase {
  const char* file;
  int width, height;
  bool progressive;
};

class HeldJpeg : public testing::TestWithParam<JpegCase> {};

// Each picture is checked twice: once by the header reader and once by Qt's decoder, which must
// agree on the size.
TEST_P(HeldJpeg, HasItsSizeAndEncoding) {
  const JpegCase& c = GetParam();
  std::string name = std::string("pictures/") + c.file;
  auto j = ParseJpeg(Resource(name));
  ASSERT_TRUE(j) << name;
  EXPECT_EQ(j->width, c.width);
  EXPECT_EQ(j->height, c.height);
  EXPECT_EQ(j->progressive, c.progressive);
  EXPECT_EQ(Decode(name).size(), QSize(c.width, c.height)) << "Qt decodes " << name;
}

JpegCase kJpegs[] = {
    {"ResultBackground.jpg", 190, 230, false},
    {"MenuBackground.jpg", 380, 250, false},
    {"CardBackground.jpg", 160, 245, true},
    {"MinimizeButton-normal.jpg", 19, 18, false},
    {"MinimizeButton-over.jpg", 19, 18, false},
    {"CloseButton-normal.jpg", 19, 18, false},
    {"CloseButton-over.jpg", 19, 18, false},
    {"QuantityUpButton-normal.jpg", 22, 10, false},
    {"QuantityUpButton-over.jpg", 22, 10, false},
    {"QuantityDownButton-normal.jpg", 22, 10, false},
    {"QuantityDownButton-over.jpg", 22, 10, false},
    {"UpgradeHouseButton-normal.jpg", 60, 20, true},
    {"UpgradeHouseButton-over.jpg", 60, 20, true},
    {"UpgradeHouseButton-pressed.jpg", 60, 20, true},
    {"DoctorButton-normal.jpg", 96, 20, false},
    {"DoctorButton-over.jpg", 96, 20, false},
    {"DoctorButton-pressed.jpg", 96, 20, false},
    {"OutingButton-normal.jpg", 96, 20, false},
    {"OutingButton-over.jpg", 96, 20, false},
    {"OutingButton-pressed.jpg", 96, 20, false},
    {"TempleButton-normal.jpg", 96, 20, false},
    {"TempleButton-over.jpg", 96, 20, false},
    {"TempleButton-pressed.jpg", 96, 20, false},
    {"OkButton-normal.jpg", 112, 32, false},
    {"OkButton-over.jpg", 112, 32, false},
    {"OkButton-pressed.jpg", 112, 32, false},
};
// Parameter names may hold only letters, digits and underscores, so the extension is dropped and
// other characters become "_": "OkButton-over.jpg" gives "OkButton_over".
std::string FileTestName(const char* file) {
  std::string name;
  for (const char* p = file; *p && *p != '.'; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(All, HeldJpeg, testing::ValuesIn(kJpegs),
                         [](const auto& info) { return FileTestName(info.param.file); });

// Manhattan distance over the three channels, from 0 to 765.
int Distance(QRgb p, QRgb q) {
  return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
}

// The move (dx, dy) that best lays the pressed picture's caption over the
// mouse-over caption. The caption's pixels are those where the normal and the
// mouse-over pictures differ: the same plank, ink of another colour.
QPoint CaptionMove(const QImage& normal, const QImage& over, const QImage& pressed) {
  // Tries every shift within two pixels. The border of two pixels is left out so x + dx and y + dy
  // stay inside the pressed picture. When two shifts tie, the first one found, starting from (-2,
  // -2), is kept.
  QPoint best;
  double bestError = 1e18;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      double error = 0;
      for (int y = 2; y < over.height() - 2; ++y)
        for (int x = 2; x < over.width() - 2; ++x)
          if (Distance(normal.pixel(x, y), over.pixel(x, y)) > 60)
            error += Distance(over.pixel(x, y), pressed.pixel(x + dx, y + dy));
      if (error < bestError) {
        bestError = error;
        best = QPoint(dx, dy);
      }
    }
  return best;
}

TEST(HeldPictures, PressedCaptionIsTheOverCaptionMovedDownRight) {
  for (const char* set : {"UpgradeHouseButton", "DoctorButton", "OutingButton", "TempleButton", "OkButton"}) {
    std::string base = std::string("pictures/") + set;
    QImage normal = Decode(base + "-normal.jpg"), over = Decode(base + "-over.jpg"),
           pressed = Decode(base + "-pressed.jpg");
    // If the normal and mouse-over pictures were identical, no pixel would count as caption and
    // every shift would score 0.
    EXPECT_NE(normal, over) << set << ": the mouse-over caption has its own colour";
    // Across all five button sets, the pressed caption must match the mouse-over caption moved one
    // pixel right and one down.
    EXPECT_EQ(CaptionMove(normal, over, pressed), QPoint(1, 1)) << set;
  }
}

struct GifCase {
  const char* file;
  int frames;
  bool animated;
};

class HeldGif : public testing::TestWithParam<GifCase> {};

// Frame counts must match both the byte walker and Qt. The still dialog picture has a 256-colour
// global table at 399 x 100, while the bars are 100 x 16 and loop forever.
TEST_P(HeldGif, HasItsSizeFramesAndTiming) {
  const GifCase& c = GetParam();
  std::string name = std::string("pictures/") + c.file;
  auto g = ParseGif(Resource(name));
  ASSERT_TRUE(g) << name;
  EXPECT_EQ(g->version, "89a");
  ASSERT_EQ(static_cast<int>(g->frames.size()), c.frames);
  QImageReader reader(QString::fromStdString(":/" + name));
  EXPECT_EQ(reader.imageCount(), c.frames) << "Qt counts the frames of " << name;
  if (!c.animated) {
    EXPECT_EQ(g->width, 399);
    EXPECT_EQ(g->height, 100);
    EXPECT_EQ(g->globalColours, 256);
    return;
  }
  EXPECT_EQ(g->width, 100);
  EXPECT_EQ(g->height, 16);
  ASSERT_TRUE(g->loops);
  EXPECT_EQ(*g->loops, 0) << "loops forever";
  const GifFrame& first = g->frames.front();
  // The first frame must cover the whole 100 x 16 bar, while each later frame must stay inside it
  // and cover less.
  EXPECT_EQ(first.width * first.height, 100 * 16);
  for (size_t i = 0; i < g->frames.size(); ++i) {
    const GifFrame& f = g->frames[i];
    // Only the last frame carries a delay, 10 hundredths of a second. All the others have 0.
    EXPECT_EQ(f.delayCs, i + 1 == g->frames.size() ? 10 : 0) << "frame " << i;
    EXPECT_LE(f.left + f.width, 100);
    EXPECT_LE(f.top + f.height, 16);
    if (i > 0) {
      EXPECT_LT(f.width * f.height, 100 * 16) << "frame " << i << " redraws only a part";
    }
  }
}

GifCase kGifs[] = {
    {"DialogBackground.gif", 1, false},
    {"HealthBarPicture.gif", 46, true},
    {"HappinessBarPicture.gif", 28, true},
    {"FameBarPicture.gif", 32, true},
};
INSTANTIATE_TEST_SUITE_P(All, HeldGif, testing::ValuesIn(kGifs),
                         [](const auto& info) { return FileTestName(info.param.file); });

TEST(HeldPictures, LastBarFrameIsThePlainBar) {
  for (const char* file : {"HealthBarPicture.gif", "HappinessBarPicture.gif", "FameBarPicture.gif"}) {
    QImageReader reader(QString(":/pictures/") + file);
    // Reads frames in order and keeps only the last one that decodes.
    QImage first = reader.read(), last;
    while (reader.canRead()) last = reader.read();
    ASSERT_FALSE(last.isNull()) << file;
    // The plain bar is shaded only from top to bottom, so every column is
    // the same: no spark is left on it.
    for (int x = 1; x < 100; ++x)
      for (int y = 0; y < 16; ++y) ASSERT_EQ(last.pixel(x, y), last.pixel(0, y)) << file << " " << x << "," << y;
    EXPECT_NE(first, last) << file << ": sparks twinkle before it";
  }
}

TEST(HeldPointer, HandCursorWithHotSpotAtTheFingertip) {
  std::string bytes = Resource("pointer/HandPointer.cur");
  // 326 = 6-byte header + 16-byte entry + 40-byte info header + 8-byte palette + two 128-byte
  // masks (32 rows of 4 bytes).
  ASSERT_EQ(bytes.size(), 326u);
  auto c = ParseCursor(bytes);
  ASSERT_TRUE(c);
  // Type 2 is a cursor in the icon file header, which is what makes the hot spot fields
  // meaningful.
  EXPECT_EQ(c->type, 2);
  EXPECT_EQ(c->count, 1);
  EXPECT_EQ(c->width, 32);
  EXPECT_EQ(c->height, 32);
  EXPECT_EQ(c->hotX, 12);
  EXPECT_EQ(c->hotY, 2);
  EXPECT_EQ(c->dataOffset + c->dataSize, 326u);
  ASSERT_EQ(c->bitsPerPixel, 1);
  auto at = [&](const std::vector<bool>& v, int x, int y) { return v[y * 32 + x]; };
  EXPECT_TRUE(at(c->opaque, 12, 2)) << "the hot spot lies on the hand";
  // No pixel of the top row is opaque.
  for (int x = 0; x < 32; ++x) EXPECT_FALSE(at(c->opaque, x, 0)) << "the fingertip is the top of the hand";
  int white = 0, black = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (at(c->opaque, x, y)) (at(c->white, x, y) ? white : black)++;
  EXPECT_GT(white, black) << "a white hand";
  EXPECT_GT(black, 40) << "with a black outline";
}

}  // namespace

namespace {

// Shown at their own size in a 146 x 230 box and stretched to 102 x 161.
TEST(CardPictures, FitTheDrawnCardBoxWithItsProportions) {
  for (int i = 1; i <= 10; ++i) {
    char name[32];
    // Builds "/cards/card01.jpg" through "/cards/card10.jpg" and reads them from the data folder,
    // not from the resources.
    std::snprintf(name, sizeof name, "/cards/card%02d.jpg", i);
    std::string bytes = ReadWholeFile(BREVAST_DATA_DIR + std::string(name));
    auto j = ParseJpeg(bytes);
    ASSERT_TRUE(j) << name;
    EXPECT_LE(j->width, 146) << name;
    EXPECT_LE(j->height, 230) << name;
    // 102/161 is about 0.634, so each picture's width over height must lie within 0.01 of it.
    EXPECT_NEAR(double(j->width) / j->height, 102.0 / 161.0, 0.01) << name;
    EXPECT_FALSE(QImage::fromData(QByteArray(bytes.data(), bytes.size())).isNull()) << name;
  }
}

}  // namespace
