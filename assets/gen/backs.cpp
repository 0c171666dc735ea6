// The six card backs, drawn in code so that each design is one small function that paints its
// field; both card sizes are painted by the same function, so the two backs of a design match.
#include <cmath>
#include <cstdlib>

#include "art.h"

namespace art {

namespace {

// A back's field: the card less a white margin and a frame line in the design's own colour.
// fx and fy are folded: the distance from the nearer field edge, so every pattern comes out
// mirror-symmetric left to right and top to bottom, as card backs are.
struct Field {
    int x0, y0, x1, y1; // field rectangle, inclusive
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
    int fx(int x) const { return std::min(x - x0, x1 - x); }
    int fy(int y) const { return std::min(y - y0, y1 - y); }
    double cx() const { return (x0 + x1) / 2.0; }
    double cy() const { return (y0 + y1) / 2.0; }
};

Field frame_card(Canvas& c, int frame_colour) {
    const bool large = c.w > 60;
    const int m = large ? 4 : 3;
    c.fill_rect(0, 0, c.w - 1, c.h - 1, 15);
    c.frame(0, 0, c.w - 1, c.h - 1, 4); // the red edge every face-up card has too
    c.frame(m - 1, m - 1, c.w - m, c.h - m, frame_colour);
    return Field{m, m, c.w - 1 - m, c.h - 1 - m};
}

// Paints every field pixel with colour_at(fx, fy, x, y).
template <class F> void paint_field(Canvas& c, const Field& f, F colour_at) {
    for (int y = f.y0; y <= f.y1; y++)
        for (int x = f.x0; x <= f.x1; x++) c.set(x, y, colour_at(f.fx(x), f.fy(y), x, y));
}

// Blue diagonal lattice with light blue knots: the plainest, most classic back.
void lattice(Canvas& c) {
    Field f = frame_card(c, 1);
    paint_field(c, f, [](int fx, int fy, int, int) {
        int a = (fx + fy) % 8, b = (fx - fy + 800) % 8;
        if (a == 0 || b == 0) return 1;
        if ((a == 3 || a == 5) && (b == 3 || b == 5)) return 9;
        if (a == 4 && b == 4) return 1;
        return 15;
    });
}

// Red field with a fine light red lattice and a white medallion holding the four suits.
void medallion(Canvas& c, const MapFile& suits) {
    const bool large = c.w > 60;
    Field f = frame_card(c, 4);
    paint_field(c, f, [](int fx, int fy, int, int) {
        int a = (fx + fy) % 8, b = (fx - fy + 800) % 8;
        return a == 0 || b == 0 ? 12 : 4;
    });
    const double rx = large ? 19.5 : 14.5, ry = large ? 26.5 : 19.5;
    const double cx = f.cx(), cy = f.cy();
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            double d = std::hypot((x - cx) / rx, (y - cy) / ry);
            if (d <= 1.0)
                c.set(x, y, d > 0.88 ? 14 : 15);
            else if (d <= 1.1)
                c.set(x, y, 4);
        }
    const char* sizes = large ? "small_" : "tiny_";
    const char* names[4] = {"clubs", "diamonds", "spades", "hearts"}; // top, right, bottom, left
    const double at[4][2] = {{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}};
    for (int i = 0; i < 4; i++) {
        Canvas pip = paint(suits.at(std::string(sizes) + names[i]));
        int px = static_cast<int>(std::lround(cx + at[i][0] * rx - (pip.w - 1) / 2.0));
        int py = static_cast<int>(std::lround(cy + at[i][1] * ry - (pip.h - 1) / 2.0));
        c.blit(pip, px, py, 15);
    }
}

// Green tartan: dark twill bands and thin yellow lines crossing on a green ground.
void tartan(Canvas& c) {
    Field f = frame_card(c, 2);
    paint_field(c, f, [](int fx, int fy, int x, int y) {
        int u = fx % 12, v = fy % 12;
        bool ub = u < 3, vb = v < 3;
        if (ub && vb) return 0;
        if (ub || vb) return (x + y) % 2 ? 0 : 2;
        if (u == 7 || v == 7) return 14;
        if (u == 6 || u == 8 || v == 6 || v == 8) return 10;
        return 2;
    });
}

// Purple fish scales: rows of half discs, each row overlapping the one above, laid out from
// the middle column so that the pattern mirrors left to right.
void scales(Canvas& c) {
    Field f = frame_card(c, 5);
    paint_field(c, f, [](int, int, int, int) { return 13; });
    const double r = 5.5;
    for (int row = -1; row * 6 <= f.h() + 6; row++) {
        const double cy = f.y0 + row * 6.0;
        for (int k = -6; k <= 6; k++) {
            const double cx = f.cx() + k * 11.0 + (row % 2 ? 5.5 : 0);
            for (int y = std::max(f.y0, static_cast<int>(cy)); y <= f.y1; y++)
                for (int x = f.x0; x <= f.x1; x++) {
                    double d = std::hypot(x - cx, y - cy);
                    if (d <= r) c.set(x, y, d > r - 1.2 ? 5 : (d > r - 2.4 ? 13 : 15));
                }
        }
    }
}

// Night sky: yellow stars on deep blue with a large star in the middle.
void stars(Canvas& c) {
    const bool large = c.w > 60;
    Field f = frame_card(c, 1);
    paint_field(c, f, [](int fx, int fy, int, int) {
        int u = fx % 10, v = fy % 10, row = fy / 10;
        int su = row % 2 ? 7 : 2;
        if ((u == su && v >= 1 && v <= 5 && v != 3) ||
            (v == 3 && u >= su - 2 && u <= su + 2 && u != su))
            return 14;
        if (u == su && v == 3) return 15;
        if (u == (su + 5) % 10 && v == 8) return 11;
        return 1;
    });
    // The big star: ten points alternating between two radii.
    const double R = large ? 17 : 12, r = R * 0.45;
    std::vector<double> pts;
    for (int i = 0; i < 10; i++) {
        double a = -M_PI / 2 + i * M_PI / 5, rad = i % 2 ? r : R;
        pts.push_back(f.cx() + 0.5 + rad * std::cos(a));
        pts.push_back(f.cy() + 0.5 + rad * std::sin(a));
    }
    c.fill_circle(f.cx(), f.cy(), R + 3, 1);
    c.fill_poly(pts, 14);
    c.fill_circle(f.cx(), f.cy(), r * 0.55, 15);
}

// Sunburst: brown and yellow diamonds widening from the middle.
void sunburst(Canvas& c) {
    Field f = frame_card(c, 6);
    const double cx = f.cx(), cy = f.cy(), aspect = double(f.w()) / f.h();
    paint_field(c, f, [&](int, int, int x, int y) {
        double d = std::fabs(x - cx) + std::fabs(y - cy) * aspect;
        int ring = static_cast<int>(d / 3.0);
        if (ring == 0) return 4;
        return ring % 2 ? 14 : 6;
    });
}

} // namespace

std::vector<Canvas> card_backs(const MapFile& suits) {
    std::vector<Canvas> out;
    for (int size = 0; size < 2; size++) {
        const int w = size == 0 ? 66 : 51, h = size == 0 ? 91 : 71;
        for (int design = 1; design <= 6; design++) {
            Canvas c(w, h, 15);
            switch (design) {
            case 1:
                lattice(c);
                break;
            case 2:
                medallion(c, suits);
                break;
            case 3:
                tartan(c);
                break;
            case 4:
                scales(c);
                break;
            case 5:
                stars(c);
                break;
            case 6:
                sunburst(c);
                break;
            }
            out.push_back(c);
        }
    }
    return out;
}

} // namespace art
