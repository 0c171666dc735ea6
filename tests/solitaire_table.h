// Solitaire tables set up by hand for the rule tests, and a snapshot of everything the rules
// keep in the shared state, to compare a table before and after.
#pragma once
#include <array>
#include <initializer_list>
#include <vector>

#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "games/solitaire/solver.h"
#include "support/cards.h"
#include "table/table.h"

namespace soltest {

using kwtest::card;
using kwtest::Suit;

// An empty table: no cards anywhere, empty foundations, no stock.
inline void cleartable(int mode, int draw) {
    initcards();
    player = mode;
    for (int p = 1; p <= 133; p++) place[p] = {0, 0, 0, 0};
    for (int f = 134; f <= 137; f++) place[f] = {0, 0, 0, 3};
    place[138] = {0, 0, 0, 0};
    place[139] = {0, 0, 0, 3};
    count = 0;
    score[0] = score[1] = 0;
    solstart(draw);
}

// Deal `number` laid on the table as the game lays it, in `mode` (player) drawing `draw`, before
// its first move.
inline void laynumbered(int number, int mode, int draw) {
    initcards();
    player = mode;
    score[0] = score[1] = 0;
    dealnumber = number;
    laydeal(number);
    solstart(draw);
}

// Lays a column: its face-down cards from row 1, then its face-up cards.
inline void column(int c, std::initializer_list<int> down, std::initializer_list<int> up) {
    int row = 1;
    for (int card : down) place[solplace(c, row++)] = {0, 0, card, 2};
    for (int card : up) place[solplace(c, row++)] = {0, 0, card, 1};
}

inline void foundation(int f, int topcard) {
    place[134 + f].cardnum = topcard;
}

// The stock (first card to turn first) and the waste (its last card on top); restarts the rules.
inline void stockandwaste(std::initializer_list<int> stock, std::initializer_list<int> waste,
                          int draw) {
    count = 0;
    for (int c : waste) pile[++count] = c;
    int t = count;
    for (int c : stock) pile[++count] = c;
    solstart(draw);
    top = t;
    place[138].quality = count > top ? 2 : 0;
    place[139].cardnum = top > 0 ? pile[top] : 0;
}

struct Snapshot {
    std::array<int, 140> card{}, quality{};
    std::array<int, 53> piles{};
    int count = 0, top = 0, points = 0, money = 0, passes = 0;
    bool operator==(const Snapshot&) const = default;
};

inline Snapshot snapshot() {
    Snapshot s;
    for (int p = 1; p <= 139; p++) {
        s.card[p] = place[p].cardnum;
        s.quality[p] = place[p].quality;
    }
    for (int i = 0; i <= 52; i++) s.piles[i] = pile[i];
    s.count = count;
    s.top = top;
    s.points = score[0];
    s.money = score[1];
    s.passes = solpasses();
    return s;
}

// Every card where the table holds it; empty when a card is missing or lies twice.
inline std::vector<int> everycard() {
    std::vector<int> seen(53, 0);
    for (int p = 1; p <= 133; p++)
        if (place[p].quality == 1 || place[p].quality == 2) seen[place[p].cardnum]++;
    for (int f = 134; f <= 137; f++)
        for (int c = place[f].cardnum; c != 0 && cards[c].number >= 1; c--) {
            seen[c]++;
            if (cards[c].number == 1) break;
        }
    for (int i = 1; i <= count; i++) seen[pile[i]]++;
    for (int k = 1; k <= 52; k++)
        if (seen[k] != 1) return {};
    return seen;
}

// Lays a position of the solver on the table as a deal's start (the first pass), in the mode whose
// limit on passes it has: no scoring without a limit, betting with one. False when no mode has
// its limit.
inline bool laysolposition(const solposition& p) {
    cleartable(p.redeals < 0 ? 3 : 1, p.draw);
    for (int c = 0; c < 7; c++) {
        int row = 1;
        for (solcard x : p.down[c]) place[solplace(c + 1, row++)] = {0, 0, kwtest::game_card(x), 2};
        for (solcard x : p.up[c]) place[solplace(c + 1, row++)] = {0, 0, kwtest::game_card(x), 1};
    }
    for (int su = 0; su < 4; su++)
        if (p.home[su] > 0) foundation(su, kwtest::card(kwtest::Suit(su + 1), p.home[su]));
    count = 0;
    for (solcard x : p.waste) pile[++count] = kwtest::game_card(x);
    const int waste = count;
    for (solcard x : p.stock) pile[++count] = kwtest::game_card(x);
    solstart(p.draw);
    top = waste;
    place[solstock].quality = count > top ? 2 : 0;
    place[solwaste].cardnum = top > 0 ? pile[top] : 0;
    return p.redeals < 0 || p.redeals + 1 == solpasslimit();
}

// The table as the solver sees it, in the draw and the turn-overs left.
inline solposition tableposition() {
    return soltable(soldraw(), solredealsleft());
}

} // namespace soltest
