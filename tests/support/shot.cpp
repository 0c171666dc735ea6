// Screenshots read back through libpng and mapped onto the standard palette.
#include "support/shot.h"

#include <cstdint>
#include <filesystem>
#include <png.h>

#include "platform/pc.h"
#include "platform/testing.h"
#include "table/table.h"

namespace kwtest {

// Each early return leaves px_ empty, which is how ok() reports a screenshot that could not be
// read.
Shot::Shot(const GameDir& dir, const std::string& name, int tablecolour) : table_(tablecolour) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    std::string path = dir.file(name).string();
    if (!png_image_begin_read_from_file(&img, path.c_str())) return;
    img.format = PNG_FORMAT_RGB;
    // The buffer size depends on the format, so the format has to be set first.
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return;
    unsigned pal[16];
    const std::uint8_t* ega = pc::standard_palette();
    for (int i = 0; i < 16; i++) {
        auto level = [&](int hi, int lo) {
            return ((ega[i] & hi) ? 0xAA : 0) + ((ega[i] & lo) ? 0x55 : 0);
        };
        // Each channel has two bits in the palette byte, worth 0xAA and 0x55. 0x14 sets the strong
        // red and the weak green bit and gives 0xAA5500.
        pal[i] = level(0x04, 0x20) << 16 | level(0x02, 0x10) << 8 | level(0x01, 0x08);
    }
    // A pixel that matches none of the 16 colours stays -1, which count() with c < 0 takes as not
    // the table.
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

// Finds the card by drawing all 52 in turn at the same place on the in-process screen, until one
// matches the shot; 0 when none does. The first call restarts the in-process PC, and every call
// draws over its screen.
int cardat(const Shot& shot, int x, int y) {
    static GameDir images;
    static bool loaded = false;
    if (!loaded) {
        pc::start_for_test();
        pc::open_graphics();
        std::filesystem::path here = std::filesystem::current_path();
        // The loaders read from the current directory, so it is switched for them and then put
        // back.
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
        // Compares columns x + 14 to x + 65 and rows y to y + 90; the first different pixel ends
        // both loops.
        for (int j = y; j <= y + 90 && same; j++)
            for (int i = x + 14; i <= x + 65 && same; i++)
                same = pc::get_pixel(i, j) == shot.at(i, j);
        if (same) return k;
    }
    return 0;
}

} // namespace kwtest
