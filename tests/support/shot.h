// Screenshots of headless runs read back as palette indices, and the card that lies at a spot of
// one, found by drawing every card there and comparing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <png.h>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "support/run.h"
#include "table/table.h"

namespace kwtest {

// A screenshot read back as palette indices (the standard palette's colours).
class Shot {
  public:
    static const int table = 2; // the default table colour, green
    Shot(const GameDir& dir, const std::string& name) {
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
    // not the table.
    int count(int x1, int y1, int x2, int y2, int c) const {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += c < 0 ? at(x, y) != table : at(x, y) == c;
        return n;
    }
    bool same(const Shot& o, int x1, int y1, int x2, int y2) const {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if (at(x, y) != o.at(x, y)) return false;
        return true;
    }

  private:
    std::vector<int> px_;
};

// The large card face up at (x, y) of the shot, or 0; columns left of x + 14, where a keyboard
// pointer may stand, are not compared. Draws on the test's own headless screen.
inline int cardat(const Shot& shot, int x, int y) {
    static GameDir images;
    static bool loaded = false;
    if (!loaded) {
        pc::start_for_test();
        pc::open_graphics();
        std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(images.path());
        loadicons(0);
        loadicons(1);
        loadcrds();
        std::filesystem::current_path(here);
        initcards();
        loaded = true;
    }
    for (int k = 1; k <= 52; k++) {
        cardup2(x, y, k);
        bool same = true;
        for (int j = y; j <= y + 90 && same; j++)
            for (int i = x + 14; i <= x + 65 && same; i++)
                same = pc::get_pixel(i, j) == shot.at(i, j);
        if (same) return k;
    }
    return 0;
}

} // namespace kwtest
