// Thirty-one: the count of a hand, a turn (take a card, lay one; or knock), the stock turned
// over, the round's end and the lives it costs, and the computer player, which sees only a view.
#include "games/thirtyone/thirtyone.h"
#include "scores/stats.h"
#include "table/table.h"

namespace thirtyone {
unsigned firsttime;
int knocker;
int turns;
int shown[53];
} // namespace thirtyone
using namespace thirtyone;

int total31(const int c[], int n) {
    int sum[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < n; i++)
        if (c[i] != 0) sum[cards[c[i]].suit] += value(cards[c[i]].number);
    int best = 0;
    for (int s = 1; s <= 4; s++)
        if (sum[s] > best) best = sum[s];
    return best;
}

int firstplace31(int side) {
    return side == 1 ? 4 : 1;
}
int drawnplace31(int side) {
    return side == 1 ? 7 : 8;
}

int handof31(int side) {
    int p = firstplace31(side);
    int c[3] = {place[p].cardnum, place[p + 1].cardnum, place[p + 2].cardnum};
    return total31(c, 3);
}

void startround31() {
    knocker = 0;
    turns = 0;
    for (int& s : shown) s = 0;
    // The deal leaves count short of the stock's last card; the play counts from the pile.
    count = top;
    while (count < 52 && pile[count + 1] != 0) count++;
}

int stockempty31() {
    return count <= top ? 1 : 0;
}

// Takes pile[i] out, closing the gap; the stock ends one card earlier.
static void removepile31(int i) {
    for (; i < count; i++) pile[i] = pile[i + 1];
    pile[count] = 0;
    count--;
}

void turnover31() {
    if (stockempty31() == 0 || top <= 1) return;
    int under[52];
    int n = top - 1;
    for (int i = 0; i < n; i++) under[i] = pile[i + 1];
    int order[52], deck[52];
    count = n;
    shuffle(order, deck);
    pile[1] = pile[top];
    for (int i = 0; i < n; i++) pile[i + 2] = under[order[i] - 1];
    top = 1;
    count = n + 1;
    pan = 0;
}

int takecard31(int side, int from) {
    int c = 0;
    if (from == 9) {
        if (stockempty31() == 1) turnover31();
        if (stockempty31() == 1) return 0;
        c = pile[top + 1];
        removepile31(top + 1);
        if (stockempty31() == 1) pan = 1;
    } else {
        if (top == 0) return 0;
        c = pile[top];
        removepile31(top);
        top--;
        shown[c] = side;
    }
    int d = drawnplace31(side);
    place[d].cardnum = c;
    place[d].quality = side == 1 ? 1 : 2;
    return c;
}

int laycard31(int side, int p) {
    int d = drawnplace31(side);
    int c = place[p].cardnum;
    if (p != d) place[p].cardnum = place[d].cardnum;
    place[d].cardnum = 0;
    place[d].quality = 0;
    count++;
    top++;
    for (int i = count; i > top; i--) pile[i] = pile[i - 1];
    pile[top] = c;
    shown[c] = 0;
    return c;
}

int knock31(int side) {
    if (knocker != 0) return 0;
    knocker = side;
    turns++;
    return 1;
}

int roundover31(int side) {
    turns++;
    if (handof31(side) == 31) return 1;
    return knocker != 0 && knocker != side ? 1 : 0;
}

void roundlosses31(const int total[3], int knocker31, int lost[3]) {
    lost[0] = lost[1] = lost[2] = 0;
    if (total[1] == 31 || total[2] == 31) {
        for (int s = 1; s <= 2; s++)
            if (total[s] != 31) lost[s] = 1;
        return;
    }
    if (total[1] == total[2]) {
        if (knocker31 != 0) lost[3 - knocker31] = 1;
        return;
    }
    int low = total[1] < total[2] ? 1 : 2;
    lost[low] = low == knocker31 ? 2 : 1;
}

view31 viewof31(int side) {
    view31 v{};
    int p = firstplace31(side);
    for (int i = 0; i < 3; i++) v.mine[i] = place[p + i].cardnum;
    v.mine[3] = place[drawnplace31(side)].cardnum;
    v.discard = top > 0 ? pile[top] : 0;
    for (int c : v.mine) v.seen[c] = true;
    for (int i = 1; i <= top; i++) v.seen[pile[i]] = true;
    for (int c = 1; c <= 52; c++)
        if (shown[c] != 0 && shown[c] != side) v.seen[c] = true;
    v.seen[0] = false;
    v.mylives = score[side % 2];
    v.theirlives = score[(side + 1) % 2];
    v.turns = turns;
    v.knocked = knocker != 0 && knocker != side ? 1 : 0;
    return v;
}

// The best three of four cards, ranked by their total and then by the next best suit (the
// better start should the hand have to change suit); `lay` gets the one left out.
static int keep31(const int four[4], int* lay) {
    int best = -1;
    for (int left = 0; left < 4; left++) {
        int sum[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < 4; i++)
            if (i != left && four[i] != 0) sum[cards[four[i]].suit] += value(cards[four[i]].number);
        int first = 0, second = 0;
        for (int s = 1; s <= 4; s++) {
            if (sum[s] > first)
                second = first, first = sum[s];
            else if (sum[s] > second)
                second = sum[s];
        }
        int rank = first * 64 + second;
        if (rank > best) {
            best = rank;
            if (lay) *lay = left;
        }
    }
    return best;
}

int knockline31(int mylives, int turns31) {
    // A knock on a side's first turn faces a hand that may still change suit at once; late in a
    // long round the line falls so that the round ends.
    int line = 25;
    if (turns31 < 2) line++;
    if (turns31 > 20) line -= (turns31 - 20) / 10;
    // With one life left any lost round ends the game, so a lost knock costs no more.
    if (mylives <= 1) line--;
    return line < 15 ? 15 : line;
}

// What a total is worth: the mean total while the round goes on; on the last turn, against a
// knocker who holds 25 to 30, how many of those it beats.
static int worth31(int total, int last) {
    if (last == 0) return total;
    int w = total - 25;
    return w < 0 ? 0 : w > 6 ? 6 : w;
}

int compdraw31(const view31& v) {
    int now = total31(v.mine, 3);
    if (v.knocked == 0 && now >= knockline31(v.mylives, v.turns)) return 0;
    // The discard against the mean of a stock card over every card it has not seen.
    long sum = 0, sumw = 0;
    int n = 0;
    int four[4] = {v.mine[0], v.mine[1], v.mine[2], 0};
    for (int c = 1; c <= 52; c++) {
        if (v.seen[c]) continue;
        four[3] = c;
        int t = keep31(four, nullptr) / 64;
        sum += t;
        sumw += worth31(t, v.knocked);
        n++;
    }
    if (v.discard == 0 || n == 0) return v.discard == 0 ? 9 : 10;
    four[3] = v.discard;
    int take = keep31(four, nullptr) / 64;
    if (v.knocked == 1 && worth31(take, 1) * n != sumw) return worth31(take, 1) * n > sumw ? 10 : 9;
    return take * n > sum ? 10 : 9;
}

int complay31(const view31& v) {
    int lay = 3;
    keep31(v.mine, &lay);
    return lay;
}

int compturn31(int side) {
    int from = compdraw31(viewof31(side));
    if (from == 0) {
        knock31(side);
        return 0;
    }
    takecard31(side, from);
    int lay = complay31(viewof31(side));
    laycard31(side, lay == 3 ? drawnplace31(side) : firstplace31(side) + lay);
    return from;
}

int playround31(int first, int (*turn)(int side)) {
    startround31();
    int over = handof31(1) == 31 || handof31(2) == 31 ? 1 : 0;
    for (int side = first; over == 0; side = 3 - side) {
        int done = turn(side);
        if (done < 0) return 0;
        if (done == 0) over = roundover31(side);
    }
    return 1;
}

void endround31(int lost[3]) {
    int total[3] = {0, handof31(1), handof31(2)};
    roundlosses31(total, knocker, lost);
    score[1] = score[1] > lost[1] ? score[1] - lost[1] : 0;
    score[0] = score[0] > lost[2] ? score[0] - lost[2] : 0;
    score[2] += total[1];
}

int wonscore31() {
    return score[2] + 35 * score[1];
}

void count31(int won) {
    statsadd(statthirtyone, won, won ? wonscore31() : statnone, statnone);
}
