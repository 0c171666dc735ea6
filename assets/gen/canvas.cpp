// The art generator's drawing surface: plain filled shapes on a picture of palette indices.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

// Paints shapes onto, and makes copies of, a grid of palette indices stored row by row in px. The
// shapes and blit write through set, which drops pixels outside the picture, so whatever hangs
// over an edge is cut off there. recolour, mirrored and turned work on px directly, and the last
// two return a new picture of the same size.
void Canvas::fill_rect(int x1, int y1, int x2, int y2, int c) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y++)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); x++) set(x, y, c);
}

void Canvas::frame(int x1, int y1, int x2, int y2, int c) {
    line(x1, y1, x2, y1, c);
    line(x1, y2, x2, y2, c);
    line(x1, y1, x1, y2, c);
    line(x2, y1, x2, y2, c);
}

void Canvas::line(int x1, int y1, int x2, int y2, int c) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
    for (;;) {
        set(x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        // Both tests use the error from before this step, so x and y can move together: (0,0) to
        // (3,1) sets (0,0), (1,0), (2,1), (3,1).
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

void Canvas::fill_circle(double cx, double cy, double r, int c) {
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) set(x, y, c);
}

void Canvas::ring(double cx, double cy, double r, double thickness, int c) {
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            // Thickness grows inwards: with r 10 and thickness 2, distance 10 is painted and 8 is
            // not.
            if (d <= r && d > r - thickness) set(x, y, c);
        }
}

void Canvas::fill_poly(const std::vector<double>& xy, int c) {
    const int n = static_cast<int>(xy.size() / 2);
    for (int y = 0; y < h; y++) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (int i = 0; i < n; i++) {
            double ax = xy[2 * i], ay = xy[2 * i + 1];
            double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            // Counting just one end of an edge makes a corner on the scanline count once where the
            // outline passes through it, and skips level edges, which would divide by zero below.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = 0; x < w; x++)
                if (x + 0.5 >= xs[i] && x + 0.5 < xs[i + 1]) set(x, y, c);
    }
}

void Canvas::blit(const Canvas& src, int x, int y, int clear) {
    for (int j = 0; j < src.h; j++)
        for (int i = 0; i < src.w; i++) {
            // Stored values are 0 to 255, so the default clear of -1 leaves nothing out.
            int c = src.px[j * src.w + i];
            if (c != clear) set(x + i, y + j, c);
        }
}

void Canvas::recolour(int from, int to) {
    for (auto& p : px)
        if (p == from) p = static_cast<std::uint8_t>(to);
}

Canvas Canvas::mirrored() const {
    Canvas m(w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) m.px[y * w + x] = px[y * w + (w - 1 - x)];
    return m;
}

Canvas Canvas::turned() const {
    Canvas m(w, h, 0);
    // Reversing the whole array reverses rows and columns at once.
    for (int i = 0; i < w * h; i++) m.px[i] = px[w * h - 1 - i];
    return m;
}

} // namespace art
