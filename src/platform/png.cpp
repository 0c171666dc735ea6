// The picture as shown: palette colours as RGB, the framebuffer as 32-bit pixels for the window,
// and screenshots as 640 x 480 PNG files.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/program.h"
#include "platform/replace.h"
#include "platform/screen.h"

namespace pc {

std::uint32_t ega_to_rgb32(int v) {
    auto level = [v](int primary, int secondary) -> std::uint32_t {
        return ((v & primary) ? 0xAA : 0) + ((v & secondary) ? 0x55 : 0);
    };
    return 0xFF000000u | level(0x04, 0x20) << 16 | level(0x02, 0x10) << 8 | level(0x01, 0x08);
}

void frame_to_rgb32(const Machine& m, std::uint32_t* out) {
    std::uint32_t lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = ega_to_rgb32(m.palette[i]);
    const std::uint8_t* src = &m.frame[0][0];
    for (int i = 0; i < screen_width * screen_height; ++i) out[i] = lut[src[i] & 15];
}

namespace {

// Writes w x h pixels of 0xAARRGGBB; with alpha the transparency is kept, else it is dropped.
bool write_png(std::FILE* f, const std::vector<std::uint32_t>& pixels, int w, int h, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> row(static_cast<std::size_t>(w) * channels);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = pixels[static_cast<std::size_t>(y) * w + x];
            png_byte* p = &row[static_cast<std::size_t>(x) * channels];
            p[0] = static_cast<png_byte>(c >> 16);
            p[1] = static_cast<png_byte>(c >> 8);
            p[2] = static_cast<png_byte>(c);
            if (alpha) p[3] = static_cast<png_byte>(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Written beside the target and renamed over it, so a reader never sees half a file.
int write_png_file(const char* path, const std::vector<std::uint32_t>& pixels, int w, int h,
                   bool alpha) {
    std::FILE* f = open_replacement(path, "wb");
    if (!f) return -1;
    return finish_replacement(f, path, write_png(f, pixels, w, h, alpha) ? 0 : 1);
}

} // namespace

int save_png(const char* path) {
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(screen_width) * screen_height);
    screen_to_rgb32(machine(), rgb.data()); // the text console too, as a screenshot shows it
    return write_png_file(path, rgb, screen_width, screen_height, false);
}

std::vector<std::uint32_t> icon_pixels(int x1, int y1, int x2, int y2, int size, int clear) {
    if (x1 > x2 || y1 > y2 || size < 1) return {};
    const Machine& m = machine();
    const int side = std::max(x2 - x1, y2 - y1) + 1;
    // The area sits in the middle of a square of its longer side; each icon pixel samples the
    // screen pixel under its centre, which keeps the card's hard edges.
    const int ox = x1 - (side - (x2 - x1 + 1)) / 2, oy = y1 - (side - (y2 - y1 + 1)) / 2;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sx = ox + (2 * x + 1) * side / (2 * size),
                sy = oy + (2 * y + 1) * side / (2 * size);
            if (sx < x1 || sx > x2 || sy < y1 || sy > y2) continue;
            int index = m.frame[sy][sx] & 15;
            if (index != clear)
                px[static_cast<std::size_t>(y) * size + x] = ega_to_rgb32(m.palette[index]);
        }
    return px;
}

int save_png_icon(const char* path, int x1, int y1, int x2, int y2, int size, int clear) {
    std::vector<std::uint32_t> px = icon_pixels(x1, y1, x2, y2, size, clear);
    if (px.empty()) return -1;
    return write_png_file(path, px, size, size, true);
}

} // namespace pc
