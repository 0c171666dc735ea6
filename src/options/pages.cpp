// The options pages: their shared frame and input wait, page 1 (card backs, table colour,
// instructions, scoreboard), page 2 (switches, music choices with preview), and a visit to both.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "instructions/instructions.h"
#include "options/options.h"
#include "options/pages.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/table.h"

static const int none = -1; // no input yet

// The pages draw themselves again when the idle watch reports that the saver ran, so the
// watch gets a redraw that does nothing.
static void optnothing() {}

static void box(int x1, int y1, int x2, int y2, int colour) {
    pc::set_color(colour);
    pc::rectangle(x1, y1, x2, y2);
}

// Boxes of page 1: around a back of row 1 (large) or row 2 (small), and around a colour label.
static void backbox(unsigned row, int b, int colour) {
    if (row == 1)
        box(80 * b + 75, 1, 80 * b + 149, 100, colour);
    else
        box(65 * b + 180, 110, 65 * b + 239, 190, colour);
}

static void colourbox(int n, int colour) {
    int m = (n + 1) / 2;
    if (n % 2 != 0)
        box(30 + 115 * m, 205, 145 + 115 * m, 245, colour);
    else
        box(30 + 115 * m, 245, 145 + 115 * m, 285, colour);
}

// Boxes of page 2: a switch row (1-3) or a part of the music selection (4-11).
static void rowbox(unsigned r, int colour) {
    if (r <= 3)
        box(145, 35 * (r - 1) + 10, 325, 35 * (r - 1) + 42, colour);
    else
        box(445, 25 * (r - 4) + 230, 635, 25 * (r - 4) + 254, colour);
}

// One fixed text of a page.
struct pagetext {
    int x, y, font, size, colour;
    const char* s;
};

static void text(const pagetext& t) {
    pc::set_text_style(t.font, t.size);
    pc::set_color(t.colour);
    pc::out_text_xy(t.x, t.y, t.s);
}

// A click in a row of backs (1 large, 2 small) whose pictures start at x `left`, `step` apart
// and `width` + 1 wide: it chooses the back under it, and a click between two changes nothing.
static void clickback(int x, int left, int step, int width, unsigned backs, unsigned& where,
                      int& item, int& row) {
    int b = (x - left) / step + 1;
    if (x - left - step * (b - 1) > width) return;
    row = where;
    item = data[backs - 1];
    data[backs - 1] = b;
    where = backs;
}

// A click on page 1 at (x, y): the key it stands for, 0 on a row of backs (which then has acted
// itself), or none when it hits nothing.
static int click1(int x, int y, unsigned& where, int& item, int& row) {
    if (y >= 5 && y <= 95 && x >= 160 && x <= 639) {
        clickback(x, 160, 80, 64, 1, where, item, row);
        return 0;
    }
    if (y >= 115 && y <= 205 && x >= 250 && x <= 639) {
        clickback(x, 250, 65, 49, 2, where, item, row);
        return 0;
    }
    static const int upper[4] = {pc::key::one, pc::key::three, pc::key::five, pc::key::seven};
    static const int lower[4] = {pc::key::two, pc::key::four, pc::key::six, pc::key::eight};
    if (x >= 150 && x <= 608) {
        int column = x <= 263 ? 0 : x <= 378 ? 1 : x <= 493 ? 2 : 3;
        if (y >= 210 && y <= 240) return upper[column];
        if (y >= 250 && y <= 280) return lower[column];
    }
    if (y >= 330 && y <= 369) {
        if (x >= 30 && x <= 349) return pc::key::i;  // i
        if (x >= 400 && x <= 638) return pc::key::s; // s
    }
    if (y >= 445 && y <= 478) {
        if (x >= 1 && x <= 59) return pc::key::home;
        if (x >= 592 && x <= 634) return pc::key::pgup;
    }
    return none;
}

// A click on page 2: 0 when it has set a switch or chosen a row, the key of an icon, or none.
static int click2(int x, int y, unsigned& where) {
    for (unsigned r = 1; r <= 3; r++) {
        int rowtop = 35 * (r - 1) + 6;
        if (y < rowtop || y > rowtop + 28) continue;
        if (x >= 180 && x <= 223) {
            where = r;
            data[where + 2] = 1;
            return 0;
        }
        if (x >= 240 && x <= 320) {
            where = r;
            data[where + 2] = 0;
            return 0;
        }
    }
    if (x >= 450 && x <= 639 && y >= 230 && y <= 424 && (y - 230) % 25 < 20) {
        where = (y - 230) / 25 + 4;
        return 0;
    }
    if (y >= 445 && y <= 478) {
        if (x >= 1 && x <= 59) return pc::key::pgdn;
        if (x >= 592 && x <= 634) return pc::key::home;
    }
    return none;
}

void begin::write() {}

void begin::screen(int locx) {
    pc::clear_device();
    pc::put_image(locx, 445, icons[16 + locx % 2], pc::not_put);
    pc::put_image(locx == 591 ? 10 : 591, 445, icons[18], pc::not_put);
    write();
}

int begin::control(unsigned whi, unsigned& where, int& item, int& row) {
    int r = none;
    scrsaver(0, optnothing);
    int color = screencolor;
    do {
        // The idle ring takes its colour from the table's; on the black page it must show in
        // blue and be erased in black.
        screencolor = 0;
        if (scrsaver(1, optnothing) == 1) {
            screencolor = color;
            return 1;
        }
        if (pc::key_waiting()) {
            r = pc::read_key();
            scrsaver(0, optnothing);
        }
        if (whi == 2 && data[3] == 1 && where > 3) tunes(data[where + 2]);
        // Decided: only a press since the driver was last asked counts (its press count),
        // not a button still held. The arrow that turns the page lies where the other page has
        // its exit icon, so a held click would otherwise leave the options the moment the
        // new page is up.
        int x, y;
        if (mouseon == 1 && clickpoll(optnothing, x, y)) {
            int hit = none;
            if (out.x.bx != 0)
                hit = whi == 1 ? click1(x, y, where, item, row) : click2(x, y, where);
            if (hit != none) r = hit;
        }
    } while (r == none);
    screencolor = color;
    return r;
}

page1::page1() : where(1) {}

void page1::write() {
    static const pagetext texts[] = {
        {10, 10, pc::triplex_font, 4, 12, "Card"},
        {10, 50, pc::triplex_font, 4, 12, "Backs:"},
        {10, 205, pc::triplex_font, 4, 12, "Screen"},
        {10, 245, pc::triplex_font, 4, 12, "Colors:"},
        {30, 330, pc::triplex_font, 4, 12, "(I)nstructions"},
        {400, 330, pc::triplex_font, 4, 12, "(S)coreBoards"},
        {10, 105, pc::bitmap_font, 1, 12, "Move boxes to"},
        {10, 120, pc::bitmap_font, 1, 12, "desired card backs"},
        {280, 295, pc::bitmap_font, 1, 12, "Select appropriate number"},
        {580, 435, pc::bitmap_font, 1, 12, "Page up"},
        {150, 210, pc::triplex_font, 3, 8, "1) BLACK"},
        {150, 250, pc::triplex_font, 3, 13, "2) PINK"},
        {265, 210, pc::triplex_font, 3, 2, "3) GREEN"},
        {265, 250, pc::triplex_font, 3, 3, "4) CYAN"},
        {380, 210, pc::triplex_font, 3, 6, "5) BROWN"},
        {380, 250, pc::triplex_font, 3, 7, "6) GREY"},
        {495, 210, pc::triplex_font, 3, 9, "7) BLUE"},
        {495, 250, pc::triplex_font, 3, 15, "8) WHITE"},
    };
    for (const pagetext& t : texts) text(t);
}

// The ways out of the card pages: the message goes to the text screen, which the graphics
// screen hides until graphics mode is left.
static void cardsfail(pc::file* f, const char* message, int beforeclose) {
    if (f) std::fclose(f);
    if (beforeclose) pc::con_print(message);
    pc::close_graphics();
    if (!beforeclose) pc::con_print(message);
    pc::exit(0);
}

void page1::cards() {
    pc::file* f = pc::open_data_file("source0.dat");
    if (!f) cardsfail(nullptr, "Missing vital files. Terminating", 1);
    // Decided: a damaged block (a header that claims more than the screen, or a block cut off
    // by the end of the file) ends the pictures like the end of the file does; what was read
    // before it stays on the page.
    int more = 1;
    for (int i = 1; i <= 12 && more; i++) {
        unsigned char* block = nullptr;
        int r = pc::read_block(f, &block);
        if (r == pc::block_no_memory) cardsfail(f, "Memory error!", 0);
        if (r != pc::block_ok) {
            more = 0;
        } else {
            if (i <= 6)
                pc::put_image(80 + 80 * i, 5, block, pc::copy_put);
            else
                pc::put_image(185 + 65 * (i - 6), 115, block, pc::copy_put);
            std::free(block);
        }
    }
    std::fclose(f);
}

void page1::init() {
    backbox(1, data[0], 7);
    backbox(2, data[1], 7);
    colourbox(data[2], 7);
}

void page1::scoreprep() {
    text({70, 380, pc::sansserif_font, 4, 15, "1) 52 Pickup"});
    showcursor();
    for (;;) {
        if (pc::key_waiting()) {
            if (keychar(pc::read_key()) == '1') break;
        } else if (mouseon == 1) {
            if (mousepress() && out.x.cx >= 70 && out.x.cx <= 369) break;
        }
    }
    hidecursor();
    scoreboards('5', -1);
}

int page1::setandgo() {
    screen(591);
    cards();
    init();
    backbox(where, data[where - 1], 14);
    for (;;) {
        int item = data[where - 1];
        int row = where;
        int k = control(1, where, item, row);
        hidecursor();
        int c = keychar(k);
        if (k == 1) return 2;
        if (k == pc::key::up) {
            if (where == 2) row = 2, where = 1;
        } else if (k == pc::key::down) {
            if (where == 1) row = 1, where = 2;
        } else if (k == pc::key::left) {
            if (data[where - 1] > 1) item = data[where - 1], data[where - 1]--;
        } else if (k == pc::key::right) {
            if (data[where - 1] < 6) item = data[where - 1], data[where - 1]++;
        } else if (c == 'I') {
            instructions();
            return 2;
        } else if (c == 'S') {
            scoreprep();
            return 2;
        } else if (c >= '1' && c <= '8') {
            colourbox(data[2], 0);
            data[2] = c - '0';
            colourbox(data[2], 7);
            setscreencolor(data[2]);
        }

        if ((int)where != row) {
            backbox(row, data[row - 1], 7);
            backbox(where, data[where - 1], 14);
        }
        if (data[where - 1] != item && ((int)where == row || k == 0)) {
            if (where == 1) {
                backbox(1, item, 0);
                backbox(1, data[0], 14);
            } else {
                backbox(2, data[1], 14);
                backbox(2, item, 0);
            }
        }
        if (k == pc::key::esc || k == pc::key::home) return 1;
        if (k == pc::key::pgup) return 0;
    }
}

page2::page2() : where(1) {}

void page2::write() {
    static const pagetext texts[] = {
        {20, 5, pc::triplex_font, 4, 11, "Music"},
        {20, 40, pc::triplex_font, 4, 11, "Sound"},
        {20, 75, pc::triplex_font, 4, 11, "Mouse"},
        {185, 150, pc::triplex_font, 4, 13, "Music Selection"},
        {50, 195, pc::triplex_font, 2, 15, "excerpts from:"},
        {5, 435, pc::bitmap_font, 0, 12, "Page Down"},
        {350, 20, pc::bitmap_font, 0, 12, "Use arrow keys to turn options on or"},
        {350, 30, pc::bitmap_font, 0, 12, "off, or point and click mouse cursor"},
        {350, 40, pc::bitmap_font, 0, 12, "at choice."},
        {350, 75, pc::bitmap_font, 0, 12, "Mouse changes take effect next game."},
        {350, 115, pc::bitmap_font, 0, 12, "To select music, move box around"},
        {350, 125, pc::bitmap_font, 0, 12, "game part and enter the number of"},
        {350, 135, pc::bitmap_font, 0, 12, "the music choice desired for that"},
        {350, 145, pc::bitmap_font, 0, 12, "section."},
    };
    static const char* const parts[8] = {"Beginning screens", "Solitaire",  "Matching Game",
                                         "Crazy 8's",         "Thirty-one", "52-Pickup",
                                         "Blackjack",         "Game end"};
    // The headings, then the eight title lines, then the eight parts, then the help.
    for (int i = 0; i < 5; i++) text(texts[i]);
    for (int i = 0; i < 8; i++) text({0, 230 + 25 * i, pc::triplex_font, 1, 15, tunetitles[i]});
    for (int i = 0; i < 8; i++) text({450, 230 + 25 * i, pc::triplex_font, 1, 15, parts[i]});
    for (int i = 5; i < 14; i++) text(texts[i]);
}

void page2::onoffarrows(unsigned on, unsigned whi) {
    int y0 = 35 * whi;
    pc::set_text_style(pc::triplex_font, 4);
    int bright = on != 0 ? 15 : 8;
    const int onarrow[6] = {150, y0 + 25, 170, y0 + 35, 170, y0 + 15};
    pc::set_color(bright);
    pc::set_fill_color(bright);
    pc::fill_poly(3, onarrow);
    pc::out_text_xy(180, y0 + 5, "ON");
    pc::set_color(7);
    pc::out_text_xy(223, y0 + 5, "\\");
    int dim = on == 1 ? 8 : 15;
    const int offarrow[6] = {320, y0 + 25, 300, y0 + 35, 300, y0 + 15};
    pc::set_color(dim);
    pc::set_fill_color(dim);
    pc::fill_poly(3, offarrow);
    pc::out_text_xy(240, y0 + 5, "OFF");
}

void page2::init() {
    for (unsigned i = 0; i <= 2; i++) onoffarrows(data[3 + i], i);
    for (int k = 6; k <= 13; k++) musicsel(k);
}

void page2::musicsel(int whi) {
    int y0 = 25 * (whi - 6) + 230;
    pc::set_fill_color(0);
    pc::bar(410, y0, 440, y0 + 20);
    char number[8];
    std::snprintf(number, sizeof number, "%d", data[whi]);
    text({420, y0, pc::triplex_font, 1, 10, number});
}

int page2::setandgo() {
    screen(10);
    init();
    rowbox(where, 15);
    for (;;) {
        unsigned row = where;
        int value = data[where + 2];
        int item = value, was = row;
        int k = control(2, where, item, was);
        hidecursor();
        int c = keychar(k);
        int digit = -1;
        if (k == 1) return 2;
        if (k == pc::key::up) {
            if (where > 1) where--;
        } else if (k == pc::key::down) {
            if (where < 11) where++;
        } else if (k == pc::key::left) {
            if (where <= 3) data[where + 2] = 1;
        } else if (k == pc::key::right) {
            if (where <= 3) data[where + 2] = 0;
        } else if (c >= '0' && c <= '8') {
            if (where >= 4) digit = c - '0';
        }

        if (where != row) {
            tunes(0);
            rowbox(row, 0);
            rowbox(where, 15);
        }
        if (where <= 3 && (k == 0 || (where == row && data[where + 2] != value)))
            onoffarrows(data[where + 2], where - 1);

        if (digit >= 0) {
            tunes(0);
            data[where + 2] = digit;
            musicsel(where + 2);
        }
        if (k == pc::key::esc || k == pc::key::home) {
            tunes(0);
            return 1;
        }
        if (k == pc::key::pgdn) {
            tunes(0);
            where = 1;
            return 0;
        }
    }
}

void optinterface() {
    page1 one;
    page2 two;
    int r;
    for (;;) {
        do r = one.setandgo();
        while (r == 2);
        hidecursor();
        if (r == 1) break;
        do r = two.setandgo();
        while (r == 2);
        hidecursor();
        if (r == 1) break;
    }
    hidecursor();
    savechanges();
}
