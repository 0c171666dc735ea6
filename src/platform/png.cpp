// The picture as shown: palette colours as RGB, the framebuffer as 32-bit pixels for the window,
// and screenshots as 640 x 480 PNG files.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/present.h"
#include "platform/program.h"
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

bool write_png(std::FILE* f, const std::vector<std::uint32_t>& rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(screen_width * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, screen_width, screen_height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            std::uint32_t c = rgb[static_cast<std::size_t>(y) * screen_width + x];
            row[3 * x] = static_cast<png_byte>(c >> 16);
            row[3 * x + 1] = static_cast<png_byte>(c >> 8);
            row[3 * x + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

int save_png(const char* path) {
    if (!path || !*path) return -1;
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(screen_width) * screen_height);
    frame_to_rgb32(machine(), rgb.data());
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string tmp = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return -1;
    bool ok = write_png(f, rgb);
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        return -1;
    }
    return 0;
}

} // namespace pc
