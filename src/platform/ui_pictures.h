#pragma once
// Pictures, held sounds and the hand pointer held in the program as Qt
// resources (":/pictures/<file>", ":/sounds/<file>", ":/pointer/...").
#include <QBitmap>
#include <QByteArray>
#include <QCursor>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// One picture: a still one has one frame. Delays are the frame times to use.
// The frames are decoded when first asked for, so that a window's pictures
// cost nothing before the window is drawn.
class Animation {
 public:
  // The format is a hint like "gif"; empty, it is found from the bytes.
  explicit Animation(QByteArray bytes, QByteArray format = {})
      : bytes_(std::move(bytes)), format_(std::move(format)) {}
  const std::vector<QPixmap>& frames() const;
  const std::vector<int>& delays() const;
  QSize size() const { return frames().empty() ? QSize() : frames().front().size(); }
  // The first frame's pixels not of the colour, as a window shape's bitmap.
  // An uncompressed 24-bit bitmap is read as it is, without decoding it.
  QBitmap MaskOutside(QRgb colour) const;

 private:
  void Decode() const;
  mutable QByteArray bytes_;
  QByteArray format_;
  mutable bool decoded_ = false;
  mutable std::vector<QPixmap> frames_;
  mutable std::vector<int> delays_;
};
using AnimationPtr = std::shared_ptr<const Animation>;

// A held picture by file name (a name starting with ':' is a resource path).
// Null when there is none.
AnimationPtr HeldPicture(const std::string& file);
// A picture from a file's bytes (JPEG, GIF, BMP). Null when they are none.
AnimationPtr DecodePicture(const std::string& bytes);
// Frames asking for 10 ms or less run at 100 ms, as browsers do: delays of 0
// would otherwise repaint without pause.
int FrameTime(int delayMs);

// The bytes of a held sound; empty when there is none.
const std::string& HeldSound(const std::string& file);

QCursor HandCursor();
// A Windows cursor file's hot spot, from its first directory entry.
QPoint CursorHotSpot(const QByteArray& curFile);
// The first image of a Windows cursor file holding one-bit images; null for
// any other kind.
QImage OneBitCursorImage(const QByteArray& curFile);

}  // namespace ui
