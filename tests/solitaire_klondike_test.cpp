// Klondike's moves are stated once as the reference: the game's own rules (solmoves, solapply).
// The solver's faster moves and those of the tests' plain search are checked against them on
// many positions reached by random play under the game's rules, in every draw and limit: each
// move the solver tries or makes without a choice is, as the player's moves, legal in the game
// and leads to the position the solver makes of it; the plain search allows exactly the moves
// the game allows, each to the same position.
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "games/solitaire/klondike.h"
#include "games/solitaire/lookahead.h"
#include "games/solitaire/rules.h"
#include "solitaire_table.h"
#include "support/soldeal.h"
#include "support/solreference.h"
#include "support/solrules.h"
#include "table/table.h"

namespace {

// Plays the player's moves on the table through the game's rules: the position they lead to,
// the table given back as it was. `legal` false when one of them is not legal there.
solposition played(const std::vector<solvmove>& line, bool& legal) {
    int made = 0;
    legal = true;
    for (const solvmove& m : line) {
        if (!solapply(solgamemove(m))) {
            legal = false;
            break;
        }
        made++;
    }
    solposition after = soltest::tableposition();
    while (made-- > 0) solretract();
    return after;
}

// The positions that the game's legal moves lead to from the table.
std::set<std::string> gamenext() {
    solmove all[120];
    const int n = solmoves(all, 120);
    std::set<std::string> next;
    for (int i = 0; i < n; i++) {
        solapply(all[i]);
        next.insert(solkey(soltest::tableposition()));
        solretract();
    }
    return next;
}

// The solver's moves `ms` made one after the other from `s`: as the player's moves they are
// legal in the game and lead where the solver's own making of them leads.
void expectplayed(const klondike::spos& s, const std::vector<klondike::smove>& ms, int draw,
                  const std::string& what) {
    klondike::spos t = s;
    std::vector<solvmove> line;
    for (const klondike::smove& m : ms) klondike::playermoves(t, m, draw, line);
    bool legal = false;
    const solposition after = played(line, legal);
    ASSERT_TRUE(legal) << what;
    EXPECT_EQ(solkey(after), solkey(klondike::unpacked(t, draw))) << what;
}

void checkposition(int draw, bool anycard, const std::string& where) {
    const solposition now = soltest::tableposition();
    const klondike::spos s = klondike::packed(now);

    // The solver's moves, each on its own, and the moves it makes without a choice.
    klondike::rules r(draw, anycard, klondike::turnsfirst);
    const int k = r.moves(s);
    for (int i = 0; i < k; i++)
        expectplayed(s, {r.tries[std::size_t(i)]}, draw,
                     where + ": the solver's move " + std::to_string(i) + " of kind " +
                         std::to_string(int(r.tries[std::size_t(i)].kind)));
    klondike::spos t = s;
    r.safemoves(t, 0);
    expectplayed(s, r.path, draw, where + ": the safe moves");

    // The plain search's moves: the same positions as the game's moves lead to.
    const kwtest::ref::pos p = kwtest::ref::packed(now);
    std::vector<solvmove> plain;
    kwtest::ref::moves(p, plain);
    std::set<std::string> next;
    for (const solvmove& m : plain) {
        kwtest::ref::pos q = p;
        kwtest::ref::make(q, m);
        next.insert(solkey(kwtest::ref::unpacked(q, now.draw)));
    }
    EXPECT_TRUE(next == gamenext()) << where << ": the plain search's moves";
}

class MovesBeside : public ::testing::TestWithParam<kwtest::solrules> {};

// Seeded deals played at random through the game's rules, the moves looked at in every position
// on the way (home moves and moves back from the foundations come often enough in random play).
TEST_P(MovesBeside, TheGamesRules) {
    const kwtest::solrules m = GetParam();
    const bool anycard = m.draw == 1 && m.redeals < 0;
    std::mt19937 rng(7);
    int positions = 0;
    for (unsigned seed = 1; seed <= 30; seed++) {
        ASSERT_TRUE(soltest::laysolposition(kwtest::seededdeal(seed, m.draw, m.redeals)));
        for (int step = 0; step < 120; step++) {
            checkposition(m.draw, anycard,
                          "seed " + std::to_string(seed) + ", step " + std::to_string(step));
            if (HasFatalFailure()) return;
            positions++;
            solmove all[120];
            const int n = solmoves(all, 120);
            if (n == 0) break;
            // Moves home are made more often than chance would, so that the foundations fill and
            // cards come back from them.
            int pick = int(rng() % unsigned(n));
            for (int i = 0; i < n; i++)
                if (all[i].to >= solfirstfoundation && all[i].to < solstock && rng() % 2 == 0)
                    pick = i;
            solapply(all[pick]);
        }
    }
    EXPECT_GT(positions, 1000);
}

INSTANTIATE_TEST_SUITE_P(SolitaireKlondike, MovesBeside, kwtest::everyruleset(),
                         kwtest::solrulesname);

} // namespace
