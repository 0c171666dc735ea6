// Blackjack: the question for one to three players, the betting table with their money, and the
// screen of the play: the cards, each seat's bet and hands, the prompt line with its words, the
// keys and clicks, the options and the idle watch.
#include <cstdio>

#include "games/blackjack/blackjack.h"
#include "options/options.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/prompt.h"
#include "table/table.h"

namespace {

unsigned firsttime; // the game's piece plays once
int offer;          // the bet or insurance being set by player `pan`
int waitnext;       // 1 while the finished round waits for the next deal
int hintplay;       // the hint last asked for this turn, 0 for none
int askingquit;     // 1 while Q in the middle of a round waits for its (Y)es or (N)o

const int askdeal = 99; // the wait between rounds

void musicbj() {
    if (firsttime == 0) firsttime = tunes(data[12]);
}

// The seat column of each player, and each seat's column bounds between the red lines.
int column(int pl) {
    static const int where[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 1, 2}};
    return where[player][pl - 1];
}
const int seatx1[3] = {0, 214, 427}, seatx2[3] = {210, 423, 639};

int betx(int pl) {
    static const int x[4][3] = {{0, 0, 0}, {338, 0, 0}, {125, 551, 0}, {125, 334, 551}};
    return x[player][pl - 1];
}

// The words of the prompt line: where each stands and the key it is.
struct word {
    int x;
    const char* text;
    int key;
};
const word betwords[] = {{150, "(+)", '+'}, {200, "(-)", '-'}, {250, "(B)et", 'B'}};
const word inswords[] = {
    {150, "(+)", '+'}, {200, "(-)", '-'}, {250, "(I)nsurance", 'I'}, {430, "(N)o", 'N'}};
const word playwords[] = {
    {150, "(H)it", 'H'}, {230, "(S)tand", 'S'}, {345, "(D)ouble", 'D'}, {475, "s(P)lit", 'P'}};
const word quitwords[] = {{150, "(Y)es", 'Y'}, {260, "(N)o", 'N'}};
const int messagey = 92, wordsy = 128;

// The words open now; returns how many.
int openwords(const word* out[4]) {
    int n = 0;
    if (waitnext) return 0;
    if (askingquit) {
        for (const word& w : quitwords) out[n++] = &w;
    } else if (bjphase == bjaskbet) {
        for (const word& w : betwords) out[n++] = &w;
    } else if (bjphase == bjaskins) {
        for (const word& w : inswords) out[n++] = &w;
    } else if (bjphase == bjaskplay) {
        out[n++] = &playwords[0];
        out[n++] = &playwords[1];
        if (bjcandouble(bjseat(), bjhandnow)) out[n++] = &playwords[2];
        if (bjcansplit(bjseat(), bjhandnow)) out[n++] = &playwords[3];
    }
    return n;
}

const char* playname(int k) {
    switch (k) {
    case 'H':
        return "HIT";
    case 'S':
        return "STAND";
    case 'D':
        return "DOUBLE";
    case 'P':
        return "SPLIT";
    case 'I':
        return "INSURE";
    default:
        return "NO INSURANCE";
    }
}

int handtotalnow(int pl, int h) {
    int c[5];
    int n = bjcardsof(pl, h, c);
    return bjtotal(c, n);
}

// The prompt's first line: whose turn and what is asked, or how the round ended.
void message(char* line, int size) {
    int c[10];
    if (askingquit) {
        std::snprintf(line, size, "QUIT AND LOSE $%d ON THE TABLE?", bjatstake());
        return;
    }
    if (waitnext) {
        int n = bjdealercards(c), t = bjtotal(c, n);
        if (n == 2 && t == 21)
            std::snprintf(line, size, "DEALER HAS BLACKJACK");
        else if (t > 21)
            std::snprintf(line, size, "DEALER BUSTS WITH %d", t);
        else
            std::snprintf(line, size, "DEALER HAS %d", t);
    } else if (bjphase == bjaskbet) {
        std::snprintf(line, size, "PLAYER %d, YOUR BET", bjseat());
    } else if (bjphase == bjaskins) {
        std::snprintf(line, size, "PLAYER %d, INSURANCE?", bjseat());
    } else if (bjphase == bjaskplay) {
        int t = handtotalnow(bjseat(), bjhandnow);
        if (bjhands[bjseat()] == 2)
            std::snprintf(line, size, "PLAYER %d, HAND %d: %d", bjseat(), bjhandnow + 1, t);
        else
            std::snprintf(line, size, "PLAYER %d: %d", bjseat(), t);
    } else {
        line[0] = 0;
    }
    if (hintplay && !waitnext) {
        int len = 0;
        while (line[len]) len++;
        std::snprintf(line + len, size - len, "   HINT: %s", playname(hintplay));
    }
}

// The prompt: the message line and the words open, in the dealer's band below the cards.
void drawprompt() {
    pc::set_fill_color(screencolor);
    pc::bar(140, messagey, 639, 165);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    char line[80];
    message(line, sizeof line);
    pc::out_text_xy(150, messagey, line);
    if (waitnext) {
        pc::out_text_xy(150, wordsy, "HIT SPACE BAR OR CLICK TO DEAL");
        return;
    }
    const word* w[4];
    int n = openwords(w);
    for (int i = 0; i < n; i++) pc::out_text_xy(w[i]->x, wordsy, w[i]->text);
}

void drawcard(int p) {
    if (place[p].quality == 1)
        cardup(place[p].xposit, place[p].yposit, place[p].cardnum);
    else if (place[p].quality == 2)
        carddown(place[p].xposit, place[p].yposit);
}

const char* statename(int state) {
    switch (state) {
    case bjbusted:
        return "BUST";
    case bjwon:
        return "WIN";
    case bjlost:
        return "LOSE";
    case bjpushed:
        return "PUSH";
    default:
        return "";
    }
}

// Everything inside player pl's seat: "Bet:" and the stake, each hand's cards, its total and
// how it ended, and the insurance.
void drawseat(int pl) {
    int c = column(pl), x = betx(pl);
    pc::set_fill_color(screencolor);
    pc::bar(seatx1[c], 172, seatx2[c], 424);
    int now = pl == bjseat() && bjphase != 0 && !waitnext;
    pc::set_color(now ? 4 : 1);
    pc::set_text_style(pc::sansserif_font, 4);
    pc::out_text_xy(x, 259, "Bet:");
    int stake = bjstake[pl][0] + bjstake[pl][1];
    if (now && bjphase == bjaskbet) stake = offer;
    char text[32];
    if (stake > 0) {
        std::snprintf(text, sizeof text, "$%d", stake);
        pc::set_color(1);
        pc::out_text_xy(x, 290, text);
    }
    for (int h = 0; h < bjhands[pl]; h++)
        for (int i = 0; i < 5; i++) drawcard(bjplace(pl, h, i));
    pc::set_text_style(pc::triplex_font, 2);
    pc::set_color(1);
    for (int h = 0; h < bjhands[pl]; h++) {
        int cs[5];
        int n = bjcardsof(pl, h, cs);
        if (n == 0) continue;
        // A blackjack is a single hand, so it takes both lines: the seat is too narrow for it.
        if (bjstate[pl][h] == bjnatural) {
            pc::out_text_xy(x, 356, "JACK");
            std::snprintf(text, sizeof text, "BLACK");
        } else if (bjstate[pl][h] == bjbusted)
            std::snprintf(text, sizeof text, "%s", statename(bjstate[pl][h]));
        else
            std::snprintf(text, sizeof text, "%d %s", bjtotal(cs, n), statename(bjstate[pl][h]));
        pc::out_text_xy(x, 332 + 24 * h, text);
    }
    int ins = now && bjphase == bjaskins ? offer : bjins[pl];
    if (ins > 0) {
        std::snprintf(text, sizeof text, "INS $%d", ins);
        pc::out_text_xy(x, 381, text);
    }
}

// The keyboard pointer marks the hand or seat whose turn it is.
int pointeron() {
    return mouseon != 1 && bjseat() >= 1 && bjphase != 0 && !waitnext;
}

void pointerto() {
    if (!pointeron()) return;
    pointerplace = bjplace(bjseat(), bjhandnow, 0);
    drawpointer();
}

// The pointer is on the screen while buf holds what lies under it.
void pointeroff() {
    if (mouseon != 1 && buf) erasepointer(pointerplace);
    releasebuf();
}

// The full redraw handed to the idle watch: the table and the pointer.
void redrawbj() {
    drawbj();
    pointerto();
}

// The deck, face down at the right of the dealer's row.
const int deckx = 575, decky = 10;

void shufflebj() {
    pc::set_fill_color(screencolor);
    pc::bar(140, messagey, 639, 165);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(150, messagey, "SHUFFLING");
    for (int i = 1; i < 52; i++) {
        pc::put_image(deckx, decky, icons[44], pc::xor_put);
        carddown(deckx, decky);
        musicbj();
    }
    drawprompt();
}

void showbj(int what, int arg) {
    musicbj();
    hidecursor();
    pointeroff();
    if (what == bjshowshuffle) {
        shufflebj();
    } else if (what == bjshowclear) {
        drawbj();
    } else if (what == bjshowcard || what == bjshowhole) {
        drawcard(arg);
        if (arg > 5 && arg <= 35)
            for (int pl = 1; pl <= player; pl++)
                if (arg >= pile[pl] && arg < pile[pl] + 10) drawseat(pl);
    } else if (what == bjshowmoney) {
        int keep = pan;
        pan = arg;
        BJmoney();
        pan = keep;
    } else if (what == bjshowhand) {
        drawseat(arg);
    } else if (what == bjshowturn) {
        hintplay = 0;
        for (int pl = 1; pl <= player; pl++) drawseat(pl);
        drawprompt();
    }
    pointerto();
}

// A click on a word of the table, as the key it stands for; 0 for nothing.
int bjmouse() {
    int x, y, k = 0;
    if (!clickpoll(redrawbj, x, y)) return 0;
    pc::set_text_style(pc::triplex_font, 3);
    if (x >= 10 && x <= 10 + pc::text_width("(Q)uit") && y >= 12 && y <= 38)
        k = pc::key::q;
    else if (x >= 10 && x <= 10 + pc::text_width("(O)ptions") && y >= 42 && y <= 68)
        k = pc::key::o;
    else if (x >= 10 && x <= 10 + pc::text_width("(?)Hint") && y >= 72 && y <= 98)
        k = '?';
    else if (waitnext)
        k = pc::key::space;
    else if (y >= wordsy + 2 && y <= wordsy + 28) {
        const word* w[4];
        int n = openwords(w);
        for (int i = 0; i < n; i++)
            if (x >= w[i]->x && x <= w[i]->x + pc::text_width(w[i]->text)) k = w[i]->key;
    }
    // One press is one click, however long the button is held.
    buttonup(musicbj);
    return k;
}

// The pages without the pointer's saved area, which the table they cover no longer shows.
void optionpagesbj() {
    pointeroff();
    optinterface();
}

void optionsbj() {
    tableoptions(optionpagesbj, redrawbj);
}

// One look for input while a question of the table waits, the music and the idle watch going
// on: a key, a click's key (bjmouse), or 0.
int nextinput() {
    musicbj();
    scrsaver(1, redrawbj);
    if (pc::key_waiting()) {
        const int k = pc::read_key();
        scrsaver(0, redrawbj);
        return k;
    }
    return mouseon == 1 ? bjmouse() : 0;
}

// Q in the middle of a round, with money on the table: the prompt line asks first, and the
// money is lost when the players leave (bjforfeit, after the round). 1 for (Y)es; (N)o, Esc or
// Q again go back to the question of the round.
int quitasked() {
    if (bjatstake() == 0) return 1;
    askingquit = 1;
    pointeroff();
    drawprompt();
    pointerto();
    int yes = 0;
    scrsaver(0, redrawbj);
    for (;;) {
        const int k = nextinput();
        const int c = keychar(k);
        if (c == 'Y' || c == 'N' || c == 'Q' || k == pc::key::esc) {
            yes = c == 'Y';
            break;
        }
    }
    askingquit = 0;
    pointeroff();
    drawprompt();
    pointerto();
    return yes;
}

// The wait for one answer of the round, by key or click; the options and the hint on the way.
int askbj(int what, int pl, int h) {
    (void)h;
    if (what == bjaskbet) offer = bjbet[pl] > 0 ? bjbet[pl] : 10;
    if (what == bjaskins) offer = bjbet[pl] / 2;
    if (what != askdeal) {
        pointeroff();
        drawseat(pl);
        drawprompt();
        pointerto();
    }
    showcursor();
    scrsaver(0, redrawbj);
    for (;;) {
        const int k = nextinput();
        if (k == 0) continue;
        int c = keychar(k);
        if (k == pc::key::up || c == '=') c = '+';
        if (k == pc::key::down) c = '-';
        if (k == pc::key::esc || c == 'Q') {
            if (what != askdeal && !quitasked()) continue;
            return what == bjaskbet ? 0 : what == bjaskins ? -1 : 'Q';
        }
        if (c == 'O') {
            optionsbj();
            continue;
        }
        if (what == askdeal) {
            if (k == pc::key::space || k == pc::key::enter) return 0;
            continue;
        }
        if (c == '?') {
            hintplay = what == bjaskplay  ? bjhint(pl, bjhandnow)
                       : what == bjaskins ? bjinshint(pl)
                                          : 0;
            pointeroff();
            drawprompt();
            pointerto();
            continue;
        }
        int low = what == bjaskbet ? 2 : 1, high = what == bjaskbet ? 100 : bjbet[pl] / 2;
        int step = what == bjaskbet ? 2 : 1;
        if (what != bjaskplay && (c == '+' || c == '-')) {
            int next = offer + (c == '+' ? step : -step);
            if (next >= low && next <= high) {
                offer = next;
                pointeroff();
                drawseat(pl);
                pointerto();
            }
            continue;
        }
        if (what == bjaskbet && (c == 'B' || k == pc::key::enter || k == pc::key::space))
            return offer;
        if (what == bjaskins && (c == 'I' || k == pc::key::enter)) return offer;
        if (what == bjaskins && c == 'N') return 0;
        if (what == bjaskplay &&
            (c == 'H' || c == 'S' || (c == 'D' && bjcandouble(pl, bjhandnow)) ||
             (c == 'P' && bjcansplit(pl, bjhandnow)))) {
            hintplay = 0;
            return c;
        }
    }
}

void finalmoney() {
    char lines[3][32];
    const char* l[6] = {"     Final money", " ", " ", " ", " ", " "};
    for (int pl = 1; pl <= player; pl++) {
        std::snprintf(lines[pl - 1], sizeof lines[0], "   Player %d:  $%d", pl, score[pl]);
        l[pl + 1] = lines[pl - 1];
    }
    outtro(l[0], l[1], l[2], l[3], l[4], l[5]);
}

// The program ended from outside at the table: each seat is counted as if the table were left
// (with bets on it, lost).
static void leftbj(bool ending) {
    if (ending) bjcount(bjatstake() > 0);
}

void playbj() {
    firsttime = 0;
    waitnext = 0;
    hintplay = 0;
    for (int& b : bjbet) b = 0;
    count = 0; // the first round shuffles
    centercursor();
    int leftinround = 0;
    pc::at_end(leftbj);
    for (;;) {
        if (bjround(askbj, showbj)) {
            leftinround = bjatstake() > 0;
            bjforfeit();
            break;
        }
        waitnext = 1;
        pointeroff();
        drawprompt();
        int quit = askbj(askdeal, 0, 0) != 0;
        waitnext = 0;
        if (quit) break;
    }
    waitnext = 0;
    bjphase = 0;
    pointeroff();
    pan = 0;
    firsttime = 0;
    tunes(0);
    mousehide();
    pc::at_end(nullptr);
    bjcount(leftinround);
    // Each player's final money that makes the Blackjack board goes on it, one after another,
    // before the panel of everybody's money.
    for (int pl = 1; pl <= player; pl++)
        if (highscores[4] != -1 && score[pl] > highscores[4]) scoreboards('6', score[pl]);
    finalmoney();
}

} // namespace

int bjseat() {
    return pan;
}

void blackjack() {
    if (player < 1 || player > 3) {
        highlight(10, 430, 280, "6) Blackjack");
        askon(10, 100, 130, "ONE, TWO OR THREE PLAYERS?");
        showcursor();
        player = askchoice("123", bjmouseopts) - '0';
    }
    releasebuf(); // whatever an earlier game's pointer saved is not on this table
    initcards();
    BJbegin();
    playbj();
}

int bjmouseopts() {
    static const hitbox boxes[] = {
        {131, 189, 381, 424, pc::key::one},   // ONE
        {224, 299, 381, 424, pc::key::two},   // TWO
        {351, 449, 381, 424, pc::key::three}, // THREE
    };
    return clickedbox(boxes, 3);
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
    // A dealer's hand longer than five goes on over the fifth card.
    for (int p = 36; p <= 40; p++) place[p] = {475 + 20 * (p - 35), 10, 0, 0};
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

    for (int pl = 1; pl <= player; pl++) drawseat(pl);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(10, 10, "(Q)uit");
    pc::out_text_xy(10, 40, "(O)ptions");
    pc::out_text_xy(10, 70, "(?)Hint");
    int keep = pan;
    for (pan = 1; pan <= player; pan++) BJmoney();
    pan = keep;
    carddown(deckx, decky);
    for (int i = 0; i < 10; i++) drawcard(bjdealerplace(i));
    drawprompt();
}

void BJmoney() {
    // The money stands under the seat of player `pan`: left, middle and right columns.
    static const struct { int x1, x2; } columns[3] = {{10, 210}, {226, 420}, {439, 639}};
    if (player < 1 || player > 3 || bjseat() < 1 || bjseat() > player) return;
    int c = column(bjseat());
    pc::set_fill_color(screencolor);
    pc::bar(columns[c].x1, 425, columns[c].x2, 479);
    char text[16];
    std::snprintf(text, sizeof text, "$%d", score[bjseat()]);
    pc::set_color(1);
    pc::set_text_style(pc::sansserif_font, 4);
    pc::out_text_xy(columns[c].x1, 425, text);
}
