// 52 Pickup's rules and flow: the players question, the deal, the play loop, taking cards onto
// the stacks, scoring and calling tricks, and the result.
#include "games/pickup52/pickup52.h"

#include <cstdlib>

#include "options/options.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/table.h"

// Deals 52 cards at random over 55 overlapping table places and lets one or two players gather
// them into tricks. Keys and clicks reach the play loop as the same key codes; a take runs from
// test52 to space52, which stacks and scores the card, and check52 then uncovers what lay beneath.
// The shared place array holds the table in 1 to 55, the left stack from 56, the right from 69 and
// called cards from 82. These functions take their target from globals: pan picks the stack and
// pointerplace the table place, so both must be set first.
static unsigned firsttime; // 0 while the game's piece is still to be stepped

void keepmusic52() {
    if (firsttime == 0) firsttime = tunes(data[11]);
}

// For a table card, quality counts the overlapping cards dealt after it and not yet taken, so it
// is free at 0.
int takeable52(int p) {
    return place[p].cardnum != 0 && place[p].quality <= 0;
}

// Two table places are neighbours when their cards overlap.
static int neighbours52(int p, int q) {
    // Edges that just touch count as overlap. Places 1 and 2 are 30 apart in x and are neighbours;
    // 1 and 3 are 55 apart and are not.
    return p != q && std::abs(place[p].xposit - place[q].xposit) <= 50 &&
           std::abs(place[p].yposit - place[q].yposit) <= 70;
}

// Works around pointerplace: +1 as a card is dealt there, -1 once it is taken. A free card has
// only earlier-dealt neighbours left, so the -1 lifts just the cover its own deal laid on them.
void check52(int a) {
    for (int q = 1; q <= 55; q++)
        if (neighbours52(pointerplace, q)) place[q].quality += a;
}

static const int rowx13[13] = {215, 245, 270, 300, 325, 355, 380, 410, 435, 465, 490, 520, 545};
static const int rowx8[8] = {190, 245, 300, 355, 410, 465, 520, 575};

static void layout52() {
    static const int first[5] = {1, 14, 22, 35, 43};
    static const int rowy[5] = {125, 160, 200, 235, 275};
    for (int r = 0; r < 5; r++) {
        int n = r % 2 ? 8 : 13;
        for (int k = 0; k < n; k++) {
            placerec& pl = place[first[r] + k];
            pl.xposit = r % 2 ? rowx8[k] : rowx13[k];
            pl.yposit = rowy[r];
        }
    }
    // Stack cards zigzag in x and step down 13 pixels: place 56 is at y 88, place 68 at y 244.
    for (int i = 56; i <= 68; i++) {
        place[i].xposit = i % 2 ? 32 : 20;
        place[i].yposit = 13 * i - 640;
    }
    for (int i = 69; i <= 81; i++) {
        place[i].xposit = i % 2 ? 109 : 117;
        place[i].yposit = 13 * i - 809;
    }
    for (int i = 1; i <= 81; i++) place[i].cardnum = 0;
    // The row of called cards gets no yposit here, because it is drawn at a fixed y of 393.
    for (int i = 82; i <= 133; i++) {
        place[i].xposit = 12 + 11 * (i - 82);
        place[i].cardnum = 0;
    }
    for (int i = 1; i <= 133; i++) place[i].quality = 0;
}

void begin52() {
    int card_order[52], deck[52];
    // The deck size during the deal; further down count becomes the right stack's next free place.
    count = 52;
    shuffle(card_order, deck);
    layout52();
    for (int i = 1; i <= 52; i++) {
        int w;
        // Draws again until the place is empty, which must happen as there are more places than
        // cards. A random 32767 scales to 54, plus 1 gives place 55.
        do w = (int)((long)pc::next_random() * 55 / 32768) + 1;
        while (place[w].cardnum != 0);
        place[w].cardnum = select(card_order);
        // Keeps the deal order: redraws and the mouse hit-test follow it, so that later cards lie
        // on top.
        pile[i] = w;
        pointerplace = w;
        check52(+1);
        // Cards dealt earlier have raised this count while the place was empty, but they lie under
        // the new card.
        place[w].quality = 0;
    }
    mark = 0;
    pan = 1;
    source = 82;
    top = 56;
    count = 69;
    for (int i = 0; i < 4; i++) score[i] = 0;
    runningshown52[1] = runningshown52[2] = 1; // the new table shows both at 0
    drawpickup();
}

// Returns the place to take for pointerplace, or 0. When that place has no free card, up to two
// overlapping places to its left or in the row above are tried: from 15 these are 1 and 2, from 44
// they are 43 and 36.
int test52() {
    int p = pointerplace;
    if (takeable52(p)) return p;
    if (p == 1 || p == 14 || p == 35) return 0;
    int tries[2] = {0, 0};
    if (p >= 2 && p <= 13)
        tries[0] = p - 1;
    else if (p >= 15 && p <= 20)
        tries[0] = 2 * p - 29, tries[1] = 2 * p - 28;
    else if (p == 21)
        tries[0] = 13;
    else if (p == 22)
        tries[0] = 14;
    else if (p >= 23 && p <= 34)
        tries[0] = p - 1, tries[1] = p - ((p - 22) / 2 + 8);
    else if (p >= 36 && p <= 41)
        tries[0] = 2 * p - 50, tries[1] = 2 * p - 49;
    else if (p == 42)
        tries[0] = 34;
    else if (p == 43)
        tries[0] = 35;
    else if (p >= 44 && p <= 55)
        tries[0] = p - 1, tries[1] = p / 2 + 14;
    for (int t = 0; t < 2; t++)
        if (tries[t] && takeable52(tries[t])) return tries[t];
    return 0;
}

// Scores the newest card against the one below it, so it needs two cards on the stack and must run
// before top or count moves on. A five on a six of the same suit earns 27 + 19 = 46.
void scorecalc52() {
    int s = pan == 1 ? top : count;
    const cardrec& c = cards[place[s].cardnum];
    const cardrec& t = cards[place[s - 1].cardnum];
    int points = 0;
    if (c.number == t.number) points += 19;
    if (c.suit == t.suit) points += 27;
    if (c.number == t.number - 1) points += 19;
    if (c.number == king && t.number == ace) points += 19;
    score[pan] += points;
    showrunning52();
}

// An empty stack takes any card; otherwise the number must equal the last one, be one lower, or be
// a king on an ace. Suit only adds points.
int space52() {
    int s = pan == 1 ? top : count;
    int first = pan == 1 ? 56 : 69;
    int c = place[pointerplace].cardnum;
    int accepted = 0;
    if (s == first) {
        accepted = 1;
    } else {
        int cn = cards[c].number, tn = cards[place[s - 1].cardnum].number;
        accepted = cn == tn || cn == tn - 1 || (cn == 13 && tn == 1);
    }
    if (accepted) {
        place[s].cardnum = c;
        // Marks the stack place as filled; calltrick52 stops at the first place with quality 0.
        place[s].quality = 1;
        cardup(place[s].xposit, place[s].yposit, c);
        if (s != first) scorecalc52();
        recover52();
        if (pan == 1)
            top++;
        else
            count++;
    }
    if (s == first + 12) calltrick52();
    // side52 changes pan, so the turn passes only after the scoring above has used it. A refused
    // card leaves the turn where it is.
    if (accepted && player == 2) {
        side52(pan == 1 ? 9 : 7);
        showgo52();
    }
    return accepted;
}

void calltrick52() {
    // Running points sit in score[1] and score[2]. With two players pan 1 pays into score[0] and
    // pan 2 into score[3]; a single player collects both in score[0].
    if (player == 2)
        score[3 * (pan - 1)] += score[pan];
    else
        score[0] += score[pan];
    score[pan] = 0;

    int first = pan == 1 ? 56 : 69;
    pc::set_fill_color(screencolor);
    if (pan == 1) {
        pc::bar(20, 75, 90, 347);
        pc::bar(440, 23, 530, 60);
    } else {
        pc::bar(100, 75, 175, 347);
        pc::bar(440, 69, 530, 105);
    }
    // Stacks fill without gaps, so an empty one moves nothing. Each card comes here once, which
    // keeps source within places 82 to 133 for all 52.
    for (int i = first; i < first + 13 && place[i].quality != 0; i++) {
        cardup(place[source].xposit, 393, place[i].cardnum);
        place[source].cardnum = place[i].cardnum;
        place[source].quality = 1;
        place[i].cardnum = 0;
        place[i].quality = 0;
        keepmusic52();
        source++;
    }
    if (pan == 1)
        top = 56;
    else
        count = 69;

    blankrunning52(); // until the next card is scored
    if (player == 2) {
        if (pan == 1)
            shownumber52(440, 15, score[0]);
        else
            shownumber52(440, 60, score[3]);
    } else {
        pc::set_fill_color(screencolor);
        pc::bar(350, 30, 530, 80);
        shownumber52(350, 30, score[0]);
    }
}

// A card taken with the space bar or a click on the table.
static void take52(int p) {
    if (firsttime == 1) cardclick();
    hidepointer();
    // space52, recover52 and check52 all read pointerplace, so it holds the taken card's place
    // until the cover counts are updated, then goes back to p.
    pointerplace = test52();
    if (pointerplace != 0 && space52() == 1) check52(-1);
    pointerplace = p;
}

// The table with the keyboard pointer where the game left it: after the options and under the
// GAME OVER banner.
static void drawover52() {
    drawpickup();
    drawpointer();
}

static void options52() {
    tableoptions(optinterface, drawover52);
}

// Plays until Q or Esc; an empty table does not end the loop.
void main52() {
    scrsaver(0, drawpickup);
    for (;;) {
        // Decided: after the saver the pointer is drawn again at once, so the player sees
        // where it stands; drawpointer saves the freshly redrawn area beneath it.
        if (scrsaver(1, drawpickup) == 1 && mouseon != 1) drawpointer();
        int k = 0;
        if (pc::key_waiting()) {
            k = pc::read_key();
            scrsaver(0, drawpickup);
        } else if (mouseon == 1) {
            k = pickmouse();
        }
        keepmusic52();

        // In mouse mode there is no pointer to come back to: a take leaves pointerplace at 0.
        int p = mouseon == 1 ? 0 : pointerplace;
        if (mouseon == 1 && k != 0 && k != pc::key::q && k != pc::key::esc) {
            buttonup(keepmusic52);
            mousehide();
        }

        int ch = keychar(k);
        if (k == pc::key::shift_c || k == pc::key::c) {
            calltrick52();
        } else if (k == pc::key::space) {
            take52(p);
        } else if (k == pc::key::home) {
            // A single player picks the stack freely, also by clicking the inactive one, which
            // arrives as this key or as page up. With two players the turn decides.
            if (player == 1) side52(7);
        } else if (k == pc::key::pgup) {
            if (player == 1) side52(9);
        } else if (k == pc::key::up || k == pc::key::down || k == pc::key::left ||
                   k == pc::key::right) {
            if (mouseon != 1) pointerplace = movepointer52(pointerplace, k);
        } else if (ch == 'O') {
            options52();
        }

        // A take hides the pointer but leaves its place unchanged, so the space bar needs a redraw
        // without an erase.
        if (mouseon != 1 && (pointerplace != p || k == pc::key::space)) {
            if (pointerplace != p) erasepointer(p);
            drawpointer();
        }
        if (ch == 'Q' || k == pc::key::esc) break;
    }
    tunes(0);
    // Keeps keepmusic52 from starting the piece again while pickup52 calls the last tricks; it is
    // reset to 0 after them.
    firsttime = 1;
    hidecursor();
}

// Asks "ONE OR TWO PLAYERS?" over the title screen until 1 or 2 comes.
static void askplayers52() {
    pc::set_color(9);
    pc::set_text_style(pc::sansserif_font, 4);
    pc::out_text_xy(10, 230, "1) 52 Pickup");
    pc::set_fill_color(0);
    pc::bar(100, 380, 600, 479);
    pc::out_text_xy(180, 380, "ONE OR TWO PLAYERS?");
    showcursor();
    while (player != 1 && player != 2) {
        int c = 0;
        // The low byte is compared with the characters 1 and 2; any other input is ignored and the
        // question stays.
        if (pc::key_waiting())
            c = pc::read_key() & 0xFF;
        else if (mouseon == 1)
            c = mouseopts52() & 0xFF;
        if (c == '1') player = 1;
        if (c == '2') player = 2;
    }
    hidecursor();
}

void pickup52() {
    // A player count already set to 1 or 2 skips the question.
    if (player != 1 && player != 2) askplayers52();
    initcards();
    begin52();
    if (mouseon != 1) {
        // The deal left pointerplace at the last card's place.
        pointerplace = 1;
        reservebuf(1);
        drawpointer();
    }
    centercursor();
    main52();
    // Both stacks are called, whichever was active, so that points still running count in the
    // result.
    pan = 1;
    calltrick52();
    pan = 2;
    calltrick52();
    firsttime = 0;
    gameover(drawover52);

    if (player == 1) {
        // An equal score does not enter the list, and a stored -1 rules out an entry altogether.
        if (score[0] > highscores[3] && highscores[3] != -1) {
            winner(0, score[0], -1, -1);
            scoreboards('5', score[0]);
            outtro("  Congratulations!!!", " ", " You made the high", "      score list.",
                   " Would you like to ", "     play again?");
        } else {
            outtro("   Thank you for", "       playing", " ", "    Would you like",
                   "    to play again?", " ");
        }
    } else if (score[0] > score[3]) {
        winner(1, -1, score[0], score[3]);
        outtro("  Congratulations!!!", "       Player 1", " ", " ", "Would you like",
               "to play again?");
    } else if (score[3] > score[0]) {
        winner(2, -1, score[0], score[3]);
        outtro("  Congratulations!!!", "       Player 2", " ", " ", "Would you like",
               "to play again?");
    } else {
        outtro("  You have played", "  to a tie game.", " ", "   Would you like",
               "  another match?", " ");
    }
}
