// The opening's picture: a hand of four aces fanned out inside the opening's red circle.
// The opening reprograms the palette while the picture is shown: white (15) shows green there
// and brown (6) shows white, so the cards are painted in 6 and everything around them in the
// screen's green (2); red (4) turns blue and back with the circle, which suits the red aces.
#include <cmath>
#include <map>
#include <string>

#include "art.h"

namespace art {

namespace {

constexpr int card_white = 6; // shows white under the opening's palette

// One upright ace, 50 x 70: white face, black edge, the suit symbol in the middle and an index
// (a letter A over a small pip) in two corners, which is what shows of the cards further back.
Canvas ace(const MapFile& suits, const std::string& suit) {
    static const char* letter[9] = {"..#..", ".#.#.", ".#.#.", "#...#", "#...#",
                                    "#####", "#...#", "#...#", "#...#"};
    const int ink = suit == "diamonds" || suit == "hearts" ? 4 : 0;
    Canvas index(11, 22, card_white);
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 5; x++)
            if (letter[y][x] == '#') index.set(x + 3, y, ink);
    Canvas pip = paint(suits.at("small_" + suit));
    pip.recolour(15, card_white);
    index.blit(pip, 0, 10);
    Canvas c(50, 70, card_white);
    c.frame(0, 0, 49, 69, 0);
    Canvas symbol = paint(suits.at("symbol_" + suit));
    c.blit(symbol, (50 - symbol.w) / 2, (70 - symbol.h) / 2, 15);
    c.blit(index, 2, 3);
    c.blit(index.turned(), 50 - 2 - index.w, 70 - 3 - index.h);
    return c;
}

} // namespace

Canvas opening_picture(const MapFile& suits) {
    // The picture's corner (235, 170) is outside the circle, so the picture is a rectangle
    // around the circle's centre (85, 75 here) and only its middle holds the cards.
    Canvas pic(171, 151, 2);
    const double pivot_x = 85, pivot_y = 134;
    const char* order[4] = {"clubs", "diamonds", "hearts", "spades"};
    const double angles[4] = {-40, -13, 13, 40};
    for (int k = 0; k < 4; k++) {
        Canvas card = ace(suits, order[k]);
        const double a = angles[k] * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
        // Each screen pixel is turned back into the card and sampled 3 x 3 times; the most
        // frequent colour wins, which keeps the edges and symbols crisp.
        for (int y = 0; y < pic.h; y++)
            for (int x = 0; x < pic.w; x++) {
                std::map<int, int> votes;
                int inside = 0;
                for (int sy = 0; sy < 3; sy++)
                    for (int sx = 0; sx < 3; sx++) {
                        double dx = x + (sx + 0.5) / 3 - pivot_x, dy = y + (sy + 0.5) / 3 - pivot_y;
                        // the card, shown 1.25 times its size, stands on the pivot: u across,
                        // v up from 6 pixels above it
                        double u = (dx * ca + dy * sa) / 1.25, v = (-dx * sa + dy * ca) / 1.25;
                        int cu = static_cast<int>(std::floor(u + 25)),
                            cv = static_cast<int>(std::floor(v + 75));
                        if (card.inside(cu, cv)) votes[card.get(cu, cv)]++, inside++;
                    }
                if (inside < 5) continue;
                int best = -1, n = 0;
                for (auto [colour, count] : votes)
                    if (count > n) best = colour, n = count;
                pic.set(x, y, best);
            }
    }
    return pic;
}

} // namespace art
