// The fonts compiled into the PC, generated at build time by kwfontgen (fonts/fontgen.cpp) from
// the Debian console fonts and the Hershey stroke fonts.
#pragma once
#include <cstdint>

namespace pc::fonts {

// Code page 437 order; one byte a row, leftmost pixel in the top bit.
extern const std::uint8_t vga8x8[256][8];   // the graphics screen's bitmap font
extern const std::uint8_t vga8x16[256][16]; // the text console's font

// One glyph of a Hershey font: its left and right edge (the advance is right - left) and its
// points, a run of (x, y) pairs in font units, y down, the baseline at y = 9 and capitals from
// y = -12; a pair with x = -128 lifts the pen.
struct StrokeGlyph {
    std::int8_t left, right;
    std::uint16_t first, count;
};
struct StrokeFont {
    const StrokeGlyph* glyphs; // ASCII 32 to 127
    const std::int8_t* points; // pairs, indexed by StrokeGlyph::first
};
extern const StrokeFont triplex;   // Hershey roman triplex
extern const StrokeFont sansserif; // Hershey roman simplex

} // namespace pc::fonts
