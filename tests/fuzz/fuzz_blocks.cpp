// Fuzzes the image block reader and the put: the input is an image data file after three bytes
// that say where and how each block is put (x, y, mode). Every block read is as long as its
// header says and within the screen, and a block put whole in copy mode is captured again
// pixel for pixel.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz.h"
#include "platform/image.h"
#include "platform/screen.h"

namespace {

int pixel(const unsigned char* block, int x, int y) {
    int w = block[0] + 256 * block[1] + 1, bpp = (w + 7) / 8;
    const unsigned char* row = block + 4 + 4 * bpp * y;
    int v = 0;
    for (int plane = 0; plane < 4; plane++)
        v = v << 1 | (row[plane * bpp + x / 8] >> (7 - x % 8) & 1);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    kwfuzz::setup();
    if (size < 4) return 0;
    static bool open = false;
    if (!open) open = pc::open_graphics() >= 0;
    const int x0 = 4 * int(std::int8_t(bytes[0])), y0 = 4 * int(std::int8_t(bytes[1]));
    const int mode = bytes[2] % 5;
    std::FILE* f = fmemopen(const_cast<std::uint8_t*>(bytes + 3), size - 3, "rb");
    if (!f) kwfuzz::fail("fmemopen");
    for (int i = 0; i < 64; i++) {
        unsigned char* block = nullptr;
        int r = pc::read_block(f, &block);
        if (r != pc::block_ok) {
            if (block) kwfuzz::fail("a refused block left memory behind");
            break;
        }
        const unsigned wm1 = block[0] | block[1] << 8, hm1 = block[2] | block[3] << 8;
        if (wm1 >= 640 || hm1 >= 480) kwfuzz::fail("a block larger than the screen");
        const int w = int(wm1) + 1, h = int(hm1) + 1;
        const int x = x0 + 8 * i, y = y0 + 8 * i;
        pc::put_image(x, y, block, mode);
        if (mode == pc::copy_put && x >= 0 && y >= 0 && x + w <= 640 && y + h <= 480) {
            std::vector<unsigned char> back(pc::block_length(wm1, hm1));
            pc::get_image(x, y, x + w - 1, y + h - 1, back.data());
            for (int py = 0; py < h; py++)
                for (int px = 0; px < w; px++)
                    if (pixel(block, px, py) != pixel(back.data(), px, py) ||
                        pc::get_pixel(x + px, y + py) != pixel(block, px, py))
                        kwfuzz::fail("a block put in copy mode is not what the screen shows");
        }
        std::free(block);
    }
    std::fclose(f);
    return 0;
}
