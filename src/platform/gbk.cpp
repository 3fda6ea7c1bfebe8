#include "gbk.h"

#include <iconv.h>

#include <cerrno>

namespace {

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// How many bytes one unconvertible UTF-8 character takes: its lead byte and
// the continuation bytes after it, so a broken sequence never eats the next
// character.
size_t Utf8CharacterLength(const char* p, size_t left) {
  size_t n = 1;
  while (n < left && n < 4 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
  return n;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the input; at a sequence that cannot be converted, `skip` gives
  // how many input bytes to drop and `replacement` is written instead.
  template <typename Skip>
  std::string Run(const std::string& input, const char* replacement, Skip skip) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
      out.append(buffer, dst - buffer);
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a sequence cut short at the end).
      size_t n = errno == EINVAL ? inLeft : skip(in, inLeft);
      if (n > inLeft) n = inLeft;
      out += replacement;
      in += n;
      inLeft -= n;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Utf8ToGbk(const std::string& utf8) {
  if (IsAscii(utf8)) return utf8;
  thread_local Converter converter("GBK", "UTF-8");
  return converter.Run(utf8, "?", Utf8CharacterLength);
}

std::string GbkToUtf8(const std::string& gbk) {
  if (IsAscii(gbk)) return gbk;
  thread_local Converter converter("UTF-8", "GBK");
  return converter.Run(gbk, "\xEF\xBF\xBD", [](const char*, size_t) { return size_t{1}; });
}

size_t GbkLength(const std::string& utf8) { return Utf8ToGbk(utf8).size(); }
