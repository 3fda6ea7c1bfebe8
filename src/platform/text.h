#pragma once
// Texts and numbers. Texts are UTF-8 inside the program.
#include <cstdint>
#include <string>

#include "value.h"

// Decimal text; a double without a fraction gives its digits alone ("5001"),
// one with a fraction the shortest text that reads back ("-0.5").
std::string ToText(int v);
std::string ToText(long v);
std::string ToText(long long v);
std::string ToText(double v);
// Any field value as text: a text as it stands, a number in decimal, bytes
// as they stand, yes/no as "真"/"假", an empty field as "".
std::string ToText(const Value& v);

// Leading blanks, an optional sign, digits and an optional fraction; anything
// else ends the number. No number gives 0. No exponents, no infinities.
double ToNumber(const std::string& text);

// Truncates toward zero and saturates at the type's bounds; NaN gives 0.
int32_t TruncateToInt32(double v);
int64_t TruncateToInt64(double v);

// The whole-number quotient of two doubles, truncated toward zero; a divisor
// of 0 gives 0.
double IntegerDivide(double a, double b);

std::string TrimSpaces(const std::string& text);

// Chinese numerals: 0 零, 10 十, 11 十一, 20 二十, 105 一百零五, negatives with
// 负. `simplified` true gives simplified characters (the only form used).
std::string NumberToChineseNumerals(double n, bool simplified);

// The text's bytes as the game's files hold them (GBK).
std::string TextToBytes(const std::string& text);
