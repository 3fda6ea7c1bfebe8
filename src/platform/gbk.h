#pragma once
// GBK (code page 936) conversion through iconv. Characters that have no GBK
// form become '?'; invalid GBK bytes become U+FFFD.
#include <cstddef>
#include <string>

std::string Utf8ToGbk(const std::string& utf8);
std::string GbkToUtf8(const std::string& gbk);
// Length of the text in GBK bytes.
size_t GbkLength(const std::string& utf8);
