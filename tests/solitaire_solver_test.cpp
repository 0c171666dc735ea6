// Solitaire's solver: positions with a known answer, the pass limits, and winning lines that
// replay move by move under the table's rules.
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "games/solitaire/lookahead.h"
#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "games/solitaire/solver.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "solitaire_table.h"
#include "support/cards.h"
#include "support/run.h"
#include "support/soldeal.h"
#include "support/solreference.h"
#include "support/solrules.h"
#include "table/table.h"

namespace {

using kwtest::solver_card;
using kwtest::Suit;

// Everything home but the clubs, which the test lays out.
solposition clubsleft() {
    solposition p;
    p.home[1] = p.home[2] = p.home[3] = 13;
    return p;
}

// Plays a line on the position under the plain search's rules (tests/support/solreference.h,
// checked against the game's own in solitaire_klondike_test.cpp) and says whether every move was
// legal and the deal ends won.
bool replays(const solposition& start, const std::vector<solvmove>& line) {
    kwtest::ref::pos p = kwtest::ref::packed(start);
    for (std::size_t i = 0; i < line.size(); i++)
        if (!kwtest::ref::play(p, line[i])) {
            ADD_FAILURE() << "move " << i << " of " << line.size() << " is not legal";
            return false;
        }
    return kwtest::ref::won(p);
}

TEST(SolitaireSolver, KnownPositions) {
    // Already won: nothing to do.
    solposition done;
    for (int& h : done.home) h = 13;
    solresult r = solve(done);
    EXPECT_EQ(r.verdict, solresult::won);
    EXPECT_TRUE(r.line.empty());

    // One move from the win: the last King goes home.
    solposition one;
    one.home[0] = 12;
    one.home[1] = one.home[2] = one.home[3] = 13;
    one.up[3].push_back(solver_card(Suit::clubs, 13));
    r = solve(one);
    ASSERT_EQ(r.verdict, solresult::won);
    ASSERT_EQ(r.line.size(), 1u);
    EXPECT_EQ(r.line[0].kind, solvmove::column_to_home);
    EXPECT_EQ(r.line[0].from, 3);

    // Lost: the Ace of clubs lies face down under the King of clubs, which has no empty column
    // to go to: every other column is taken by a club that waits for the Ace.
    solposition blocked = clubsleft();
    blocked.down[0].push_back(solver_card(Suit::clubs, 1));
    blocked.up[0].push_back(solver_card(Suit::clubs, 13));
    for (int c = 1; c < 7; c++) blocked.up[c].push_back(solver_card(Suit::clubs, c + 1));
    for (int n = 8; n <= 12; n++) blocked.stock.push_back(solver_card(Suit::clubs, n));
    r = solve(blocked);
    EXPECT_EQ(r.verdict, solresult::lost);

    // The same with an empty column: the King moves there and the Ace comes free.
    solposition freed = blocked;
    freed.up[6].clear();
    freed.stock.push_back(solver_card(Suit::clubs, 7));
    r = solve(freed);
    ASSERT_EQ(r.verdict, solresult::won);
    EXPECT_TRUE(replays(freed, r.line));
}

// A card that can never leave its column loses the deal at once: the Four of hearts lies on
// the Three of hearts and on both black Fives. A King in its place is not stuck: it goes to an
// empty column, and the Four and Three under it come free only through a chain of cards that
// wait on the foundations and in the talon (King of spades out, Queen of hearts on it, Jack of
// spades back, and so on down to the Five of spades for the Four). A search that left such
// cards waiting too long would call the deal lost.
TEST(SolitaireSolver, StuckCardsAndLongChainsFromTheFoundations) {
    solposition stuck;
    stuck.home[0] = stuck.home[3] = 4;
    stuck.home[1] = 13;
    stuck.home[2] = 2;
    stuck.down[0] = {solver_card(Suit::hearts, 3), solver_card(Suit::spades, 5),
                     solver_card(Suit::clubs, 5)};
    stuck.up[0] = {solver_card(Suit::hearts, 4)};
    stuck.up[1] = {solver_card(Suit::spades, 13)};
    stuck.up[2] = {solver_card(Suit::clubs, 13)};
    stuck.up[3] = {solver_card(Suit::hearts, 13)};
    for (Suit s : {Suit::hearts, Suit::spades, Suit::clubs})
        for (int n = 6; n <= 12; n++) stuck.stock.push_back(solver_card(s, n));
    stuck.stock.push_back(solver_card(Suit::hearts, 5));
    EXPECT_EQ(solve(stuck).verdict, solresult::lost);

    // The only King that can take the Queen of hearts off the Four is the King of clubs on its
    // foundation, and it needs a column emptied first (the Seven of hearts onto the Eight of
    // spades).
    solposition fromhome;
    fromhome.home[0] = fromhome.home[1] = 13;
    fromhome.home[2] = 3;
    fromhome.home[3] = 6;
    fromhome.down[0] = {solver_card(Suit::spades, 13), solver_card(Suit::spades, 7),
                        solver_card(Suit::hearts, 4)};
    fromhome.up[0] = {solver_card(Suit::hearts, 12)};
    fromhome.up[1] = {solver_card(Suit::hearts, 7)};
    fromhome.up[2] = {solver_card(Suit::spades, 8)};
    fromhome.up[3] = {solver_card(Suit::hearts, 13)};
    for (int c = 4; c < 7; c++) fromhome.up[c] = {solver_card(Suit::spades, c + 5)};
    for (int n : {5, 6, 8, 9, 10, 11}) fromhome.stock.push_back(solver_card(Suit::hearts, n));
    fromhome.stock.push_back(solver_card(Suit::spades, 12));
    solresult r = solve(fromhome);
    ASSERT_EQ(r.verdict, solresult::won);
    EXPECT_TRUE(replays(fromhome, r.line));

    solposition king;
    king.home[0] = king.home[1] = king.home[3] = 13;
    king.home[2] = 2;
    king.down[0] = {solver_card(Suit::hearts, 3), solver_card(Suit::hearts, 4)};
    king.up[0] = {solver_card(Suit::hearts, 13)};
    for (int n = 5; n <= 12; n++) king.stock.push_back(solver_card(Suit::hearts, n));
    for (int draw : {1, 3}) {
        king.draw = draw;
        r = solve(king);
        ASSERT_EQ(r.verdict, solresult::won) << "draw " << draw;
        EXPECT_TRUE(replays(king, r.line)) << "draw " << draw;
    }
}

// Deals that wrong shortcuts once called lost, all won. Seed 972 drawing one: a talon card was
// kept waiting for the next card of its suit, which lay face up but under another card. Seeds
// 151 (one pass, drawing one) and 399 (three passes, drawing three): a card lying on a face-down
// card was sent home as soon as it could go, though it could not come back there. Seeds 188 and
// 546 drawing one: lost if talon cards go home while the card under them on the foundation
// could still be needed back (two ranks nearer than the shortcut's bound). Seed 25, three
// passes drawing three: lost if a position searched at one place of the talon is taken to reach
// every later place, not only those the turns of three stop at.
TEST(SolitaireSolver, DealsOnceCalledLostAreWon) {
    struct {
        unsigned seed;
        int draw, redeals;
    } deals[] = {{972, 1, -1}, {151, 1, 0}, {399, 3, 2}, {188, 1, -1}, {546, 1, -1}, {25, 3, 2}};
    for (const auto& d : deals) {
        solposition p = kwtest::seededdeal(d.seed, d.draw, d.redeals);
        solresult r = solve(p);
        ASSERT_EQ(r.verdict, solresult::won) << "seed " << d.seed;
        EXPECT_TRUE(replays(p, r.line)) << "seed " << d.seed;
    }
}

// The Ace of clubs is turned after the Two and the Three: without a turn-over the Three stays
// on the Two in the waste and the deal is lost; drawing one, a turn-over wins it. Drawing three,
// the turns after a turn-over show the Jack, never the Two: lost still.
TEST(SolitaireSolver, TheLimitOnTurnOversCounts) {
    solposition p = clubsleft();
    for (int c = 0; c < 7; c++) p.up[c].push_back(solver_card(Suit::clubs, c + 4));
    for (int n : {2, 3, 1, 11, 12, 13}) p.stock.push_back(solver_card(Suit::clubs, n));
    struct row {
        int draw, redeals;
        solresult::verdict_t verdict;
    };
    for (row r : {row{1, 0, solresult::lost}, row{1, 1, solresult::won}, row{1, -1, solresult::won},
                  row{3, 0, solresult::lost}, row{3, 1, solresult::lost}}) {
        p.draw = r.draw;
        p.redeals = r.redeals;
        solresult got = solve(p);
        EXPECT_EQ(got.verdict, r.verdict) << "draw " << r.draw << ", turn-overs " << r.redeals;
        if (got.verdict == solresult::won) {
            EXPECT_TRUE(replays(p, got.line));
        }
    }
}

// Every line the solver calls a win replays to the win under the table's rules, in each draw
// count and limit.
TEST(SolitaireSolver, WinningLinesOfSeededDealsReplay) {
    struct row {
        int draw, redeals;
    };
    for (row m : {row{1, -1}, row{3, -1}, row{1, 0}, row{3, 2}}) {
        int won = 0;
        for (unsigned seed = 1; seed <= 50; seed++) {
            solposition p = kwtest::seededdeal(seed, m.draw, m.redeals);
            solresult r = solve(p, 20000);
            if (r.verdict != solresult::won) continue;
            won++;
            EXPECT_TRUE(replays(p, r.line)) << "seed " << seed << ", draw " << m.draw;
        }
        EXPECT_GT(won, 0) << "draw " << m.draw;
    }
}

// The table's rules as the replay checks them (the plain search's): the moves a player may not
// make are refused.
TEST(SolitaireSolver, IllegalMovesAreRefused) {
    solposition p;
    p.up[0] = {solver_card(Suit::hearts, 9)};
    p.up[1] = {solver_card(Suit::diamonds, 8)};
    p.up[2] = {solver_card(Suit::spades, 8), solver_card(Suit::hearts, 7)};
    p.down[3] = {solver_card(Suit::clubs, 5)};
    p.up[3] = {solver_card(Suit::spades, 13)};
    p.stock = {solver_card(Suit::clubs, 2)};
    struct row {
        solvmove m;
        int legal;
    };
    const row rows[] = {
        {{solvmove::column_to_column, 1, 0, 1}, 0}, // red on red
        {{solvmove::column_to_column, 2, 0, 2}, 1}, // a black 8 and its red 7 onto the red 9
        {{solvmove::column_to_column, 2, 0, 3}, 0}, // more cards than are face up
        {{solvmove::column_to_home, 0, 0, 1}, 0},   // a 9 on an empty foundation
        {{solvmove::waste_to_home, 0, 0, 1}, 0},    // nothing in the waste yet
        {{solvmove::redeal, 0, 0, 1}, 0},           // the stock is not empty
        {{solvmove::column_to_column, 1, 5, 1}, 0}, // only a King goes to an empty column
        {{solvmove::column_to_column, 3, 5, 1}, 1}, // the King goes, the 5 turns up
        {{solvmove::home_to_column, 0, 1, 1}, 0},   // nothing on the clubs' foundation
    };
    for (const row& r : rows) {
        kwtest::ref::pos q = kwtest::ref::packed(p);
        EXPECT_EQ(kwtest::ref::play(q, r.m), r.legal != 0)
            << "kind " << r.m.kind << " from " << r.m.from;
    }
    kwtest::ref::pos q = kwtest::ref::packed(p);
    ASSERT_TRUE(kwtest::ref::play(q, {solvmove::column_to_column, 3, 5, 1}));
    EXPECT_EQ(q.len[3] - q.down[3], 1);
    EXPECT_EQ(q.cards[3][q.len[3] - 1], solver_card(Suit::clubs, 5));
    EXPECT_EQ(q.down[3], 0);
}

// The solver's winning lines for numbered deals, played move by move through the game's own
// rules on the game's table, win there: both keep the same rules, drawing one and three, with
// and without a limit on turn-overs.
TEST(SolitaireSolver, LinesOfNumberedDealsWinUnderTheGamesRules) {
    struct row {
        int mode, draw;
    };
    for (row m : {row{3, 1}, row{3, 3}, row{1, 1}, row{1, 3}}) {
        int won = 0;
        for (int number = 1; number <= 6; number++) {
            player = m.mode;
            initcards();
            laydeal(number);
            solstart(m.draw);
            solresult r = solve(soltable(m.draw, m.mode == 1 ? (m.draw == 1 ? 0 : 2) : -1));
            if (r.verdict != solresult::won) continue;
            won++;
            for (std::size_t i = 0; i < r.line.size(); i++) {
                ::solmove g = solgamemove(r.line[i]);
                ASSERT_TRUE(solapply(g))
                    << "deal " << number << ", draw " << m.draw << ", mode " << m.mode << ": move "
                    << i << " from " << g.from << " to " << g.to << " is not legal in the game";
            }
            EXPECT_TRUE(solwon()) << "deal " << number << ", draw " << m.draw;
        }
        EXPECT_GT(won, 0) << "draw " << m.draw << ", mode " << m.mode;
    }
}

// "Winnable deals": with the switch on, every new deal is one the solver proves winnable in
// the chosen draw and mode; the deal still comes from the seeded random numbers, so a seed
// repeats it; its number deals it again.
TEST(SolitaireSolver, WinnableDealsAreProvedAndRepeatBySeed) {
    kwtest::GameDir dir;
    std::filesystem::current_path(dir.path());
    pc::start_for_test();
    pc::open_graphics();
    loadicons(0);
    loadicons(1);
    loadcrds();
    ASSERT_EQ(pc::remember(solconf, "winnable", 1), 0);
    ASSERT_EQ(solwinnableonly(), 1);
    for (int mode : {1, 3}) {
        for (unsigned seed = 1; seed <= 4; seed++) {
            pc::seed_random(seed);
            player = mode;
            initcards();
            dealwanted = 0;
            solbegin();
            const int number = dealnumber;
            solposition p = soltable(1, mode == 1 ? 0 : -1);
            EXPECT_EQ(solve(p).verdict, solresult::won) << "seed " << seed << ", deal " << number;
            pc::seed_random(seed);
            initcards();
            solbegin();
            EXPECT_EQ(dealnumber, number) << "seed " << seed;
        }
    }
    ASSERT_EQ(pc::remember(solconf, "winnable", 0), 0);
    std::filesystem::current_path(KW_SOURCE_DIR);
}

// A position laid on the game's table for a deal's start, in the mode whose limit on passes it
// has (no scoring without a limit, betting with one), and a line played on it move by move
// through the game's own rules: 1 when every move is legal there and the deal ends won.
bool winsinthegame(const solposition& p, const std::vector<solvmove>& line) {
    if (!soltest::laysolposition(p)) {
        ADD_FAILURE() << "no mode of the game has " << p.redeals << " turn-overs drawing "
                      << p.draw;
        return false;
    }
    for (std::size_t i = 0; i < line.size(); i++)
        if (!solapply(solgamemove(line[i]))) {
            ADD_FAILURE() << "move " << i << " of " << line.size() << " is not legal in the game";
            return false;
        }
    return solwon() != 0;
}

// The plain search that checks the solver (tests/support/solreference.h) gives the known answers
// of the small positions above, and its won lines win in the game.
TEST(SolitaireSolver, ThePlainSearchKnowsTheSmallPositions) {
    solposition one = clubsleft();
    one.home[0] = 12;
    one.up[3].push_back(solver_card(Suit::clubs, 13));
    solposition blocked = clubsleft();
    blocked.down[0].push_back(solver_card(Suit::clubs, 1));
    blocked.up[0].push_back(solver_card(Suit::clubs, 13));
    for (int c = 1; c < 7; c++) blocked.up[c].push_back(solver_card(Suit::clubs, c + 1));
    for (int n = 8; n <= 12; n++) blocked.stock.push_back(solver_card(Suit::clubs, n));
    solposition freed = blocked;
    freed.up[6].clear();
    freed.stock.push_back(solver_card(Suit::clubs, 7));
    // The Ace turned after the Two and the Three (see TheLimitOnTurnOversCounts).
    solposition late = clubsleft();
    for (int c = 0; c < 7; c++) late.up[c].push_back(solver_card(Suit::clubs, c + 4));
    for (int n : {2, 3, 1, 11, 12, 13}) late.stock.push_back(solver_card(Suit::clubs, n));
    auto with = [](solposition p, int draw, int redeals) {
        p.draw = draw;
        p.redeals = redeals;
        return p;
    };
    struct row {
        const char* name;
        solposition p;
        solresult::verdict_t verdict;
    };
    const row rows[] = {
        {"one move", one, solresult::won},
        {"blocked King", blocked, solresult::lost},
        {"an empty column", freed, solresult::won},
        {"late Ace, one pass", with(late, 1, 0), solresult::lost},
        {"late Ace, two passes", with(late, 1, 1), solresult::won},
        {"late Ace, three at a time, two passes", with(late, 3, 1), solresult::lost},
        {"late Ace, three at a time, no limit", with(late, 3, -1), solresult::lost},
    };
    for (const row& r : rows) {
        kwtest::refresult got = kwtest::refsolve(r.p, 100000);
        EXPECT_EQ(got.verdict, r.verdict) << r.name;
        if (got.verdict == solresult::won) {
            EXPECT_TRUE(replays(r.p, got.line)) << r.name;
        }
    }
}

// Deals that the solver once called lost and the plain search wins, each as the game deals it or
// as a seeded deal: the solver now wins them too. Deal 243 drawing three with no scoring, deal
// 126 in betting mode (three passes) and seed 133 drawing three: a card that was safe on its
// foundation went home from the top of the waste, where drawing three with turn-overs left it
// changes which cards the turns show.
TEST(SolitaireSolver, DealsThePlainSearchWinsAreWon) {
    struct row {
        int deal;      // the game's deal number, or 0
        unsigned seed; // else the seeded deal
        int draw, redeals;
    };
    const row rows[] = {{243, 0, 3, -1}, {126, 0, 3, 2}, {0, 133, 3, -1}};
    for (const row& r : rows) {
        solposition p;
        if (r.deal != 0) {
            player = r.redeals < 0 ? 3 : 1;
            initcards();
            laydeal(r.deal);
            solstart(r.draw);
            p = soltable(r.draw, r.redeals);
        } else {
            p = kwtest::seededdeal(r.seed, r.draw, r.redeals);
        }
        const std::string name =
            r.deal != 0 ? "deal " + std::to_string(r.deal) : "seed " + std::to_string(r.seed);
        const kwtest::refresult plain = kwtest::refsolve(p, 2000000);
        ASSERT_EQ(plain.verdict, solresult::won) << name << ": the plain search";
        EXPECT_TRUE(winsinthegame(p, plain.line)) << name << ": the plain search's line";
        for (long budget : {solbudget, 1000000L}) {
            const solresult r2 = solve(p, budget);
            ASSERT_EQ(r2.verdict, solresult::won) << name << ", " << budget << " positions";
            EXPECT_TRUE(winsinthegame(p, r2.line)) << name;
        }
    }
}

// On seeded deals of each draw and limit on turn-overs, the solver never contradicts the plain
// search: every line it calls a win wins in the game, and no deal it calls lost does the plain
// search win. Where the plain search runs out of positions first nothing is compared; it proves
// enough of the solver's lost deals lost to show the two meet.
class SolverBeside : public ::testing::TestWithParam<kwtest::solrules> {};

TEST_P(SolverBeside, ThePlainSearchNeverContradictsIt) {
    const kwtest::solrules m = GetParam();
    int won = 0, lost = 0, provedlost = 0;
    for (unsigned seed = 1; seed <= 300; seed++) {
        const solposition p = kwtest::seededdeal(seed, m.draw, m.redeals);
        const solresult r = solve(p, 200000);
        if (r.verdict == solresult::won) {
            won++;
            EXPECT_TRUE(winsinthegame(p, r.line)) << "seed " << seed;
        } else if (r.verdict == solresult::lost) {
            lost++;
            const kwtest::refresult plain = kwtest::refsolve(p, 20000);
            EXPECT_NE(plain.verdict, solresult::won) << "seed " << seed << " is won";
            provedlost += plain.verdict == solresult::lost;
        }
    }
    EXPECT_GT(won, 0);
    EXPECT_GT(provedlost, 0) << "of " << lost << " deals called lost";
}

INSTANTIATE_TEST_SUITE_P(SolitaireSolver, SolverBeside, kwtest::everyruleset(),
                         kwtest::solrulesname);

} // namespace
