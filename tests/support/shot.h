// Screenshots of headless runs read back for the tests.
#pragma once
#include <cstdint>
#include <png.h>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "support/run.h"

namespace kwtest {

// A screenshot read back as palette indices (the standard palette's colours).
class Shot {
  public:
    Shot(const GameDir& dir, const std::string& name, int table = 2) : table_(table) {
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
    bool ok() const { return !px_.empty(); }
    int at(int x, int y) const { return px_[y * 640 + x]; }
    // Pixels of colour c in the rectangle (both corners included); c < 0 counts those that are
    // not the table colour (green unless told).
    int count(int x1, int y1, int x2, int y2, int c) const {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += c < 0 ? at(x, y) != table_ : at(x, y) == c;
        return n;
    }
    bool same(const Shot& o, int x1, int y1, int x2, int y2) const {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if (at(x, y) != o.at(x, y)) return false;
        return true;
    }

  private:
    int table_;
    std::vector<int> px_;
};

} // namespace kwtest
