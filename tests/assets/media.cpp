/*
 * Reads just enough of BMP, GIF, JPEG, cursor, WAV and MP3 files to check their headers. Each
 * parser takes the whole file as a byte string and returns nullopt when the bytes do not follow
 * the format's layout. Little-endian fields go through U16 and U32. JPEG and MP3 assemble their
 * big-endian values inline. ReadWholeFile and Resource supply the bytes, from disk or from the Qt
 * resources under ":/".
 */
#include "media.h"

#include <QFile>

#include <fstream>
#include <iterator>

namespace {

// Little-endian: the bytes 0x34 0x12 give 0x1234. Each char is cast to uint8_t first so a signed
// char cannot spread sign bits. There is no bounds check, so callers check the size first.
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | static_cast<uint32_t>(U16(b, at + 2)) << 16; }
uint8_t U8(const std::string& b, size_t at) { return static_cast<uint8_t>(b[at]); }

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<BmpHeader> ParseBmp(const std::string& b) {
  // 54 bytes is the 14-byte file header plus the 40-byte info header that the fields below are
  // read from.
  if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return std::nullopt;
  BmpHeader h;
  h.fileSize = U32(b, 2);
  h.pixelOffset = U32(b, 10);
  h.infoSize = U32(b, 14);
  h.width = static_cast<int32_t>(U32(b, 18));
  h.height = static_cast<int32_t>(U32(b, 22));
  h.planes = U16(b, 26);
  h.bitsPerPixel = U16(b, 28);
  h.compression = U32(b, 30);
  h.imageSize = U32(b, 34);
  return h;
}

std::optional<GifInfo> ParseGif(const std::string& b) {
  if (b.size() < 13 || b.compare(0, 3, "GIF") != 0) return std::nullopt;
  GifInfo g;
  g.version = b.substr(3, 3);
  g.width = U16(b, 6);
  g.height = U16(b, 8);
  size_t at = 13;
  // Bit 7 of the packed byte flags a global colour table of 2^(n+1) three-byte entries. Low bits
  // of 7 mean 256 colours and 768 bytes skipped.
  if (U8(b, 10) & 0x80) {
    g.globalColours = 1 << ((U8(b, 10) & 7) + 1);
    at += 3 * g.globalColours;
  }
  // Data sub-blocks each start with a length byte and end at a zero length. The lambda leaves p
  // just past the terminator and fails when that lies beyond the data.
  auto skipSubBlocks = [&](size_t& p) {
    while (p < b.size() && U8(b, p) != 0) p += U8(b, p) + 1;
    ++p;
    return p <= b.size();
  };
  int pendingDelay = 0;
  while (at < b.size()) {
    uint8_t kind = U8(b, at);
    if (kind == 0x3B) return g;  // trailer
    if (kind == 0x21) {
      if (at + 2 >= b.size()) return std::nullopt;
      uint8_t label = U8(b, at + 1);
      size_t p = at + 2;
      // A graphic control extension's delay belongs to the next image, so it is held in
      // pendingDelay until an image descriptor takes it.
      if (label == 0xF9 && U8(b, p) >= 4) pendingDelay = U16(b, p + 2);
      // In the NETSCAPE2.0 block, p is the size byte 11, then the 11-byte name, a sub-block size,
      // a sub-block id, and the loop count at p+14.
      if (label == 0xFF && U8(b, p) == 11 && b.compare(p + 1, 11, "NETSCAPE2.0") == 0 &&
          p + 16 < b.size())
        g.loops = U16(b, p + 14);
      if (!skipSubBlocks(p)) return std::nullopt;
      at = p;
    } else if (kind == 0x2C) {
      if (at + 10 > b.size()) return std::nullopt;
      // The image descriptor holds left, top, width and height. The delay is moved into the frame
      // and reset, so a frame with no control extension gets 0.
      GifFrame f{U16(b, at + 1), U16(b, at + 3), U16(b, at + 5), U16(b, at + 7), pendingDelay};
      pendingDelay = 0;
      uint8_t flags = U8(b, at + 9);
      size_t p = at + 10;
      // A local colour table follows the descriptor under the same flag and size rule as the
      // global one.
      if (flags & 0x80) p += 3 * (1 << ((flags & 7) + 1));
      ++p;  // LZW minimum code size
      if (!skipSubBlocks(p)) return std::nullopt;
      g.frames.push_back(f);
      at = p;
    } else {
      return std::nullopt;
    }
  }
  // Running out of bytes before the 0x3B trailer counts as a truncated file.
  return std::nullopt;  // no trailer
}

std::optional<JpegInfo> ParseJpeg(const std::string& b) {
  if (b.size() < 4 || U8(b, 0) != 0xFF || U8(b, 1) != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (U8(b, at) != 0xFF) return std::nullopt;
    uint8_t marker = U8(b, at + 1);
    // A segment's big-endian length includes its own two bytes, so the next marker is at at + 2 +
    // length.
    size_t length = static_cast<size_t>(U8(b, at + 2)) << 8 | U8(b, at + 3);
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      if (at + 9 > b.size()) return std::nullopt;
      JpegInfo j;
      j.progressive = marker == 0xC2;
      // In a start-of-frame segment, the length (2 bytes) and the precision (1 byte) come first,
      // so height is at +5 and width at +7. Only 0xC2 is progressive.
      j.height = U8(b, at + 5) << 8 | U8(b, at + 6);
      j.width = U8(b, at + 7) << 8 | U8(b, at + 8);
      return j;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<CursorInfo> ParseCursor(const std::string& b) {
  if (b.size() < 22) return std::nullopt;
  CursorInfo c;
  c.type = U16(b, 2);
  c.count = U16(b, 4);
  // A width or height byte of 0 means 256 pixels in the icon directory entry.
  c.width = U8(b, 6) ? U8(b, 6) : 256;
  c.height = U8(b, 7) ? U8(b, 7) : 256;
  c.hotX = U16(b, 10);
  c.hotY = U16(b, 12);
  c.dataSize = U32(b, 14);
  c.dataOffset = U32(b, 18);
  size_t info = c.dataOffset;
  if (info + 40 > b.size()) return std::nullopt;
  c.bitsPerPixel = U16(b, info + 14);
  if (c.bitsPerPixel != 1) return c;
  // Mask rows are padded to 4 bytes: a width of 32 gives a stride of 4.
  int stride = ((c.width + 31) / 32) * 4;
  // The XOR mask follows the 40-byte info header and the two 4-byte palette entries. The AND mask
  // follows the XOR mask.
  size_t xorAt = info + 40 + 8, andAt = xorAt + stride * c.height;
  if (andAt + stride * c.height > b.size()) return std::nullopt;
  c.opaque.resize(c.width * c.height);
  c.white.resize(c.width * c.height);
  for (int y = 0; y < c.height; ++y) {
    // Rows are stored bottom-up, so output row y reads stored row height-1-y.
    size_t row = static_cast<size_t>(c.height - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < c.width; ++x) {
      bool andBit = U8(b, andAt + row + x / 8) >> (7 - x % 8) & 1;
      bool xorBit = U8(b, xorAt + row + x / 8) >> (7 - x % 8) & 1;
      // An AND bit of 0 marks an opaque pixel. On an opaque pixel, an XOR bit of 1 selects palette
      // index 1.
      c.opaque[y * c.width + x] = !andBit;
      c.white[y * c.width + x] = !andBit && xorBit;
    }
  }
  return c;
}

std::optional<WavInfo> ParseWav(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  WavInfo w;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    uint32_t size = U32(b, at + 4);
    // The fmt chunk must come before data, because the frame size is derived from its channels and
    // bits.
    if (id == "fmt " && size >= 16 && at + 24 <= b.size()) {
      w.format = U16(b, at + 8);
      w.channels = U16(b, at + 10);
      w.rate = U32(b, at + 12);
      w.bitsPerSample = U16(b, at + 22);
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      // Two channels of 16 bits give 4 bytes per frame, so a 4000-byte data chunk holds 1000
      // frames.
      uint32_t frameBytes = w.channels * w.bitsPerSample / 8;
      if (frameBytes == 0 || at + 8 + size > b.size()) return std::nullopt;
      w.frames = size / frameBytes;
      return w;
    }
    // Chunks are padded to an even length, so an odd size skips one extra byte.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<Mp3Info> ParseMp3(const std::string& b) {
  size_t at = 0;
  if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0)
    at = 10 + ((U8(b, 6) & 0x7F) << 21 | (U8(b, 7) & 0x7F) << 14 | (U8(b, 8) & 0x7F) << 7 | (U8(b, 9) & 0x7F));
  static const int kBitrates[2][16] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1 Layer III
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG-2/2.5
  static const uint32_t kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  Mp3Info m;
  while (at + 4 <= b.size()) {
    if (b.compare(at, 3, "TAG") == 0 && b.size() - at == 128) break;  // ID3v1 at the end
    uint32_t h = static_cast<uint32_t>(U8(b, at)) << 24 | static_cast<uint32_t>(U8(b, at + 1)) << 16 |
                 static_cast<uint32_t>(U8(b, at + 2)) << 8 | U8(b, at + 3);
    // The top 11 bits must all be set (frame sync). Reserved version, rate and bitrate codes, and
    // any layer other than III, are rejected.
    if ((h >> 21) != 0x7FF) return std::nullopt;
    int version = h >> 19 & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = 4 - (h >> 17 & 3);
    int bitrateIndex = h >> 12 & 15, rateIndex = h >> 10 & 3, padding = h >> 9 & 1;
    if (version == 1 || layer != 3 || rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
      return std::nullopt;
    bool mpeg1 = version == 3;
    uint32_t rate = kRates[mpeg1 ? 0 : version == 2 ? 1 : 2][rateIndex];
    int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
    int samples = mpeg1 ? 1152 : 576;
    // For MPEG-1 at 128 kbps and 44100 Hz: 1152/8 * 128000 / 44100 = 417 bytes, plus one padding
    // byte when that bit is set.
    size_t length = static_cast<size_t>(samples / 8 * bitrate / rate) + padding;
    // Every frame must share the first frame's sample rate.
    if (m.frames > 0 && rate != m.rate) return std::nullopt;
    m.layer = layer;
    m.rate = rate;
    ++m.frames;
    m.seconds += double(samples) / rate;
    at += length;
  }
  if (m.frames == 0) return std::nullopt;
  return m;
}

std::string Resource(const std::string& name) {
  QFile f(QString::fromStdString(":/" + name));
  // A missing or unreadable resource gives an empty string, which each parser then rejects by its
  // size check.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray data = f.readAll();
  return std::string(data.constData(), data.size());
}
