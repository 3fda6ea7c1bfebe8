#include "ui_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstdio>
#include <map>

namespace ui {
namespace {

AnimationPtr Decode(QIODevice* device) {
  QImageReader reader(device);
  auto animation = std::make_shared<Animation>();
  QImage image;
  while (reader.read(&image)) {
    animation->frames.push_back(QPixmap::fromImage(image));
    animation->delays.push_back(FrameTime(reader.nextImageDelay()));
    if (!reader.supportsAnimation()) break;
  }
  if (animation->frames.empty()) return nullptr;
  return animation;
}

QString ResourcePath(const std::string& folder, const std::string& file) {
  if (!file.empty() && file[0] == ':') return QString::fromStdString(file);
  return QString::fromStdString(":/" + folder + "/" + file);
}

}  // namespace

int FrameTime(int delayMs) { return delayMs <= 10 ? 100 : delayMs; }

AnimationPtr HeldPicture(const std::string& file) {
  static std::map<std::string, AnimationPtr> cache;
  if (file.empty()) return nullptr;
  auto found = cache.find(file);
  if (found != cache.end()) return found->second;
  QFile f(ResourcePath("pictures", file));
  AnimationPtr animation;
  if (f.open(QIODevice::ReadOnly)) animation = Decode(&f);
  if (!animation) std::fprintf(stderr, "no held picture %s\n", file.c_str());
  cache[file] = animation;
  return animation;
}

AnimationPtr DecodePicture(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return Decode(&buffer);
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

QCursor HandCursor() {
  static const QCursor cursor = [] {
    QFile f(":/pointer/HandPointer.cur");
    if (!f.open(QIODevice::ReadOnly)) return QCursor(Qt::PointingHandCursor);
    QByteArray bytes = f.readAll();
    QImage image = QImage::fromData(bytes, "CUR");
    if (image.isNull()) image = QImage::fromData(bytes, "ICO");
    if (image.isNull()) return QCursor(Qt::PointingHandCursor);
    QPoint hot = CursorHotSpot(bytes);
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
  }();
  return cursor;
}

}  // namespace ui
