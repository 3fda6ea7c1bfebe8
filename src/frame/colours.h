/*
 * Gives each colour the layouts use a single name, as a 0xRRGGBB value, so that dialog_layout.cpp
 * and main_layout.cpp share exact shades instead of repeating numbers.
 */
#pragma once
// The game's colours (0xRRGGBB), one name each for every layout.
#include "layout.h"

inline constexpr Colour Black = 0x000000;
inline constexpr Colour White = 0xFFFFFF;
inline constexpr Colour Red = 0xFF0000;
inline constexpr Colour Green = 0x00FF00;
inline constexpr Colour Blue = 0x0000FF;
inline constexpr Colour Yellow = 0xFFFF00;
inline constexpr Colour Magenta = 0xFF00FF;
inline constexpr Colour DarkGreen = 0x008000;
inline constexpr Colour Silver = 0xC0C0C0;
inline constexpr Colour PaleGrey = 0xECECEC;
inline constexpr Colour Slate = 0x444444;
// Lacquer is the most shared colour: the confirm buttons' back, the message text, and the text of
// both main window lists.
inline constexpr Colour Lacquer = 0x800000;
inline constexpr Colour Cinnabar = 0xA60000;
inline constexpr Colour Wood = 0x574215;
inline constexpr Colour Parchment = 0xF5F2D1;
inline constexpr Colour Cream = 0xFFFFBF;
inline constexpr Colour Mint = 0xD7FFD7;
