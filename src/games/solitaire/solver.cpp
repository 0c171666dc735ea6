// Solitaire's solver, its second room: a depth-first search over the positions of Klondike as
// the first room (klondike.h) gives them, with a table of the positions already searched (the
// columns' order does not count) so that none is searched twice, within a budget of positions;
// and the solver's answer as the player's moves.
#include "games/solitaire/solver.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "games/solitaire/klondike.h"
#include "games/solitaire/rules.h"
#include "platform/pc.h"
#include "table/table.h"

namespace {

using namespace klondike;

// The positions searched, by their two hashes (96 bits in all, so that two positions taken
// for one are not to be feared): an open-addressed table kept from one search to the next (a
// search empties only the slots it filled). The hashes leave out the talon's place and the
// turn-overs left; each entry keeps, in the second hash's low 32 bits, the places at which the
// position was searched (a set: drawing three, places apart by other than three do not reach
// each other) with one count of turn-overs, and a position that one of those reaches by turning
// cards alone (and perhaps a turn-over) is not searched again: whatever it can do, the other
// could. A position searched with another count starts the set again; no line comes back to a
// position with another place or count, since only taking a card from the talon moves the
// place for good, and that changes the talon. The turn-overs left are kept as 1 + their number
// (more than 24 count as 24: with at most 24 cards in the talon, a turn-over is of use only
// after a card was played from it, so more than 24 are never used), 31 without a limit; 0 marks
// an empty slot.
class postable {
  public:
    postable() = default;
    postable(const postable&) = delete;
    postable& operator=(const postable&) = delete;
    ~postable() { pc::free_large_block(slots_); }
    void begin(long budget, int draw) {
        for (std::uint32_t i : filled_) slots_[i] = {0, 0};
        filled_.clear();
        std::size_t n = std::size_t(1) << 16;
        while (n < std::size_t(budget) * 2 + 64) n *= 2;
        if (n > size_) {
            // A fresh block is zeroed: every slot empty.
            pc::free_large_block(slots_);
            slots_ = static_cast<slot*>(pc::large_block(n * sizeof(slot)));
            if (slots_ == nullptr) throw std::bad_alloc();
            size_ = n;
        }
        mask_ = size_ - 1;
        draw_ = draw;
    }
    void prefetch(std::uint64_t h) const { __builtin_prefetch(&slots_[std::size_t(h) & mask_]); }
    // 1 when the position is to be searched: new, or not reached by turning from the one
    // searched before.
    int visit(std::uint64_t h, std::uint64_t g, int w, int n, int redeals) {
        const std::uint64_t k = g & ~low;
        const int left = redeals < 0 ? 31 : std::min(redeals, 24) + 1;
        for (std::size_t i = std::size_t(h) & mask_;; i = (i + 1) & mask_) {
            slot& e = slots_[i];
            if (e.g == 0) {
                e = {h, k | std::uint64_t(1) << (w + 5) | std::uint64_t(left)};
                filled_.push_back(std::uint32_t(i));
                return 1;
            }
            if (e.h == h && (e.g & ~low) == k) {
                const int l1 = int(e.g & 31);
                const std::uint32_t places = std::uint32_t(e.g >> 5) & ((1u << 25) - 1);
                for (std::uint32_t b = places; b != 0; b &= b - 1)
                    if (reaches(__builtin_ctz(b), l1, w, left, n)) return 0;
                e.g = k | std::uint64_t((left == l1 ? places : 0) | 1u << w) << 5 |
                      std::uint64_t(left);
                return 1;
            }
        }
    }

  private:
    static constexpr std::uint64_t low = 0xffffffffULL; // the places and turn-overs of an entry
    // Turning alone takes the talon's place from a on to b. The draw is 1 or 3: a remainder by
    // the constant 3 is a multiplication, where one by draw_ would be a division.
    bool turns(int a, int b, int n) const {
        return b >= a && (draw_ == 1 || (b - a) % 3 == 0 || b == n);
    }
    // The place w1 with l1 turn-overs left reaches w2 with l2 left by turning, perhaps with a
    // turn-over (which starts again from the place 0).
    bool reaches(int w1, int l1, int w2, int l2, int n) const {
        if (l1 >= l2 && turns(w1, w2, n)) return true;
        int after = l1 == 31 ? 31 : l1 - 1;
        return l1 > 1 && n > 0 && after >= l2 && turns(0, w2, n);
    }
    struct slot {
        std::uint64_t h, g;
    };
    slot* slots_ = nullptr; // size_ slots, a power of two, on large pages where there are any
    std::size_t size_ = 0;
    std::vector<std::uint32_t> filled_;
    std::size_t mask_ = 0;
    int draw_ = 1; // 1 or 3, as the search draws
};

postable& positions() {
    static thread_local postable t;
    return t;
}

// The search: the rules of the first room, the table of positions and the budget.
struct search : rules {
    long budget;
    long nodes = 0;
    bool outofbudget = false;
    postable& seen;
    search(int d, bool any, long b, const moveorder& o = turnsfirst)
        : rules(d, any, o), budget(b), seen(positions()) {
        seen.begin(b, d);
    }

    static std::uint64_t pendingkey(std::uint64_t pending, std::uint64_t k) {
        if (pending == 0) return 0;
        std::uint64_t x = pending * k;
        return x ^ (x >> 29) ^ (x >> 47);
    }

    // The position's two hashes as the table keeps them, with its cards pending.
    static std::uint64_t keyh(const spos& s, std::uint64_t pending) {
        return s.h ^ pendingkey(pending, 0x9e3779b97f4a7c15ULL);
    }
    static std::uint64_t keyg(const spos& s, std::uint64_t pending) {
        return s.g ^ pendingkey(pending, 0xc2b2ae3d27d4eb4fULL);
    }

    int visit(const spos& s, std::uint64_t pending) {
        return seen.visit(keyh(s, pending), keyg(s, pending), s.w, s.n, s.redeals);
    }

    // The verdict of a search from `from` (its own copy, which the search changes); when won,
    // `path` holds the line.
    solresult::verdict_t run(spos from) {
        if (dfs(from, 0, 0, 0)) return solresult::won;
        return outofbudget ? solresult::undecided : solresult::lost;
    }

    // 1 won (the path holds the line), 0 not from here. `exempt`: the cards that the moves
    // before put down and that may stay (see safemoves); `pending`: the cards brought for a
    // use not made yet; `clean`: the cards at the waste's bottom that the position before
    // had there too and did not find buried (see buried). The search's own copy of the
    // position: the safe moves change it.
    int dfs(spos& s, std::uint64_t exempt, std::uint64_t pending, int clean) {
        std::size_t mark = path.size();
        if (mayhome(s, exempt)) safemoves(s, exempt);
        if (open(s)) {
            finish(s);
            return 1;
        }
        if (!worthsearching(s, pending, clean)) {
            path.resize(mark);
            return 0;
        }
        std::size_t base = tries.size();
        int k = moves(s);
        if (pending != 0) k = keepfor(s, base, k, pending);
        // The next positions are made before the one in hand is searched, and their places in
        // the table fetched meanwhile: most positions are found there at once. Two ahead, in
        // turn with the one searched: one ahead is often too soon for the fetch.
        constexpr int ahead = 2;
        spos child[ahead + 1];
        std::uint64_t childpending[ahead + 1]; // the cards pending after the move
        auto make = [&](int i) {
            const smove& m = tries[base + std::size_t(i)];
            spos& t = child[i % (ahead + 1)];
            t = s;
            apply(t, m);
            childpending[i % (ahead + 1)] = after(s, m, pending);
            seen.prefetch(keyh(t, childpending[i % (ahead + 1)]));
        };
        for (int i = 0; i < k && i < ahead; i++) make(i);
        for (int i = 0; i < k; i++) {
            smove m = tries[base + std::size_t(i)];
            if (i + ahead < k) make(i + ahead);
            const std::size_t before = path.size();
            online(s, m);
            // The cards pending stay, and the card the move puts down stays for the next.
            const std::uint64_t now = childpending[i % (ahead + 1)];
            if (dfs(child[i % (ahead + 1)], now | putdown(s, m), now, keptwaste(s, m))) return 1;
            path.resize(before);
            if (outofbudget) break;
        }
        tries.resize(base);
        path.resize(mark);
        return 0;
    }

    // Whether the position is to be searched: not searched before (as the table knows it),
    // within the budget, and not lost at once by a card buried in the waste.
    bool worthsearching(const spos& s, std::uint64_t pending, int clean) {
        if (!visit(s, pending)) return false;
        if (++nodes > budget) {
            outofbudget = true;
            return false;
        }
        return !(s.redeals == 0 && buried(s, clean));
    }

    // The move goes on the line as the player's moves of the search: a column emptied for a King
    // as its two moves.
    void online(const spos& s, const smove& m) {
        if (m.kind == emptyforking) {
            smove run, king;
            kingparts(s, m, run, king);
            path.push_back(run);
            path.push_back(king);
        } else {
            path.push_back(m);
        }
    }
};

} // namespace

// The search's line as the player's moves.
static void expand(const solposition& start, const std::vector<smove>& path, int draw,
                   std::vector<solvmove>& line) {
    spos s = packed(start);
    for (const smove& m : path) playermoves(s, m, draw, line);
}

// A search in two tries: first `quick` positions taking from the talon first, which wins many
// deals that the steady order takes long over, then the steady order with what is left of the
// budget. The verdict, the positions searched by both and, when won, the line in `path`.
struct decided {
    solresult::verdict_t verdict;
    long nodes;
    std::vector<smove> path;
};
static decided decide(const spos& s, int draw, bool anycard, long budget, long quick) {
    long spent = 0;
    if (quick > 0) {
        search first(draw, anycard, quick, talonfirst);
        const solresult::verdict_t v = first.run(s);
        if (v != solresult::undecided) return {v, first.nodes, std::move(first.path)};
        spent = first.nodes;
    }
    search steady(draw, anycard, budget - spent);
    const solresult::verdict_t v = steady.run(s);
    return {v, spent + steady.nodes, std::move(steady.path)};
}

solresult solve(const solposition& start, long budget) {
    solresult r;
    const int draw = start.draw == 3 ? 3 : 1;
    const bool anycard = draw == 1 && start.redeals < 0;
    spos s = packed(start);
    if (blocked(s)) {
        r.verdict = solresult::lost;
        return r;
    }
    // Drawing one card at a time without a limit on turn-overs, a player can do all that the
    // other rules allow, and more: a deal lost that way is lost under any rules, and that
    // search is the smallest. It may take half the budget drawing three without limits, where
    // most lost deals are lost that way too, and a quarter in betting mode, where few are. It
    // tells something only when it proves the deal lost, so its quick try is short: most deals
    // it wins are won at once, in one order or the other.
    const bool unlimited = start.redeals < 0;
    if (!anycard) {
        spos any = s;
        any.redeals = -1;
        const decided relaxed = decide(any, 1, true, budget / (unlimited ? 2 : 4), 1000);
        r.nodes = relaxed.nodes;
        if (relaxed.verdict == solresult::lost) {
            r.verdict = relaxed.verdict;
            return r;
        }
    }
    // Without limits the quick try is longer; with a limit on turn-overs the talon-first order
    // has nothing to win.
    const decided d =
        decide(s, draw, anycard, budget - r.nodes, unlimited ? std::min(budget / 8, 20000L) : 0);
    r.verdict = d.verdict;
    r.nodes += d.nodes;
    if (r.verdict == solresult::won) expand(start, d.path, draw, r.line);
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

std::string solkey(const solposition& p) {
    std::string k;
    auto add = [&k](const std::vector<solcard>& row) {
        k.append(row.begin(), row.end());
        k.push_back(char(0xff));
    };
    for (int c = 0; c < 7; c++) {
        add(p.down[c]);
        add(p.up[c]);
    }
    for (int h : p.home) k.push_back(char(h));
    add(p.waste);
    add(p.stock);
    k.push_back(char(p.redeals));
    return k;
}
