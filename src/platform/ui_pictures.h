#pragma once
// Pictures, held sounds and the hand pointer held in the program as Qt
// resources (":/pictures/<file>", ":/sounds/<file>", ":/pointer/...").
#include <QCursor>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// One picture: a still one has one frame. Delays are the frame times to use.
struct Animation {
  std::vector<QPixmap> frames;
  std::vector<int> delays;
  QSize size() const { return frames.empty() ? QSize() : frames.front().size(); }
};
using AnimationPtr = std::shared_ptr<const Animation>;

// A held picture by file name (a name starting with ':' is a resource path);
// decoded once. Null when there is none.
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

}  // namespace ui
