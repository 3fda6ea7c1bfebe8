#pragma once
// Readers of the headers of the program's picture, pointer and sound files,
// written from the file formats so the checks do not trust one decoder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

std::string ReadWholeFile(const std::string& path);
// A held resource's bytes ("pictures/MapBackground.bmp"), empty when missing.
std::string Resource(const std::string& name);

struct BmpHeader {
  uint32_t fileSize = 0, pixelOffset = 0, infoSize = 0, compression = 0, imageSize = 0;
  int32_t width = 0, height = 0;
  uint16_t planes = 0, bitsPerPixel = 0;
};
std::optional<BmpHeader> ParseBmp(const std::string& bytes);

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int delayCs = 0;  // hundredths of a second
};
struct GifInfo {
  std::string version;  // "89a"
  int width = 0, height = 0;
  int globalColours = 0;  // 0 when there is no global colour table
  std::optional<int> loops;  // NETSCAPE2.0 repeat count; 0 is forever
  std::vector<GifFrame> frames;
};
std::optional<GifInfo> ParseGif(const std::string& bytes);

struct JpegInfo {
  bool progressive = false;
  int width = 0, height = 0;
};
std::optional<JpegInfo> ParseJpeg(const std::string& bytes);

struct CursorInfo {
  uint16_t type = 0, count = 0, hotX = 0, hotY = 0;
  int width = 0, height = 0, bitsPerPixel = 0;
  uint32_t dataSize = 0, dataOffset = 0;
  std::vector<bool> opaque;  // row-major, top row first, from the AND mask
  std::vector<bool> white;   // colour index 1 among opaque pixels
};
std::optional<CursorInfo> ParseCursor(const std::string& bytes);

struct WavInfo {
  uint16_t format = 0, channels = 0, bitsPerSample = 0;
  uint32_t rate = 0, frames = 0;
  double Seconds() const { return rate ? double(frames) / rate : 0; }
};
std::optional<WavInfo> ParseWav(const std::string& bytes);

struct Mp3Info {
  int layer = 0;  // 3 for Layer III
  int frames = 0;
  uint32_t rate = 0;
  double seconds = 0;
};
// Walks the MPEG audio frames after an optional ID3v2 tag; nullopt when the
// data is not a clean chain of frames.
std::optional<Mp3Info> ParseMp3(const std::string& bytes);
