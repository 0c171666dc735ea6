// The PC's text console: an 80 x 25 screen in the machine (the window shows it outside graphics
// mode) and a copy of everything on standard output.
#include "platform/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fonts/fonts.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/present.h"
#include "platform/runtime.h"

namespace pc {
namespace {

void scroll(Machine& m) {
    // The 24 rows below the top one move up over it. The ranges overlap, which memmove allows and
    // memcpy does not.
    std::memmove(m.console[0], m.console[1], sizeof m.console - sizeof m.console[0]);
    std::memset(m.console[24], ' ', sizeof m.console[24]);
    // Callers come here with con_row already at 25, one past the last row.
    m.con_row = 24;
}

void put(Machine& m, char c) {
    switch (c) {
    case '\n':
        m.con_col = 0;
        if (++m.con_row > 24) scroll(m);
        return;
    case '\r':
        m.con_col = 0;
        return;
    case '\t':
        // At least one space, then on to the next multiple of 8: five from column 3, eight from
        // column 8.
        do put(m, ' ');
        while (m.con_col % 8);
        return;
    case '\b':
        if (m.con_col > 0) m.con_col--;
        return;
    default:
        break;
    }
    // The wrap waits for the next character: a full line leaves con_col at 80, and a newline then
    // goes down one row, not two.
    if (m.con_col >= 80) {
        m.con_col = 0;
        if (++m.con_row > 24) scroll(m);
    }
    m.console[m.con_row][m.con_col++] = c;
}

} // namespace

void con_clear() {
    Machine& m = machine();
    for (auto& row : m.console) std::memset(row, ' ', sizeof row);
    m.con_row = m.con_col = 0;
    m.changes++;
}

void con_print(const char* text) {
    if (!text) return;
    Machine& m = machine();
    for (const char* p = text; *p; p++) put(m, *p);
    m.changes++;
    std::fputs(text, stdout);
    std::fflush(stdout);
    // message() reads this to end an unfinished line first; empty text leaves it as it was.
    if (*text) m.con_line_open = text[std::strlen(text) - 1] != '\n';
}

int con_printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    // The first pass only measures. It uses up its va_list, so it gets the copy and the second
    // pass keeps ap.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(ap);
        return n;
    }
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, ap);
    va_end(ap);
    text.resize(size_t(n));
    con_print(text.c_str());
    return n;
}

void screen_to_rgb32(const Machine& m, std::uint32_t* out) {
    if (m.graphics) {
        frame_to_rgb32(m, out);
        return;
    }
    // The text screen: 80 x 25 cells of 8 x 16 pixels in light grey on black, centred.
    constexpr int w = 640, h = 480, top = (h - 25 * 16) / 2;
    std::uint32_t fg = ega_to_rgb32(m.palette[7]), bg = ega_to_rgb32(m.palette[0]);
    std::fill(out, out + size_t(w) * h, bg);
    for (int row = 0; row < 25; row++)
        for (int col = 0; col < 80; col++) {
            // The cast keeps characters above 127 from becoming negative indexes where char is
            // signed.
            const std::uint8_t* g = fonts::vga8x16[(unsigned char)m.console[row][col]];
            for (int y = 0; y < 16; y++) {
                std::uint32_t* p = out + size_t(top + row * 16 + y) * w + col * 8;
                // The high bit is the leftmost pixel; clear bits keep the background filled in
                // above.
                for (int x = 0; x < 8; x++)
                    if (g[y] & (0x80 >> x)) p[x] = fg;
            }
        }
}

namespace rt {

void message(std::FILE* to, const char* format, ...) {
    Machine& m = machine();
    // The newline goes to stdout, where the open line is, even when the message goes to another
    // stream, and is flushed before it so the two keep their order.
    if (m.con_line_open) {
        std::fputc('\n', stdout);
        std::fflush(stdout);
        m.con_line_open = 0;
    }
    va_list ap;
    va_start(ap, format);
    std::vfprintf(to, format, ap);
    va_end(ap);
    std::fflush(to);
}

} // namespace rt

int con_getch() {
    return read_key() & 0xFF;
}

} // namespace pc
