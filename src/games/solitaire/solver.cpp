// Solitaire's solver: a depth-first search over positions with every card known, with the safe
// moves to the foundations made without choice, the stock's cards reached by as many turns as
// they need taken as one move, and a table of the positions already searched (the columns'
// order does not count) so that none is searched twice.
#include "games/solitaire/solver.h"

#include <algorithm>
#include <cstring>

#include "games/solitaire/rules.h"
#include "table/table.h"

namespace {

// The search's own position: small and flat, so that a move copies it.
struct spos {
    std::uint8_t cards[7][20]; // each column bottom first: its face-down cards, then face-up
    std::uint8_t len[7];
    std::uint8_t down[7];
    std::uint8_t home[4];
    // The stock and waste as one row: the waste bottom to top, then the stock from its next card
    // on; the first w cards are the waste. A turn moves w on by the draw count.
    std::uint8_t talon[24];
    std::uint8_t n, w;
    std::int8_t redeals; // -1 without limit
};

// A move of the search; a stock card is reached by turning (and perhaps one turn-over) first.
struct smove {
    std::uint8_t kind; // solvmove::kind_t, without turn and redeal
    std::uint8_t from, to, cards;
    std::uint8_t at;     // the stock card's place in the talon row
    std::uint8_t redeal; // reached only after turning the waste over
    int order;           // the search tries the higher first
};

bool fits(std::uint8_t c, std::uint8_t on) {
    return solrank(on) == solrank(c) + 1 && solred(on) != solred(c);
}

// A card whose every possible use in the columns is gone can go home at once: both foundations
// of the other colour hold the rank below it, so nothing is left to put on it, and the other
// foundation of its colour holds two below, so nothing put on those cards needs it either.
bool safehome(const spos& s, std::uint8_t c) {
    int r = solrank(c), su = solsuit(c);
    if (s.home[su] != r - 1) return false;
    if (r <= 2) return true;
    int red = solred(c);
    for (int t = 0; t < 4; t++) {
        if (t == su) continue;
        int tred = t == 1 || t == 2;
        if (tred != red && s.home[t] < r - 1) return false;
        if (tred == red && s.home[t] < r - 2) return false;
    }
    return true;
}

int tophome(const spos& s, std::uint8_t c) {
    return s.home[solsuit(c)] == solrank(c) - 1;
}

// The places of the talon row whose card can be played: the waste's top as it is, each card the
// turns reach on the way through the stock, and after one turn-over each card reached again.
int reachable(const spos& s, int draw, std::uint8_t at[], std::uint8_t redealt[]) {
    int k = 0;
    if (s.w > 0) {
        at[k] = s.w - 1;
        redealt[k++] = 0;
    }
    for (int w = s.w; w < s.n;) {
        w = std::min<int>(s.n, w + draw);
        at[k] = std::uint8_t(w - 1);
        redealt[k++] = 0;
    }
    if (s.redeals != 0) {
        for (int w = 0; w < s.n;) {
            w = std::min<int>(s.n, w + draw);
            bool seen = false;
            for (int i = 0; i < k && !seen; i++) seen = at[i] == w - 1;
            if (!seen) {
                at[k] = std::uint8_t(w - 1);
                redealt[k++] = 1;
            }
        }
    }
    return k;
}

void takefromtalon(spos& s, int at, int redealt) {
    if (redealt && s.redeals > 0) s.redeals--;
    std::memmove(s.talon + at, s.talon + at + 1, std::size_t(s.n - at - 1));
    s.n--;
    s.w = std::uint8_t(at);
}

void turnup(spos& s, int c) {
    if (s.down[c] == s.len[c] && s.down[c] > 0) s.down[c]--;
}

void apply(spos& s, const smove& m) {
    switch (m.kind) {
    case solvmove::waste_to_home: {
        std::uint8_t c = s.talon[m.at];
        takefromtalon(s, m.at, m.redeal);
        s.home[solsuit(c)]++;
        break;
    }
    case solvmove::waste_to_column: {
        std::uint8_t c = s.talon[m.at];
        takefromtalon(s, m.at, m.redeal);
        s.cards[m.to][s.len[m.to]++] = c;
        break;
    }
    case solvmove::column_to_home: {
        std::uint8_t c = s.cards[m.from][--s.len[m.from]];
        s.home[solsuit(c)]++;
        turnup(s, m.from);
        break;
    }
    case solvmove::column_to_column: {
        int first = s.len[m.from] - m.cards;
        std::memcpy(&s.cards[m.to][s.len[m.to]], &s.cards[m.from][first], m.cards);
        s.len[m.to] = std::uint8_t(s.len[m.to] + m.cards);
        s.len[m.from] = std::uint8_t(first);
        turnup(s, m.from);
        break;
    }
    case solvmove::home_to_column: {
        int su = m.from;
        s.cards[m.to][s.len[m.to]++] = std::uint8_t(su * 13 + s.home[su] - 1);
        s.home[su]--;
        break;
    }
    }
}

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// The position's key: the columns as a set (their order changes nothing), the foundations and
// the talon with its place and turn-overs left. Drawing one card at a time without a limit on
// turn-overs, every card of the stock and waste can be reached from any place, so the place
// does not count then.
std::uint64_t key(const spos& s, int draw) {
    std::uint64_t cols[7];
    for (int c = 0; c < 7; c++) {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ (std::uint64_t(s.down[c]) << 8) ^ s.len[c];
        for (int i = 0; i < s.len[c]; i++) h = h * 0x100000001b3ULL + s.cards[c][i] + 1;
        cols[c] = mix(h);
    }
    std::sort(cols, cols + 7);
    std::uint64_t h = 0;
    for (int c = 0; c < 7; c++) h = mix(h ^ cols[c]);
    h = mix(h ^ (std::uint64_t(s.home[0]) | std::uint64_t(s.home[1]) << 8 |
                 std::uint64_t(s.home[2]) << 16 | std::uint64_t(s.home[3]) << 24 |
                 std::uint64_t(draw == 1 && s.redeals < 0 ? 0 : s.w) << 32 |
                 std::uint64_t(std::uint8_t(s.redeals)) << 40));
    std::uint64_t t = 0;
    for (int i = 0; i < s.n; i++) t = t * 0x100000001b3ULL + s.talon[i] + 1;
    return mix(h ^ mix(t + s.n));
}

// The positions searched: an open-addressed set of keys (0 stands for an empty slot).
class keyset {
  public:
    explicit keyset(std::size_t want) {
        std::size_t n = 1024;
        while (n < want * 2) n *= 2;
        slots_.assign(n, 0);
    }
    // 1 when the key was new.
    int insert(std::uint64_t k) {
        if (k == 0) k = 1;
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = std::size_t(k) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == k) return 0;
            if (slots_[i] == 0) {
                slots_[i] = k;
                return 1;
            }
        }
    }

  private:
    std::vector<std::uint64_t> slots_;
};

struct search {
    int draw;
    long budget;
    long nodes = 0;
    bool outofbudget = false;
    keyset seen;
    search(int d, long b) : draw(d), budget(b), seen(std::size_t(b) + 64) {}
    std::vector<smove> path; // the moves of the line being tried, safe moves among them

    int done(const spos& s) const {
        return s.home[0] == 13 && s.home[1] == 13 && s.home[2] == 13 && s.home[3] == 13;
    }

    // Makes every safe move home; each goes on the path.
    void safemoves(spos& s) {
        for (bool moved = true; moved;) {
            moved = false;
            for (int c = 0; c < 7; c++)
                if (s.len[c] > s.down[c] && safehome(s, s.cards[c][s.len[c] - 1])) {
                    smove m{solvmove::column_to_home, std::uint8_t(c), 0, 1, 0, 0, 0};
                    apply(s, m);
                    path.push_back(m);
                    moved = true;
                }
            if (s.w > 0 && safehome(s, s.talon[s.w - 1])) {
                smove m{solvmove::waste_to_home, 0, 0, 1, std::uint8_t(s.w - 1), 0, 0};
                apply(s, m);
                path.push_back(m);
                moved = true;
            }
        }
    }

    // With no card face down and none in the stock or waste, the deal is won: the lowest card
    // left is always on top of its column and next on its foundation.
    bool open(const spos& s) const {
        if (s.n != 0) return false;
        for (int c = 0; c < 7; c++)
            if (s.down[c]) return false;
        return true;
    }
    void finish(spos& s) {
        while (!done(s)) {
            int best = -1;
            for (int c = 0; c < 7; c++)
                if (s.len[c] && tophome(s, s.cards[c][s.len[c] - 1])) best = c;
            smove m{solvmove::column_to_home, std::uint8_t(best), 0, 1, 0, 0, 0};
            apply(s, m);
            path.push_back(m);
        }
    }

    int moves(const spos& s, smove out[]) const {
        int k = 0;
        bool kingwaiting = false; // a King somewhere that an empty column would help
        std::uint8_t at[64], redealt[64];
        int nt = reachable(s, draw, at, redealt);
        for (int i = 0; i < nt; i++) kingwaiting |= solrank(s.talon[at[i]]) == 13;
        for (int c = 0; c < 7; c++)
            for (int i = s.down[c]; i < s.len[c]; i++)
                if (solrank(s.cards[c][i]) == 13 && i > 0) kingwaiting = true;

        for (int c = 0; c < 7; c++) {
            if (s.len[c] == s.down[c]) continue;
            std::uint8_t topc = s.cards[c][s.len[c] - 1];
            int uncovers = s.len[c] - 1 == s.down[c] && s.down[c] > 0;
            if (tophome(s, topc))
                out[k++] = {solvmove::column_to_home,       std::uint8_t(c), 0, 1, 0, 0,
                            900 + 50 * uncovers + s.down[c]};
            for (int i = s.down[c]; i < s.len[c]; i++) {
                std::uint8_t x = s.cards[c][i];
                int whole = i == s.down[c];
                for (int d = 0; d < 7; d++) {
                    if (d == c) continue;
                    int ok = s.len[d] == 0 ? solrank(x) == 13 && i > 0
                                           : fits(x, s.cards[d][s.len[d] - 1]);
                    if (!ok) continue;
                    int order;
                    if (whole && s.down[c] > 0)
                        order = 800 + s.down[c];
                    else if (whole)
                        order = kingwaiting ? 500 : 100;
                    // Part of a run moves only to send the card it uncovers home: the card under
                    // it and the card it goes onto are of one rank and colour, so for anything
                    // else either serves as well as the other.
                    else if (tophome(s, s.cards[c][i - 1]))
                        order = 700;
                    else
                        continue;
                    if (s.len[d] == 0 && !whole) order -= 20;
                    out[k++] = {solvmove::column_to_column,
                                std::uint8_t(c),
                                std::uint8_t(d),
                                std::uint8_t(s.len[c] - i),
                                0,
                                0,
                                order};
                    if (s.len[d] == 0) break; // one empty column is as good as another
                }
            }
        }
        for (int i = 0; i < nt; i++) {
            std::uint8_t x = s.talon[at[i]];
            int cost = redealt[i] ? 30 : 0;
            if (tophome(s, x))
                out[k++] = {solvmove::waste_to_home, 0, 0, 1, at[i], redealt[i], 850 - cost};
            for (int d = 0; d < 7; d++) {
                int ok = s.len[d] == 0 ? solrank(x) == 13 : fits(x, s.cards[d][s.len[d] - 1]);
                if (!ok) continue;
                out[k++] = {solvmove::waste_to_column,
                            0,
                            std::uint8_t(d),
                            1,
                            at[i],
                            redealt[i],
                            600 - cost};
                if (s.len[d] == 0) break;
            }
        }
        for (int su = 0; su < 4; su++) {
            if (s.home[su] < 3) continue; // an Ace or a Two back out holds nothing of use
            std::uint8_t x = std::uint8_t(su * 13 + s.home[su] - 1);
            for (int d = 0; d < 7; d++) {
                int ok = s.len[d] == 0 ? 0 : fits(x, s.cards[d][s.len[d] - 1]);
                if (ok)
                    out[k++] = {
                        solvmove::home_to_column, std::uint8_t(su), std::uint8_t(d), 1, 0, 0, 10};
            }
        }
        // Few moves: an insertion sort, stable, without the allocation of a library sort.
        for (int i = 1; i < k; i++) {
            smove m = out[i];
            int j = i;
            for (; j > 0 && out[j - 1].order < m.order; j--) out[j] = out[j - 1];
            out[j] = m;
        }
        return k;
    }

    // 1 won (the path holds the line), 0 not from here.
    int dfs(spos s) {
        std::size_t mark = path.size();
        safemoves(s);
        if (open(s)) {
            finish(s);
            return 1;
        }
        if (!seen.insert(key(s, draw))) {
            path.resize(mark);
            return 0;
        }
        if (++nodes > budget) {
            outofbudget = true;
            path.resize(mark);
            return 0;
        }
        smove ms[512];
        int k = moves(s, ms);
        for (int i = 0; i < k; i++) {
            spos t = s;
            apply(t, ms[i]);
            path.push_back(ms[i]);
            if (dfs(t)) return 1;
            path.pop_back();
            if (outofbudget) break;
        }
        path.resize(mark);
        return 0;
    }
};

spos packed(const solposition& p) {
    spos s{};
    for (int c = 0; c < 7; c++) {
        s.down[c] = std::uint8_t(p.down[c].size());
        s.len[c] = 0;
        for (solcard x : p.down[c]) s.cards[c][s.len[c]++] = x;
        for (solcard x : p.up[c]) s.cards[c][s.len[c]++] = x;
    }
    for (int su = 0; su < 4; su++) s.home[su] = std::uint8_t(p.home[su]);
    s.n = 0;
    for (solcard x : p.waste) s.talon[s.n++] = x;
    s.w = s.n;
    for (solcard x : p.stock) s.talon[s.n++] = x;
    s.redeals = std::int8_t(p.redeals < 0 ? -1 : p.redeals);
    return s;
}

} // namespace

// A search move becomes the player's moves: the turns (and turn-over) that bring the card to
// the waste's top, then the move itself.
static void expand(const solposition& start, const std::vector<smove>& path, int draw,
                   std::vector<solvmove>& line) {
    spos s = packed(start);
    for (const smove& m : path) {
        if (m.kind == solvmove::waste_to_home || m.kind == solvmove::waste_to_column) {
            if (m.redeal) {
                while (s.w < s.n) {
                    s.w = std::uint8_t(std::min<int>(s.n, s.w + draw));
                    line.push_back({solvmove::turn});
                }
                s.w = 0;
                line.push_back({solvmove::redeal});
            }
            while (s.w == 0 || s.w - 1 != m.at) {
                s.w = std::uint8_t(std::min<int>(s.n, s.w + draw));
                line.push_back({solvmove::turn});
            }
        }
        line.push_back({solvmove::kind_t(m.kind), m.from, m.to, m.cards});
        apply(s, m);
    }
}

solresult solve(const solposition& start, long budget) {
    solresult r;
    search se(start.draw == 3 ? 3 : 1, budget);
    spos s = packed(start);
    int won = se.dfs(s);
    r.nodes = se.nodes;
    if (won) {
        r.verdict = solresult::won;
        expand(start, se.path, se.draw, r.line);
    } else {
        r.verdict = se.outofbudget ? solresult::undecided : solresult::lost;
    }
    return r;
}

solposition soldeal(const solcard deck[52], int draw, int redeals) {
    solposition p;
    int k = 0;
    for (int c = 0; c < 7; c++) {
        for (int i = 0; i < c; i++) p.down[c].push_back(deck[k++]);
        p.up[c].push_back(deck[k++]);
    }
    while (k < 52) p.stock.push_back(deck[k++]);
    p.draw = draw;
    p.redeals = redeals;
    return p;
}

static solcard solcardofnum(int k) {
    return solcardof(cards[k].suit, cards[k].number);
}

solposition soltable(int draw, int redeals) {
    solposition p;
    for (int c = 0; c < 7; c++)
        for (int row = 1; row <= sollast(c + 1); row++) {
            const placerec& q = place[solplace(c + 1, row)];
            (q.quality == 2 ? p.down[c] : p.up[c]).push_back(solcardofnum(q.cardnum));
        }
    for (int f = solfirstfoundation; f < solfirstfoundation + 4; f++)
        if (int k = place[f].cardnum; k != 0) p.home[cards[k].suit - 1] = cards[k].number;
    for (int i = 1; i <= top; i++) p.waste.push_back(solcardofnum(pile[i]));
    for (int i = top + 1; i <= count; i++) p.stock.push_back(solcardofnum(pile[i]));
    p.draw = draw;
    p.redeals = redeals;
    return p;
}

int solvwon(const solposition& p) {
    return p.home[0] == 13 && p.home[1] == 13 && p.home[2] == 13 && p.home[3] == 13;
}

// The rules as a player meets them, one move at a time, for checking a line.
int solvplay(solposition& p, const solvmove& m) {
    auto fitsup = [](solcard c, const std::vector<solcard>& col) {
        return col.empty() ? solrank(c) == 13 : fits(c, col.back());
    };
    auto uncover = [&](int c) {
        if (p.up[c].empty() && !p.down[c].empty()) {
            p.up[c].push_back(p.down[c].back());
            p.down[c].pop_back();
        }
    };
    auto col = [](int c) { return c >= 0 && c < 7; };
    switch (m.kind) {
    case solvmove::turn: {
        if (p.stock.empty()) return 0;
        for (int i = 0; i < p.draw && !p.stock.empty(); i++) {
            p.waste.push_back(p.stock.front());
            p.stock.erase(p.stock.begin());
        }
        return 1;
    }
    case solvmove::redeal:
        if (!p.stock.empty() || p.waste.empty() || p.redeals == 0) return 0;
        if (p.redeals > 0) p.redeals--;
        p.stock = p.waste;
        p.waste.clear();
        return 1;
    case solvmove::waste_to_home: {
        if (p.waste.empty()) return 0;
        solcard c = p.waste.back();
        if (p.home[solsuit(c)] != solrank(c) - 1) return 0;
        p.waste.pop_back();
        p.home[solsuit(c)]++;
        return 1;
    }
    case solvmove::waste_to_column: {
        if (p.waste.empty() || !col(m.to) || !fitsup(p.waste.back(), p.up[m.to]) ||
            (p.up[m.to].empty() && !p.down[m.to].empty()))
            return 0;
        p.up[m.to].push_back(p.waste.back());
        p.waste.pop_back();
        return 1;
    }
    case solvmove::column_to_home: {
        if (!col(m.from) || p.up[m.from].empty()) return 0;
        solcard c = p.up[m.from].back();
        if (p.home[solsuit(c)] != solrank(c) - 1) return 0;
        p.up[m.from].pop_back();
        p.home[solsuit(c)]++;
        uncover(m.from);
        return 1;
    }
    case solvmove::column_to_column: {
        if (!col(m.from) || !col(m.to) || m.from == m.to || m.cards < 1 ||
            m.cards > int(p.up[m.from].size()))
            return 0;
        std::vector<solcard>& a = p.up[m.from];
        std::vector<solcard>& b = p.up[m.to];
        solcard head = a[a.size() - std::size_t(m.cards)];
        if (!fitsup(head, b) || (b.empty() && !p.down[m.to].empty())) return 0;
        b.insert(b.end(), a.end() - m.cards, a.end());
        a.erase(a.end() - m.cards, a.end());
        uncover(m.from);
        return 1;
    }
    case solvmove::home_to_column: {
        if (m.from < 0 || m.from > 3 || !col(m.to) || p.home[m.from] == 0) return 0;
        solcard c = solcard(m.from * 13 + p.home[m.from] - 1);
        if (!fitsup(c, p.up[m.to]) || (p.up[m.to].empty() && !p.down[m.to].empty())) return 0;
        p.up[m.to].push_back(c);
        p.home[m.from]--;
        return 1;
    }
    }
    return 0;
}
