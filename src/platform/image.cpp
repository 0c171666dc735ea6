// The PC's image blocks: capture and put back screen areas in the planar 16-colour block format
// that the image data files use, and read those blocks safely from a file.
#include "platform/image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/draw_state.h"
#include "platform/machine.h"

namespace pc {

namespace {

// spread[b] puts bit 7 - i of b into the low bit of byte i (byte 0 = leftmost pixel), so one
// plane byte becomes eight pixels' worth of one colour bit in a single 64-bit value.
constexpr std::array<std::uint64_t, 256> make_spread() {
    std::array<std::uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if (b & (0x80 >> i)) t[b] |= std::uint64_t{1} << (8 * i);
    return t;
}
constexpr auto spread = make_spread();

unsigned get16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

// One row of a put: d = op(d, s) over n pixels; true when a pixel changed. One loop per mode,
// with the difference gathered in a local, so the compiler vectorises it.
template <class Op>
bool combine(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n, Op op) {
    unsigned diff = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t v = op(d[i], s[i]);
        diff |= d[i] ^ v;
        d[i] = v;
    }
    return diff != 0;
}

} // namespace

unsigned block_length(unsigned w_minus_1, unsigned h_minus_1) {
    unsigned bytes_per_plane = (w_minus_1 + 1 + 7) / 8;
    return 6 + 4 * bytes_per_plane * (h_minus_1 + 1);
}

unsigned image_size(int x1, int y1, int x2, int y2) {
    return block_length(static_cast<unsigned>(std::abs(x2 - x1)),
                        static_cast<unsigned>(std::abs(y2 - y1)));
}

void get_image(int x1, int y1, int x2, int y2, unsigned char* block) {
    if (!block) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1, bpp = (w + 7) / 8;
    block[0] = static_cast<unsigned char>((w - 1) & 0xFF);
    block[1] = static_cast<unsigned char>((w - 1) >> 8);
    block[2] = static_cast<unsigned char>((h - 1) & 0xFF);
    block[3] = static_cast<unsigned char>((h - 1) >> 8);
    const Machine& m = machine();
    unsigned char* out = block + 4;
    for (int r = 0; r < h; ++r) {
        const int y = y1 + r;
        unsigned char* planes[4] = {out, out + bpp, out + 2 * bpp, out + 3 * bpp};
        std::memset(out, 0, 4 * static_cast<std::size_t>(bpp));
        if (y >= 0 && y < screen_height) {
            const std::uint8_t* src = m.frame[y];
            for (int i = 0; i < w; ++i) {
                const int x = x1 + i;
                if (x < 0 || x >= screen_width) continue; // off the screen reads as colour 0
                const int c = src[x];
                const unsigned char bit = static_cast<unsigned char>(0x80 >> (i & 7));
                if (c & 8) planes[0][i >> 3] |= bit;
                if (c & 4) planes[1][i >> 3] |= bit;
                if (c & 2) planes[2][i >> 3] |= bit;
                if (c & 1) planes[3][i >> 3] |= bit;
            }
        }
        out += 4 * bpp;
    }
    out[0] = out[1] = 0;
}

void put_image(int x, int y, const unsigned char* block, int mode) {
    if (!block || mode < copy_put || mode > not_put) return;
    const int w = static_cast<int>(get16(block)) + 1, h = static_cast<int>(get16(block + 2)) + 1;
    const int bpp = (w + 7) / 8;
    const int cx1 = std::max(x, 0), cx2 = std::min(x + w - 1, screen_width - 1);
    if (cx1 > cx2) return;
    Paint p;
    // One row decoded into colour indices, eight pixels per step, then combined over the
    // columns that are on the screen.
    alignas(8) std::uint8_t pix[(screen_width / 8 + 2) * 8];
    for (int r = 0; r < h; ++r) {
        const int sy = y + r;
        if (sy < 0) continue;
        if (sy >= screen_height) break;
        const unsigned char* planes = block + 4 + static_cast<std::size_t>(r) * 4 * bpp;
        const int first = (cx1 - x) / 8, last = (cx2 - x) / 8;
        for (int b = first; b <= last; ++b) {
            std::uint64_t v = spread[planes[b]] << 3 | spread[planes[bpp + b]] << 2 |
                              spread[planes[2 * bpp + b]] << 1 | spread[planes[3 * bpp + b]];
            std::memcpy(pix + 8 * (b - first), &v, 8);
        }
        const std::uint8_t* s = pix + (cx1 - x - 8 * first);
        std::uint8_t* d = p.row(sy) + cx1;
        const int n = cx2 - cx1 + 1;
        bool row_changed = false;
        switch (mode) {
        case xor_put:
            row_changed = combine(d, s, n, [](std::uint8_t o, std::uint8_t v) { return o ^ v; });
            break;
        case or_put:
            row_changed = combine(d, s, n, [](std::uint8_t o, std::uint8_t v) { return o | v; });
            break;
        case and_put:
            row_changed = combine(d, s, n, [](std::uint8_t o, std::uint8_t v) { return o & v; });
            break;
        case not_put:
            row_changed = combine(
                d, s, n, [](std::uint8_t, std::uint8_t v) { return std::uint8_t(~v & 15); });
            break;
        default:
            row_changed = combine(d, s, n, [](std::uint8_t, std::uint8_t v) { return v; });
            break;
        }
        if (row_changed) p.touched(cx1, cx2, sy);
    }
}

int read_block(std::FILE* f, unsigned char** block) {
    if (!block) return block_bad;
    *block = nullptr;
    if (!f) return block_bad;
    unsigned char head[4];
    std::size_t got = std::fread(head, 1, 4, f);
    if (got == 0) return block_end;
    if (got < 4) return block_bad;
    const unsigned wm1 = get16(head), hm1 = get16(head + 2);
    if (wm1 >= screen_width || hm1 >= screen_height) return block_bad;
    const unsigned len = block_length(wm1, hm1);
    auto* b = static_cast<unsigned char*>(std::malloc(len));
    if (!b) return block_no_memory;
    std::memcpy(b, head, 4);
    // The size is bounded by the screen check above, so a lying header costs at most one
    // screen's block before the short read shows it.
    const std::size_t rest = len - 4;
    if (std::fread(b + 4, 1, rest, f) != rest) {
        std::free(b);
        return block_bad;
    }
    *block = b;
    return block_ok;
}

} // namespace pc
