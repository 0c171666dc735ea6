// Blackjack's hint: the play of best expected value for a hand against the dealer's up card,
// worked out from a full deck less the cards this hand can see (its own, the up card and the
// other half of a split pair), under the table's rules: the dealer has looked under an Ace or a
// ten-card and has no blackjack, draws to 17 and stands on soft 17; double on the first two
// cards, not after a split; one split, split Aces one card each; five cards or 21 stand. What
// the look tells about the hole card holds for every card the player draws too: the hole card
// was dealt before them.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "games/blackjack/blackjack.h"
#include "table/deck.h"

namespace {

// The deck by rank: n[1] aces ... n[10] ten-cards.
struct Deck {
    int n[11];
    int total;
};

Deck fulldeck() {
    Deck d;
    d.n[0] = 0;
    for (int r = 1; r <= 9; r++) d.n[r] = 4;
    d.n[10] = 16;
    d.total = 52;
    return d;
}

// What the hand sees: its ranks, the up card and `gone`.
Deck deckless(const int r[], int n, int up, int gone) {
    Deck d = fulldeck();
    for (int i = 0; i < n; i++) d.n[r[i]]--, d.total--;
    d.n[up]--, d.total--;
    if (gone) d.n[gone]--, d.total--;
    return d;
}

// One key for a hand's ranks (at most five), the up card, `gone` and the options open.
std::uint64_t key(const int r[], int n, int up, int gone, int extra = 0) {
    std::uint64_t k = 0, w = 1;
    int cnt[11] = {0};
    for (int i = 0; i < n; i++) cnt[r[i]]++;
    for (int i = 1; i <= 10; i++, w *= 6) k += cnt[i] * w;
    return k + w * (up + 11 * (gone + 11 * extra));
}

int total(const int r[], int n) {
    int t = 0, ace = 0;
    for (int i = 0; i < n; i++) t += r[i], ace |= r[i] == 1;
    return ace && t + 10 <= 21 ? t + 10 : t;
}

// The rank the hole card cannot have once the dealer has looked and has no blackjack; 0 when he
// does not look (up cards 2 to 9).
int holenot(int up) {
    return up == 1 ? 10 : up == 10 ? 1 : 0;
}

// The chance that the player's next card is rank c, from a deck d that still holds the hole
// card, given that the hole card is not rank x: the next card is c (n[c] of total) and then the
// hole card one of the total - 1 others that are not x.
double nextcard(const Deck& d, int c, int x) {
    if (!x) return double(d.n[c]) / d.total;
    double others = d.total - 1 - d.n[x] + (c == x);
    return d.n[c] * others / ((d.total - 1.0) * (d.total - d.n[x]));
}

// The dealer's end: 17 to 21 (index 0 to 4) or bust (5), drawing from d; `exclude` is the rank
// the hole card cannot have, since the dealer has no blackjack.
void dealerdraw(Deck& d, int hard, int ace, double p, double out[6], int exclude) {
    if (hard > 21) {
        out[5] += p;
        return;
    }
    int v = ace && hard + 10 <= 21 ? hard + 10 : hard;
    if (v >= 17) {
        out[v - 17] += p;
        return;
    }
    int in = d.total - (exclude ? d.n[exclude] : 0);
    for (int c = 1; c <= 10; c++) {
        if (c == exclude || d.n[c] == 0) continue;
        double q = p * d.n[c] / in;
        d.n[c]--, d.total--;
        dealerdraw(d, hard + c, ace || c == 1, q, out, 0);
        d.n[c]++, d.total++;
    }
}

std::unordered_map<std::uint64_t, std::array<double, 6>> dealers;
std::unordered_map<std::uint64_t, double> hits;
std::unordered_map<std::uint64_t, int> plays;

const std::array<double, 6>& dealerends(const int r[], int n, int up, int gone) {
    auto k = key(r, n, up, gone);
    auto it = dealers.find(k);
    if (it != dealers.end()) return it->second;
    Deck d = deckless(r, n, up, gone);
    double out[6] = {0};
    dealerdraw(d, up, up == 1, 1.0, out, holenot(up));
    std::array<double, 6> a;
    for (int i = 0; i < 6; i++) a[i] = out[i];
    return dealers[k] = a;
}

// The best of standing and hitting for a hand that may go on drawing.
double evbest(const int r[], int n, int up, int gone) {
    double s = bjevstand(r, n, up, gone);
    if (n >= 5 || total(r, n) >= 21) return s;
    double h = bjevhit(r, n, up, gone);
    return h > s ? h : s;
}

} // namespace

double bjevstand(const int r[], int n, int up, int gone) {
    int t = total(r, n);
    if (t > 21) return -1;
    const auto& e = dealerends(r, n, up, gone);
    double ev = e[5];
    for (int v = 17; v <= 21; v++) ev += v < t ? e[v - 17] : v > t ? -e[v - 17] : 0;
    return ev;
}

// The hand with one more card from the deck it sees, valued by `after` (which values a bust too).
static double drawone(const int r[], int n, int up, int gone,
                      double (*after)(const int r[], int n, int up, int gone)) {
    Deck d = deckless(r, n, up, gone);
    int next[6];
    for (int i = 0; i < n; i++) next[i] = r[i];
    double ev = 0;
    for (int c = 1; c <= 10; c++) {
        if (d.n[c] == 0) continue;
        next[n] = c;
        ev += after(next, n + 1, up, gone) * nextcard(d, c, holenot(up));
    }
    return ev;
}

double bjevhit(const int r[], int n, int up, int gone) {
    auto k = key(r, n, up, gone);
    auto it = hits.find(k);
    if (it != hits.end()) return it->second;
    return hits[k] = drawone(r, n, up, gone, evbest);
}

double bjevdouble(const int r[], int n, int up) {
    return 2 * drawone(r, n, up, 0, bjevstand);
}

// Two hands, each the pair's rank and one more card, played on without a double or another
// split; Aces take their one card and stand. Each hand is worked out alone.
double bjevsplit(int rank, int up) {
    int one[1] = {rank};
    return 2 * drawone(one, 1, up, rank, rank == 1 ? bjevstand : evbest);
}

int bjhint(int pl, int h) {
    int c[5], r[5];
    int n = bjcardsof(pl, h, c);
    for (int i = 0; i < n; i++) r[i] = bjvalue(c[i]);
    int up = bjvalue(place[1].cardnum);
    int gone = 0;
    if (bjhands[pl] == 2) gone = bjvalue(place[bjplace(pl, 1 - h, 0)].cardnum);
    int dbl = bjcandouble(pl, h), spl = bjcansplit(pl, h);
    if (n >= 5 || total(r, n) >= 21) return 'S';
    auto k = key(r, n, up, gone, 1 + dbl + 2 * spl);
    auto it = plays.find(k);
    if (it != plays.end()) return it->second;
    // Ties go to the plainer play.
    int best = 'S';
    double ev = bjevstand(r, n, up, gone);
    double hit = bjevhit(r, n, up, gone);
    if (hit > ev) best = 'H', ev = hit;
    if (dbl) {
        double v = bjevdouble(r, n, up);
        if (v > ev) best = 'D', ev = v;
    }
    if (spl && bjevsplit(r[0], up) > ev) best = 'P';
    return plays[k] = best;
}

int bjinshint(int pl) {
    int c[5], r[5];
    int n = bjcardsof(pl, 0, c);
    for (int i = 0; i < n; i++) r[i] = bjvalue(c[i]);
    Deck d = deckless(r, n, bjvalue(place[1].cardnum), 0);
    // Insurance wins twice its stake when the hole card is a ten-card.
    double ev = 2.0 * d.n[10] / d.total - (1.0 - (double)d.n[10] / d.total);
    return ev > 0 ? 'I' : 'N';
}
