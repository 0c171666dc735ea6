// Blackjack: the question for one to three players and the betting table with their money.
#include <cstdio>

#include "table/prompt.h"
#include "games/blackjack/blackjack.h"
#include "settings/settings.h"
#include "platform/pc.h"
#include "table/table.h"

void blackjack() {
    if (player < 1 || player > 3) {
        highlight(10, 430, 280, "6) Blackjack");
        askon(10, 100, 130, "ONE, TWO OR THREE PLAYERS?");
        if (mouseon == 1) mousecall(1);
        player = askchoice("123", bjmouseopts) - '0';
    }
    initcards();
    BJbegin();
}

int bjmouseopts() {
    static const hitbox boxes[] = {
        {131, 189, 381, 424, pc::key::one},   // ONE
        {224, 299, 381, 424, pc::key::two},   // TWO
        {351, 449, 381, 424, pc::key::three}, // THREE
    };
    mousecall(5);
    return hitbox_code(boxes, 3);
}

void BJbegin() {
    static const int dealerx[5] = {235, 295, 353, 415, 475};
    for (int p = 1; p <= 5; p++) place[p] = {dealerx[p - 1], 10, 0, 0};
    // Three seats of two columns of five; seat 0 is on the left.
    for (int seat = 0; seat < 3; seat++)
        for (int i = 0; i < 5; i++) {
            int y = 208 + 35 * i;
            place[6 + 10 * seat + i] = {5 + 213 * seat, y, 0, 0};
            place[11 + 10 * seat + i] = {65 + 213 * seat, y, 0, 0};
        }
    for (int i = 0; i < 4; i++) score[i] = 0;
    // One player sits in the middle, two on the left and right.
    static const int seats[4][3] = {{0, 0, 0}, {16, 0, 0}, {6, 26, 0}, {6, 16, 26}};
    for (int i = 0; i < player; i++) pile[i + 1] = seats[player][i];
    drawbj();
    pan = 0;
}

void drawbj() {
    cleartable();
    pc::set_color(4);
    pc::line(0, 169, 639, 169);
    pc::line(0, 171, 639, 171);
    pc::line(211, 171, 211, 439);
    pc::line(213, 171, 213, 439);
    pc::line(424, 171, 424, 439);
    pc::line(426, 171, 426, 439);

    pc::set_color(1);
    pc::set_text_style(pc::sansserif_font, 4);
    static const int betx[4][3] = {{0, 0, 0}, {338, 0, 0}, {125, 551, 0}, {125, 334, 551}};
    for (int i = 0; i < player; i++) pc::out_text_xy(betx[player][i], 259, "Bet:");
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(10, 10, "(Q)uit");
    pc::out_text_xy(10, 40, "(O)ptions");
    for (pan = 1; pan <= player; pan++) BJmoney();
}

void BJmoney() {
    // The money stands under the seat of player `pan`: left, middle and right columns.
    static const struct {
        int x1, x2;
    } column[3] = {{10, 210}, {226, 420}, {439, 639}};
    static const int where[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 1, 2}};
    if (player < 1 || player > 3 || pan < 1 || pan > player) return;
    int c = where[player][pan - 1];
    pc::set_fill_color(screencolor);
    pc::bar(column[c].x1, 425, column[c].x2, 479);
    char text[16];
    std::snprintf(text, sizeof text, "$%d", score[pan]);
    pc::set_color(1);
    pc::set_text_style(pc::sansserif_font, 4);
    pc::out_text_xy(column[c].x1, 425, text);
}
