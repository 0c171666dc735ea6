// Crazy Eights: the whole table redrawn from the state, the computer's face-down hand, the
// message line and the suit chooser, and the mouse hit-test that turns a click into the key it
// stands for.
#include "games/crazy8s/crazy8s.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "table/table.h"

// What the table shows besides the cards, so that a full redraw (after the options, or the saver
// during any wait) shows the table as the player last saw it.
namespace crazy8 {
const char* message; // the text on the message line, nullptr while it is clear
static int messagex; // where that text starts
int unmarked;        // 1 while an eight on the discard pile waits for its suit to be named
static int suitbox;  // 1 while the suit chooser is up
} // namespace crazy8

void say8(int x, const char* text) {
    pc::set_color(1);
    pc::set_text_style(pc::sansserif_font, 3);
    pc::out_text_xy(x, 198, text);
    crazy8::message = text;
    crazy8::messagex = x;
}

void clearmessage8(int x2) {
    pc::set_fill_color(screencolor);
    pc::bar(10, 202, x2, 225);
    crazy8::message = nullptr;
}

void showdiscard8(int card) {
    cardup2(350, 108, card);
    crazy8::unmarked = cards[card].number == 8;
}

void suitmark8() {
    pc::set_fill_color(15);
    pc::bar(363, 115, 402, 188);
    pc::put_image(365, 135, icons[suit - 1], pc::and_put);
    crazy8::unmarked = 0;
}

void suitbox8(int up) {
    crazy8::suitbox = up;
    if (up == 0) {
        pc::set_fill_color(screencolor);
        pc::bar(60, 120, 200, 190);
        return;
    }
    pc::set_color(1);
    pc::set_text_style(pc::sansserif_font, 3);
    pc::set_fill_color(15);
    pc::bar(60, 120, 200, 165);
    pc::rectangle(60, 120, 200, 165);
    pc::put_image(62, 130, icons[0], pc::copy_put);
    pc::put_image(94, 122, icons[1], pc::copy_put);
    pc::put_image(133, 122, icons[2], pc::copy_put);
    pc::put_image(170, 122, icons[3], pc::copy_put);
    pc::out_text_xy(60, 158, "(C)");
    pc::out_text_xy(98, 158, "(D)");
    pc::out_text_xy(136, 158, "(H)");
    pc::out_text_xy(169, 158, "(S)");
}

void drawplace8(int p) {
    if (place[p].quality == 1)
        cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
    else if (p <= 8)
        drawempty2(place[p].xposit, place[p].yposit);
}

void drawcrazy() {
    cleartable();
    // An exhausted stock shows its empty slot, as it did when it ran out.
    if (count == top)
        drawempty2(245, 108);
    else
        carddown2(245, 108);
    cardup2(350, 108, pile[top]);
    if (cards[pile[top]].number == 8 && crazy8::unmarked == 0) suitmark8();
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(450, 130, "(Q)uit");
    pc::out_text_xy(450, 163, "(O)ptions");
    for (int p = 1; p <= 32; p++) drawplace8(p);
    drawhand();
    if (crazy8::suitbox == 1) suitbox8(1);
    // A prompt or a report stands where the demand line would; the demand shows when the line
    // is free, written by the one function that writes and clears its number.
    if (crazy8::message != nullptr)
        say8(crazy8::messagex, crazy8::message);
    else
        pickup();
}

int handx8(int n, int i) {
    return 300 - (n / 2) * 15 + 15 * i;
}

void drawhand() {
    int n = 0;
    while (hand[n + 1] != 0) n++;
    music8();
    // From 39 cards on the hand would start left of the screen; the old picture stays.
    if (n >= 39) return;
    pc::set_fill_color(screencolor);
    pc::bar(1, 10, 639, 101);
    for (int i = 0; i < n; i++) {
        carddown2(handx8(n, i), 10);
        music8();
    }
}

// The hand place drawn at (x, y): the card of the lowest row there, each row being drawn over the
// one above, or the empty slot of a row-1 place; 0 where the table shows.
static int handat8(int x, int y) {
    for (int p = 32; p >= 1; p--) {
        const placerec& q = place[p];
        if ((q.quality == 1 || p <= 8) && x >= q.xposit && x <= q.xposit + 65 && y >= q.yposit &&
            y <= q.yposit + 90)
            return p;
    }
    return 0;
}

int crazymouse() {
    int x, y, k = 0;
    if (!clickpoll(drawcrazy, x, y)) return 0;
    if (int p = handat8(x, y)) {
        pointerplace = p;
        k = pc::key::space;
    } else if (x >= 245 && x <= 310 && y >= 108 && y <= 197) {
        pointerplace = 49;
        k = pc::key::space;
    } else if (x >= 448 && x <= 506 && y >= 131 && y <= 157) {
        k = pc::key::q;
    } else if (x >= 448 && x <= 544 && y >= 170 && y <= 209) {
        k = pc::key::o;
    }
    return k;
}
