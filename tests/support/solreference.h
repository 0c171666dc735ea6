// A plain search of Solitaire, to check the solver against: every legal move of the table tried
// from every position, depth first, with a table of the exact positions already seen and
// nothing else. No move is made without a choice, none is left out as one that can wait, no
// two positions are taken for one. Slow, and obviously right: "lost" only when every position
// that can be reached from the start was seen.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "games/solitaire/solver.h"
#include "support/cards.h"

namespace kwtest {

struct refresult {
    solresult::verdict_t verdict = solresult::undecided;
    std::vector<solvmove> line; // the winning line from the start, when won
    long positions = 0;         // the distinct positions seen
};

namespace ref {

// A position, flat so that a move copies it.
struct pos {
    std::uint8_t cards[7][20]; // each column bottom first: its face-down cards, then face-up
    std::uint8_t len[7], down[7];
    std::uint8_t home[4];
    std::uint8_t talon[24]; // the waste bottom to top, then the stock, the next card to turn first
    std::uint8_t n, w;      // cards in the talon; the first w are the waste
    std::int8_t redeals;    // turn-overs left, -1 without limit
    std::uint8_t draw;
};

inline int rank(std::uint8_t c) {
    return solrank(c);
}
inline bool fitson(std::uint8_t c, const pos& p, int col) {
    if (p.len[col] == 0) return rank(c) == 13;
    if (p.len[col] == p.down[col]) return false; // a face-down card takes nothing
    std::uint8_t t = p.cards[col][p.len[col] - 1];
    return rank(t) == rank(c) + 1 && solred(t) != solred(c);
}
inline bool fitshome(std::uint8_t c, const pos& p) {
    return p.home[solsuit(c)] == rank(c) - 1;
}
inline void uncover(pos& p, int col) {
    if (p.len[col] == p.down[col] && p.down[col] > 0) p.down[col]--;
}
inline void takewaste(pos& p) {
    for (int i = p.w - 1; i + 1 < p.n; i++) p.talon[i] = p.talon[i + 1];
    p.n--;
    p.w--;
}

// Whether the table's rules allow the move.
inline bool legal(const pos& p, const solvmove& m) {
    switch (m.kind) {
    case solvmove::turn:
        return p.w < p.n;
    case solvmove::redeal:
        return p.w == p.n && p.n > 0 && p.redeals != 0;
    case solvmove::waste_to_home:
        return p.w > 0 && fitshome(p.talon[p.w - 1], p);
    case solvmove::waste_to_column:
        return p.w > 0 && fitson(p.talon[p.w - 1], p, m.to);
    case solvmove::column_to_home:
        return p.len[m.from] > p.down[m.from] && fitshome(p.cards[m.from][p.len[m.from] - 1], p);
    case solvmove::column_to_column: {
        const int a = m.from, b = m.to;
        if (a == b || m.cards < 1 || m.cards > p.len[a] - p.down[a] || p.len[b] + m.cards > 20)
            return false;
        return fitson(p.cards[a][p.len[a] - m.cards], p, b);
    }
    case solvmove::home_to_column:
        return p.home[m.from] > 0 && fitson(solver_card(Suit(m.from + 1), p.home[m.from]), p, m.to);
    }
    return false;
}

// Makes a legal move.
inline void make(pos& p, const solvmove& m) {
    switch (m.kind) {
    case solvmove::turn:
        p.w = std::uint8_t(p.w + std::min<int>(p.draw, p.n - p.w));
        break;
    case solvmove::redeal:
        if (p.redeals > 0) p.redeals--;
        p.w = 0;
        break;
    case solvmove::waste_to_home:
        p.home[solsuit(p.talon[p.w - 1])]++;
        takewaste(p);
        break;
    case solvmove::waste_to_column:
        p.cards[m.to][p.len[m.to]++] = p.talon[p.w - 1];
        takewaste(p);
        break;
    case solvmove::column_to_home:
        p.home[solsuit(p.cards[m.from][--p.len[m.from]])]++;
        uncover(p, m.from);
        break;
    case solvmove::column_to_column: {
        const int a = m.from, b = m.to, first = p.len[a] - m.cards;
        for (int i = first; i < p.len[a]; i++) p.cards[b][p.len[b]++] = p.cards[a][i];
        p.len[a] = std::uint8_t(first);
        uncover(p, a);
        break;
    }
    case solvmove::home_to_column:
        p.cards[m.to][p.len[m.to]++] = solver_card(Suit(m.from + 1), p.home[m.from]);
        p.home[m.from]--;
        break;
    }
}

// Plays a move; false when the table's rules do not allow it.
inline bool play(pos& p, const solvmove& m) {
    if (!legal(p, m)) return false;
    make(p, m);
    return true;
}

inline bool won(const pos& p) {
    return p.home[0] == 13 && p.home[1] == 13 && p.home[2] == 13 && p.home[3] == 13;
}

// The position exactly, as bytes: each column's cards with where the face-down ones end, the
// foundations, the talon with where the waste ends, and the turn-overs left.
inline std::string key(const pos& p) {
    std::string k;
    k.reserve(80);
    for (int c = 0; c < 7; c++) {
        k.push_back(char(p.down[c]));
        k.append(reinterpret_cast<const char*>(p.cards[c]), p.len[c]);
        k.push_back(char(0xff));
    }
    k.append(reinterpret_cast<const char*>(p.home), 4);
    k.push_back(char(p.w));
    k.append(reinterpret_cast<const char*>(p.talon), p.n);
    k.push_back(char(p.redeals));
    return k;
}

// Every move a player may make, the ones that go home first (the order finds wins sooner and
// decides nothing else: every move is tried).
inline void moves(const pos& p, std::vector<solvmove>& out) {
    out.clear();
    auto tryit = [&](const solvmove& m) {
        if (legal(p, m)) out.push_back(m);
    };
    for (int c = 0; c < 7; c++) tryit({solvmove::column_to_home, c, 0, 1});
    tryit({solvmove::waste_to_home, 0, 0, 1});
    for (int c = 0; c < 7; c++)
        for (int n = p.len[c] - p.down[c]; n >= 1; n--)
            for (int d = 0; d < 7; d++) tryit({solvmove::column_to_column, c, d, n});
    for (int d = 0; d < 7; d++) tryit({solvmove::waste_to_column, 0, d, 1});
    tryit({solvmove::turn, 0, 0, 1});
    tryit({solvmove::redeal, 0, 0, 1});
    for (int su = 0; su < 4; su++)
        for (int d = 0; d < 7; d++) tryit({solvmove::home_to_column, su, d, 1});
}

inline pos packed(const solposition& s) {
    pos p{};
    for (int c = 0; c < 7; c++) {
        for (solcard x : s.down[c]) p.cards[c][p.len[c]++] = x;
        p.down[c] = p.len[c];
        for (solcard x : s.up[c]) p.cards[c][p.len[c]++] = x;
    }
    for (int su = 0; su < 4; su++) p.home[su] = std::uint8_t(s.home[su]);
    for (solcard x : s.waste) p.talon[p.n++] = x;
    p.w = p.n;
    for (solcard x : s.stock) p.talon[p.n++] = x;
    p.redeals = std::int8_t(s.redeals < 0 ? -1 : s.redeals);
    p.draw = std::uint8_t(s.draw == 3 ? 3 : 1);
    return p;
}

// The position as the solver's callers see it.
inline solposition unpacked(const pos& p, int draw) {
    solposition s;
    for (int c = 0; c < 7; c++) {
        s.down[c].assign(p.cards[c], p.cards[c] + p.down[c]);
        s.up[c].assign(p.cards[c] + p.down[c], p.cards[c] + p.len[c]);
    }
    for (int su = 0; su < 4; su++) s.home[su] = p.home[su];
    s.waste.assign(p.talon, p.talon + p.w);
    s.stock.assign(p.talon + p.w, p.talon + p.n);
    s.draw = draw;
    s.redeals = p.redeals;
    return s;
}

} // namespace ref

// Searches at most `budget` distinct positions.
inline refresult refsolve(const solposition& start, long budget) {
    struct frame {
        ref::pos p;
        std::vector<solvmove> moves;
        std::size_t next = 0;
    };
    refresult r;
    std::unordered_set<std::string> seen;
    std::vector<frame> stack;
    std::vector<solvmove> line;
    auto enter = [&](const ref::pos& p) {
        if (!seen.insert(ref::key(p)).second) return false;
        r.positions++;
        stack.push_back({p, {}, 0});
        ref::moves(p, stack.back().moves);
        return true;
    };
    const ref::pos first = ref::packed(start);
    if (ref::won(first)) {
        r.verdict = solresult::won;
        return r;
    }
    enter(first);
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.next == f.moves.size()) {
            stack.pop_back();
            if (!line.empty()) line.pop_back();
            continue;
        }
        const solvmove m = f.moves[f.next++];
        ref::pos q = f.p;
        ref::make(q, m);
        if (ref::won(q)) {
            line.push_back(m);
            r.verdict = solresult::won;
            r.line = line;
            return r;
        }
        if (r.positions >= budget) return r; // undecided
        line.push_back(m);
        if (!enter(q)) line.pop_back();
    }
    r.verdict = solresult::lost;
    return r;
}

} // namespace kwtest
