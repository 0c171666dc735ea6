// Crazy Eights: the whole table redrawn from the state, the computer's face-down hand, and the
// mouse hit-test that turns a click into the key it stands for.
#include <cstdio>

#include "games/crazy8s/crazy8s.h"
#include "settings/settings.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "table/table.h"

void drawcrazy() {
    cleartable();
    carddown2(245, 108);
    cardup2(350, 108, pile[top]);
    if (cards[pile[top]].number == 8) suitmark8();
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(450, 130, "(Q)uit");
    pc::out_text_xy(450, 163, "(O)ptions");
    for (int p = 1; p <= 32; p++) {
        if (place[p].quality == 1) cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
        else if (p <= 8) drawempty2(place[p].xposit, place[p].yposit);
    }
    drawhand();
    if (player > 0) {
        char line[40];
        std::snprintf(line, sizeof line, "YOU MUST PICK UP %d", player);
        pc::set_color(1);
        pc::set_text_style(pc::triplex_font, 3);
        pc::out_text_xy(10, 198, line);
    }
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
        carddown2(300 - (n / 2) * 15 + 15 * i, 10);
        music8();
    }
}

int crazymouse() {
    mousecall(1);
    mousecall(5);
    if ((out.x.ax & 1) == 0) return 0;
    scrsaver(0, drawcrazy);
    int x = out.x.cx, y = out.x.dx;
    int k = 0;
    if (x > 24 && y > 229) {
        int row = (y - 229) / 45 + 1;
        int column = (x - 24) / 75 + 1;
        // Only a card's own width hits; the gaps between the columns do not.
        if (column >= 1 && column <= 8 && x < 75 * column + 14) {
            pointerplace = (row - 1) * 8 + column;
            k = pc::key::space;
        }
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
