#include "ui_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <cstdio>
#include <cstring>
#include <map>

namespace ui {
namespace {

QString ResourcePath(const std::string& folder, const std::string& file) {
  if (!file.empty() && file[0] == ':') return QString::fromStdString(file);
  return QString::fromStdString(":/" + folder + "/" + file);
}

uint32_t U32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

int FrameTime(int delayMs) { return delayMs <= 10 ? 100 : delayMs; }

void Animation::Decode() const {
  if (decoded_) return;
  decoded_ = true;
  QBuffer buffer(&bytes_);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format_);
  // Named, the format's own reader is loaded; guessing would load every
  // picture plugin before it in turn.
  if (!format_.isEmpty()) reader.setAutoDetectImageFormat(false);
  QImage image;
  while (reader.read(&image)) {
    frames_.push_back(QPixmap::fromImage(std::move(image)));
    delays_.push_back(FrameTime(reader.nextImageDelay()));
    if (!reader.supportsAnimation()) break;
  }
  buffer.close();
  bytes_ = QByteArray();
}

const std::vector<QPixmap>& Animation::frames() const {
  Decode();
  return frames_;
}

const std::vector<int>& Animation::delays() const {
  Decode();
  return delays_;
}

QBitmap Animation::MaskOutside(QRgb colour) const {
  // The bitmap file header and a 40-byte info header, 24 bits, no compression.
  const QByteArray& b = bytes_;
  if (!decoded_ && b.size() >= 54 && b.startsWith("BM") && U32(b, 14) == 40 &&
      (U32(b, 26) >> 16) == 24 && U32(b, 30) == 0) {
    const int width = static_cast<int32_t>(U32(b, 18));
    const int rawHeight = static_cast<int32_t>(U32(b, 22));
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const qsizetype stride = (static_cast<qsizetype>(width) * 3 + 3) / 4 * 4;
    const qsizetype offset = U32(b, 10);
    if (width > 0 && height > 0 && offset + stride * height <= b.size()) {
      // As QImage::createMaskFromColor makes it: the colour's pixels set.
      QImage mask(width, height, QImage::Format_MonoLSB);
      mask.fill(0);
      const auto* pixels = reinterpret_cast<const uchar*>(b.constData()) + offset;
      // A pixel's three bytes (blue, green, red) read as one little-endian word.
      const uint32_t key = static_cast<uint32_t>(qBlue(colour) | qGreen(colour) << 8 | qRed(colour) << 16);
      for (int y = 0; y < height; ++y) {
        const uchar* row = pixels + stride * (rawHeight > 0 ? height - 1 - y : y);
        uchar* bits = mask.scanLine(y);
        // Four bytes are read a pixel, so the row's last pixel is read alone:
        // the picture's bytes may end right after it.
        int x = 0;
        for (; x + 1 < width; ++x) {
          uint32_t word;
          std::memcpy(&word, row + 3 * x, 4);
          bits[x >> 3] |= static_cast<uchar>(((word & 0xFFFFFF) == key) << (x & 7));
        }
        const uchar* p = row + 3 * x;
        if ((p[0] | p[1] << 8 | p[2] << 16) == static_cast<int>(key)) bits[x >> 3] |= static_cast<uchar>(1 << (x & 7));
      }
      return QBitmap::fromImage(mask);
    }
  }
  if (frames().empty()) return QBitmap();
  const QImage image = frames().front().toImage().convertToFormat(QImage::Format_RGB32);
  return QBitmap::fromImage(image.createMaskFromColor(colour, Qt::MaskInColor));
}

AnimationPtr HeldPicture(const std::string& file) {
  static std::map<std::string, AnimationPtr> cache;
  if (file.empty()) return nullptr;
  auto found = cache.find(file);
  if (found != cache.end()) return found->second;
  // Stored uncompressed, a picture's bytes are read in place.
  QResource resource(ResourcePath("pictures", file));
  AnimationPtr animation;
  if (resource.isValid() && resource.size() > 0) {
    const QByteArray format = QFileInfo(resource.fileName()).suffix().toLower().toLatin1();
    animation = std::make_shared<Animation>(resource.uncompressedData(), format);
  }
  if (!animation) std::fprintf(stderr, "no held picture %s\n", file.c_str());
  cache[file] = animation;
  return animation;
}

AnimationPtr DecodePicture(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  auto animation = std::make_shared<Animation>(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (animation->frames().empty()) return nullptr;
  return animation;
}

const std::string& HeldSound(const std::string& file) {
  static std::map<std::string, std::string> cache;
  auto found = cache.find(file);
  if (found != cache.end()) return found->second;
  std::string bytes;
  QFile f(ResourcePath("sounds", file));
  if (f.open(QIODevice::ReadOnly)) bytes = f.readAll().toStdString();
  return cache[file] = std::move(bytes);
}

QPoint CursorHotSpot(const QByteArray& cur) {
  // Header of 6 bytes, then the entry: width, height, colours, reserved,
  // hot spot x and y as little-endian 16-bit numbers.
  if (cur.size() < 14) return {};
  auto u16 = [&](int at) {
    return static_cast<int>(static_cast<uint8_t>(cur[at])) |
           static_cast<int>(static_cast<uint8_t>(cur[at + 1])) << 8;
  };
  return {u16(10), u16(12)};
}

QImage OneBitCursorImage(const QByteArray& cur) {
  // The directory, its first entry, then that image: a 40-byte info header
  // (height counting both bitmaps), two palette colours, the colour bits and
  // the mask bits, rows bottom-up, each padded to 32 bits.
  if (cur.size() < 22 || U32(cur, 0) != 0x20000u) return QImage();
  const qsizetype at = U32(cur, 18);
  if (at < 22 || at + 48 > cur.size() || U32(cur, at) != 40) return QImage();
  const int width = static_cast<int32_t>(U32(cur, at + 4));
  const int height = static_cast<int32_t>(U32(cur, at + 8)) / 2;
  if (U32(cur, at + 12) != 0x10001u || U32(cur, at + 16) != 0 || width <= 0 || width > 256 || height <= 0 ||
      height > 256) {
    return QImage();
  }
  const qsizetype stride = (width + 31) / 32 * 4;
  const qsizetype colours = at + 40, bits = colours + 8, mask = bits + stride * height;
  if (mask + stride * height > cur.size()) return QImage();
  const auto* data = reinterpret_cast<const uchar*>(cur.constData());
  auto bit = [&](qsizetype start, int x, int y) {
    return (data[start + stride * (height - 1 - y) + x / 8] >> (7 - x % 8)) & 1;
  };
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uchar* c = data + colours + 4 * bit(bits, x, y);
      image.setPixel(x, y, bit(mask, x, y) ? 0u : qRgb(c[2], c[1], c[0]));
    }
  }
  return image;
}

QCursor HandCursor() {
  static const QCursor cursor = [] {
    QFile f(":/pointer/HandPointer.cur");
    if (!f.open(QIODevice::ReadOnly)) return QCursor(Qt::PointingHandCursor);
    QByteArray bytes = f.readAll();
    // Read here: the image plugin would cost more at start-up than the pointer.
    QImage image = OneBitCursorImage(bytes);
    if (image.isNull()) image = QImage::fromData(bytes, "CUR");
    if (image.isNull()) image = QImage::fromData(bytes, "ICO");
    if (image.isNull()) return QCursor(Qt::PointingHandCursor);
    QPoint hot = CursorHotSpot(bytes);
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
  }();
  return cursor;
}

}  // namespace ui
