// Solitaire's hint on a deal known to be winnable: it never leads where the solver proves the deal
// lost, each table it leads to has a winning line that plays through the table's own rules to the
// win, its look ahead leaves the table and what undo can do exactly as they were, and on a deal
// not known to be winnable it is the plain hint.
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "games/solitaire/lookahead.h"
#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "solitaire_player.h"
#include "solitaire_table.h"
#include "table/table.h"

namespace {

using namespace soltest;

// The solver's line from the table as it stands, played move by move through solapply: every move
// legal and the deal won at its end. The table is given back as it was.
bool linewins(const solresult& look) {
    const Snapshot before = snapshot();
    int made = 0;
    bool legal = true;
    for (const solvmove& m : look.line) {
        if (!solapply(solgamemove(m))) {
            legal = false;
            break;
        }
        made++;
    }
    bool won = legal && solwon();
    while (made-- > 0) solretract();
    EXPECT_TRUE(snapshot() == before);
    return won;
}

// Deals on which following the plain hint led where the solver proves the deal lost.
struct hintdeal {
    int number, mode, draw;
};
const hintdeal lostbyhint[] = {{14769, 3, 1}, {4092, 2, 3}};

TEST(SolitaireLookahead, TheHintOnAWinnableDealKeepsItWinnable) {
    for (const hintdeal& d : lostbyhint) {
        SCOPED_TRACE("deal " + std::to_string(d.number) + " draw " + std::to_string(d.draw));
        laynumbered(d.number, d.mode, d.draw);
        solresult first = sollook();
        ASSERT_EQ(first.verdict, solresult::won);
        ASSERT_TRUE(linewins(first));

        // The plain hint loses the deal: the fixture shows the fault.
        int moves = 0;
        EXPECT_EQ(playbywinhint(2000, false, moves), -1) << "the plain hint did not lose it";
        std::printf("deal %d: the plain hint lost it after %d moves\n", d.number, moves);

        laynumbered(d.number, d.mode, d.draw);
        int unproved = 0;
        int end = playbywinhint(2000, true, moves, [&](solresult::verdict_t) {
            solresult look = sollook();
            if (look.verdict != solresult::won)
                unproved++;
            else if (!linewins(look))
                ADD_FAILURE() << "the line after move " << moves << " does not win";
        });
        EXPECT_EQ(end, 1) << "after " << moves << " moves";
        EXPECT_EQ(unproved, 0);
        EXPECT_FALSE(everycard().empty());
    }
}

// Deals on which the hint kept the deal winnable but went round in circles: a card the line had
// brought back from its foundation for a use went straight home again, by the hint's own ranking,
// and the stock was turned round until the line brought it back once more. Following the hint
// now wins them.
TEST(SolitaireLookahead, FollowingTheHintOnAWinnableDealWinsIt) {
    for (int number : {21382, 25017}) {
        SCOPED_TRACE("deal " + std::to_string(number));
        laynumbered(number, 3, 3);
        ASSERT_EQ(sollook().verdict, solresult::won);
        int moves = 0;
        EXPECT_EQ(playbywinhint(1500, true, moves), 1) << "after " << moves << " moves";
    }
}

// The look ahead makes each of the hint's moves and takes it back, in betting mode too, where undo
// refuses to take back a card put up: the table, points, money, passes and undo are as before, at
// every position of a deal played by that hint.
TEST(SolitaireLookahead, TheLookAheadLeavesTheTableAsItWas) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        laynumbered(4092, mode, 3);
        score[1] = 40;
        int moves = 0, looked = 0;
        solmove m;
        solwatch();
        while (moves < 400 && !solwon() && solwinhint(&m)) {
            const Snapshot before = snapshot();
            const int canundo = solcanundo(), made = solmovesmade();
            solmove again;
            ASSERT_TRUE(solwinhint(&again));
            EXPECT_TRUE(snapshot() == before) << "move " << moves;
            EXPECT_EQ(solcanundo(), canundo) << "move " << moves;
            EXPECT_EQ(solmovesmade(), made);
            EXPECT_TRUE(again.from == m.from && again.to == m.to);
            looked += solcanundo() == 0 && made > 0; // betting's lock in force
            solapply(m);
            solwatch();
            moves++;
        }
        EXPECT_GT(moves, 20);
        if (mode == 1) {
            EXPECT_GT(looked, 0) << "never looked ahead behind betting's lock";
        }
    }
}

// With no winning line known, the table's hint is the plain hint, the best of the hint's own list.
TEST(SolitaireLookahead, UnknownDealsGetThePlainHint) {
    for (const hintdeal& d : lostbyhint) {
        laynumbered(d.number, d.mode, d.draw);
        solforget();
        int moves = 0, seen = 0;
        solmove best[120], plain;
        // Each position the plain hint reaches: the list is best first and led by solhint.
        while (moves < 300 && solhint(&plain)) {
            int n = solhints(best, 120);
            ASSERT_GT(n, 0);
            EXPECT_EQ(best[0].from, plain.from);
            EXPECT_EQ(best[0].to, plain.to);
            solmove table;
            ASSERT_TRUE(solwinhint(&table));
            EXPECT_TRUE(table.from == plain.from && table.to == plain.to);
            seen++;
            solapply(plain);
            moves++;
        }
        EXPECT_GT(seen, 10);
    }
}

} // namespace
