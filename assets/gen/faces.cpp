// The face pictures. Each rank has one map per card size: the top half of a double-headed
// figure, whose dress colours come from the suit; the bottom half is the top half turned round,
// as on a real court card. The suit's pip is stamped into the map's emblem box (the E pixels).
#include <string>

#include "art.h"

namespace art {

namespace {

const char* const suit_names[4] = {"clubs", "diamonds", "hearts", "spades"};

// The largest pip of the suit that fits the emblem box, centred in it; the box stays white.
void stamp_emblem(Canvas& c, const PixMap& m, const MapFile& suits, int suit) {
    int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h(); y++)
        for (int x = 0; x < m.w(); x++)
            if (m.rows[y][x] == 'E') {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return;
    for (const char* size : {"large_", "small_", "tiny_"}) {
        Canvas pip = paint(suits.at(std::string(size) + suit_names[suit - 1]));
        if (pip.w > x1 - x0 + 1 || pip.h > y1 - y0 + 1) continue;
        c.blit(pip, x0 + (x1 - x0 + 1 - pip.w) / 2, y0 + (y1 - y0 + 1 - pip.h) / 2, 15);
        return;
    }
}

// Top half, a black dividing line, and the top half turned round.
Canvas double_headed(const Canvas& half) {
    Canvas c(half.w, 2 * half.h + 1, 15);
    c.blit(half, 0, 0);
    c.line(0, half.h, half.w - 1, half.h, 0);
    c.blit(half.turned(), 0, half.h + 1);
    return c;
}

} // namespace

std::vector<Canvas> face_pictures(const MapFile& faces, const MapFile& suits) {
    std::vector<Canvas> out;
    for (const char* size : {"_large", "_small"})
        for (const char* rank : {"king", "queen", "jack"})
            for (int suit = 1; suit <= 4; suit++) {
                const PixMap& m = faces.at(std::string(rank) + size);
                auto dress = faces.dress.find(suit);
                Canvas half = paint(m, dress == faces.dress.end() ? nullptr : &dress->second);
                stamp_emblem(half, m, suits, suit);
                out.push_back(double_headed(half));
            }
    return out;
}

} // namespace art
