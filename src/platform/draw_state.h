// The drawing state of this process (colours, font) and the one way the picture services write
// pixels, so that every change of the framebuffer is counted for the frontends.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/machine.h"
#include "platform/screen.h"

namespace pc {

// Per process on purpose: the saver child draws on the shared framebuffer but must not change
// the colours or the font that kwplay draws with.
struct DrawState {
    int color = 15;
    int fill = 15;
    int bk = 0;
    int font = 0;
    int size = 0;
};
DrawState& draw_state();

// Marks columns x1..x2 of rows y1..y2 as changed for the window. Both programs that share the
// machine draw while the window takes the marks, so a row's mark is widened atomically.
inline void mark_dirty(Machine& m, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, screen_width - 1);
    y2 = std::min(y2, screen_height - 1);
    if (x1 > x2 || y1 > y2) return;
    for (int y = y1; y <= y2; ++y) {
        // The compiler's atomic built-ins: the web page's library has no std::atomic_ref.
        std::uint32_t* row = &m.dirty_rows[y];
        std::uint32_t old = __atomic_load_n(row, __ATOMIC_RELAXED);
        for (;;) {
            std::uint32_t begin = old & 0xFFFF, end = old >> 16;
            std::uint32_t nb = end ? std::min<std::uint32_t>(begin, std::uint32_t(x1)) : x1;
            std::uint32_t ne = std::max<std::uint32_t>(end, std::uint32_t(x2 + 1));
            std::uint32_t want = nb | ne << 16;
            if (want == old || __atomic_compare_exchange_n(row, &old, want, true, __ATOMIC_RELEASE,
                                                           __ATOMIC_RELAXED))
                break;
        }
    }
}

// Writes to the framebuffer for one drawing call. Remembers whether any pixel actually changed
// and bumps Machine::changes once at the end, so a screen that redraws the same picture in a
// loop does not make the frontends present frames for nothing.
class Paint {
  public:
    Paint() : m_(machine()) {}
    ~Paint() {
        if (!changed_) return;
        // Only a window takes the marks; headless runs skip them.
        if (!m_.headless) mark_dirty(m_, x1_, y1_, x2_, y2_);
        ++m_.changes;
    }
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;

    static bool on_screen(int x, int y) {
        return x >= 0 && y >= 0 && x < screen_width && y < screen_height;
    }
    std::uint8_t* row(int y) { return m_.frame[y]; }
    void pixel(int x, int y, int c) {
        if (!on_screen(x, y)) return;
        std::uint8_t& p = m_.frame[y][x];
        if (p == c) return;
        p = static_cast<std::uint8_t>(c);
        touched(x, x, y);
    }
    // Row y from x1 to x2 inclusive, clipped.
    void span(int x1, int x2, int y, int c) {
        if (y < 0 || y >= screen_height) return;
        if (x1 < 0) x1 = 0;
        if (x2 >= screen_width) x2 = screen_width - 1;
        if (x1 > x2) return;
        std::uint8_t* p = m_.frame[y] + x1;
        const auto v = static_cast<std::uint8_t>(c);
        const int n = x2 - x1 + 1;
        // Compare first, in a local, so both loops vectorise; most redraws change nothing.
        unsigned diff = 0;
        for (int i = 0; i < n; ++i) diff |= p[i] ^ v;
        if (!diff) return;
        std::memset(p, v, static_cast<std::size_t>(n));
        touched(x1, x2, y);
    }
    // Columns x1..x2 of row y were written through row().
    void touched(int x1, int x2, int y) {
        changed_ = true;
        x1_ = std::min(x1_, x1);
        x2_ = std::max(x2_, x2);
        y1_ = std::min(y1_, y);
        y2_ = std::max(y2_, y);
    }

  private:
    Machine& m_;
    bool changed_ = false;
    // The box around every pixel this call changed.
    int x1_ = screen_width, y1_ = screen_height, x2_ = -1, y2_ = -1;
};

// Bresenham, both end points included.
template <class Plot> void each_line_pixel(int x1, int y1, int x2, int y2, Plot plot) {
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x1, y1);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

} // namespace pc
