// Crazy Eights: the game from the deal to its end, the player's input loop and what the space bar
// or a click does, the draw from the stock and the turning over of the discard pile.
#include "games/crazy8s/crazy8s.h"

#include <cstdio>

#include "options/options.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/table.h"

namespace crazy8 {
unsigned firsttime;
}
using crazy8::firsttime;

void music8() {
    if (firsttime == 0) firsttime = tunes(data[9]);
}

// The table with the keyboard pointer where the game left it: after the options and under the
// GAME OVER banner.
static void drawover8() {
    drawcrazy();
    drawpointer();
}

void crazy8s() {
    initcards();
    crazybegin();
    pointerplace = 1;
    // drawpointer releases the old saved area before it saves anew, so there must be one.
    if (mouseon != 1) reservebuf(1);
    drawpointer();
    shandy();
    gameover(drawover8);
    if (hand[1] == 0) {
        // The computer went out: say so before asking.
        outtro("  The computer won", "    this hand.", " ", "    Would you like",
               "    to play again?", " ");
    } else if (playerwins8() == 1) {
        outtro("   Thank you for", "       playing", " ", "    Would you like",
               "    to play again?", " ");
    } else {
        winner(0, -1, -1, -1);
        outtro("  Congratulations !!!", " ", "      You won!!!", " ", "    Would you like",
               "    to play again?");
    }
}

void crazybegin() {
    int order[52], deck[52];
    count = 52;
    pc::set_fill_color(screencolor);
    pc::bar(0, 0, 639, 479);
    clearmessage8(600); // nothing is said on the new table
    shuffle(order, deck);
    for (int p = 1; p <= 8; p++) {
        place[p].xposit = 25 + 75 * (p - 1);
        place[p].yposit = 230;
        place[p].quality = 1;
        place[p].cardnum = select(order);
        cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
        carddown2(handx8(8, p - 1), 10); // where the hand's redraw puts it
    }
    for (int p = 9; p <= 32; p++) {
        place[p].xposit = place[(p - 1) % 8 + 1].xposit;
        place[p].yposit = 230 + 45 * ((p - 1) / 8);
        place[p].quality = 0;
        place[p].cardnum = 0;
    }
    for (int p = 33; p <= 48; p++) {
        place[p].quality = 0;
        place[p].cardnum = 0;
    }
    for (int i = 1; i <= 8; i++) hand[i] = select(order);
    for (int i = 9; i <= 52; i++) hand[i] = 0;
    for (int i = 1; i <= 36; i++) pile[i] = select(order);
    for (int i = 37; i <= 52; i++) pile[i] = 0;
    disgard = 50;
    source = 49;
    place[49] = {245, 108, 0, 99};
    carddown2(245, 108);
    top = 1;
    place[50] = {350, 108, pile[1], 0};
    cardup2(350, 108, pile[1]);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(450, 130, "(Q)uit");
    pc::out_text_xy(450, 163, "(O)ptions");
    count = 36;
    player = 0;
}

// The click of a played card sounds only while the game's piece is not playing.
static void click8() {
    if (firsttime == 1) cardclick();
}

// The keyboard pointer's moves; it passes over empty places as well as cards.
static void movepointer8(int k) {
    int p = pointerplace;
    if (k == pc::key::up) {
        p = (p >= 9 && p <= 32) ? p - 8 : 49;
    } else if (k == pc::key::down) {
        if (p < 25)
            p = p + 8;
        else if (p > 48)
            p = p - 45; // the stock leads down to the middle of row 1
    } else if (k == pc::key::left) {
        if (p >= 2 && p <= 32) p = p - 1;
    } else if (k == pc::key::right) {
        if (p < 32) p = p + 1;
    }
    pointerplace = p;
}

void shandy() {
    suit = cards[pile[top]].suit;
    centercursor();
    scrsaver(0, drawcrazy);
    for (;;) {
        music8();
        // Decided: after the saver the keyboard pointer is drawn again at once, as the player
        // left it; drawpointer saves the freshly redrawn area beneath it.
        if (scrsaver(1, drawcrazy) == 1) drawpointer();
        int k = 0;
        if (pc::key_waiting()) {
            k = pc::read_key();
            scrsaver(0, drawcrazy);
            if (mouseon != 1) {
                erasepointer(pointerplace);
                if (k == pc::key::space) {
                    click8();
                    space8();
                } else {
                    movepointer8(k);
                }
                drawpointer();
            }
        } else if (mouseon == 1) {
            k = crazymouse();
            if (k == pc::key::space) {
                mousehide();
                click8();
                space8();
            }
        }
        if (keychar(k) == 'O') tableoptions(optinterface, drawover8);
        if (k == pc::key::shift_q || k == pc::key::q || k == pc::key::esc) break;
        if (playerwins8() == 0 || hand[1] == 0) break;
    }
    firsttime = 0;
    tunes(0);
    mousehide();
}

void space8() {
    int p = pointerplace;
    int q = p;
    // A click on the uncovered lower half of a card lands in the empty place below it. Row 1 has
    // no row above it.
    if (q > 8 && place[q].quality == 0 && place[q - 8].quality == 1) q = q - 8;
    if (q <= 48 && place[q].quality == 1 && player == 0) {
        pointerplace = q;
        disgard8();
    } else if (q == 49 && (playable8() == 0 || player != 0)) {
        if (stockready8() == 0) {
            player = 0; // nothing left to draw, so nothing can be demanded
        } else {
            draw8();
            if (player > 0) player = player - 1;
        }
        if (player == 0) clearmessage8(600);
    }
    pickup();
    pointerplace = p;
}

int playable8() {
    int t = cards[pile[top]].number;
    for (int p = 1; p <= 32; p++) {
        const cardrec& c = cards[place[p].cardnum];
        if (c.suit == suit || c.number == t || c.number == 8) return 1;
        music8();
    }
    return 0;
}

int playerwins8() {
    for (int p = 1; p <= 32; p++)
        if (place[p].quality == 1) return 1;
    return 0;
}

void draw8() {
    // Only places 1 to 32 are ever shown, tested or played, so a card put further out would be
    // lost to the player while the hand could be won holding it. A full hand draws nothing.
    int q = 0;
    for (int p = 1; p <= 32 && q == 0; p++)
        if (place[p].quality == 0 || place[p].quality == 3) q = p;
    if (q == 0) return;
    place[q].cardnum = pile[top + 1];
    place[q].quality = 1;
    cardup2(place[q].xposit, place[q].yposit, place[q].cardnum);
    pointerplace = q;
    recover8();
    takestock8();
    if (count == top) {
        drawempty2(245, 108);
        flipdeck();
    }
}

void takestock8() {
    for (int i = top + 1; i < count; i++) {
        pile[i] = pile[i + 1];
        music8();
    }
    pile[count] = 0;
    count = count - 1;
}

int stockready8() {
    // A flip that found only the top card leaves the stock empty while discards pile up again;
    // turn the pile over before drawing rather than deal from an empty stock.
    if (count == top && count > 1) {
        drawempty2(245, 108);
        flipdeck();
    }
    return count > top ? 1 : 0;
}

void pickup() {
    if (player <= 0) return;
    char number[12];
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::set_fill_color(screencolor);
    // The clears start below the stock's and the discard's bottom edge (y 198), like the
    // message line's own clear; the text's strokes start lower still.
    pc::bar(230, 202, 255, 225);
    pc::out_text_xy(10, 198, "YOU MUST PICK UP ");
    music8();
    std::snprintf(number, sizeof number, "%d", player);
    pc::out_text_xy(242, 198, number);
    if (player == 1) {
        pc::bar(380, 202, 420, 225);
        pc::out_text_xy(265, 198, "MORE CARD");
    } else {
        pc::out_text_xy(265, 198, "MORE CARDS");
    }
}

void flipdeck() {
    clearmessage8(600);
    say8(10, "HIT SPACE BAR OR CLICK TO FLIP DECK");
    firsttime = wait4click(firsttime, data[9], drawcrazy, 1);
    clearmessage8(639);
    if (count == 1) return;
    // The top discard stays up; the older discards keep their order as the new stock.
    int old[53];
    for (int i = 0; i <= 52; i++) old[i] = pile[i];
    pile[1] = old[top];
    for (int i = 2; i <= count; i++) pile[i] = old[i - 1];
    top = 1;
    say8(10, "SHUFFLING");
    for (int i = 1; i < count; i++) {
        pc::put_image(245, 108, icons[43], pc::xor_put);
        carddown2(245, 108);
    }
    clearmessage8(600);
    if (count > 5) {
        int order[52], deck[52];
        int all = count;
        count = all - 1; // shuffle orders the positions of the new stock
        shuffle(order, deck);
        count = all;
        for (int i = 0; i < all - 1; i++) old[i] = pile[order[i] + 1];
        for (int i = 0; i < all - 1; i++) pile[i + 2] = old[i];
    }
}

void recover8() {
    int p = pointerplace;
    if (p >= 9 && p <= 16 && place[p - 8].quality == 0)
        drawempty2(place[p - 8].xposit, place[p - 8].yposit);
    do {
        if (place[p + 8].quality == 1)
            cardup2(place[p + 8].xposit, place[p + 8].yposit, place[p + 8].cardnum);
        music8();
        p = p + 8;
    } while (p < 25);
}
