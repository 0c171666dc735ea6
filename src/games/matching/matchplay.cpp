// The Matching Game's play: the input loop, a turn of two cards shown until a key, a click or a
// short pause, the options and back, the marks beside the table, and the end of the game.
#include <cstdint>
#include <cstdio>

#include "games/matching/matching.h"
#include "options/options.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/prompt.h"
#include "table/table.h"

static unsigned firsttime; // 0 while the game's piece is still to be stepped

static void musicmatch() {
    if (firsttime == 0) firsttime = tunes(data[8]);
}

// How long two turned cards stay up when the player does nothing: 27 ticks, about 1.5 s.
static const int showticks = 27;

void drawplacematch(int p) {
    const placerec& pl = place[p];
    if (pl.quality == 3)
        drawempty(pl.xposit, pl.yposit);
    else if (pl.quality == 1)
        cardup(pl.xposit, pl.yposit, pl.cardnum);
    else if (pl.quality == 2)
        carddown(pl.xposit, pl.yposit);
}

static void shownumber(int x, int v) {
    char s[12];
    std::snprintf(s, sizeof s, "%d", v);
    pc::set_fill_color(screencolor);
    pc::bar(x, 348, x + 62, 398);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 4);
    pc::out_text_xy(x + 6, 350, s);
}

// A side's "Player" and number, in the highlight colour when that side is to move.
static void showside(int side, int on) {
    int hi = screencolor == 15 || screencolor == 7 ? 1 : 14;
    pc::set_color(on ? hi : 4);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(side == 1 ? 0 : 571, 20, "Player");
    pc::set_text_style(pc::sansserif_font, 7);
    pc::out_text_xy(side == 1 ? 17 : 593, 155, side == 1 ? "1" : "2");
}

void marksmatch() {
    if (matchplayers() == 2) {
        showside(1, player == 1);
        showside(2, player == 2);
        shownumber(0, score[1]);
        shownumber(570, score[2]);
    } else {
        pc::set_color(1);
        pc::set_text_style(pc::triplex_font, 3);
        pc::out_text_xy(1, 321, "TURNS");
        shownumber(0, score[0]);
    }
}

int matchhit(int x, int y) {
    for (int p = 1; p <= 52; p++) {
        const placerec& pl = place[p];
        if (x >= pl.xposit && x <= pl.xposit + 50 && y >= pl.yposit && y <= pl.yposit + 70) {
            pointerplace = p;
            return pc::key::space;
        }
    }
    static const hitbox words[] = {
        {0, 68, 404, 434, pc::key::q}, // (Q)uit
        {0, 68, 435, 464, pc::key::o}, // (O)pts
    };
    return hitbox_code(words, 2);
}

int matchmouse() {
    int x, y;
    if (!clickpoll(drawmatch, x, y)) return 0;
    return matchhit(x, y);
}

// Waits until the left button is up (in mouse mode), keeping the music going.
static void mouseup() {
    if (mouseon == 1) buttonup(musicmatch);
}

// The button that chose the card may still be down: only a press after it was seen up counts.
int pausematch() {
    int released = 0;
    std::int32_t start = pc::ticks();
    while (pc::ticks() - start < showticks) {
        pc::due_at(start + showticks); // a window may sleep until the showing ends
        musicmatch();
        if (scrsaver(1, drawmatch) == 1 && mouseon != 1) drawpointer();
        if (pc::key_waiting()) {
            int k = pc::read_key();
            scrsaver(0, drawmatch);
            // With the mouse only a click chooses a card: the space bar just ends the showing.
            return mouseon == 1 && k == pc::key::space ? 0 : k;
        }
        if (mouseon == 1) {
            mouseshow();
            if (!mousepress())
                released = 1;
            else if (released)
                return matchmouse();
        }
    }
    return 0;
}

// The card at the pointer turned up; after the second card of a turn both stay up for a while,
// then a pair leaves the table or the two turn back down. Returns the input that ended the
// showing, which acts next, unless it chose one of the two cards just shown.
static int turnmatch() {
    int a = pointerplace;
    if (choosematch(a) == 0) {
        mouseup();
        return 0;
    }
    hidepointer();
    if (firsttime == 1) cardclick(); // the click sounds only while the piece is not playing
    drawplacematch(a);
    drawpointer();
    if (upmatch() < 2) {
        mouseup(); // a button held on the first card must not count again
        return 0;
    }

    int b = 0;
    for (int p = 1; p <= 52; p++)
        if (place[p].quality == 1 && p != a) b = p;
    int k = pausematch();
    int at = pointerplace;
    pointerplace = a;
    hidepointer();
    pointerplace = at;
    endturnmatch();
    drawplacematch(a);
    drawplacematch(b);
    marksmatch();
    if (k == pc::key::space && (pointerplace == a || pointerplace == b)) k = 0;
    drawpointer();
    return k;
}

// The table with the keyboard pointer, after the options.
static void redrawmatch() {
    drawmatch();
    drawpointer();
}

static void optionsmatch() {
    tableoptions(optinterface, redrawmatch);
}

void playmatch() {
    firsttime = 0;
    if (mouseon != 1) reservebuf(pointerplace);
    drawpointer();
    centercursor();
    scrsaver(0, drawmatch);
    int k = 0;
    while (pairsleftmatch() > 0) {
        musicmatch();
        if (k == 0) {
            if (scrsaver(1, drawmatch) == 1 && mouseon != 1) drawpointer();
            if (pc::key_waiting()) {
                k = pc::read_key();
                scrsaver(0, drawmatch);
                if (mouseon == 1 && k == pc::key::space) k = 0; // no pointer to choose with
            } else if (mouseon == 1) {
                k = matchmouse();
            }
        }
        // A click on the words must not reach the options pages still held.
        if (mouseon == 1 && k != 0 && k != pc::key::space) mouseup();
        int next = 0;
        if (k == pc::key::space) {
            next = turnmatch();
        } else if (k == pc::key::up || k == pc::key::down || k == pc::key::left ||
                   k == pc::key::right) {
            if (mouseon != 1) {
                erasepointer(pointerplace);
                pointerplace = movematch(pointerplace, k);
                drawpointer();
            }
        } else if (keychar(k) == 'O') {
            optionsmatch();
        } else if (keychar(k) == 'Q' || k == pc::key::esc) {
            break;
        }
        k = next;
    }
    tunes(0);
    hidepointer();
    releasebuf();
}

// The ending of a count's noun: "1 pair", "2 pairs".
static const char* plural(int n) {
    return n == 1 ? "" : "s";
}

void endmatch() {
    char a[40], b[40];
    int over = pairsleftmatch() == 0;
    countmatch();
    if (over) gameover(drawmatch);
    if (matchplayers() == 1) {
        if (over)
            std::snprintf(a, sizeof a, " All pairs found");
        else
            std::snprintf(a, sizeof a, " %d pair%s found", score[1], plural(score[1]));
        std::snprintf(b, sizeof b, "   in %d turn%s.", score[0], plural(score[0]));
        if (over && highscores[1] != -1 && score[0] < highscores[1]) {
            winner(0, score[0], -1, -1);
            scoreboards('2', score[0]);
            outtro("  Congratulations!!!", " ", a, b, " You made the high", "      score list.");
        } else {
            outtro("   Thank you for", "       playing", " ", a, b, " ");
        }
        return;
    }
    int w = winnermatch();
    std::snprintf(a, sizeof a, "  Player 1: %d pair%s", score[1], plural(score[1]));
    std::snprintf(b, sizeof b, "  Player 2: %d pair%s", score[2], plural(score[2]));
    if (!over) {
        outtro("   Thank you for", "       playing", " ", a, b, " ");
    } else if (w == 0) {
        outtro("  You have played", "  to a tie game.", " ", a, b, " ");
    } else {
        winner(w, -1, score[1], score[2]);
        outtro("  Congratulations!!!", w == 1 ? "       Player 1" : "       Player 2", " ", a, b,
               " ");
    }
}
