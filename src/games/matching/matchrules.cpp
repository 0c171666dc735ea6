// The Matching Game's rules: choosing a card, a turn of two cards, pairs and the turn passing,
// the end and the winner, and the keyboard pointer's moves over the six rows.
#include <cstdlib>

#include "games/matching/matching.h"
#include "platform/pc.h"
#include "scores/stats.h"
#include "table/table.h"

int matchplayers() {
    return disgard;
}

int upmatch() {
    int n = 0;
    for (int p = 1; p <= 52; p++) n += place[p].quality == 1;
    return n;
}

int choosematch(int p) {
    if (p < 1 || p > 52 || place[p].quality != 2 || upmatch() >= 2) return 0;
    place[p].quality = 1;
    return 1;
}

// The two places face up, in place order.
static void upplaces(int& a, int& b) {
    a = b = 0;
    for (int p = 1; p <= 52; p++)
        if (place[p].quality == 1) (a == 0 ? a : b) = p;
}

int pairmatch() {
    int a, b;
    upplaces(a, b);
    return b != 0 && cards[place[a].cardnum].number == cards[place[b].cardnum].number;
}

int endturnmatch() {
    int a, b;
    upplaces(a, b);
    if (b == 0) return 0;
    score[0]++;
    if (pairmatch()) {
        place[a].quality = place[b].quality = 3;
        score[player]++;
        return 1; // the same player goes again
    }
    place[a].quality = place[b].quality = 2;
    if (matchplayers() == 2) player = 3 - player;
    return 0;
}

int pairsleftmatch() {
    int n = 0;
    for (int p = 1; p <= 52; p++) n += place[p].quality != 3;
    return n / 2;
}

// Decided: only the one-player game counts in the statistics, won when all pairs are found, its
// turns the figure for the best (fewest). Two players share the table against each other: a win
// of one is the other's loss, and neither is the player the statistics are of.
void countmatch() {
    if (matchplayers() != 1) return;
    const int over = pairsleftmatch() == 0;
    statsadd(statmatching, over, over ? score[0] : statnone, statnone);
}

int winnermatch() {
    if (score[1] == score[2]) return 0;
    return score[1] > score[2] ? 1 : 2;
}

// The rows as the deal lays them out: first and last place of each.
static const int rowfirst[6] = {1, 9, 19, 27, 37, 45};
static const int rowlast[6] = {8, 18, 26, 36, 44, 52};

static int rowof(int p) {
    int r = 0;
    while (r < 5 && p > rowlast[r]) r++;
    return r;
}

// The pointer passes over empty slots: left and right to the next card in reading order, up and
// down to the nearest card of the next row that still holds one. With nowhere to go it stays.
int movematch(int p, int key) {
    if (key == pc::key::left || key == pc::key::right) {
        int step = key == pc::key::left ? -1 : 1;
        for (int q = p + step; q >= 1 && q <= 52; q += step)
            if (place[q].quality != 3) return q;
        return p;
    }
    if (key != pc::key::up && key != pc::key::down) return p;
    int step = key == pc::key::up ? -1 : 1;
    for (int r = rowof(p) + step; r >= 0 && r <= 5; r += step) {
        int best = 0;
        for (int q = rowfirst[r]; q <= rowlast[r]; q++)
            if (place[q].quality != 3 &&
                (best == 0 || std::abs(place[q].xposit - place[p].xposit) <
                                  std::abs(place[best].xposit - place[p].xposit)))
                best = q;
        if (best != 0) return best;
    }
    return p;
}
