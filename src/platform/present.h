// How the picture looks: EGA palette values as RGB, and the framebuffer turned into 32-bit
// pixels for the window frontend and the screenshots.
//
// frame_to_rgb32 writes 640 x 480 pixels, row after row from the top, each one
// std::uint32_t 0xFFRRGGBB (opaque, SDL_PIXELFORMAT_ARGB8888 on a little-endian machine): the
// framebuffer's palette index looked up in Machine::palette, that 6-bit EGA value turned into
// RGB with the levels 0x00, 0x55, 0xAA, 0xFF. The mouse cursor is not part of it; the frontend
// draws it over the result.
#pragma once
#include <cstdint>

#include "platform/machine.h"

namespace pc {

// 6-bit EGA value (rgbRGB: 0x04 red, 0x02 green, 0x01 blue at 0xAA; 0x20, 0x10, 0x08 add 0x55)
// as 0xFFRRGGBB.
std::uint32_t ega_to_rgb32(int ega_value);
// out must hold 640 * 480 values.
void frame_to_rgb32(const Machine& m, std::uint32_t* out);
// The screen as shown: the framebuffer in graphics mode, else the 80 x 25 text console in the
// 8 x 16 VGA font (console.cpp). 640 x 480 values, no cursor.
void screen_to_rgb32(const Machine& m, std::uint32_t* out);

} // namespace pc
