// The Matching Game: the question for one or two players, 52 cards face down in six rows, the
// table, and the game from the deal to its end.
#include "games/matching/matching.h"
#include "platform/pc.h"
#include "table/prompt.h"
#include "table/table.h"

// The program ended from outside during the game: it is counted as it stands (not won).
static void leftmatch(bool ending) {
    if (ending) countmatch();
}

void matchgame() {
    initcards();
    matchbegin();
    pointerplace = 23;
    pc::at_end(leftmatch);
    playmatch();
    pc::at_end(nullptr);
    endmatch();
}

int mgoptmouse() {
    static const hitbox boxes[] = {
        {181, 239, 381, 424, pc::key::one}, // ONE
        {306, 374, 381, 424, pc::key::two}, // TWO
    };
    mouseshow();
    return clickedbox(boxes, 2);
}

void matchbegin() {
    count = 52;
    score[1] = score[2] = 0;
    // When player already holds 1 or 2 the question is skipped, and disgard keeps the number of
    // players it had.
    if (player != 1 && player != 2) {
        highlight(14, 220, 280, "4) Matching");
        highlight(14, 220, 310, "   Game");
        askon(14, 100, 180, "ONE OR TWO PLAYERS?");
        disgard = askchoice("12", mgoptmouse) - '0';
    }

    int order[52], deck[52];
    // shuffle orders as many cards as count says, so count must be 52 by now.
    shuffle(order, deck);
    // Rows of eight stand indented under the rows of ten.
    static const struct {
        int first, last, y, x;
    } rows[] = {{1, 8, 4, 70},    {9, 18, 84, 7},    {19, 26, 164, 70},
                {27, 36, 244, 7}, {37, 44, 324, 70}, {45, 52, 404, 70}};
    for (const auto& r : rows)
        for (int p = r.first; p <= r.last; p++) {
            // Place 23 is the fifth in its row: 70 + 64 * 4 = 326.
            place[p].xposit = r.x + 64 * (p - r.first);
            place[p].yposit = r.y;
            place[p].cardnum = select(order);
            place[p].quality = 2;
        }

    score[0] = 0;
    // Set before drawmatch, whose marks highlight the side to move.
    player = 1;
    drawmatch();
}

void drawmatch() {
    cleartable();
    for (int p = 1; p <= 52; p++) {
        if (place[p].quality == 3)
            drawempty(place[p].xposit, place[p].yposit);
        else if (place[p].quality == 1)
            cardup(place[p].xposit, place[p].yposit, place[p].cardnum);
        else if (place[p].quality == 2)
            carddown(place[p].xposit, place[p].yposit);
    }
    bool two = matchplayers() == 2;
    pc::set_color(4);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(0, 20, "Player");
    if (two) pc::out_text_xy(571, 20, "Player");
    pc::set_text_style(pc::sansserif_font, 7);
    pc::out_text_xy(17, 155, "1");
    if (two) pc::out_text_xy(593, 155, "2");

    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(2, 405, "(Q)uit");
    pc::out_text_xy(2, 435, "(O)pts");
    if (two) {
        pc::out_text_xy(1, 321, "SCORE");
        pc::out_text_xy(571, 321, "SCORE");
    }
    marksmatch();
}
