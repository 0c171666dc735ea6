// 52 Pickup's screen: the table, the stacks and their highlight, the Tricks row, the scores, the
// keyboard pointer's moves and the mouse hit-tests that turn clicks into keys.
#include <cstdio>

#include "games/pickup52/pickup52.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "table/prompt.h"
#include "table/table.h"

// Draws the whole screen or just the parts that changed, and turns arrows into places and clicks
// into key codes. drawpickup rebuilds everything from the shared places, scores and pan, while
// recover52 and side52 change that state along with the pixels. Table cards are drawn in the deal
// order kept in pile, and the hit-test walks the same list backwards, so a click finds the card on
// top. A click on a card leaves its place in pointerplace and returns the space key, which main52
// handles like a typed one.
void shownumber52(int x, int y, int v) {
    char s[16];
    std::snprintf(s, sizeof s, "%d", v);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 5);
    pc::out_text_xy(x, y, s);
}

int runningshown52[3];

void blankrunning52() {
    pc::set_fill_color(screencolor);
    if (pan == 1)
        pc::bar(10, 351, 94, 390);
    else
        pc::bar(96, 351, 180, 390);
    runningshown52[pan] = 0;
}

// The old digits are wiped first, or the new ones would be drawn over them. blankrunning52 also
// clears the flag, so it is set last.
void showrunning52() {
    blankrunning52();
    shownumber52(pan == 1 ? 12 : 101, 339, score[pan]);
    runningshown52[pan] = 1;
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

    // Later cards cover earlier ones on the screen, just as the quality counts from the deal say.
    for (int i = 1; i <= 52; i++)
        if (place[pile[i]].cardnum != 0)
            cardup(place[pile[i]].xposit, place[pile[i]].yposit, place[pile[i]].cardnum);

    if (player == 2) {
        shownumber52(440, 15, score[0]);
        shownumber52(440, 60, score[3]);
    } else {
        shownumber52(350, 30, score[0]);
    }
    if (runningshown52[1]) shownumber52(12, 339, score[1]);
    if (runningshown52[2]) shownumber52(101, 339, score[2]);

    for (int i = 56; i <= 81; i++)
        if (place[i].cardnum != 0) cardup(place[i].xposit, place[i].yposit, place[i].cardnum);
    for (int i = 82; i < source; i++) cardup(place[i].xposit, 393, place[i].cardnum);
}

// Code 7 makes the left stack active and 9 the right; others change nothing. For 9, on is 1: the
// left frames are painted over in the table colour, the right ones are drawn and pan becomes 2.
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
    // Emptied before the redraw below, which would otherwise draw the taken card again.
    pl.cardnum = 0;
    pl.quality = 0;
    pc::set_fill_color(screencolor);
    pc::bar(pl.xposit, pl.yposit, pl.xposit + 50, pl.yposit + 70);
    // The bar also cuts into overlapping neighbours, so the remaining table cards are drawn again
    // in deal order.
    for (int i = 1; i <= 52; i++) {
        keepmusic52();
        const placerec& q = place[pile[i]];
        if (q.cardnum != 0) cardup(q.xposit, q.yposit, q.cardnum);
    }
}

int movepointer52(int p, int key) {
    // Left and right follow the place numbers across row ends, so 13 leads to 14, and stop at 1
    // and 55.
    if (key == pc::key::left) return p == 1 ? p : p - 1;
    if (key == pc::key::right) return p == 55 ? p : p + 1;
    // Rows are tested from the top down, so a place reached by one line is not moved again by the
    // next. From 30, 30 - (4 + 8) gives 18. The top row has no case and stays.
    if (key == pc::key::up) {
        if (p >= 14 && p <= 21) p = p == 14 ? 1 : p == 21 ? 13 : 2 * p - 28;
        if (p >= 22 && p <= 34) p = p - ((p - 22) / 2 + 8);
        if (p >= 35 && p <= 42) p = p == 35 ? 14 : p == 42 ? 21 : 2 * p - 49;
        if (p >= 43 && p <= 55) p = p / 2 + 14;
        return p;
    }
    // Rows are tested from the bottom up here. In the other order one press at 1 would run through
    // 14 and 35 to 43.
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
    static const hitbox boxes[] = {
        {181, 239, 381, 424, pc::key::one}, // ONE
        {306, 374, 381, 424, pc::key::two}, // TWO
    };
    return clickedbox(boxes, 2);
}

// A click designates place q: the play loop takes what test52 finds there.
static int take(int q) {
    pointerplace = q;
    return pc::key::space;
}

static int within(int x, int y, int x1, int y1, int x2, int y2) {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// The table place whose card is drawn at (x, y), 0 where the table shows: the table is drawn in
// deal order, so the card on top there is the last one dealt whose card area holds the point.
static int drawnat52(int x, int y) {
    // The point (220, 170) lies on both place 1 and place 14; whichever was dealt later is met
    // first and answers.
    for (int i = 52; i >= 1; i--) {
        const placerec& q = place[pile[i]];
        if (q.cardnum != 0 && within(x, y, q.xposit, q.yposit, q.xposit + 50, q.yposit + 70))
            return pile[i];
    }
    return 0;
}

int pickmouse() {
    int x, y;
    if (!clickpoll(drawpickup, x, y)) return 0;

    // A click on the table answers for the card the player sees there, and only when it is free.
    if (int p = drawnat52(x, y)) return takeable52(p) ? take(p) : 0;
    if (within(x, y, 12, 73, 92, 347)) return pan == 1 ? pc::key::c : pc::key::home;
    if (within(x, y, 94, 73, 176, 347)) return pan == 2 ? pc::key::c : pc::key::pgup;
    if (within(x, y, 536, 11, 620, 34)) return pc::key::esc;
    if (within(x, y, 536, 40, 638, 69)) return pc::key::o;
    return 0;
}
