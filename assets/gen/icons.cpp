// The 19 icons: the suit images from the suit maps, then the pager's arrows and exit icon.
// The control icons are shown inverted on the black options pages and as they are on the white
// instructions pages, so they are drawn on white in colours whose complements also read well:
// blue turns yellow, red turns light cyan, black turns white.
#include <string>

#include "art.h"

namespace art {

namespace {

// Gives a shape of colour `fill` a one-pixel black edge on its outer pixels.
void outline(Canvas& c, int fill) {
    Canvas before = c;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            if (before.get(x, y) != fill) continue;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int n = before.get(x + dx, y + dy);
                if (n == -1 || n == 15) {
                    c.set(x, y, 0);
                    break;
                }
            }
        }
}

// 40 x 30, pointing left: a head of full height and a shaft of a third of it.
Canvas left_arrow() {
    Canvas c(40, 30, 15);
    c.fill_poly({0.5, 15, 16.5, 0.5, 16.5, 8.5, 39.5, 8.5, 39.5, 21.5, 16.5, 21.5, 16.5, 29.5}, 1);
    // The point is one pixel: trim the poly's rounding so the arrow is exactly symmetric.
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < 40; x++) c.set(x, 29 - y, c.get(x, y));
    outline(c, 1);
    return c;
}

// The exit icon: a red sign with "EXIT" in white, 40 x 30.
Canvas exit_icon() {
    static const char* letters[4][7] = {
        {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},
        {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},
    };
    Canvas c(40, 30, 15);
    c.fill_rect(2, 1, 37, 28, 4);
    c.fill_rect(1, 2, 38, 27, 4);
    outline(c, 4);
    c.frame(4, 4, 35, 25, 15);
    // Letters twice the font's size horizontally where there is room: 4 x 5 + 3 gaps = 23.
    const int x0 = 9, y0 = 8;
    for (int l = 0; l < 4; l++)
        for (int r = 0; r < 7; r++)
            for (int k = 0; k < 5; k++)
                if (letters[l][r][k] == '#') {
                    c.set(x0 + l * 6 + k, y0 + 2 * r, 15);
                    c.set(x0 + l * 6 + k, y0 + 2 * r + 1, 15);
                }
    return c;
}

} // namespace

std::vector<Canvas> icon_images(const MapFile& suits) {
    std::vector<Canvas> out;
    for (const char* size : {"symbol_", "large_", "small_", "tiny_"})
        for (const char* suit : {"clubs", "diamonds", "hearts", "spades"})
            out.push_back(paint(suits.at(std::string(size) + suit)));
    Canvas left = left_arrow();
    out.push_back(left);
    out.push_back(left.mirrored());
    out.push_back(exit_icon());
    return out;
}

} // namespace art
