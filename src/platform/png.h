// Screenshots and icons: the picture as PNG files and as icon pixels.
#pragma once
#include <cstdint>
#include <vector>

namespace pc {

// The picture as shown (palette applied, no cursor) as a 640 x 480 PNG. 0 ok.
int save_png(const char* path);
// A square picture of the area (x1, y1)-(x2, y2), centred and scaled to size x size pixels, with
// the pixels of palette index `clear` transparent: how the desktop icons are made. 0 ok.
int save_png_icon(const char* path, int x1, int y1, int x2, int y2, int size, int clear);
// The same picture as size x size pixels of 0xAARRGGBB (empty when the area is not one).
std::vector<std::uint32_t> icon_pixels(int x1, int y1, int x2, int y2, int size, int clear);

} // namespace pc
