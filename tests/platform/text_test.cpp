/*
 * Checks the text and number conversions the game relies on. ToText formats integers, doubles and
 * field values, and ToNumber reads back only a leading decimal number. The truncations and
 * IntegerDivide clamp or fall back to zero instead of failing, and the GBK routines convert in
 * both directions. Each test is a table of inputs with their expected outputs, so a change to one
 * routine shows up as a named failing case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gbk.h"
#include "text.h"

namespace {

TEST(ToText, WholeNumbersAndWholeDoublesGiveTheirDigitsAlone) {
  EXPECT_EQ(ToText(0), "0");
  EXPECT_EQ(ToText(-42), "-42");
  EXPECT_EQ(ToText(9223372036854775807LL), "9223372036854775807");
  EXPECT_EQ(ToText(5001.0), "5001");
  EXPECT_EQ(ToText(-1.0), "-1");
  // Negative zero is printed as plain 0, not -0.
  EXPECT_EQ(ToText(-0.0), "0");
  // 1e20 is printed as its full digits, so a whole double is never written with an exponent.
  EXPECT_EQ(ToText(1e20), "100000000000000000000");
}

TEST(ToText, FractionsGiveTheShortestTextThatReadsBack) {
  EXPECT_EQ(ToText(-0.5), "-0.5");
  EXPECT_EQ(ToText(2.5), "2.5");
  EXPECT_EQ(ToText(0.1), "0.1");
  // 0.1 + 0.2 is not exactly 0.3 as a double, so the shortest text that reads back to the same
  // value needs seventeen significant digits.
  EXPECT_EQ(ToText(0.1 + 0.2), "0.30000000000000004");
  // No exponent even for tiny values, since ToNumber reads none.
  EXPECT_EQ(ToText(1e-7), "0.0000001");
  // For each value, reading the printed text back must give the identical double; 1.2f widened to
  // double checks a value with a long binary fraction.
  for (double v : {0.1, 1.2, 3.14159, 1.0 / 3, 1e-7, 123456.789, static_cast<double>(1.2f)})
    EXPECT_EQ(ToNumber(ToText(v)), v) << ToText(v);
}

TEST(ToText, FieldValuesOfEveryKind) {
  EXPECT_EQ(ToText(Value()), "");
  EXPECT_EQ(ToText(Value(7)), "7");
  EXPECT_EQ(ToText(Value(12.5)), "12.5");
  EXPECT_EQ(ToText(Value("米")), "米");
  EXPECT_EQ(ToText(Value::Bytes("ab")), "ab");
  EXPECT_EQ(ToText(Value::YesNo(true)), "真");
  EXPECT_EQ(ToText(Value::YesNo(false)), "假");
}

// Reading stops at the first character that cannot continue the number: "1e5" gives 1 because
// exponents are not read, "0x10" stops at the x and gives 0, and "1.5.6" stops at the second
// point. Leading spaces, tabs and one sign are skipped, but a sign followed by a space gives 0, as
// do inf, nan and full-width digits.
TEST(ToNumber, ReadsTheLeadingNumberOnly) {
  struct Case {
    const char* text;
    double number;
  } cases[] = {
      {"", 0},          {"abc", 0},        {"12", 12},       {"  -3.5", -3.5},   {"\t+7", 7},
      {"12abc", 12},    {"1e5", 1},        {"1.5.6", 1.5},   {".5", 0.5},        {"5.", 5},
      {"-", 0},         {"- 5", 0},        {"-0", 0},        {"inf", 0},         {"nan", 0},
      {"0x10", 0},      {"１２", 0},       {"2.9", 2.9},     {"5001", 5001},     {"9007199254740993", 9007199254740992.0},
  };
  // The last case, 2^53 + 1, cannot be held in a double and reads as the nearest one, 2^53.
  for (const Case& c : cases) EXPECT_EQ(ToNumber(c.text), c.number) << '"' << c.text << '"';
  // "-0" must give positive zero, which the table cannot check because -0.0 == 0.0.
  EXPECT_FALSE(std::signbit(ToNumber("-0")));
}

// Four hundred nines overflow a double, so the result is clamped to the largest finite value with
// the sign kept. A digit four hundred places after the point underflows to zero.
TEST(ToNumber, HugeTextsSaturateInsteadOfGivingInfinity) {
  std::string nines(400, '9');
  EXPECT_EQ(ToNumber(nines), std::numeric_limits<double>::max());
  EXPECT_EQ(ToNumber("-" + nines), -std::numeric_limits<double>::max());
  EXPECT_EQ(ToNumber("0." + std::string(400, '0') + "1"), 0);
}

// Fractions drop toward zero, and values past the int32 or int64 range, including infinities,
// clamp to the nearest limit. NaN gives 0. The literal 9007199254740993.0 is already 2^53, so it
// truncates to 9007199254740992.
TEST(Truncate, TowardZeroAndSaturating) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(TruncateToInt32(12.9), 12);
  EXPECT_EQ(TruncateToInt32(-12.9), -12);
  EXPECT_EQ(TruncateToInt32(2147483647.9), INT32_MAX);
  EXPECT_EQ(TruncateToInt32(2147483648.0), INT32_MAX);
  EXPECT_EQ(TruncateToInt32(-2147483648.9), INT32_MIN);
  EXPECT_EQ(TruncateToInt32(-1e300), INT32_MIN);
  EXPECT_EQ(TruncateToInt32(inf), INT32_MAX);
  EXPECT_EQ(TruncateToInt32(nan), 0);
  EXPECT_EQ(TruncateToInt64(-9223372036854775808.0), INT64_MIN);
  EXPECT_EQ(TruncateToInt64(9223372036854775808.0), INT64_MAX);
  EXPECT_EQ(TruncateToInt64(-inf), INT64_MIN);
  EXPECT_EQ(TruncateToInt64(9007199254740993.0), 9007199254740992);
  EXPECT_EQ(TruncateToInt64(-7.99), -7);
  EXPECT_EQ(TruncateToInt64(nan), 0);
}

TEST(IntegerDivide, TruncatedQuotientAndZeroForNoDivisor) {
  EXPECT_EQ(IntegerDivide(1000, 300), 3);
  EXPECT_EQ(IntegerDivide(100, 300), 0);
  EXPECT_EQ(IntegerDivide(-1000, 300), -3);
  EXPECT_EQ(IntegerDivide(5, 0), 0);
  // A small negative quotient truncates to zero and must print as 0 with no minus sign.
  EXPECT_EQ(ToText(IntegerDivide(-1, 300)), "0");
}

TEST(TrimSpaces, RemovesBlanksAtBothEndsOnly) {
  EXPECT_EQ(TrimSpaces("  张 三\t "), "张 三");
  EXPECT_EQ(TrimSpaces("   "), "");
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(TrimSpaces("a"), "a");
}

// Digits are read with their place words, and one 零 stands for any run of empty places (1001 is
// 一千零一). A leading 一 is dropped before 十 only at the very start: 10 is 十 and 100000 is 十万, but 110
// keeps 一十. Fractions are truncated, so 4.9 reads as 四 and -0.5 as 零 with no 负.
TEST(ChineseNumerals, ReadAsTheyAreSpoken) {
  struct Case {
    double n;
    const char* text;
  } cases[] = {
      {0, "零"},          {1, "一"},            {10, "十"},           {11, "十一"},
      {20, "二十"},       {99, "九十九"},       {100, "一百"},        {105, "一百零五"},
      {110, "一百一十"},  {1010, "一千零一十"}, {1001, "一千零一"},   {10000, "一万"},
      {10001, "一万零一"}, {10010, "一万零一十"}, {100000, "十万"},  {150000, "十五万"},
      {1000100, "一百万零一百"}, {100000001, "一亿零一"}, {10010000, "一千零一万"},
      {-3, "负三"},       {-10, "负十"},        {4.9, "四"},          {-0.5, "零"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberToChineseNumerals(c.n, true), c.text) << c.n;
  // The least 64-bit number has no positive twin; it must still come out.
  EXPECT_EQ(NumberToChineseNumerals(-9223372036854775808.0, true).rfind("负九百二十二亿亿", 0), 0u);
}

// Texts the game shows or writes, which must survive GBK both ways.
const char* const kGameTexts[] = {
    "不能读取游戏资源，程序无法进行！",
    "猪肉张",
    "桐溪城",
    "健康卡",
    "存档文件(*.sav)|*.sav",
    "条件：金钱在前十位，健康60以上，快乐60以上，名声80以上。",
    "    游戏中，通过Ctrl+F键可调出卡片窗口，右键点击关闭。",
    "在游戏中要抓住随机出现的机遇，这样才有可能赚大钱……",
};

// Every game text holds Chinese characters, so its GBK form must differ from the UTF-8 input,
// convert back unchanged, and match what TextToBytes gives. GbkLength counts GBK bytes: three
// characters give 6, and four ASCII letters give 4.
TEST(Gbk, GameTextsRoundTrip) {
  for (const char* text : kGameTexts) {
    std::string gbk = Utf8ToGbk(text);
    EXPECT_NE(gbk, text);
    EXPECT_EQ(GbkToUtf8(gbk), text);
    EXPECT_EQ(TextToBytes(text), gbk);
  }
  // Known bytes: two per Chinese character, ASCII unchanged.
  EXPECT_EQ(Utf8ToGbk("卡"), "\xBF\xA8");
  EXPECT_EQ(Utf8ToGbk("a卡1"), "a\xBF\xA8" "1");
  EXPECT_EQ(GbkLength("健康卡"), 6u);
  EXPECT_EQ(GbkLength("name"), 4u);
}

TEST(Gbk, UnconvertibleInputIsReplacedNotDropped) {
  // An emoji has no GBK form; the characters around it survive.
  EXPECT_EQ(Utf8ToGbk("卡\xF0\x9F\x98\x80卡"), "\xBF\xA8?\xBF\xA8");
  // A broken UTF-8 sequence does not swallow the next character.
  EXPECT_EQ(Utf8ToGbk("\xE5\xA5" "A"), "?A");
  // Each byte that cannot be decoded becomes one replacement sequence, whether it is a lead byte
  // cut off at the end or a byte that is never valid, and the bytes around it pass through.
  EXPECT_EQ(GbkToUtf8("\xBF"), "\xEF\xBF\xBD");
  EXPECT_EQ(GbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

}  // namespace
