// Solitaire's solver, its first room: Klondike as the search sees it. The position with every
// card known, small and flat so that a move copies it; the moves a line may make, with those
// that can wait left out and those without a choice made at once, each rule with the argument
// that it loses no win; and the quick proofs that a position is lost. The search over these
// positions, its table of positions seen and its budget are the second room (solver.cpp).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "games/solitaire/solver.h"

namespace klondike {

// The search's own position: small and flat, so that a move copies it. h and g are two
// independent hashes of the columns and of the talon's order, kept up to date by each move.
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
    std::uint64_t h, g;
    // As bits, kept up to date by each move too: the cards the foundations take now, the cards
    // in the talon, and the cards face up in the columns, those on top and the lowest.
    std::uint64_t next, intalon, faceup, tops, bottoms;
};

// A move of the search; a stock card is reached by turning (and perhaps one turn-over) first.
struct smove {
    std::uint8_t kind; // solvmove::kind_t, without turn and redeal
    std::uint8_t from, to, cards;
    std::uint8_t at;     // the stock card's place in the talon row
    std::uint8_t redeal; // reached only after turning the waste over
    std::int16_t order;  // the search tries the higher first
    // emptyforking: the King's move that follows, as kind and from (a column, or a suit for
    // home_to_column); a King from the talon is the card at `at`.
    std::uint8_t kingkind = 0, kingfrom = 0;
};

// A run that empties its column, moving onto `to`, with a King then going into the column: the
// one use of the emptied column, made at once.
inline const std::uint8_t emptyforking = 7;

// The hashes of a position: every card of a column is hashed with the card it lies on (or the
// column's bottom) and whether it is face up, and every card of the talon with the card before
// it. That set of pairs is the position, whatever order the columns are in; the foundations
// hold exactly the cards found nowhere else, so they need no hash of their own.
struct zobrist {
    std::uint64_t col[2][53][52][2]; // [hash][card below, 52 the bottom][card][face up]
    std::uint64_t tal[2][53][52];    // [hash][card before, 52 the first][card]
    zobrist() {
        std::uint64_t x = 0x2545f4914f6cdd1dULL;
        auto next = [&x] { // splitmix64: fixed numbers, the same every run
            std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            return z ^ (z >> 31);
        };
        for (auto& a : col)
            for (auto& b : a)
                for (auto& c : b)
                    for (auto& d : c) d = next();
        for (auto& a : tal)
            for (auto& b : a)
                for (auto& c : b) c = next();
    }
};
inline const zobrist z;

inline void hashcol(spos& s, int below, int card, int up) {
    s.h ^= z.col[0][below][card][up];
    s.g ^= z.col[1][below][card][up];
}
inline void hashtal(spos& s, int before, int card) {
    s.h ^= z.tal[0][before][card];
    s.g ^= z.tal[1][before][card];
}
inline int below(const spos& s, int c, int i) {
    return i == 0 ? 52 : s.cards[c][i - 1];
}

// Each card's rank, suit and colour, the two cards that can go on it and the two it can go
// onto, and the lower cards of its suit, looked up: the search asks for them at every step.
struct cardtraits {
    std::uint8_t rank[52], suit[52], red[52];
    std::uint64_t takes[52]; // one rank lower, the other colour, as bits
    std::uint64_t onto[52];  // one rank higher, the other colour
    std::uint64_t lower[52];
    constexpr cardtraits() : rank(), suit(), red(), takes(), onto(), lower() {
        for (int c = 0; c < 52; c++) {
            rank[c] = std::uint8_t(c % 13 + 1);
            suit[c] = std::uint8_t(c / 13);
            red[c] = suit[c] == 1 || suit[c] == 2;
            // Clubs and spades (0 and 3) are black: the other colour is su ^ 1 and su ^ 2.
            for (int t : {suit[c] ^ 1, suit[c] ^ 2}) {
                if (c % 13 > 0) takes[c] |= std::uint64_t(1) << (t * 13 + c % 13 - 1);
                if (c % 13 < 12) onto[c] |= std::uint64_t(1) << (t * 13 + c % 13 + 1);
            }
            lower[c] = ((std::uint64_t(1) << (c % 13)) - 1) << (suit[c] * 13);
        }
    }
};
inline constexpr cardtraits traits;

inline bool fits(std::uint8_t c, std::uint8_t on) {
    return solrank(on) == solrank(c) + 1 && solred(on) != solred(c);
}

// A card whose every possible use in the columns is gone can go home at once: both foundations
// of the other colour hold the rank below it, so nothing is left to put on it, and the other
// foundation of its colour holds two below, so nothing put on those cards needs it either:
// every card that could ever lie on it, and on those in turn, is home already. An Ace or a Two
// is always safe: an Ace goes home from anywhere, so it never needs a Two to lie on. From a
// column this holds whatever the draw and the limit on turn-overs, since the talon stays as it
// is; from the talon, only where taking a card leaves the turns as they were (`homereach`).
// The other foundation of the card's colour is su ^ 3.
inline bool safehome(const spos& s, std::uint8_t c) {
    int r = traits.rank[c], su = traits.suit[c];
    if (s.home[su] != r - 1) return false;
    if (r <= 2) return true;
    return s.home[su ^ 1] >= r - 1 && s.home[su ^ 2] >= r - 1 && s.home[su ^ 3] >= r - 2;
}

// The next card of its suit, with both foundations of the other colour two ranks below it or
// more and the other of its colour three.
inline bool nearsafe(const spos& s, std::uint8_t c) {
    int r = traits.rank[c], su = traits.suit[c];
    if (s.home[su] != r - 1) return false;
    return s.home[su ^ 1] >= r - 2 && s.home[su ^ 2] >= r - 2 && s.home[su ^ 3] >= r - 3;
}

inline int tophome(const spos& s, std::uint8_t c) {
    return int(s.next >> c & 1);
}

// 1 when a card that can go on `x` (one rank lower, the other colour) is in `cards`, a set of
// cards as bits.
inline int takes(std::uint64_t cards, std::uint8_t x) {
    return (cards & traits.takes[x]) != 0;
}

// The Aces, as bits.
inline const std::uint64_t aces =
    1 | std::uint64_t(1) << 13 | std::uint64_t(1) << 26 | std::uint64_t(1) << 39;

// The cards of the other colour one rank above (`up`) or below the cards of `cards`, all at
// once: each colour's cards as one suit's 13 bits, moved one rank, onto the other colour's suits.
template <bool up> inline std::uint64_t othercolour(std::uint64_t cards) {
    const std::uint64_t suit = 0x1fff;
    std::uint64_t red = (cards >> 13 | cards >> 26) & suit, black = (cards | cards >> 39) & suit;
    red = up ? red << 1 & suit : red >> 1;
    black = up ? black << 1 & suit : black >> 1;
    return red | red << 39 | black << 13 | black << 26;
}
// The cards that take a card of `cards` (`takes`), and those that go onto one.
inline std::uint64_t takers(std::uint64_t cards) {
    return othercolour<true>(cards);
}
inline std::uint64_t takenby(std::uint64_t cards) {
    return othercolour<false>(cards);
}

// The Kings, as bits.
inline const std::uint64_t kingcards = aces << 12;

// Where any talon card can be reached at any time, a talon card goes home only when the next
// card of its suit, face up in a column, could follow it, at once or after more of the suit's
// cards from the talon: going home does nothing else for the game, and until then the card can
// wait in the talon. Face up anywhere in its column, not only on top: the search moves the
// cards off it only once it can go home. A card face down waits until it is turned, and then
// lies on top. A King never needs to go early: once every card is face up the deal is won
// whatever the talon holds (`open` below).
inline int followed(std::uint8_t x, std::uint64_t intalon, std::uint64_t faceup) {
    for (int k = x + 1; k < traits.suit[x] * 13 + 13; k++) {
        if (faceup >> k & 1) return 1;
        if (!(intalon >> k & 1)) return 0;
    }
    return 0;
}

// With no turn-over left the waste is a pile that only gives up its top card, so the position
// is lost when a card in it other than a King lies on a lower card of its own suit and on both
// cards it could go onto: it can never go home nor onto a column, and the cards under it never
// come out. Whether a card lies so depends only on the cards under it: the `clean` cards at the
// waste's bottom, which a position before had there too and did not find so, are not looked at.
inline bool buried(const spos& s, int clean) {
    if (clean >= s.w) return false;
    std::uint64_t under = 0; // the cards under the one looked at, as bits
    for (int i = 0; i < clean; i++) under |= std::uint64_t(1) << s.talon[i];
    for (int i = clean; i < s.w; i++) {
        std::uint8_t a = s.talon[i];
        if (traits.rank[a] != 13 && i > 0) {
            const std::uint64_t lower = traits.lower[a], onto = traits.onto[a];
            if ((under & lower) && (under & onto) == onto) return true;
        }
        under |= std::uint64_t(1) << a;
    }
    return false;
}

// The places of the talon row whose card can be played: the waste's top as it is, each card the
// turns reach on the way through the stock, and after one turn-over each card reached again;
// in that order, each place once, with `cards` the cards there as bits. The places are worked
// out as bits: those a draw count apart from the waste's top (from just before the row when the
// waste is empty) and the row's last place, which the last turn shows whatever is left.
inline int reachable(const spos& s, int draw, std::uint8_t at[], std::uint8_t redealt[],
                     std::uint64_t& cards) {
    const std::uint32_t row = (1u << s.n) - 1; // the places 0 to n - 1 (n is at most 24)
    const std::uint32_t last = (row + 1) >> 1; // the place n - 1, none when n is 0
    const std::uint32_t apart = draw == 1 ? 0xffffffu : 0x249249u; // 0, 3, 6, ... 21 drawing three
    const std::uint32_t now =
        (apart << (s.w > 0 ? s.w - 1 : draw - 1) & row) | (s.w < s.n ? last : 0);
    const std::uint32_t again = s.redeals != 0 ? ((apart << (draw - 1) & row) | last) & ~now : 0;
    int k = 0;
    cards = 0;
    for (std::uint32_t b = now; b != 0; b &= b - 1) {
        at[k] = std::uint8_t(__builtin_ctz(b));
        cards |= std::uint64_t(1) << s.talon[at[k]];
        redealt[k++] = 0;
    }
    for (std::uint32_t b = again; b != 0; b &= b - 1) {
        at[k] = std::uint8_t(__builtin_ctz(b));
        cards |= std::uint64_t(1) << s.talon[at[k]];
        redealt[k++] = 1;
    }
    return k;
}

inline void takefromtalon(spos& s, int at, int redealt) {
    if (redealt && s.redeals > 0) s.redeals--;
    int before = at == 0 ? 52 : s.talon[at - 1];
    hashtal(s, before, s.talon[at]);
    if (at + 1 < s.n) {
        hashtal(s, s.talon[at], s.talon[at + 1]);
        hashtal(s, before, s.talon[at + 1]);
    }
    s.intalon &= ~(std::uint64_t(1) << s.talon[at]);
    std::memmove(s.talon + at, s.talon + at + 1, std::size_t(s.n - at - 1));
    s.n--;
    s.w = std::uint8_t(at);
}

// The card goes onto its foundation, or the foundation's top comes off.
inline void gohome(spos& s, std::uint8_t c) {
    s.home[traits.suit[c]]++;
    s.next &= ~(std::uint64_t(1) << c);
    if (traits.rank[c] < 13) s.next |= std::uint64_t(1) << (c + 1);
}
inline std::uint8_t comeback(spos& s, int su) {
    std::uint8_t c = std::uint8_t(su * 13 + s.home[su] - 1);
    s.home[su]--;
    if (traits.rank[c] < 13) s.next &= ~(std::uint64_t(1) << (c + 1));
    s.next |= std::uint64_t(1) << c;
    return c;
}

inline void push(spos& s, int d, std::uint8_t x) {
    hashcol(s, below(s, d, s.len[d]), x, 1);
    if (s.len[d] > s.down[d]) s.tops &= ~(std::uint64_t(1) << s.cards[d][s.len[d] - 1]);
    s.tops |= std::uint64_t(1) << x;
    s.faceup |= std::uint64_t(1) << x;
    if (s.len[d] == s.down[d]) s.bottoms |= std::uint64_t(1) << x;
    s.cards[d][s.len[d]++] = x;
}

inline std::uint8_t pop(spos& s, int c) {
    std::uint8_t x = s.cards[c][--s.len[c]];
    hashcol(s, below(s, c, s.len[c]), x, 1);
    s.tops &= ~(std::uint64_t(1) << x);
    s.faceup &= ~(std::uint64_t(1) << x);
    s.bottoms &= ~(std::uint64_t(1) << x);
    if (s.len[c] > s.down[c]) s.tops |= std::uint64_t(1) << s.cards[c][s.len[c] - 1];
    return x;
}

inline void turnup(spos& s, int c) {
    if (s.down[c] == s.len[c] && s.down[c] > 0) {
        int i = --s.down[c];
        hashcol(s, below(s, c, i), s.cards[c][i], 0);
        hashcol(s, below(s, c, i), s.cards[c][i], 1);
        s.tops |= std::uint64_t(1) << s.cards[c][i];
        s.faceup |= std::uint64_t(1) << s.cards[c][i];
        s.bottoms |= std::uint64_t(1) << s.cards[c][i];
    }
}

inline void apply(spos& s, const smove& m);

// The two moves of an emptyforking move, from the position before it: the run, then the King.
inline void kingparts(const spos& s, const smove& m, smove& run, smove& king) {
    run = {solvmove::column_to_column, m.from, m.to, m.cards, 0, 0, 0, 0, 0};
    king = {m.kingkind, m.kingfrom, m.from, 1, m.at, m.redeal, 0, 0, 0};
    if (m.kingkind == solvmove::column_to_column)
        king.cards = std::uint8_t(s.len[m.kingfrom] - s.down[m.kingfrom] +
                                  (m.to == m.kingfrom ? m.cards : 0));
}

inline void apply(spos& s, const smove& m) {
    switch (m.kind) {
    case emptyforking: {
        smove run, king;
        kingparts(s, m, run, king);
        apply(s, run);
        apply(s, king);
        break;
    }
    case solvmove::waste_to_home: {
        std::uint8_t c = s.talon[m.at];
        takefromtalon(s, m.at, m.redeal);
        gohome(s, c);
        break;
    }
    case solvmove::waste_to_column: {
        std::uint8_t c = s.talon[m.at];
        takefromtalon(s, m.at, m.redeal);
        push(s, m.to, c);
        break;
    }
    case solvmove::column_to_home: {
        std::uint8_t c = pop(s, m.from);
        gohome(s, c);
        turnup(s, m.from);
        break;
    }
    case solvmove::column_to_column: {
        int first = s.len[m.from] - m.cards;
        std::uint8_t head = s.cards[m.from][first];
        hashcol(s, below(s, m.from, first), head, 1);
        hashcol(s, below(s, m.to, s.len[m.to]), head, 1);
        // The run's last card stays a top, on the other column.
        if (s.len[m.to] > s.down[m.to])
            s.tops &= ~(std::uint64_t(1) << s.cards[m.to][s.len[m.to] - 1]);
        if (first > s.down[m.from]) s.tops |= std::uint64_t(1) << s.cards[m.from][first - 1];
        s.bottoms &= ~(std::uint64_t(1) << head);
        if (s.len[m.to] == s.down[m.to]) s.bottoms |= std::uint64_t(1) << head;
        std::memcpy(&s.cards[m.to][s.len[m.to]], &s.cards[m.from][first], m.cards);
        s.len[m.to] = std::uint8_t(s.len[m.to] + m.cards);
        s.len[m.from] = std::uint8_t(first);
        turnup(s, m.from);
        break;
    }
    case solvmove::home_to_column: {
        push(s, m.to, comeback(s, m.from));
        break;
    }
    }
}

// The order in which the search tries moves, by kind, the higher first. A lost deal needs
// every move tried whatever the order; a won one is found sooner in one order or in another.
struct moveorder {
    int home;                            // a column's top card home (50 more when it turns a card)
    int uncover;                         // a run that turns a card
    int part;                            // part of a run, to send the card it uncovers home
    int talonhome;                       // a talon card home
    int taloncolumn;                     // a talon card to a column
    int fromhome;                        // a card back from its foundation
    int kingtalon, kinghome, kingcolumn; // a column emptied for a King from there
};
// Turning face-down cards first (the more cards face down under them, the sooner).
inline const moveorder turnsfirst = {900, 800, 700, 850, 600, 10, 550, 450, 790};
// Taking cards from the talon before turning.
inline const moveorder talonfirst = {900, 600, 700, 850, 800, 10, 550, 450, 590};

// The moves of a position as the search tries them, and those it makes without a choice: the
// line being tried (`path`) and the moves of every position on it (`tries`), for a draw of `draw`
// cards, in the order `ord`.
struct rules {
    const moveorder& ord;
    int draw;
    // Drawing one card at a time without a limit on turn-overs, every card of the stock and
    // waste can be reached from any place, whatever the place is: the place does not count.
    bool anycard;
    std::vector<smove> path;  // the moves of the line being tried, safe moves among them
    std::vector<smove> tries; // the moves of every position on the line, each its own stretch
    rules(int d, bool any, const moveorder& o) : ord(o), draw(d), anycard(any) {
        tries.reserve(4096);
    }

    // The columns a card could go to, but `from`: onto a card one rank higher of the other
    // colour on top of a column, or a King to one empty column (any other is the same
    // position). When both such cards are on top, one is enough: the two are of one rank and
    // colour and serve every other card alike (the same as for part of a run, below), and what
    // lies on one can move over to the other later, which the search does when the card it
    // leaves can go home; of the two, the one whose foundation could take it now stays free.
    // `where`, `tops` and `home` must be up to date.
    int targets(std::uint8_t x, int from, std::uint8_t to[]) const {
        int k = 0, r = traits.rank[x];
        if (r == 13) {
            if (empty >= 0 && empty != from) to[k++] = std::uint8_t(empty);
            return k;
        }
        if ((tops & traits.onto[x]) == 0) return 0; // neither card it goes onto is on top
        int a = traits.red[x] ? 0 : 1, b = traits.red[x] ? 3 : 2;
        for (int su : {a, b}) {
            int d = where[su * 13 + r];
            if (d >= 0 && d != from) to[k++] = std::uint8_t(d);
        }
        if (k == 2) {
            if (home[a] == r) to[0] = to[1];
            k = 1;
        }
        return k;
    }
    std::int8_t where[52]; // the column each card is on top of, face up; -1 for none
    std::uint8_t home[4];  // the foundations, as `where`
    int empty = -1;        // an empty column, -1 for none
    std::uint64_t tops;    // the cards in `where`, as bits

    int done(const spos& s) const {
        return s.home[0] == 13 && s.home[1] == 13 && s.home[2] == 13 && s.home[3] == 13;
    }

    // A move of the talon card at `at`, where any can be reached: the cards under the waste's
    // top come after a turn-over, the rest by turning on.
    smove fromtalon(const spos& s, int kind, int at, int to) const {
        return {std::uint8_t(kind),         0, std::uint8_t(to), 1, std::uint8_t(at),
                std::uint8_t(at < s.w - 1), 0};
    }

    // The talon cards the safe moves may send home, as bits: any where any can be reached,
    // otherwise the waste's top; none drawing three with turn-overs left. There a card taken
    // out of the talon moves every card after it one place on, and the turns after the next
    // turn-over show other cards: a line that needs those turns must leave the card where it
    // is, however safe it is home. Drawing one, every turn shows the next card whatever was
    // taken, and with no turn-over left the cards still to turn lie after the waste and keep
    // their turns: there taking the waste's top changes nothing but the card under it, which
    // comes free.
    std::uint64_t homereach(const spos& s) const {
        if (anycard) return s.intalon;
        if (draw == 3 && s.redeals != 0) return 0;
        return s.w > 0 ? std::uint64_t(1) << s.talon[s.w - 1] : 0;
    }

    // The cards that go home as soon as their foundation takes them (see safemoves), as bits:
    // next there, on top of a column and not its lowest face-up card, and not in `exempt`.
    static std::uint64_t freehome(const spos& s, std::uint64_t exempt) {
        return s.tops & ~s.bottoms & s.next & ~exempt;
    }

    // Makes every safe move home; each goes on the path. Where any card of the talon can be
    // reached, a safe one goes home from wherever it lies.
    //
    // Also, a card on top of a face-up card goes home whenever its foundation takes it (in every
    // draw and limit: the talon stays as it is): from
    // there it can come back onto the same card whenever a line needs it in the column, since
    // nothing else can go onto that card while it lies there, so the position with it home can
    // do all that the other can. Not so for the cards in `exempt`: the card the last move put
    // there, and the cards brought back from the foundations since, which came to take another
    // card or to let a card under them on the foundation come back.
    void safemoves(spos& s, std::uint64_t exempt) {
        for (bool moved = true; moved;) {
            moved = freepass(s, exempt);
            moved |= nearsafepass(s);
            if (safenext(s) == 0) continue;
            moved |= safepass(s);
        }
    }

    // Makes a safe move and puts it on the path.
    void makesafe(spos& s, const smove& m) {
        apply(s, m);
        path.push_back(m);
    }

    // Only the next card of a suit can go home: the ones of the four that are safe, as bits.
    // When none is on top of a column (or in the talon), a pass over the columns (or the talon)
    // moves none, and so none comes safe during it.
    static std::uint64_t safenext(const spos& s) {
        std::uint64_t b = 0;
        for (int su = 0; su < 4; su++)
            if (s.home[su] < 13 && safehome(s, std::uint8_t(su * 13 + s.home[su])))
                b |= std::uint64_t(1) << (su * 13 + s.home[su]);
        return b;
    }

    // The cards on top of a face-up card that their foundation takes, but those in `exempt`, go
    // home. When no such card is on top, the pass would find none (and moves none, so none
    // comes). True when one went.
    bool freepass(spos& s, std::uint64_t exempt) {
        bool moved = false;
        if (freehome(s, exempt))
            for (int c = 0; c < 7; c++)
                while (s.len[c] - s.down[c] >= 2 && tophome(s, s.cards[c][s.len[c] - 1]) &&
                       !(exempt >> s.cards[c][s.len[c] - 1] & 1)) {
                    makesafe(s, {solvmove::column_to_home, std::uint8_t(c), 0, 1, 0, 0, 0});
                    moved = true;
                }
        return moved;
    }

    // A talon card goes home when nothing could go on the card under it there, nor on the cards
    // that could go on that one: the other colour's foundations hold two ranks below it, its
    // colour's other foundation three. From there it can still come to a column as it could from
    // the talon, and the card under it never needs to come back while it waits. Not drawing three
    // with turn-overs left: a card taken out of the talon changes what the turns after a
    // turn-over show (`homereach`). Such a card is next on its foundation and in reach: when none
    // is, none comes during the pass. True when one went.
    bool nearsafepass(spos& s) {
        bool moved = false;
        if (homereach(s) & s.next)
            for (int su = 0; su < 4; su++) {
                if (s.home[su] == 13) continue;
                std::uint8_t x = std::uint8_t(su * 13 + s.home[su]);
                if (!nearsafe(s, x)) continue;
                int at = -1;
                if (anycard) {
                    for (int i = 0; i < s.n; i++)
                        if (s.talon[i] == x) at = i;
                } else if (s.w > 0 && s.talon[s.w - 1] == x) {
                    at = s.w - 1;
                }
                if (at < 0) continue;
                makesafe(s, anycard
                                ? fromtalon(s, solvmove::waste_to_home, at, 0)
                                : smove{solvmove::waste_to_home, 0, 0, 1, std::uint8_t(at), 0, 0});
                moved = true;
            }
        return moved;
    }

    // The safe cards (`safehome`) go home from the tops of the columns and from the talon where
    // `homereach` allows. True when one went.
    bool safepass(spos& s) {
        bool moved = false;
        if (s.tops & safenext(s))
            for (int c = 0; c < 7; c++)
                while (s.len[c] > s.down[c] && safehome(s, s.cards[c][s.len[c] - 1])) {
                    makesafe(s, {solvmove::column_to_home, std::uint8_t(c), 0, 1, 0, 0, 0});
                    moved = true;
                }
        if (anycard) {
            if (s.intalon & safenext(s))
                for (int i = 0; i < s.n; i++)
                    if (safehome(s, s.talon[i])) {
                        makesafe(s, fromtalon(s, solvmove::waste_to_home, i, 0));
                        moved = true;
                        i--;
                    }
        } else if (homereach(s) & safenext(s)) {
            makesafe(s, {solvmove::waste_to_home, 0, 0, 1, std::uint8_t(s.w - 1), 0, 0});
            moved = true;
        }
        return moved;
    }

    // 0 when safemoves finds nothing to move: no card on top of a column or in reach in the
    // talon is safe home, no card in reach in the talon nearly safe (where those go), nor is a
    // card on top of a face-up card next on its foundation and free to go.
    bool mayhome(const spos& s, std::uint64_t exempt) const {
        const std::uint64_t reach = homereach(s);
        const std::uint64_t ready = (s.tops | reach) & s.next;
        if (ready == 0) return false;
        if (freehome(s, exempt)) return true;
        // Of the cards ready, one safe, or one in the talon nearly safe.
        for (std::uint64_t b = ready; b != 0; b &= b - 1) {
            const std::uint8_t x = std::uint8_t(__builtin_ctzll(b));
            if (safehome(s, x) || ((reach >> x & 1) && nearsafe(s, x))) return true;
        }
        return false;
    }

    // With no card face down and none in the stock or waste, the deal is won: the lowest card
    // left is always on top of its column and next on its foundation. Where any card of the
    // talon can be reached, the talon may still hold cards: the lowest card left is then on top
    // of a column or in the talon, and goes home from either.
    bool open(const spos& s) const {
        if (s.n != 0 && !anycard) return false;
        for (int c = 0; c < 7; c++)
            if (s.down[c]) return false;
        return true;
    }
    void finish(spos& s) {
        while (!done(s)) {
            smove m{solvmove::column_to_home, 0, 0, 1, 0, 0, 0};
            bool found = false;
            for (int c = 0; c < 7 && !found; c++)
                if (s.len[c] && tophome(s, s.cards[c][s.len[c] - 1])) {
                    m.from = std::uint8_t(c);
                    found = true;
                }
            for (int i = 0; i < s.n && !found; i++)
                if (tophome(s, s.talon[i])) {
                    m = fromtalon(s, solvmove::waste_to_home, i, 0);
                    found = true;
                }
            apply(s, m);
            path.push_back(m);
        }
    }

    void add(smove m) { tries.push_back(m); }

    // The moves worth trying, appended to `tries`; returns how many. Left out are the moves
    // that can wait, with the reason why waiting loses nothing: a line that makes such a move
    // early can make it later, just before its first use, and meet the same positions.
    int moves(const spos& s) {
        const std::size_t base = tries.size();
        lookat(s);
        readykings(s);
        findheads(s);
        columnmoves(s);
        talonmoves(s);
        homemoves(s);
        return sortfrom(base);
    }

    // What the moves of a position are made from, worked out once for each position: the tops
    // (`where`, `tops`, `home`, `empty`, as `targets` reads them), the talon's places in reach,
    // the Kings an empty column would take, the heads of the runs that may move, and the cards
    // something of use could go on.
    std::uint8_t reachat[64], reachredealt[64]; // the talon's places in reach (see reachable)
    int nt = 0;
    std::uint64_t inreach = 0; // the cards at those places, as bits
    smove kings[8];            // the Kings ready for an empty column, as the moves taking them
    int nk = 0;
    std::uint32_t heads[7];      // each column's places whose run may move, as bits
    std::uint64_t useful = 0;    // the cards that a move onto them would be of use to
    std::uint64_t placeable = 0; // the cards that could go onto a top or into an empty column

    void lookat(const spos& s) {
        std::memset(where, -1, sizeof where);
        std::memcpy(home, s.home, 4);
        tops = s.tops;
        empty = -1;
        for (int c = 6; c >= 0; c--) {
            if (s.len[c] == 0) empty = c;
            if (s.len[c] > s.down[c]) where[s.cards[c][s.len[c] - 1]] = std::int8_t(c);
        }
        nt = reachable(s, draw, reachat, reachredealt, inreach);
    }

    // The Kings that an empty column would take now, as the moves that take them there: face up
    // on a face-down card (a King lies on nothing else), in reach in the talon, or on top of its
    // foundation.
    void readykings(const spos& s) {
        nk = 0;
        auto kingfrom = [this](std::uint8_t kind, std::uint8_t from, std::uint8_t place,
                               std::uint8_t redeal, int order) {
            smove m{};
            m.kingkind = kind;
            m.kingfrom = from;
            m.at = place;
            m.redeal = redeal;
            m.order = std::int16_t(order);
            kings[nk++] = m;
        };
        if (inreach & kingcards)
            for (int i = 0; i < nt; i++)
                if (solrank(s.talon[reachat[i]]) == 13)
                    kingfrom(solvmove::waste_to_column, 0, reachat[i], reachredealt[i],
                             ord.kingtalon);
        for (int su = 0; su < 4; su++)
            if (s.home[su] == 13)
                kingfrom(solvmove::home_to_column, std::uint8_t(su), 0, 0, ord.kinghome);
        // Such a King is the lowest face-up card of its column: looked for when one is.
        if (s.bottoms & kingcards)
            for (int c = 0; c < 7; c++)
                if (s.down[c] > 0 && s.len[c] > s.down[c] && solrank(s.cards[c][s.down[c]]) == 13)
                    kingfrom(solvmove::column_to_column, std::uint8_t(c), 0, 0,
                             ord.kingcolumn + s.down[c]);
    }

    // The cards that a move onto a new card would be of use to: face up in a column where moving
    // them turns a card, empties the column or lets the card under them go home. Then those whose
    // own move onto it can wait until something of use goes on them in turn: the cards on the
    // foundations (a card there also counts when one under it does, which it lets come back), and
    // the talon's cards where any can be reached at any time. Otherwise taking a card from the
    // talon changes what the turns reach: each card in reach counts.
    //
    // Those cards are the heads of the runs that the moves below may move: in each column its
    // lowest face-up card, when moving it turns a card or empties the column for a King, and each
    // card on a face-up one that can go home. They are found once: the cards of use take them
    // all, and the moves below, as each column's places (bits), those whose card goes onto a top
    // one rank higher of the other colour or, a King, into an empty column (`targets`; the others
    // have nowhere to go). The cards that can go home and have a card on them are looked for only
    // until all are found.
    void findheads(const spos& s) {
        placeable = takenby(s.tops) | (empty >= 0 ? kingcards : 0);
        std::uint64_t inner = s.next & s.faceup & ~s.tops; // those not found yet
        useful = 0;
        auto head = [&](int c, int i) {
            const std::uint8_t x = s.cards[c][i];
            useful |= std::uint64_t(1) << x;
            if (placeable >> x & 1) heads[c] |= 1u << i;
        };
        for (int c = 0; c < 7; c++) {
            heads[c] = 0;
            if (s.len[c] == s.down[c]) continue;
            if (s.down[c] > 0 || nk > 0) head(c, s.down[c]);
            for (int i = s.down[c]; inner != 0 && i + 1 < s.len[c]; i++)
                if (inner >> s.cards[c][i] & 1) {
                    inner &= ~(std::uint64_t(1) << s.cards[c][i]);
                    head(c, i + 1);
                }
        }
        if (!anycard) useful |= inreach;
        std::uint64_t athome = 0;
        for (int su = 0; su < 4; su++)
            athome |= ((std::uint64_t(1) << s.home[su]) - 1) << (su * 13);
        // A card's worth comes from the cards one rank lower: all the cards of a rank at once,
        // over again until none is added.
        const std::uint64_t waits = athome | (anycard ? s.intalon : 0);
        for (;;) {
            std::uint64_t more =
                ((waits & takers(useful)) | (athome & (useful << 1) & ~aces)) & ~useful;
            if (more == 0) break;
            useful |= more;
        }
    }

    // The moves from the columns: a top home, and the runs of `heads` onto the tops they fit.
    void columnmoves(const spos& s) {
        // A column's top goes home when it is next there: looked at where any top is.
        const bool tophomes = (s.tops & s.next) != 0;
        for (int c = 0; c < 7; c++) {
            if (s.len[c] == s.down[c]) continue;
            if (tophomes && tophome(s, s.cards[c][s.len[c] - 1])) {
                int uncovers = s.len[c] - 1 == s.down[c] && s.down[c] > 0;
                add({solvmove::column_to_home, std::uint8_t(c), 0, 1, 0, 0,
                     std::int16_t(ord.home + 50 * uncovers + s.down[c])});
            }
            for (std::uint32_t b = heads[c]; b != 0; b &= b - 1) {
                const int i = __builtin_ctz(b);
                const std::uint8_t x = s.cards[c][i];
                int order;
                if (i == s.down[c] && s.down[c] > 0) order = ord.uncover + s.down[c];
                // A column emptied is of use only to a King, so it is emptied only for a King
                // to go there at once (`heads` has the run only then): until then the run covers
                // its new card, which nothing else could use, and the moves made meanwhile could
                // be made as well with the run where it was.
                else if (i == s.down[c])
                    order = -1;
                // Part of a run moves only to send the card it uncovers home: the card under it
                // and the card it goes onto are of one rank and colour, so for anything else
                // either serves as well as the other.
                else
                    order = ord.part;
                // A King at the bottom of its column stays: another empty column is the same
                // position.
                if (solrank(x) == 13 && i == 0) continue;
                std::uint8_t to[3];
                int nto = targets(x, c, to);
                for (int j = 0; j < nto; j++) {
                    smove m{solvmove::column_to_column,
                            std::uint8_t(c),
                            to[j],
                            std::uint8_t(s.len[c] - i),
                            0,
                            0,
                            std::int16_t(order)};
                    if (order >= 0)
                        add(m);
                    else
                        emptyfor(s, m);
                }
            }
        }
    }

    // The run `m` empties its column: a move for each King ready to go there at once. As below, a
    // King comes from the talon (where any card can be reached at any time) or from its
    // foundation only for something of use to go on it.
    void emptyfor(const spos& s, smove m) {
        for (int k = 0; k < nk; k++) {
            std::uint8_t king = kings[k].kingkind == solvmove::waste_to_column
                                    ? s.talon[kings[k].at]
                                    : std::uint8_t(kings[k].kingfrom * 13 + 12);
            if (kings[k].kingkind == solvmove::home_to_column
                    ? !(useful >> king & 1)
                    : kings[k].kingkind == solvmove::waste_to_column && anycard &&
                          !takes(useful, king))
                continue;
            m.kind = emptyforking;
            m.kingkind = kings[k].kingkind;
            m.kingfrom = kings[k].kingfrom;
            m.at = kings[k].at;
            m.redeal = kings[k].redeal;
            m.order = kings[k].order;
            add(m);
        }
    }

    // The moves of the talon cards in reach that can go home or to a column (`placeable`).
    void talonmoves(const spos& s) {
        const std::uint64_t playable = inreach & (s.next | placeable);
        for (int i = 0; i < nt && playable != 0; i++) {
            std::uint8_t x = s.talon[reachat[i]];
            if (!(playable >> x & 1)) continue;
            int cost = reachredealt[i] ? 30 : 0;
            if (tophome(s, x) && (!anycard || followed(x, s.intalon, s.faceup)))
                add({solvmove::waste_to_home, 0, 0, 1, reachat[i], reachredealt[i],
                     std::int16_t(ord.talonhome - cost)});
            // Where any talon card can be reached at any time, a card goes from the talon to a
            // column only when something of use could go on it: until then it can wait in the
            // talon and the card it would cover stays free.
            if (anycard && !takes(useful, x)) continue;
            std::uint8_t to[3];
            int nto = targets(x, -1, to);
            for (int j = 0; j < nto; j++)
                add({solvmove::waste_to_column, 0, to[j], 1, reachat[i], reachredealt[i],
                     std::int16_t(ord.taloncolumn - cost)});
        }
    }

    // A card comes back from its foundation only when something of use could go on it, or on
    // one of the cards under it on the foundation, which its going lets come back too: until then
    // it can wait there (and an Ace or a Two back out holds nothing of use).
    void homemoves(const spos& s) {
        for (int su = 0; su < 4; su++) {
            if (s.home[su] < 3) continue;
            std::uint8_t x = std::uint8_t(su * 13 + s.home[su] - 1);
            if (!(useful >> x & 1)) continue;
            std::uint8_t to[3];
            int nto = targets(x, -1, to);
            for (int j = 0; j < nto; j++)
                add({solvmove::home_to_column, std::uint8_t(su), to[j], 1, 0, 0,
                     std::int16_t(ord.fromhome)});
        }
    }

    // The moves from `base` on in the order the search tries them; how many. Few moves: an
    // insertion sort, stable, without the allocation of a library sort.
    int sortfrom(std::size_t base) {
        smove* out = tries.data() + base;
        int k = int(tries.size() - base);
        for (int i = 1; i < k; i++) {
            smove m = out[i];
            int j = i;
            for (; j > 0 && out[j - 1].order < m.order; j--) out[j] = out[j - 1];
            out[j] = m;
        }
        return k;
    }

    // A card brought back from its foundation, or taken from the talon where any talon card
    // can be reached at any time, comes only for a use: a card put onto it or, when it came
    // from the foundation, the card under it there brought back in turn. Until then it is
    // pending, and each move but those that bring another such card uses every card pending
    // (a move uses two at most: one to go onto, one whose foundation it takes a card from).
    // Any line can be put in that order: such a card can come later, just after the move before
    // its use, with the same effect, since no other move touches it (it is not covered, and its
    // foundation takes nothing meanwhile). The cards pending, a set, are part of the position as
    // the table keeps it (`pendingkey`).
    std::uint64_t brings(const spos& s, const smove& m) const {
        if (m.kind == solvmove::home_to_column)
            return std::uint64_t(1) << (m.from * 13 + s.home[m.from] - 1);
        if (m.kind == solvmove::waste_to_column && anycard)
            return std::uint64_t(1) << s.talon[m.at];
        return 0;
    }
    // The cards pending that the move uses.
    static std::uint64_t uses(const spos& s, const smove& m, std::uint64_t pending) {
        std::uint64_t u = 0;
        const bool onto = m.kind == solvmove::waste_to_column ||
                          m.kind == solvmove::column_to_column ||
                          m.kind == solvmove::home_to_column || m.kind == emptyforking;
        if (onto && s.len[m.to] > s.down[m.to])
            u |= std::uint64_t(1) << s.cards[m.to][s.len[m.to] - 1];
        if (m.kind == solvmove::home_to_column && s.home[m.from] < 13)
            u |= std::uint64_t(1) << (m.from * 13 + s.home[m.from]);
        return u & pending;
    }
    // 1 when the move puts a card alone onto another that its foundation could take instead:
    // onto a card pending, this is never needed, since from the foundations both can come
    // back, one onto the other, whenever a line needs them there.
    static bool gohome(const spos& s, const smove& m) {
        if (m.kind == solvmove::waste_to_column) return tophome(s, s.talon[m.at]);
        if (m.kind == solvmove::column_to_column && m.cards == 1)
            return tophome(s, s.cards[m.from][s.len[m.from] - 1]);
        return false;
    }
    // The cards pending after the move.
    std::uint64_t after(const spos& s, const smove& m, std::uint64_t pending) const {
        return (pending & ~uses(s, m, pending)) | brings(s, m);
    }
    // 1 when one move could use all the cards pending: one, or two of one rank and of both
    // colours (a card of the next rank down from the one's foundation onto the other).
    static bool usable(std::uint64_t pending) {
        if ((pending & (pending - 1)) == 0) return true;
        int a = __builtin_ctzll(pending);
        std::uint64_t rest = pending & (pending - 1);
        if ((rest & (rest - 1)) != 0) return false;
        int b = __builtin_ctzll(rest);
        return solrank(std::uint8_t(a)) == solrank(std::uint8_t(b)) &&
               solred(std::uint8_t(a)) != solred(std::uint8_t(b));
    }
    // Of the `k` moves from `base` on, those a line may make with cards pending (see brings):
    // one that brings another such card while one move could still use them all, or one that
    // uses them all and does not put a card alone onto one that its foundation could take. How
    // many are kept, in their order.
    int keepfor(const spos& s, std::size_t base, int k, std::uint64_t pending) {
        int kept = 0;
        for (int i = 0; i < k; i++) {
            const smove& m = tries[base + std::size_t(i)];
            if (brings(s, m) ? usable(after(s, m, pending))
                             : uses(s, m, pending) == pending && !gohome(s, m))
                tries[base + std::size_t(kept++)] = m;
        }
        tries.resize(base + std::size_t(kept));
        return kept;
    }

    // The card the move puts down, as a bit: the card from the foundation or the talon, or the
    // head of the run; none for a move home or a column emptied for a King.
    static std::uint64_t putdown(const spos& s, const smove& m) {
        if (m.kind == solvmove::home_to_column)
            return std::uint64_t(1) << (m.from * 13 + s.home[m.from] - 1);
        if (m.kind == solvmove::waste_to_column) return std::uint64_t(1) << s.talon[m.at];
        if (m.kind == solvmove::column_to_column)
            return std::uint64_t(1) << s.cards[m.from][s.len[m.from] - 1];
        return 0;
    }

    // The cards at the waste's bottom that the position after the move keeps from `s`, found
    // not buried there (`clean` for it): with no turn-over left, where `s` was looked at, those
    // below the card the move takes from the talon, or all of them.
    static int keptwaste(const spos& s, const smove& m) {
        if (s.redeals != 0) return 0;
        const bool fromtalon = m.kind == solvmove::waste_to_home ||
                               m.kind == solvmove::waste_to_column ||
                               (m.kind == emptyforking && m.kingkind == solvmove::waste_to_column);
        return fromtalon ? std::min<int>(s.w, m.at) : s.w;
    }
};

inline spos packed(const solposition& p) {
    spos s{};
    for (int c = 0; c < 7; c++) {
        s.down[c] = std::uint8_t(p.down[c].size());
        s.len[c] = 0;
        for (solcard x : p.down[c]) {
            hashcol(s, below(s, c, s.len[c]), x, 0);
            s.cards[c][s.len[c]++] = x;
        }
        for (solcard x : p.up[c]) push(s, c, x);
    }
    s.next = 0;
    for (int su = 0; su < 4; su++) {
        s.home[su] = std::uint8_t(p.home[su]);
        if (s.home[su] < 13) s.next |= std::uint64_t(1) << (su * 13 + s.home[su]);
    }
    s.n = 0;
    auto totalon = [&s](solcard x) {
        hashtal(s, s.n == 0 ? 52 : s.talon[s.n - 1], x);
        s.talon[s.n++] = x;
        s.intalon |= std::uint64_t(1) << x;
    };
    for (solcard x : p.waste) totalon(x);
    s.w = s.n;
    for (solcard x : p.stock) totalon(x);
    s.redeals = std::int8_t(p.redeals < 0 ? -1 : p.redeals);
    return s;
}

// The position as the solver's callers see it, drawing `draw` cards.
inline solposition unpacked(const spos& s, int draw) {
    solposition p;
    for (int c = 0; c < 7; c++) {
        p.down[c].assign(s.cards[c], s.cards[c] + s.down[c]);
        p.up[c].assign(s.cards[c] + s.down[c], s.cards[c] + s.len[c]);
    }
    for (int su = 0; su < 4; su++) p.home[su] = s.home[su];
    p.waste.assign(s.talon, s.talon + s.w);
    p.stock.assign(s.talon + s.w, s.talon + s.n);
    p.draw = draw;
    p.redeals = s.redeals;
    return p;
}

// Makes a move of the search and writes it as the player's moves: the turns (and turn-over)
// that bring a talon card to the waste's top, then the move itself; a column emptied for a King
// as its two moves.
inline void playermoves(spos& s, const smove& m, int draw, std::vector<solvmove>& line) {
    if (m.kind == emptyforking) {
        smove run, king;
        kingparts(s, m, run, king);
        playermoves(s, run, draw, line);
        playermoves(s, king, draw, line);
        return;
    }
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

// A deal no line can win, seen at once: in some column a card that is not a King lies (face
// down, or the lowest face-up card) above a lower card of its own suit, and both cards it could
// go onto lie under it in that column. It can leave the column neither for its foundation (the
// lower card under it must go first) nor for another column (nothing it could go onto comes
// free while it stays), and no card under it can take it along in a run, since none of them is
// face up.
inline bool blocked(const spos& s) {
    for (int c = 0; c < 7; c++)
        for (int i = 1; i <= s.down[c] && i < s.len[c]; i++) {
            std::uint8_t a = s.cards[c][i];
            if (solrank(a) == 13) continue;
            bool lower = false;
            int onto = 0;
            for (int j = 0; j < i; j++) {
                std::uint8_t b = s.cards[c][j];
                lower |= solsuit(b) == solsuit(a) && solrank(b) < solrank(a);
                onto += fits(a, b);
            }
            if (lower && onto == 2) return true;
        }
    return false;
}

} // namespace klondike
