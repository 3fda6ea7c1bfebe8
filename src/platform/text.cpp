#include "text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "gbk.h"

std::string ToText(int v) { return std::to_string(v); }
std::string ToText(long v) { return std::to_string(v); }
std::string ToText(long long v) { return std::to_string(v); }

std::string ToText(double v) {
  if (v == 0) return "0";  // no "-0"
  // Fixed notation only: ToNumber reads no exponents, and the shortest fixed
  // form is the one that reads back to the same double.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::string ToText(const Value& v) {
  switch (v.kind) {
    case ValueKind::Whole:
      return ToText(static_cast<long long>(v.whole));
    case ValueKind::Float:
      return ToText(v.number);
    case ValueKind::Text:
    case ValueKind::Bytes:
      return v.text;
    case ValueKind::YesNo:
      return v.whole ? "真" : "假";
    case ValueKind::Empty:
      break;
  }
  return "";
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double ToNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Only digits and one point are copied, so from_chars never sees an
  // exponent, "inf" or "nan".
  std::string digits;
  bool wholeNonZero = false;
  size_t digitCount = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digitCount) {
    digits += text[i];
    if (text[i] != '0') wholeNonZero = true;
  }
  if (i < text.size() && text[i] == '.') {
    digits += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digitCount) digits += text[i];
  }
  if (digitCount == 0) return 0;
  double value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                   std::chars_format::fixed);
  (void)end;
  if (ec == std::errc::result_out_of_range)
    value = wholeNonZero ? std::numeric_limits<double>::max() : 0.0;
  else if (ec != std::errc())
    return 0;
  if (value == 0) return 0;
  return negative ? -value : value;
}

int32_t TruncateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int64_t TruncateToInt64(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 is exact as a double; -2^63 itself converts without overflow.
  if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

double IntegerDivide(double a, double b) {
  if (b == 0) return 0;
  double q = std::trunc(a / b);
  if (std::isnan(q)) return 0;
  return q == 0 ? 0.0 : q;
}

std::string TrimSpaces(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

namespace {

const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kPlaces[] = {"", "十", "百", "千"};

// One group of four digits (1..9999), zeros inside it read as one 零.
std::string GroupNumerals(unsigned group) {
  std::string out;
  bool begun = false, zero = false;
  for (int place = 3; place >= 0; --place) {
    unsigned divisor = place == 3 ? 1000 : place == 2 ? 100 : place == 1 ? 10 : 1;
    unsigned d = group / divisor % 10;
    if (d == 0) {
      if (begun) zero = true;
      continue;
    }
    if (zero) out += kDigits[0];
    zero = false;
    out += kDigits[d];
    out += kPlaces[place];
    begun = true;
  }
  return out;
}

}  // namespace

std::string NumberToChineseNumerals(double n, bool simplified) {
  int64_t whole = TruncateToInt64(n);
  if (whole == 0) return kDigits[0];
  // The magnitude as unsigned, so the least int64 has one too.
  uint64_t magnitude = whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
  const char* const units[] = {"", simplified ? "万" : "萬", simplified ? "亿" : "億",
                               simplified ? "万亿" : "萬億", simplified ? "亿亿" : "億億"};
  unsigned groups[5];
  for (unsigned& g : groups) {
    g = static_cast<unsigned>(magnitude % 10000);
    magnitude /= 10000;
  }
  std::string out;
  bool started = false, zero = false;
  for (int i = 4; i >= 0; --i) {
    if (groups[i] == 0) {
      if (started) zero = true;
      continue;
    }
    // A group below 1000 after a higher one starts with a silent zero.
    if (started && groups[i] < 1000) zero = true;
    if (zero) out += kDigits[0];
    zero = false;
    out += GroupNumerals(groups[i]);
    out += units[i];
    started = true;
  }
  // 10 to 19 at the head of a number read 十, not 一十.
  const std::string yiShi = std::string(kDigits[1]) + kPlaces[1];
  if (out.compare(0, yiShi.size(), yiShi) == 0) out.erase(0, std::string(kDigits[1]).size());
  if (whole < 0) out = (simplified ? "负" : "負") + out;
  return out;
}

std::string TextToBytes(const std::string& text) { return Utf8ToGbk(text); }
