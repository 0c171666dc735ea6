// The art generator's drawing surface: a small picture of palette indices that the art is
// painted on before it goes to the PC's screen and becomes an image block.
#pragma once
#include <cstdint>
#include <vector>

namespace art {

struct Canvas {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;

    Canvas() = default;
    Canvas(int width, int height, int colour) : w(width), h(height), px(width * height, colour) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    int get(int x, int y) const { return inside(x, y) ? px[y * w + x] : -1; }
    void set(int x, int y, int c) {
        if (inside(x, y)) px[y * w + x] = static_cast<std::uint8_t>(c);
    }

    void fill_rect(int x1, int y1, int x2, int y2, int c);
    void frame(int x1, int y1, int x2, int y2, int c); // outline, both corners included
    void line(int x1, int y1, int x2, int y2, int c);
    void fill_circle(double cx, double cy, double r, int c);
    void ring(double cx, double cy, double r, double thickness, int c);
    // Even-odd scanline fill of the polygon through n points (pixel centres inside are set).
    void fill_poly(const std::vector<double>& xy, int c);
    // Copies `src` with its top-left at (x, y); pixels of colour `clear` are left out.
    void blit(const Canvas& src, int x, int y, int clear = -1);
    // Every pixel of colour `from` becomes `to`.
    void recolour(int from, int to);

    Canvas mirrored() const; // left and right exchanged
    Canvas turned() const;   // rotated by half a turn
};

} // namespace art
