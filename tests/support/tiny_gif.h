#pragma once
// A 1x1 GIF: tables and picture boxes hold real picture bytes.
#include <string>

inline constexpr char TinyGifBytes[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
    "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
inline const std::string TinyGif(TinyGifBytes, sizeof TinyGifBytes - 1);
