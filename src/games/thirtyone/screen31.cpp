// Thirty-one: the table as the player sees it (cards, lives, the current hand, the prompt), the
// player's turn by the keyboard pointer or the mouse, the computer's turn shown, and the game
// from its first round to its end and the scoreboard.
#include <cstdio>

#include "games/thirtyone/thirtyone.h"
#include "options/options.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/table.h"

using namespace thirtyone;

static const char* prompt31[3] = {"", "", ""}; // the prompt on the table, kept for the redraw
static int showdown31;                         // 1 while both hands lie face up
static int phase31;                            // the player's turn: 0 take a card or knock, 1 lay
static int lastmove31; // the computer's last move: -1 none yet, or compturn31's

static const int knockplace = 11; // where the keyboard pointer stands for "(K)NOCK!"

static void music31() {
    if (firsttime == 0) firsttime = tunes(data[10]);
}

// The click of a laid card sounds only while the game's piece is not playing.
static void click31() {
    if (firsttime == 1) cardclick();
}

static void say31(const char* a, const char* b, const char* c) {
    prompt31[0] = a;
    prompt31[1] = b;
    prompt31[2] = c;
}

static void drawprompt31() {
    pc::set_fill_color(screencolor);
    pc::bar(0, 0, 222, 132);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 2);
    for (int i = 0; i < 3; i++) pc::out_text_xy(8, 10 + 36 * i, prompt31[i]);
}

// A number written after a label, on its own cleared patch.
static void number31(int x, int y, int x2, int y2, int n) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", n);
    pc::set_fill_color(screencolor);
    pc::bar(x, y, x2, y2);
    pc::out_text_xy(x, y, text);
}

// "(K)NOCK!" as the player may use it: dimmed once a side has knocked (the last turn after the
// computer's knock, or after the player's own), on its own cleared patch.
static void drawknock31() {
    const char* word = "(K)NOCK!";
    pc::set_text_style(pc::sansserif_font, 3);
    pc::set_fill_color(screencolor);
    pc::bar(140, 253, 140 + pc::text_width(word), 253 + pc::text_height(word) + 4);
    pc::set_color(knocker == 0 ? 1 : 8);
    pc::out_text_xy(140, 253, word);
}

static void drawstatus31() {
    drawknock31();
    pc::set_color(1);
    pc::set_text_style(pc::sansserif_font, 3);
    number31(575, 140, 639, 175, score[0]);
    number31(545, 220, 639, 255, score[1]);
    number31(170, 203, 250, 240, handof31(1));
    if (showdown31 == 1) {
        pc::out_text_xy(450, 30, "TOTAL");
        number31(560, 30, 639, 65, handof31(2));
    }
}

static void drawcards31() {
    for (int p = 1; p <= 3; p++) {
        if (showdown31 == 1)
            cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
        else
            carddown2(place[p].xposit, place[p].yposit);
    }
    for (int p = 4; p <= 6; p++) cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
    for (int p = 7; p <= 8; p++) {
        if (place[p].cardnum == 0)
            drawempty2(place[p].xposit, place[p].yposit);
        else if (p == 7)
            cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
        else
            carddown2(place[p].xposit, place[p].yposit);
    }
    if (stockempty31() == 1)
        drawempty2(place[9].xposit, place[9].yposit);
    else
        carddown2(place[9].xposit, place[9].yposit);
    if (top == 0)
        drawempty2(place[10].xposit, place[10].yposit);
    else
        cardup2(place[10].xposit, place[10].yposit, pile[top]);
}

void drawtable31() {
    draw4opts(0);
    drawcards31();
    drawstatus31();
    drawprompt31();
    drawpointer();
}

// The table brought up to date after a move, the keyboard pointer lifted off first.
static void refresh31() {
    hidepointer();
    drawcards31();
    drawstatus31();
    drawprompt31();
    drawpointer();
}

// The keyboard pointer's moves: the knock, the stock and the discard in a row; the drawn card
// below them; the hand at the bottom.
static void movepointer31(int k) {
    int p = pointerplace;
    if (k == pc::key::left) {
        if (p == 9)
            p = knockplace;
        else if (p == 10)
            p = 9;
        else if (p == 5 || p == 6)
            p = p - 1;
    } else if (k == pc::key::right) {
        if (p == knockplace)
            p = 9;
        else if (p == 9)
            p = 10;
        else if (p == 4 || p == 5)
            p = p + 1;
    } else if (k == pc::key::up) {
        if (p >= 4 && p <= 6)
            p = 7;
        else if (p == 7)
            p = 9;
    } else if (k == pc::key::down) {
        if (p == 7)
            p = 5;
        else if (p == 9 || p == 10 || p == knockplace)
            p = 7;
    }
    pointerplace = p;
}

// One poll of the mouse on the table: the key a click stands for, or 0.
static int mouse31() {
    int x, y;
    if (!clickpoll(drawtable31, x, y)) return 0;
    static const int hits[] = {4, 5, 6, 7, 9, 10};
    for (int p : hits) {
        if (x >= place[p].xposit && x <= place[p].xposit + 65 && y >= place[p].yposit &&
            y <= place[p].yposit + 90) {
            pointerplace = p;
            return pc::key::space;
        }
    }
    if (x >= 138 && x <= 262 && y >= 253 && y <= 282) return pc::key::k; // (K)NOCK!
    if (x >= 463 && x <= 540 && y >= 386 && y <= 414) return pc::key::q; // (Q)uit
    if (x >= 463 && x <= 590 && y >= 416 && y <= 448) return pc::key::o; // (O)ptions
    return 0;
}

// The held button of a click that acted must not act again.
static void release31() {
    if (mouseon == 1) buttonup(music31);
}

static void turnprompt31() {
    if (phase31 == 1)
        say31("LAY A CARD ON", "THE DISCARD", knocker == 2 ? "(LAST TURN)" : "");
    else if (lastmove31 == 0)
        say31("COMPUTER KNOCKS!", "YOUR LAST TURN:", "TAKE A CARD");
    else if (lastmove31 == 9)
        say31("COMPUTER DREW", "FROM THE STOCK.", "YOUR TURN");
    else if (lastmove31 == 10)
        say31("COMPUTER TOOK", "THE DISCARD.", "YOUR TURN");
    else
        say31("YOUR TURN: TAKE", "A CARD OR KNOCK", "");
}

static void options31() {
    tableoptions(optinterface, drawtable31);
}

// What Space or a click does at the pointer: 0 nothing more to do this turn, 1 the card is laid,
// 2 the knock stands.
static int act31() {
    int p = pointerplace;
    if (phase31 == 0 && (p == 9 || p == 10) && takecard31(1, p) != 0) {
        click31();
        phase31 = 1;
        turnprompt31();
        if (mouseon != 1) erasepointer(pointerplace), pointerplace = 7;
        refresh31();
        return 0;
    }
    if (phase31 == 0 && p == knockplace && knock31(1) == 1) return 2;
    if (phase31 == 1 && p >= 4 && p <= 7) {
        click31();
        laycard31(1, p);
        if (mouseon != 1) erasepointer(pointerplace), pointerplace = 10;
        say31("", "", "");
        refresh31();
        return 1;
    }
    return 0;
}

// The player's turn: 0 a card was laid, 1 the player knocked, -1 the player quit.
static int playerturn31() {
    phase31 = 0;
    turnprompt31();
    refresh31();
    scrsaver(0, drawtable31);
    for (;;) {
        music31();
        scrsaver(1, drawtable31);
        int k = 0;
        if (pc::key_waiting()) {
            k = pc::read_key();
            scrsaver(0, drawtable31);
            if (mouseon != 1 && k != pc::key::space && keychar(k) == 0) {
                erasepointer(pointerplace);
                movepointer31(k);
                drawpointer();
            }
        } else if (mouseon == 1) {
            k = mouse31();
        }
        int done = 0;
        if (keychar(k) == 'Q' || k == pc::key::esc) return -1;
        if (keychar(k) == 'O') options31();
        if (keychar(k) == 'K' && phase31 == 0 && knock31(1) == 1) done = 2;
        if (k == pc::key::space) done = act31();
        if (done != 0) release31();
        if (done == 1) return 0;
        if (done == 2) {
            say31("YOU KNOCKED", "", "");
            refresh31();
            return 1;
        }
    }
}

static int turn31(int side) {
    if (side == 1) return playerturn31();
    lastmove31 = compturn31(2);
    music31();
    return lastmove31 == 0 ? 1 : 0;
}

// Both hands face up, what the round cost, and a wait for the player.
static void showround31() {
    int lost[3];
    endround31(lost);
    showdown31 = 1;
    int mine = handof31(1), its = handof31(2);
    const char* head = knocker == 1 ? "YOU KNOCKED" : knocker == 2 ? "COMPUTER KNOCKED" : "";
    if (mine == 31 || its == 31)
        head = mine == its ? "BOTH HAVE 31!" : mine == 31 ? "YOU HAVE 31!" : "COMPUTER HAS 31!";
    const char* cost = "NO LIFE LOST";
    if (lost[1] == 1) cost = "YOU LOSE A LIFE";
    if (lost[1] == 2) cost = "YOU LOSE 2 LIVES";
    if (lost[2] == 1) cost = "COMPUTER LOSES 1";
    if (lost[2] == 2) cost = "COMPUTER LOSES 2";
    say31(head, cost, "SPACE OR CLICK");
    refresh31();
    showcursor();
    firsttime = wait4click(firsttime, data[10], drawtable31, 1);
    hidecursor();
}

// The program ended from outside during the game: a game left unfinished is lost.
static void left31(bool ending) {
    if (ending) count31(0);
}

void play31() {
    place[knockplace] = {125, 258, 0, 0};
    score[0] = score[1] = 3;
    score[2] = 0;
    firsttime = 0;
    int first = 1;
    int quit = 0;
    centercursor();
    pc::at_end(left31);
    for (;;) {
        showdown31 = 0;
        lastmove31 = -1;
        say31("", "", "");
        drawtable31();
        if (playround31(first, turn31) == 0) {
            quit = 1;
            break;
        }
        showround31();
        if (score[0] == 0 || score[1] == 0) break;
        first = 3 - first;
        begin31();
        deal31();
    }
    hidecursor();
    if (quit == 1) say31("", "", ""), refresh31();
    gameover(drawtable31);
    firsttime = 0;
    tunes(0);
    pc::at_end(nullptr);
    count31(quit == 0 && score[0] == 0);
    if (quit == 0 && score[0] == 0) {
        score[2] = wonscore31();
        winner(0, score[2], -1, -1);
        if (score[2] > highscores[2] && highscores[2] != -1) {
            scoreboards('4', score[2]);
            outtro("  Congratulations!!!", " ", " You made the high", "      score list.", " ",
                   " ");
        } else {
            outtro("  Congratulations!!!", " ", "      You won!!!", " ", " ", " ");
        }
    } else {
        outtro("   Thank you for", "       playing", " ", " ", " ", " ");
    }
}
