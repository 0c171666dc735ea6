// The PC's screen services: graphics mode, palette, colours and the shapes, drawn pixel-exact
// into the shared framebuffer (see screen.h for the rules every shape keeps).
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/draw_state.h"
#include "platform/machine.h"

namespace pc {

namespace {

constexpr std::uint8_t standard_values[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                              56, 57, 58, 59, 60, 61, 62, 63};

void reset_screen(Machine& m) {
    std::memset(m.frame, 0, sizeof m.frame);
    std::memcpy(m.palette, standard_values, sizeof m.palette);
    mark_dirty(m, 0, 0, screen_width - 1, screen_height - 1);
    ++m.changes;
}

void draw_line(Paint& p, int x1, int y1, int x2, int y2, int c) {
    each_line_pixel(x1, y1, x2, y2, [&](int x, int y) { p.pixel(x, y, c); });
}

} // namespace

DrawState& draw_state() {
    static DrawState state;
    return state;
}

int register_resource(Resource r) {
    // The driver and both stroke fonts are compiled into the program, so nothing is ever
    // refused except a resource this program does not know.
    return r >= display_driver && r <= sansserif_font_resource ? 0 : -1;
}

int open_graphics() {
    Machine& m = machine();
    reset_screen(m);
    m.graphics = 1;
    draw_state() = DrawState{};
    return 0;
}

void close_graphics() {
    Machine& m = machine();
    reset_screen(m);
    m.graphics = 0;
}

bool in_graphics() {
    return machine().graphics != 0;
}

void clear_device() {
    Paint p;
    int c = draw_state().bk;
    for (int y = 0; y < screen_height; ++y) p.span(0, screen_width - 1, y, c);
}

void set_bk_color(int c) {
    draw_state().bk = c & 15;
}
int get_bk_color() {
    return draw_state().bk;
}

void set_palette(int index, int ega_value) {
    if (index < 0 || index > 15) return;
    Machine& m = machine();
    auto v = static_cast<std::uint8_t>(ega_value & 63);
    if (m.palette[index] == v) return;
    m.palette[index] = v;
    ++m.changes;
}

void set_all_palette(const std::uint8_t ega_values[16]) {
    if (!ega_values) return;
    for (int i = 0; i < 16; ++i) set_palette(i, ega_values[i]);
}

const std::uint8_t* standard_palette() {
    return standard_values;
}
const std::uint8_t* current_palette() {
    return machine().palette;
}

void set_color(int c) {
    draw_state().color = c & 15;
}
int get_color() {
    return draw_state().color;
}
void set_fill_color(int c) {
    draw_state().fill = c & 15;
}
int get_fill_color() {
    return draw_state().fill;
}

void put_pixel(int x, int y, int c) {
    Paint p;
    p.pixel(x, y, c & 15);
}

int get_pixel(int x, int y) {
    return Paint::on_screen(x, y) ? machine().frame[y][x] : 0;
}

void bar(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Paint p;
    int c = draw_state().fill;
    for (int y = std::max(y1, 0); y <= std::min(y2, screen_height - 1); ++y) p.span(x1, x2, y, c);
}

void rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Paint p;
    int c = draw_state().color;
    p.span(x1, x2, y1, c);
    p.span(x1, x2, y2, c);
    for (int y = y1 + 1; y < y2; ++y) {
        p.pixel(x1, y, c);
        p.pixel(x2, y, c);
    }
}

void line(int x1, int y1, int x2, int y2) {
    Paint p;
    draw_line(p, x1, y1, x2, y2, draw_state().color);
}

void circle(int x, int y, int radius) {
    Paint p;
    int c = draw_state().color;
    if (radius <= 0) {
        p.pixel(x, y, c);
        return;
    }
    // Midpoint circle: the eight octants from one, so the outline is symmetric and 8-connected.
    int dx = radius, dy = 0, err = 1 - radius;
    while (dx >= dy) {
        p.pixel(x + dx, y + dy, c);
        p.pixel(x - dx, y + dy, c);
        p.pixel(x + dx, y - dy, c);
        p.pixel(x - dx, y - dy, c);
        p.pixel(x + dy, y + dx, c);
        p.pixel(x - dy, y + dx, c);
        p.pixel(x + dy, y - dx, c);
        p.pixel(x - dy, y - dx, c);
        ++dy;
        if (err < 0) {
            err += 2 * dy + 1;
        } else {
            --dx;
            err += 2 * (dy - dx) + 1;
        }
    }
}

void pie_slice(int x, int y, int start_angle, int end_angle, int radius) {
    if (radius < 0) return;
    // The slice is the set of pixels within the radius and the angle range, together with the
    // two radii drawn as lines (so a thin wedge stays connected near its point). Its outline is
    // every pixel of the set with a 4-neighbour outside it: a closed 8-connected border, so a
    // flood fill started inside it (the keyboard pointer) never leaks.
    int a0 = start_angle % 360;
    if (a0 < 0) a0 += 360;
    int span_deg = end_angle - start_angle;
    bool full = span_deg >= 360 || span_deg <= -360;
    span_deg %= 360;
    if (span_deg < 0) span_deg += 360;
    if (span_deg == 0 && end_angle != start_angle) full = true;

    const int side = 2 * radius + 3; // one spare pixel around, so every border test is inside
    std::vector<std::uint8_t> in(static_cast<std::size_t>(side) * side, 0);
    auto at = [&](int dx, int dy) -> std::uint8_t& {
        return in[static_cast<std::size_t>(dy + radius + 1) * side + (dx + radius + 1)];
    };
    const double r2 = (radius + 0.5) * (radius + 0.5);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > r2) continue;
            if (!full && (dx || dy)) {
                double a = std::atan2(-static_cast<double>(dy), dx) * 180.0 / M_PI;
                double rel = a - a0;
                while (rel < 0) rel += 360.0;
                while (rel >= 360.0) rel -= 360.0;
                if (rel > span_deg + 1e-9) continue;
            }
            at(dx, dy) = 1;
        }
    if (!full) {
        for (int a : {start_angle, end_angle}) {
            double t = a * M_PI / 180.0;
            int ex = static_cast<int>(std::lround(radius * std::cos(t)));
            int ey = static_cast<int>(std::lround(-radius * std::sin(t)));
            each_line_pixel(0, 0, ex, ey, [&](int lx, int ly) { at(lx, ly) = 1; });
        }
    }
    Paint p;
    const int colour = draw_state().color, fill = draw_state().fill;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            if (!at(dx, dy)) continue;
            bool edge = !at(dx - 1, dy) || !at(dx + 1, dy) || !at(dx, dy - 1) || !at(dx, dy + 1);
            p.pixel(x + dx, y + dy, edge ? colour : fill);
        }
}

void fill_poly(int n, const int* points) {
    if (n <= 0 || !points) return;
    Paint p;
    int ymin = points[1], ymax = points[1];
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, points[2 * i + 1]);
        ymax = std::max(ymax, points[2 * i + 1]);
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, screen_height - 1);
    // Even-odd scanlines through the pixel centres; each edge counts from its upper end up to,
    // not including, its lower end, so a vertex shared by two edges is counted once.
    const int fill = draw_state().fill;
    std::vector<double> xs;
    for (int y = ymin; y <= ymax; ++y) {
        xs.clear();
        for (int i = 0; i < n; ++i) {
            int x1 = points[2 * i], y1 = points[2 * i + 1];
            int j = (i + 1) % n;
            int x2 = points[2 * j], y2 = points[2 * j + 1];
            if (y1 == y2) continue;
            if (y1 > y2) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            if (y < y1 || y >= y2) continue;
            xs.push_back(x1 + static_cast<double>(y - y1) * (x2 - x1) / (y2 - y1));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            int xa = static_cast<int>(std::ceil(xs[k] - 1e-9));
            int xb = static_cast<int>(std::floor(xs[k + 1] + 1e-9));
            if (xa <= xb) p.span(xa, xb, y, fill);
        }
    }
    const int colour = draw_state().color;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        draw_line(p, points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], colour);
    }
}

void flood_fill(int x, int y, int border) {
    if (!Paint::on_screen(x, y)) return;
    border &= 15;
    Machine& m = machine();
    if (m.frame[y][x] == border) return;
    // 4-connected scanline fill: the region is every pixel reachable from (x, y) through left,
    // right, up and down steps without crossing the border colour. A diagonal gap in a border
    // (an 8-connected line) does not let it through; a gap of one pixel in a row does. The
    // visited map makes it end even when the fill colour appears inside the region.
    static std::vector<std::uint8_t> seen;
    seen.assign(static_cast<std::size_t>(screen_width) * screen_height, 0);
    auto open = [&](int px, int py) {
        return m.frame[py][px] != border && !seen[static_cast<std::size_t>(py) * screen_width + px];
    };
    Paint p;
    const int fill = draw_state().fill;
    struct Seed {
        int x, y;
    };
    std::vector<Seed> stack{{x, y}};
    while (!stack.empty()) {
        Seed s = stack.back();
        stack.pop_back();
        if (!open(s.x, s.y)) continue;
        int l = s.x, r = s.x;
        while (l > 0 && open(l - 1, s.y)) --l;
        while (r < screen_width - 1 && open(r + 1, s.y)) ++r;
        std::memset(&seen[static_cast<std::size_t>(s.y) * screen_width + l], 1, r - l + 1);
        p.span(l, r, s.y, fill);
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= screen_height) continue;
            bool run = false;
            for (int i = l; i <= r; ++i) {
                bool o = open(i, ny);
                if (o && !run) stack.push_back({i, ny});
                run = o;
            }
        }
    }
}

} // namespace pc
