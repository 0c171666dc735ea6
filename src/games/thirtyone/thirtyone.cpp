// Thirty-one: three cards each for the computer and the player, a turned-up discard, the table;
// then the game is played on it.
#include "games/thirtyone/thirtyone.h"
#include "platform/pc.h"
#include "table/table.h"

// Lays out and deals the first round, then hands over to play31, which runs the game to its end.
// begin31 must come before deal31, because dealing draws at the places and the source it sets;
// play31 repeats that pair for later rounds. In pile, the discards lie at 1 to top and the stock
// from top + 1 to count.
void t31() {
    initcards();
    begin31();
    deal31();
    play31();
}

void begin31() {
    static const int xy[10][2] = {{225, 4},   {300, 4},   {375, 4},  {225, 386}, {300, 386},
                                  {375, 386}, {300, 288}, {300, 98}, {255, 193}, {335, 193}};
    for (int p = 1; p <= 10; p++) {
        place[p].xposit = xy[p - 1][0];
        place[p].yposit = xy[p - 1][1];
        place[p].cardnum = 0;
        place[p].quality = 0;
    }
    source = 9;
    disgard = 10;
    draw4opts(1);
}

void deal31() {
    int order[52], deck[52];
    count = 52;
    shuffle(order, deck);
    for (int i = 1; i <= 52; i++) pile[i] = order[i - 1];
    // Set before the draws, so that pile[1] stays as the discard and the hands come from pile[2]
    // on.
    top = 1;
    for (int pos = 1; pos <= 6; pos++) draw31(pos);
    place[10].cardnum = pile[top];
    cardup2(335, 193, place[10].cardnum);
    pointerplace = mouseon == 1 ? 0 : 10;
    drawpointer();
    carddown2(255, 193);
    // The six draws leave 46 cards in pile; startround31 sets count again from the pile before
    // play.
    count = 42;
}

void draw31(int pos) {
    hidecursor();
    if (top + 1 == count) {
        drawempty2(place[source].xposit, place[source].yposit);
        pan = 1;
    } else {
        carddown2(place[source].xposit, place[source].yposit);
    }
    place[pos].cardnum = pile[top + 1];
    // Closes the gap: on the first draw, cards 3 to 52 move down to 2 to 51.
    for (int i = top + 1; i < count; i++) pile[i] = pile[i + 1];
    // The zero marks the stock's end, which startround31 looks for.
    pile[count] = 0;
    count--;
    // The computer's cards and place 8 lie face down.
    bool down = pos <= 3 || pos == 8;
    place[pos].quality = down ? 2 : 1;
    if (down)
        carddown2(place[pos].xposit, place[pos].yposit);
    else
        cardup2(place[pos].xposit, place[pos].yposit, place[pos].cardnum);
}

void draw4opts(int z) {
    cleartable();
    pc::set_color(1);
    pc::set_text_style(pc::sansserif_font, 3);
    pc::out_text_xy(145, 140, "CURRENT");
    pc::out_text_xy(145, 170, "HAND");
    pc::out_text_xy(140, 253, "(K)NOCK!");
    pc::out_text_xy(415, 140, "COMPUTER:");
    pc::out_text_xy(415, 220, "PLAYER:");
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(465, 386, "(Q)uit");
    pc::out_text_xy(465, 416, "(O)ptions");
    // begin31 passes 1 because its places hold no cards yet; a redraw passes 0.
    if (z != 0) return;

    for (int p = 1; p <= 3; p++) carddown2(place[p].xposit, place[p].yposit);
    carddown2(255, 193);
    if (place[7].cardnum == 0)
        drawempty2(place[7].xposit, place[7].yposit);
    else
        cardup2(place[7].xposit, place[7].yposit, place[7].cardnum);
    for (int p = 4; p <= 6; p++) cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
    if (pile[top] == 0)
        drawempty2(place[10].xposit, place[10].yposit);
    else
        cardup2(place[10].xposit, place[10].yposit, pile[top]);
}
