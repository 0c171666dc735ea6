// 52 Pickup's screen: the table, the stacks and their highlight, the Tricks row, the scores, the
// keyboard pointer's moves and the mouse hit-tests that turn clicks into keys.
#include <cstdio>

#include "games/pickup52/pickup52.h"
#include "settings/settings.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "saver/idle.h"
#include "table/table.h"

void shownumber52(int x, int y, int v) {
    char s[16];
    std::snprintf(s, sizeof s, "%d", v);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 5);
    pc::out_text_xy(x, y, s);
}

void showrunning52() {
    pc::set_fill_color(screencolor);
    if (pan == 1) {
        pc::bar(10, 351, 94, 390);
        shownumber52(12, 339, score[1]);
    } else {
        pc::bar(96, 351, 180, 390);
        shownumber52(101, 339, score[2]);
    }
}

void showgo52() {
    pc::set_fill_color(screencolor);
    pc::bar(225, 355, 540, 390);
    pc::set_color(14);
    pc::set_text_style(pc::triplex_font, 5);
    pc::out_text_xy(225, 345, pan == 1 ? "PLAYER 1 GO" : "PLAYER 2 GO");
}

void drawpickup() {
    cleartable();
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(535, 10, "(Q)uit");
    pc::out_text_xy(535, 40, "(O)ptions");
    pc::out_text_xy(535, 90, "(C)all");
    pc::rectangle(10, 70, 180, 350);
    pc::line(95, 70, 95, 380);
    pc::set_text_style(pc::triplex_font, 5);
    pc::out_text_xy(10, 20, "Tricks");
    if (player == 2) {
        pc::set_text_style(pc::triplex_font, 4);
        pc::out_text_xy(190, 20, "Player 1 score:");
        pc::out_text_xy(190, 65, "Player 2 score:");
        showgo52();
    } else {
        pc::out_text_xy(225, 30, "Score:");
    }
    if (pan == 1) side52(7);
    if (pan == 2) side52(9);

    for (int i = 1; i <= 52; i++)
        if (place[pile[i]].cardnum != 0)
            cardup(place[pile[i]].xposit, place[pile[i]].yposit, place[pile[i]].cardnum);

    if (player == 2) {
        shownumber52(440, 15, score[0]);
        shownumber52(440, 60, score[3]);
    } else {
        shownumber52(350, 30, score[0]);
    }
    shownumber52(12, 339, score[1]);
    shownumber52(101, 339, score[2]);

    for (int i = 56; i <= 81; i++)
        if (place[i].cardnum != 0) cardup(place[i].xposit, place[i].yposit, place[i].cardnum);
    for (int i = 82; i < source; i++) cardup(place[i].xposit, 393, place[i].cardnum);
}

void side52(int cond) {
    if (cond != 7 && cond != 9) return;
    int hi = screencolor == 15 ? 4 : 15;
    int on = cond == 7 ? 0 : 1; // the frames of the stack (and player) becoming active
    static const int stackframe[2][4] = {{12, 73, 93, 348}, {97, 73, 178, 348}};
    static const int playerframe[2][4] = {{186, 23, 427, 60}, {186, 69, 427, 105}};
    const int* f;
    pc::set_color(screencolor);
    f = stackframe[1 - on];
    pc::rectangle(f[0], f[1], f[2], f[3]);
    if (player == 2) {
        f = playerframe[1 - on];
        pc::rectangle(f[0], f[1], f[2], f[3]);
    }
    pc::set_color(hi);
    f = stackframe[on];
    pc::rectangle(f[0], f[1], f[2], f[3]);
    if (player == 2) {
        f = playerframe[on];
        pc::rectangle(f[0], f[1], f[2], f[3]);
    }
    pan = on + 1;
}

void recover52() {
    placerec& pl = place[pointerplace];
    pl.cardnum = 0;
    pl.quality = 0;
    pc::set_fill_color(screencolor);
    pc::bar(pl.xposit, pl.yposit, pl.xposit + 50, pl.yposit + 70);
    for (int i = 1; i <= 52; i++) {
        keepmusic52();
        const placerec& q = place[pile[i]];
        if (q.cardnum != 0) cardup(q.xposit, q.yposit, q.cardnum);
    }
}

int movepointer52(int p, int key) {
    if (key == pc::key::left) return p == 1 ? p : p - 1;
    if (key == pc::key::right) return p == 55 ? p : p + 1;
    if (key == pc::key::up) {
        if (p >= 14 && p <= 21) p = p == 14 ? 1 : p == 21 ? 13 : 2 * p - 28;
        if (p >= 22 && p <= 34) p = p - ((p - 22) / 2 + 8);
        if (p >= 35 && p <= 42) p = p == 35 ? 14 : p == 42 ? 21 : 2 * p - 49;
        if (p >= 43 && p <= 55) p = p / 2 + 14;
        return p;
    }
    if (key == pc::key::down) {
        if (p >= 35 && p <= 42) p = p == 35 ? 43 : p == 42 ? 55 : 2 * p - 28;
        if (p >= 22 && p <= 34) p = p + 13 - (p - 22) / 2;
        if (p >= 14 && p <= 21) p = p == 14 ? 35 : p == 21 ? 42 : 2 * p - 7;
        if (p >= 1 && p <= 13) p = p == 1 ? 14 : p == 13 ? 21 : p + 14 - p / 2;
        return p;
    }
    return p;
}

int mouseopts52() {
    mousecall(5);
    if (!(out.x.ax & 1)) return 0;
    int x = out.x.cx, y = out.x.dx;
    if (y >= 381 && y <= 424) {
        if (x >= 181 && x <= 239) return pc::key::one;
        if (x >= 306 && x <= 374) return pc::key::two;
    }
    return 0;
}

static int spans52(int p, int x) {
    return place[p].xposit <= x && x <= place[p].xposit + 49;
}

// A click designates place q: the play loop takes what test52 finds there.
static int take(int q) {
    pointerplace = q;
    return pc::key::space;
}

static int within(int x, int y, int x1, int y1, int x2, int y2) {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// The first takeable place of from...to that spans x.
static int scanrow(int from, int to, int x) {
    for (int p = from; p <= to; p++)
        if (spans52(p, x) && takeable52(p)) return take(p);
    return 0;
}

static int takeif(int q) {
    return takeable52(q) ? take(q) : 0;
}

// Where an 8-place row (from `first`) lies under the 13-place row above it (from `above`): the
// upper cards reach down over the lower card at x and over the gap after it.
static int band8(int first, int above, int x) {
    int last = first + 7;
    for (int p = first; p <= last; p++) {
        int xp = place[p].xposit;
        int same = above + 2 * (p - first) - 1; // the upper place at the same x
        if (spans52(p, x)) {
            if (takeable52(p)) return take(p);
            if (p != first && p != last && takeable52(same)) return take(same);
            if (p != first && takeable52(same - 1)) return take(same - 1);
            if (x > xp + 25 && p != last && takeable52(same + 1)) return take(same + 1);
        }
        if (p < last && x >= xp + 51 && x <= xp + 54 && takeable52(same + 1)) return take(same + 1);
    }
    return 0;
}

// Where a 13-place row (from `first`) meets the 8-place row above it; `evenlimit` is how far
// into an even place's card a click still reaches the upper card on its left.
static int band13(int first, int x, int evenlimit) {
    for (int p = first; p <= first + 12; p++) {
        if (!spans52(p, x)) continue;
        if (takeable52(p)) return take(p);
        int xp = place[p].xposit;
        int left = p - ((p - first) / 2 + 8), right = p - ((p - first) / 2 + 7);
        if (p % 2 == 0) {
            if (x < xp + evenlimit && takeable52(left)) return take(left);
            if (x > xp + 29 && takeable52(right)) return take(right);
        } else if (x < xp + 25 && takeable52(left)) {
            return take(left);
        }
    }
    return 0;
}

int pickmouse() {
    mousecall(1);
    mousecall(5);
    if (!(out.x.ax & 1)) return 0;
    scrsaver(0, drawpickup);
    int x = out.x.cx, y = out.x.dx, k = 0;

    if (within(x, y, 215, 125, 594, 159) && (k = scanrow(1, 13, x))) return k;
    if (within(x, y, 190, 160, 625, 195) && (k = band8(14, 1, x))) return k;
    if (within(x, y, 190, 196, 625, 200) && (k = scanrow(14, 21, x))) return k;
    if (within(x, y, 215, 200, 595, 230) && (k = band13(22, x, 25))) return k;
    if (within(x, y, 215, 231, 595, 235) && (k = scanrow(22, 34, x))) return k;
    if (within(x, y, 190, 235, 625, 270) && (k = band8(35, 22, x))) return k;
    if (within(x, y, 190, 271, 625, 275) && (k = scanrow(35, 42, x))) return k;
    if (within(x, y, 215, 275, 595, 305) && (k = band13(43, x, 10))) return k;
    if (within(x, y, 215, 306, 595, 345) && (k = scanrow(43, 55, x))) return k;
    if (within(x, y, 190, 200, 215, 230)) return take(14);
    if (within(x, y, 190, 275, 215, 305)) return take(35);
    if (within(x, y, 595, 200, 625, 230) && (k = takeif(21))) return k;
    if (within(x, y, 595, 275, 625, 305) && (k = takeif(42))) return k;
    if (within(x, y, 12, 73, 92, 347)) return pan == 1 ? pc::key::c : pc::key::home;
    if (within(x, y, 94, 73, 176, 347)) return pan == 2 ? pc::key::c : pc::key::pgup;
    if (within(x, y, 536, 11, 620, 34)) return pc::key::esc;
    if (within(x, y, 536, 40, 638, 69)) return pc::key::o;
    return 0;
}
