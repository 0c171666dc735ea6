// Screenshots read back as palette indices.
#include "support/shot.h"

#include <cstdint>
#include <png.h>

#include "platform/pc.h"

namespace kwtest {

Shot::Shot(const GameDir& dir, const std::string& name, int table) : table_(table) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    std::string path = dir.file(name).string();
    if (!png_image_begin_read_from_file(&img, path.c_str())) return;
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return;
    unsigned pal[16];
    const std::uint8_t* ega = pc::standard_palette();
    for (int i = 0; i < 16; i++) {
        auto level = [&](int hi, int lo) {
            return ((ega[i] & hi) ? 0xAA : 0) + ((ega[i] & lo) ? 0x55 : 0);
        };
        pal[i] = level(0x04, 0x20) << 16 | level(0x02, 0x10) << 8 | level(0x01, 0x08);
    }
    px_.assign(640 * 480, -1);
    for (int i = 0; i < 640 * 480; i++) {
        unsigned c = rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
        for (int k = 0; k < 16; k++)
            if (pal[k] == c) px_[i] = k;
    }
}

int Shot::count(int x1, int y1, int x2, int y2, int c) const {
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) n += c < 0 ? at(x, y) != table_ : at(x, y) == c;
    return n;
}

bool Shot::same(const Shot& o, int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (at(x, y) != o.at(x, y)) return false;
    return true;
}

} // namespace kwtest
