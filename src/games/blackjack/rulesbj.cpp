// Blackjack's rules: the cards' values, the deck, and a round from the bets to the money. No
// drawing: the round asks its questions and tells what happened through the caller's functions.
#include "games/blackjack/blackjack.h"
#include "scores/stats.h"
#include "table/deck.h"

int bjbet[4];
int bjstake[4][2];
int bjstate[4][2];
int bjins[4];
int bjhands[4];
int bjhandnow;
int bjphase;

// A round starts from a fresh deck when fewer cards than this are left.
static const int deckstop = 15;

static int (*askfn)(int what, int pl, int h);
static void (*showfn)(int what, int arg);

static void tell(int what, int arg) {
    if (showfn) showfn(what, arg);
}

int bjvalue(int card) {
    int n = cards[card].number;
    return n > 10 ? 10 : n;
}

int bjtotal(const int c[], int n) {
    int t = 0;
    for (int i = 0; i < n; i++) t += bjvalue(c[i]);
    return bjsoft(c, n) ? t + 10 : t;
}

int bjsoft(const int c[], int n) {
    int t = 0, hasace = 0;
    for (int i = 0; i < n; i++) {
        t += bjvalue(c[i]);
        if (bjvalue(c[i]) == 1) hasace = 1;
    }
    return hasace && t + 10 <= 21;
}

int bjplace(int pl, int h, int i) {
    return pile[pl] + 5 * h + i;
}

int bjcardsof(int pl, int h, int c[5]) {
    int n = 0;
    while (n < 5 && place[bjplace(pl, h, n)].cardnum != 0) {
        c[n] = place[bjplace(pl, h, n)].cardnum;
        n++;
    }
    return n;
}

// The dealer's row holds five; a longer hand goes on over places 36 to 40.
int bjdealerplace(int i) {
    return i < 5 ? 1 + i : 31 + i;
}

int bjdealercards(int c[10]) {
    int n = 0;
    while (n < 10 && place[bjdealerplace(n)].cardnum != 0) {
        c[n] = place[bjdealerplace(n)].cardnum;
        n++;
    }
    return n;
}

static int handtotal(int pl, int h) {
    int c[5];
    int n = bjcardsof(pl, h, c);
    return bjtotal(c, n);
}

static int dealertotal() {
    int c[10];
    int n = bjdealercards(c);
    return bjtotal(c, n);
}

int bjcandouble(int pl, int h) {
    int c[5];
    return bjstate[pl][h] == bjplaying && bjhands[pl] == 1 && bjcardsof(pl, h, c) == 2;
}

int bjcansplit(int pl, int h) {
    int c[5];
    return bjstate[pl][h] == bjplaying && bjhands[pl] == 1 && bjcardsof(pl, h, c) == 2 &&
           cards[c[0]].number == cards[c[1]].number;
}

void bjshuffle() {
    int order[52], deck[52];
    count = 52;
    shuffle(order, deck);
    for (int i = 0; i < 52; i++) hand[i + 1] = order[i];
}

// A deck used up in the middle of a round is made again from the cards not on the table.
static void reshuffleoff() {
    int ontable[53] = {0};
    for (int p = 1; p <= 40; p++) ontable[place[p].cardnum] = 1;
    int rest[52], n = 0;
    for (int k = 1; k <= 52; k++)
        if (!ontable[k]) rest[n++] = k;
    int order[52], deck[52];
    count = n;
    shuffle(order, deck);
    for (int i = 0; i < n; i++) hand[i + 1] = rest[order[i] - 1];
    tell(bjshowshuffle, 0);
}

static void deal(int p, int quality) {
    if (count <= 0) reshuffleoff();
    place[p].cardnum = hand[count];
    hand[count] = 0;
    count--;
    place[p].quality = quality;
    tell(bjshowcard, p);
}

static void pay(int pl, int amount) {
    score[pl] += amount;
    tell(bjshowmoney, pl);
}

static void setstate(int pl, int h, int state) {
    bjstate[pl][h] = state;
    tell(bjshowhand, pl);
}

// 1 once the round's insurance is paid or lost (after the dealer's look under his Ace).
static int insurancesettled;

static void gatherin() {
    insurancesettled = 0;
    for (int p = 1; p <= 40; p++) place[p].cardnum = 0, place[p].quality = 0;
    for (int pl = 0; pl < 4; pl++) {
        bjstake[pl][0] = bjstake[pl][1] = 0;
        bjstate[pl][0] = bjstate[pl][1] = bjempty;
        bjins[pl] = 0;
        bjhands[pl] = 0;
    }
    bjhandnow = 0;
    tell(bjshowclear, 0);
}

static int natural(int pl) {
    int c[5];
    return bjhands[pl] == 1 && bjcardsof(pl, 0, c) == 2 && bjtotal(c, 2) == 21;
}

static void turnhole() {
    place[2].quality = 1;
    tell(bjshowhole, 2);
}

// Player pl splits: the second card starts the seat's second column; split Aces take one card
// each and stand.
static void split(int pl) {
    int from = bjplace(pl, 0, 1), to = bjplace(pl, 1, 0);
    place[to] = {place[to].xposit, place[to].yposit, place[from].cardnum, 1};
    place[from].cardnum = 0;
    place[from].quality = 0;
    bjhands[pl] = 2;
    bjstake[pl][1] = bjbet[pl];
    bjstate[pl][1] = bjplaying;
    tell(bjshowhand, pl);
    deal(from, 1);
    if (cards[place[to].cardnum].number == 1) {
        deal(bjplace(pl, 1, 1), 1);
        setstate(pl, 0, bjstood);
        setstate(pl, 1, bjstood);
    }
}

// Plays hand h of player pl to its end; 1 when the player quits.
static int playhand(int pl, int h) {
    pan = pl;
    bjhandnow = h;
    tell(bjshowturn, 0);
    int c[5];
    if (bjstate[pl][h] == bjplaying && bjcardsof(pl, h, c) == 1) deal(bjplace(pl, h, 1), 1);
    while (bjstate[pl][h] == bjplaying) {
        int n = bjcardsof(pl, h, c);
        // Five cards stand by themselves, and so does 21.
        if (n == 5 || bjtotal(c, n) == 21) {
            setstate(pl, h, bjstood);
            break;
        }
        int a = askfn(bjaskplay, pl, h);
        if (a == 'Q') return 1;
        if (a == 'H' || (a == 'D' && bjcandouble(pl, h))) {
            if (a == 'D') {
                bjstake[pl][h] *= 2;
                tell(bjshowhand, pl);
            }
            deal(bjplace(pl, h, n), 1);
            if (handtotal(pl, h) > 21) {
                pay(pl, -bjstake[pl][h]);
                setstate(pl, h, bjbusted);
            } else if (a == 'D') {
                setstate(pl, h, bjstood);
            }
        } else if (a == 'S') {
            setstate(pl, h, bjstood);
        } else if (a == 'P' && bjcansplit(pl, h)) {
            split(pl);
        }
    }
    return 0;
}

static int endround(int quit) {
    bjphase = 0;
    return quit;
}

int bjround(int (*ask)(int what, int pl, int h), void (*show)(int what, int arg)) {
    askfn = ask;
    showfn = show;
    if (count < deckstop) {
        bjshuffle();
        tell(bjshowshuffle, 0);
    }
    gatherin();

    bjphase = bjaskbet;
    for (int pl = 1; pl <= player; pl++) {
        pan = pl;
        tell(bjshowturn, 0);
        int b = ask(bjaskbet, pl, 0);
        if (b <= 0) return endround(1);
        b = b > 100 ? 100 : b < 2 ? 2 : b - b % 2;
        bjbet[pl] = b;
        bjstake[pl][0] = b;
        bjhands[pl] = 1;
        setstate(pl, 0, bjplaying);
    }

    // One card to each seat and the dealer, then a second, the dealer's face down.
    bjphase = 0;
    for (int pl = 1; pl <= player; pl++) deal(bjplace(pl, 0, 0), 1);
    deal(1, 1);
    for (int pl = 1; pl <= player; pl++) deal(bjplace(pl, 0, 1), 1);
    deal(2, 2);

    int up = bjvalue(place[1].cardnum);
    if (up == 1) {
        bjphase = bjaskins;
        for (int pl = 1; pl <= player; pl++) {
            pan = pl;
            tell(bjshowturn, 0);
            int a = ask(bjaskins, pl, 0);
            if (a < 0) return endround(1);
            bjins[pl] = a > bjbet[pl] / 2 ? bjbet[pl] / 2 : a;
            tell(bjshowhand, pl);
        }
        bjphase = 0;
    }
    for (int pl = 1; pl <= player; pl++)
        if (natural(pl)) bjstate[pl][0] = bjnatural;

    // The dealer looks under an Ace or a ten-card; a blackjack ends the round at once.
    if (up == 1 || up == 10) {
        int c[10];
        if (bjdealercards(c) == 2 && bjtotal(c, 2) == 21) {
            turnhole();
            insurancesettled = 1;
            for (int pl = 1; pl <= player; pl++) {
                if (bjins[pl] > 0) pay(pl, 2 * bjins[pl]);
                if (bjstate[pl][0] == bjnatural) {
                    setstate(pl, 0, bjpushed);
                } else {
                    pay(pl, -bjstake[pl][0]);
                    setstate(pl, 0, bjlost);
                }
            }
            return endround(0);
        }
    }
    insurancesettled = 1;
    for (int pl = 1; pl <= player; pl++) {
        if (bjins[pl] > 0) pay(pl, -bjins[pl]);
        if (bjstate[pl][0] == bjnatural) {
            pay(pl, bjstake[pl][0] * 3 / 2);
            tell(bjshowhand, pl);
        }
    }

    bjphase = bjaskplay;
    for (int pl = 1; pl <= player; pl++)
        for (int h = 0; h < bjhands[pl]; h++)
            if (playhand(pl, h)) return endround(1);
    bjphase = 0;
    pan = 0;
    tell(bjshowturn, 0);

    // The dealer draws to 17 and stands on a soft 17, when somebody still waits for him.
    turnhole();
    int waiting = 0;
    for (int pl = 1; pl <= player; pl++)
        for (int h = 0; h < bjhands[pl]; h++) waiting |= bjstate[pl][h] == bjstood;
    if (waiting) {
        int c[10];
        int n = bjdealercards(c);
        while (n < 10 && bjtotal(c, n) < 17) {
            deal(bjdealerplace(n), 1);
            n = bjdealercards(c);
        }
    }
    int d = dealertotal();
    for (int pl = 1; pl <= player; pl++)
        for (int h = 0; h < bjhands[pl]; h++) {
            if (bjstate[pl][h] != bjstood) continue;
            int t = handtotal(pl, h);
            if (d > 21 || t > d) {
                pay(pl, bjstake[pl][h]);
                setstate(pl, h, bjwon);
            } else if (t == d) {
                setstate(pl, h, bjpushed);
            } else {
                pay(pl, -bjstake[pl][h]);
                setstate(pl, h, bjlost);
            }
        }
    return endround(0);
}

// A hand still to be settled: being played, or standing and waiting for the dealer.
static bool unsettled(int pl, int h) {
    return bjstate[pl][h] == bjplaying || bjstate[pl][h] == bjstood;
}

int bjatstake() {
    int n = 0;
    for (int pl = 1; pl <= player; pl++) {
        for (int h = 0; h < 2; h++)
            if (unsettled(pl, h)) n += bjstake[pl][h];
        if (!insurancesettled) n += bjins[pl];
    }
    return n;
}

void bjforfeit() {
    for (int pl = 1; pl <= player; pl++) {
        for (int h = 0; h < 2; h++)
            if (unsettled(pl, h)) {
                pay(pl, -bjstake[pl][h]);
                setstate(pl, h, bjlost);
            }
        if (!insurancesettled && bjins[pl] > 0) pay(pl, -bjins[pl]);
    }
    insurancesettled = 1;
}

// Decided: each seat plays its own game against the dealer, counted as one game in the
// statistics at the table's end: won when the seat leaves with more money than it started with
// (0), lost otherwise or when the table was left with bets on it (a quit in the middle of a round);
// its final money the figure for the best, as the board ranks it.
void bjcount(int leftinround) {
    for (int pl = 1; pl <= player; pl++)
        statsadd(statblackjack, !leftinround && score[pl] > 0, score[pl], statnone);
}
