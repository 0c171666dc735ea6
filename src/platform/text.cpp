// The PC's text on the graphics screen: the 8 x 8 bitmap font scaled by whole numbers, and the
// triplex and sans-serif stroke fonts scaled from their design size 4.
#include "platform/text.h"

#include <cmath>
#include <cstring>

#include "platform/draw_state.h"
#include "platform/fonts/fonts.h"

namespace pc {

namespace {

// Stroke font geometry. Size 4 draws the Hershey glyphs one pixel per font unit in height
// (capitals 21 pixels) and narrower in width: at full width the game's texts run out of the
// places it gives them (the Crazy Eights buttons and message line, the options' colour boxes).
// Triplex is condensed to 0.8, so "(Q)uit" stays in its button and the S of "MORE CARDS" falls
// in the strip the game clears when one card is left; sans-serif to 0.92, so "1) 52 Pickup"
// stays in its menu box while "'O' for options" still starts inside its own. The cell's top
// lies 10 units above the capitals, so that a text drawn at y sits in the bands the games
// clear under it (a number drawn at y 339 inside y 351-390) and the parentheses of the button
// labels stay inside their hit boxes.
double width_scale(int font) {
    return font == triplex_font ? 0.8 : 0.92;
}
constexpr int cell_top = -22;   // font units; capitals start at -12, the baseline is 9
constexpr int cell_bottom = 16; // the lowest descender

// Magnification of sizes 1 to 10 relative to size 4.
struct Ratio {
    int num, den;
};
constexpr Ratio magnification[11] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                     {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

int bitmap_scale() {
    int s = draw_state().size;
    return s < 1 ? 1 : s > 10 ? 10 : s;
}

// Pen width: at the big sizes one-pixel strokes look like wire; thicker strokes keep the
// letters solid.
int pen_width(double mag) {
    return mag >= 2.5 ? 3 : mag >= 1.6 ? 2 : 1;
}

// The current stroke font and size as the numbers drawing needs.
struct Stroke {
    const fonts::StrokeFont& font;
    double mag; // size relative to the design size 4
    double sx;  // pixels per font unit across
    int pen;
};

Stroke current_stroke() {
    const int font = draw_state().font;
    int size = draw_state().size;
    size = size < 1 ? 4 : size > 10 ? 10 : size; // size 0 means the design size
    const double mag = static_cast<double>(magnification[size].num) / magnification[size].den;
    return {font == triplex_font ? fonts::triplex : fonts::sansserif, mag, width_scale(font) * mag,
            pen_width(mag)};
}

// The glyph of a character; characters the stroke fonts do not have advance like a blank.
const fonts::StrokeGlyph& glyph_of(const fonts::StrokeFont& f, unsigned char c) {
    return f.glyphs[c >= 32 && c < 128 ? c - 32 : 0];
}

// Advance of one glyph in pixels, rounded on its own so that drawing a text letter by letter
// (the opening does) lands exactly where drawing it whole does.
int advance(const Stroke& st, unsigned char c) {
    const fonts::StrokeGlyph& g = glyph_of(st.font, c);
    return static_cast<int>(std::lround((g.right - g.left) * st.sx));
}

// A stroke pen wide: squares at both ends, and along the line a run of pen pixels across its
// main direction at each step (the steps themselves cover the other direction).
void stroke_line(Paint& p, int x1, int y1, int x2, int y2, int pen, int c) {
    if (pen == 1) {
        each_line_pixel(x1, y1, x2, y2, [&](int x, int y) { p.pixel(x, y, c); });
        return;
    }
    const int lo = -(pen - 1) / 2, hi = pen / 2;
    for (int oy = lo; oy <= hi; ++oy) {
        p.span(x1 + lo, x1 + hi, y1 + oy, c);
        p.span(x2 + lo, x2 + hi, y2 + oy, c);
    }
    if (std::abs(x2 - x1) >= std::abs(y2 - y1)) {
        each_line_pixel(x1, y1, x2, y2, [&](int x, int y) {
            for (int oy = lo; oy <= hi; ++oy) p.pixel(x, y + oy, c);
        });
    } else {
        each_line_pixel(x1, y1, x2, y2, [&](int x, int y) { p.span(x + lo, x + hi, y, c); });
    }
}

void draw_stroke_text(int x, int y, const char* text) {
    const Stroke st = current_stroke();
    const int colour = draw_state().color;
    Paint p;
    int pen_x = x;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s; ++s) {
        const fonts::StrokeGlyph& g = glyph_of(st.font, *s);
        const std::int8_t* pt = st.font.points + 2 * g.first;
        bool down = false;
        int lx = 0, ly = 0;
        for (int i = 0; i < g.count; ++i, pt += 2) {
            if (pt[0] == -128) {
                down = false;
                continue;
            }
            const int px = pen_x + static_cast<int>(std::lround((pt[0] - g.left) * st.sx));
            const int py = y + static_cast<int>(std::lround((pt[1] - cell_top) * st.mag));
            if (down) stroke_line(p, lx, ly, px, py, st.pen, colour);
            lx = px;
            ly = py;
            down = true;
        }
        pen_x += advance(st, *s);
    }
}

void draw_bitmap_text(int x, int y, const char* text) {
    const int n = bitmap_scale(), colour = draw_state().color;
    Paint p;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s;
         ++s, x += 8 * n) {
        const std::uint8_t* rows = fonts::vga8x8[*s];
        for (int r = 0; r < 8; ++r) {
            if (!rows[r]) continue;
            for (int c = 0; c < 8; ++c) {
                if (!(rows[r] & (0x80 >> c))) continue;
                for (int oy = 0; oy < n; ++oy)
                    p.span(x + c * n, x + c * n + n - 1, y + r * n + oy, colour);
            }
        }
    }
}

} // namespace

void set_text_style(int font, int size) {
    DrawState& d = draw_state();
    d.font = font == triplex_font || font == sansserif_font ? font : bitmap_font;
    d.size = size < 0 ? 0 : size > 10 ? 10 : size;
}

void out_text_xy(int x, int y, const char* text) {
    if (!text) return;
    if (draw_state().font == bitmap_font)
        draw_bitmap_text(x, y, text);
    else
        draw_stroke_text(x, y, text);
}

int text_width(const char* text) {
    if (!text) return 0;
    if (draw_state().font == bitmap_font)
        return static_cast<int>(std::strlen(text)) * 8 * bitmap_scale();
    const Stroke st = current_stroke();
    int w = 0;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s; ++s)
        w += advance(st, *s);
    return w;
}

int text_height(const char*) {
    if (draw_state().font == bitmap_font) return 8 * bitmap_scale();
    return static_cast<int>(std::lround((cell_bottom - cell_top) * current_stroke().mag));
}

} // namespace pc
