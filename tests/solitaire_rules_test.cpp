// Solitaire's rules in process on tables set up by hand: which moves are legal, the turn-up, the
// passes through the stock, every line of the scoring, the money of betting mode, the take-back
// of moves and the hint.
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

#include "games/solitaire/rules.h"
#include "solitaire_table.h"
#include "table/table.h"

namespace {

using namespace soltest;

// A table with a bit of everything: column 1 a face-down card under the red 7 of hearts; column 2
// the black 8 of clubs; column 3 empty; column 4 a black run 9 of spades, red 8 of diamonds,
// black 7 of clubs on two face-down cards; column 5 the King of spades alone; column 6 eighteen
// cards; foundation 0 up to the 2 of hearts; the waste's top the 6 of clubs.
void sampletable(int mode, int draw) {
    cleartable(mode, draw);
    column(1, {card(Suit::spades, 1)}, {card(Suit::hearts, 7)});
    column(2, {}, {card(Suit::clubs, 8)});
    column(4, {card(Suit::diamonds, 10), card(Suit::diamonds, 11)},
           {card(Suit::spades, 9), card(Suit::diamonds, 8), card(Suit::clubs, 7)});
    column(5, {}, {card(Suit::spades, 13)});
    column(6,
           {card(Suit::spades, 2), card(Suit::spades, 3), card(Suit::spades, 4),
            card(Suit::spades, 5), card(Suit::spades, 6), card(Suit::spades, 7),
            card(Suit::spades, 8), card(Suit::spades, 9), card(Suit::spades, 10),
            card(Suit::spades, 11), card(Suit::spades, 12), card(Suit::diamonds, 2),
            card(Suit::diamonds, 3), card(Suit::diamonds, 4), card(Suit::diamonds, 5),
            card(Suit::diamonds, 6), card(Suit::diamonds, 7)},
           {card(Suit::diamonds, 12)});
    foundation(0, card(Suit::hearts, 2));
    stockandwaste({card(Suit::diamonds, 1), card(Suit::hearts, 9)},
                  {card(Suit::diamonds, 13), card(Suit::clubs, 6)}, draw);
}

int at(int c, int r) {
    return solplace(c, r);
}
int land(int c) {
    return sollanding(c);
}

TEST(SolitaireRules, LegalAndIllegalMoves) {
    sampletable(2, 1);
    const struct {
        solmove m;
        int legal;
        const char* what;
    } cases[] = {
        {{at(1, 2), land(2)}, 1, "red 7 on black 8"},
        {{at(4, 5), land(2)}, 0, "black 7 on black 8"},
        {{at(4, 4), land(2)}, 0, "8 on 8"},
        {{at(2, 1), land(4)}, 0, "black 8 on black 7"},
        {{at(5, 1), land(3)}, 1, "King to the empty column"},
        {{at(1, 2), land(3)}, 0, "a 7 to the empty column"},
        {{at(4, 3), land(3)}, 0, "a run headed by a 9 to the empty column"},
        {{at(4, 4), land(3)}, 0, "a run headed by an 8 to the empty column"},
        {{at(1, 2), at(2, 3)}, 0, "a tableau move must land right below the last card"},
        {{at(4, 4), at(4, 6)}, 0, "onto its own column"},
        {{at(4, 3), land(6)}, 0, "9 on the Queen"},
        {{at(1, 1), land(2)}, 0, "a face-down card never moves"},
        {{134, land(2)}, 0, "2 of hearts from the foundation onto the 8"},
        {{at(4, 5), 135}, 0, "a 7 to an empty foundation"},
        {{at(4, 4), 134}, 0, "a run to a foundation"},
        {{solwaste, 134}, 0, "6 of clubs on the 2 of hearts"},
        {{134, 135}, 0, "from one foundation to another"},
        {{solstock, solwaste}, 1, "the stock turns"},
        {{solwaste, solstock}, 0, "the waste never goes back by itself"},
    };
    for (const auto& c : cases) EXPECT_EQ(sollegal(c.m), c.legal) << c.what;

    EXPECT_EQ(sollegal({solwaste, land(1)}), 1); // the waste's black 6 on the red 7
    // A run of three, 8 of diamonds and 7 of clubs under the 9 of spades, goes as a unit.
    column(7, {}, {card(Suit::hearts, 10)});
    EXPECT_EQ(sollegal({at(4, 3), land(7)}), 1);
    EXPECT_EQ(sollegal({at(4, 4), land(7)}), 0);
    // The 19th row is the last: the Queen's column takes the black Jack but no run of two.
    column(2, {}, {card(Suit::clubs, 8), card(Suit::clubs, 11)});
    EXPECT_EQ(sollegal({at(2, 2), land(6)}), 1);
    column(3, {}, {card(Suit::spades, 11), card(Suit::hearts, 10)});
    EXPECT_EQ(sollegal({at(3, 1), land(6)}), 0);
    // Up by suit from the Ace: the Ace of diamonds to an empty foundation, the 3 of hearts on
    // the 2.
    place[at(7, 1)].cardnum = card(Suit::hearts, 3);
    EXPECT_EQ(sollegal({at(7, 1), 134}), 1);
    EXPECT_EQ(sollegal({at(7, 1), 135}), 0);
    place[at(7, 1)].cardnum = card(Suit::diamonds, 1);
    EXPECT_EQ(sollegal({at(7, 1), 135}), 1);
    EXPECT_EQ(sollegal({at(7, 1), 134}), 0);
}

TEST(SolitaireRules, MovesTurnUpTheUncoveredCardAndGenerateOnlyLegalOnes) {
    sampletable(3, 1);
    solmove all[100];
    int n = solmoves(all, 100);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; i++) EXPECT_EQ(sollegal(all[i]), 1) << all[i].from << "->" << all[i].to;
    ASSERT_TRUE(solapply({at(1, 2), land(2)}));
    EXPECT_EQ(place[at(1, 1)].quality, 1); // the Ace of spades turned up by itself
    EXPECT_EQ(place[at(2, 2)].cardnum, card(Suit::hearts, 7));
    ASSERT_TRUE(solapply({at(4, 3), land(3)}) == 0); // no King, no empty column
    ASSERT_TRUE(solapply({at(4, 3), land(6)}) == 0);
    EXPECT_FALSE(solapply({at(4, 4), land(4)}));
    // The run of three moves under the red 10 and the 11 of diamonds turns up.
    column(7, {}, {card(Suit::hearts, 10)});
    ASSERT_TRUE(solapply({at(4, 3), land(7)}));
    EXPECT_EQ(place[at(7, 2)].cardnum, card(Suit::spades, 9));
    EXPECT_EQ(place[at(7, 4)].cardnum, card(Suit::clubs, 7));
    EXPECT_EQ(place[at(4, 2)].quality, 1);
    EXPECT_EQ(place[at(4, 1)].quality, 2);
    EXPECT_EQ(sollast(4), 2);
}

TEST(SolitaireRules, PassesThroughTheStockByModeAndDraw) {
    // Four cards in the stock: a pass is four turns drawing one (five with the turn-over) and
    // two drawing three (three with it), so 60 turns without a limit are 12 or 20 turn-overs.
    const struct {
        int mode, draw;
        int turnovers; // in 60 turns, or up to the turn that is refused
        bool more;     // the stock may still be turned after them
    } cases[] = {{1, 1, 0, false}, {1, 3, 2, false}, {2, 1, 12, true},
                 {2, 3, 20, true}, {3, 1, 12, true}, {3, 3, 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " draw " + std::to_string(c.draw));
        cleartable(c.mode, c.draw);
        stockandwaste({card(Suit::clubs, 1), card(Suit::clubs, 2), card(Suit::clubs, 3),
                       card(Suit::clubs, 4)},
                      {}, c.draw);
        int turnovers = 0;
        for (int step = 0; step < 60 && sollegal({solstock, solwaste}); step++) {
            int before = top;
            ASSERT_TRUE(solapply({solstock, solwaste}));
            if (before == count) {
                EXPECT_EQ(top, 0);
                turnovers++;
            } else {
                EXPECT_EQ(top - before, before + c.draw > 4 ? 4 - before : c.draw);
                EXPECT_EQ(place[139].cardnum, pile[top]);
            }
        }
        EXPECT_EQ(turnovers, c.turnovers);
        EXPECT_EQ(sollegal({solstock, solwaste}) != 0, c.more);
        EXPECT_EQ(solpasses(), turnovers + 1);
    }
    // An empty stock and waste have nothing to turn.
    cleartable(3, 1);
    EXPECT_EQ(sollegal({solstock, solwaste}), 0);
    // Draw three turns the stock's first three cards with the third on top, in dealt order.
    cleartable(3, 3);
    stockandwaste(
        {card(Suit::clubs, 1), card(Suit::clubs, 2), card(Suit::clubs, 3), card(Suit::clubs, 4)},
        {}, 3);
    solapply({solstock, solwaste});
    EXPECT_EQ(place[139].cardnum, card(Suit::clubs, 3));
    EXPECT_EQ(place[138].quality, 2);
    solapply({solstock, solwaste});
    EXPECT_EQ(place[139].cardnum, card(Suit::clubs, 4));
    EXPECT_EQ(place[138].quality, 0);
    solapply({solstock, solwaste});
    EXPECT_EQ(place[139].cardnum, 0);
    solapply({solstock, solwaste});
    EXPECT_EQ(place[139].cardnum,
              card(Suit::clubs, 3)); // the turned-over waste deals in the same order
}

TEST(SolitaireRules, EveryScoringLineAndTheFloor) {
    const struct {
        const char* what;
        int start;
        solmove m;
        int points;
    } cases[] = {
        {"waste to tableau", 50, {solwaste, 0}, 5},
        {"waste to foundation", 50, {solwaste, 135}, 10},
        {"tableau to foundation", 50, {0, 134}, 10},
        {"tableau card turned up", 50, {0, 0}, 5},
        {"foundation back to the tableau", 50, {134, 0}, -15},
        {"foundation back, floored at 0", 6, {134, 0}, -6},
    };
    for (const auto& c : cases) {
        cleartable(2, 1);
        score[0] = c.start;
        solmove m = c.m;
        if (m.from == solwaste && m.to == 0) { // the waste's red 6 onto the black 7
            column(1, {}, {card(Suit::spades, 7)});
            stockandwaste({}, {card(Suit::hearts, 6)}, 1);
            m.to = land(1);
        } else if (m.from == solwaste) { // the Ace of diamonds up
            stockandwaste({}, {card(Suit::diamonds, 1)}, 1);
        } else if (m.to == 134) { // the 3 of hearts on the 2, from a face-up column of two
            foundation(0, card(Suit::hearts, 2));
            column(1, {}, {card(Suit::spades, 4), card(Suit::hearts, 3)});
            m.from = at(1, 2);
        } else if (m.from == 0) { // the red 6 off a face-down card onto the black 7
            column(1, {card(Suit::clubs, 1)}, {card(Suit::hearts, 6)});
            column(2, {}, {card(Suit::spades, 7)});
            m = {at(1, 2), land(2)};
        } else { // the 6 of hearts down onto the 7 of spades
            foundation(0, card(Suit::hearts, 6));
            column(1, {}, {card(Suit::spades, 7)});
            m.to = land(1);
        }
        score[0] = c.start;
        ASSERT_TRUE(solapply(m)) << c.what;
        EXPECT_EQ(score[0], c.start + c.points) << c.what;
        solundo();
        EXPECT_EQ(score[0], c.start) << c.what << ": taken back with its points";
    }
    // Turning the waste over: 100 points every time in draw one; in draw three nothing for the
    // second and third passes and 20 from the fourth on.
    for (int draw : {1, 3}) {
        cleartable(2, draw);
        stockandwaste({}, {card(Suit::clubs, 1)}, draw);
        score[0] = 1000;
        int expected = 1000;
        for (int pass = 2; pass <= 6; pass++) {
            solapply({solstock, solwaste}); // turn the waste over
            expected -= draw == 1 ? 100 : pass >= 4 ? 20 : 0;
            EXPECT_EQ(score[0], expected) << "draw " << draw << " pass " << pass;
            solapply({solstock, solwaste}); // and the card again
        }
    }
    // The clock takes 2 points for every whole 10 seconds, once; never below 0.
    cleartable(2, 1);
    score[0] = 7;
    solclock(9);
    EXPECT_EQ(score[0], 7);
    solclock(10);
    solclock(19);
    EXPECT_EQ(score[0], 5);
    solclock(45);
    EXPECT_EQ(score[0], 0);
    // No clock outside scoring mode.
    cleartable(3, 1);
    score[0] = 7;
    solclock(100);
    EXPECT_EQ(score[0], 7);
    // The win bonus: nothing up to 30 seconds, 700000 / seconds after.
    EXPECT_EQ(solbonus(30), 0);
    EXPECT_EQ(solbonus(31), 22580);
    EXPECT_EQ(solbonus(700), 1000);
}

TEST(SolitaireRules, BettingPaysFiveAFoundationCardAndUndoKeepsWhatWasWon) {
    cleartable(1, 1);
    score[1] = -52;
    column(1, {}, {card(Suit::hearts, 2), card(Suit::diamonds, 1)});
    column(2, {}, {card(Suit::spades, 3)});
    stockandwaste({}, {card(Suit::hearts, 1)}, 1);
    solapply({solwaste, 134}); // Ace of hearts up: +5
    EXPECT_EQ(score[1], -47);
    EXPECT_EQ(solcanundo(), 0); // money won is never taken back
    EXPECT_EQ(solundo(), 0);
    solapply({at(1, 2), 135}); // Ace of diamonds up
    solapply({at(1, 1), 134}); // 2 of hearts up
    EXPECT_EQ(score[1], -37);
    solapply({134, land(2)}); // the 2 of hearts back down costs its 5
    EXPECT_EQ(score[1], -42);
    EXPECT_EQ(score[0], 0);  // no points in betting mode
    EXPECT_EQ(solundo(), 1); // a move off a foundation can be taken back, with its money
    EXPECT_EQ(score[1], -37);
    EXPECT_EQ(place[134].cardnum, card(Suit::hearts, 2));
    EXPECT_EQ(solundo(), 0);
}

TEST(SolitaireRules, UndoRestoresTheExactTableBackToTheDeal) {
    for (int mode : {2, 3}) {
        sampletable(mode, 3);
        score[0] = 20;
        const Snapshot dealt = snapshot();
        std::vector<Snapshot> before;
        const solmove moves[] = {
            {at(1, 2), land(2)},  // turns up the Ace of spades
            {at(1, 1), 135},      // the Ace up, emptying column 1
            {at(5, 1), land(1)},  // the King to the empty column
            {solstock, solwaste}, // two cards turned, the 9 of hearts on top
            {solstock, solwaste}, // the waste turned over
            {solstock, solwaste},
            {134, land(1)},      // not legal, so not made: the 2 of hearts on the King
            {at(1, 1), land(3)}, // the King again, to the other empty column
        };
        for (const solmove& m : moves) {
            if (!sollegal(m)) continue;
            before.push_back(snapshot());
            ASSERT_TRUE(solapply(m));
        }
        ASSERT_EQ(solmovesmade(), (int)before.size());
        while (!before.empty()) {
            ASSERT_TRUE(solundo());
            EXPECT_EQ(snapshot(), before.back())
                << "mode " << mode << " after undo " << before.size();
            before.pop_back();
        }
        EXPECT_EQ(snapshot(), dealt);
        EXPECT_EQ(solundo(), 0);
    }
}

// Redo makes again, one by one, the moves undo took back, each to the very table and points it
// gave the first time, across the stock's turns and turn-overs; a new move ends what can be
// redone, and a move made only to look (soltry, solretract) does not. Betting mode: redo brings a
// card back up with its money, and undo still cannot take it back.
TEST(SolitaireRules, RedoMakesAgainWhatUndoTookBackUntilANewMove) {
    for (int mode : {2, 3}) {
        sampletable(mode, 3);
        score[0] = 20;
        const solmove moves[] = {
            {at(1, 2), land(2)},  {at(1, 1), 135},      {at(5, 1), at(1, 1)},
            {solstock, solwaste}, {solstock, solwaste}, {solstock, solwaste},
        };
        std::vector<Snapshot> after;
        for (const solmove& m : moves) {
            ASSERT_TRUE(solapply(m)) << m.from << " to " << m.to;
            after.push_back(snapshot());
        }
        EXPECT_EQ(solcanredo(), 0);
        for (size_t i = 0; i < after.size(); i++) ASSERT_TRUE(solundo());
        for (size_t i = 0; i < after.size(); i++) {
            if (i == 2) { // a look ahead in between keeps the redo
                ASSERT_TRUE(soltry({solstock, solwaste}));
                ASSERT_TRUE(solretract());
            }
            ASSERT_TRUE(solredo()) << "mode " << mode << " redo " << i;
            EXPECT_EQ(snapshot(), after[i]) << "mode " << mode << " redo " << i;
        }
        EXPECT_EQ(solredo(), 0);
        ASSERT_TRUE(solundo());
        ASSERT_TRUE(solundo());
        ASSERT_TRUE(solapply({solstock, solwaste})); // a new move: nothing left to redo
        EXPECT_EQ(solcanredo(), 0);
        EXPECT_EQ(solredo(), 0);
    }
    cleartable(1, 1);
    score[1] = -52;
    column(1, {}, {card(Suit::hearts, 2)});
    foundation(0, card(Suit::hearts, 1));
    column(2, {}, {card(Suit::spades, 3)});
    ASSERT_TRUE(solapply({at(1, 1), 134})); // +5, locked
    ASSERT_TRUE(solapply({134, land(2)}));  // -5
    ASSERT_TRUE(solundo());
    EXPECT_EQ(score[1], -47);
    ASSERT_TRUE(solredo());
    EXPECT_EQ(score[1], -52);
    ASSERT_TRUE(solundo());
    EXPECT_EQ(solundo(), 0); // the card won stays won
    EXPECT_EQ(place[134].cardnum, card(Suit::hearts, 2));
}

TEST(SolitaireRules, HintPrefersTheSoundOrderAndSaysWhenNothingIsLeft) {
    solmove m;
    // A safe Ace up before anything else.
    cleartable(3, 1);
    column(1, {card(Suit::clubs, 5)}, {card(Suit::hearts, 7)});
    column(2, {}, {card(Suit::clubs, 8)});
    stockandwaste({card(Suit::diamonds, 4)}, {card(Suit::spades, 1)}, 1);
    ASSERT_TRUE(solhint(&m));
    EXPECT_EQ(m.from, solwaste);
    EXPECT_EQ(m.to, 134);
    // Then the 7 uncovering a face-down card, before the stock.
    solapply(m);
    ASSERT_TRUE(solhint(&m));
    EXPECT_EQ(m.from, at(1, 2));
    EXPECT_EQ(m.to, land(2));
    // With nothing else, the stock; once the stock has shown all it can, nothing at all.
    cleartable(3, 1);
    column(1, {}, {card(Suit::hearts, 9)});
    stockandwaste({card(Suit::diamonds, 4), card(Suit::spades, 6)}, {}, 1);
    int turns = 0;
    while (solhint(&m)) {
        ASSERT_EQ(m.from, solstock);
        solapply(m);
        ASSERT_LT(++turns, 20);
    }
    EXPECT_GE(turns, 3); // at least one whole pass and the turn-over
    // A column emptied only when a King waits for it; a King from row 1 never moves.
    cleartable(3, 1);
    column(1, {}, {card(Suit::hearts, 7)});
    column(2, {}, {card(Suit::clubs, 8)});
    column(3, {card(Suit::diamonds, 2)}, {card(Suit::spades, 13)});
    column(4, {}, {card(Suit::hearts, 13)});
    column(5, {}, {card(Suit::clubs, 2)});
    column(6, {}, {card(Suit::clubs, 3)});
    column(7, {}, {card(Suit::clubs, 4)});
    ASSERT_TRUE(solhint(&m));
    EXPECT_EQ(m.from, at(1, 1));
    solapply(m);
    ASSERT_TRUE(solhint(&m));
    EXPECT_EQ(m.from, at(3, 2)); // the King that uncovers a card, not the one at the top
    EXPECT_EQ(m.to, land(1));
    // A foundation card never comes down by the hint, and the unsafe 5 goes up only when nothing
    // better is there.
    cleartable(3, 1);
    foundation(0, card(Suit::hearts, 4));
    foundation(1, card(Suit::clubs, 1));
    column(1, {}, {card(Suit::clubs, 6), card(Suit::hearts, 5)});
    ASSERT_TRUE(solhint(&m));
    EXPECT_EQ(m.from, at(1, 2));
    EXPECT_EQ(m.to, 134);
    solapply(m);
    EXPECT_FALSE(solhint(&m)); // the 6 of clubs cannot go up, and nothing else can move
}

TEST(SolitaireRules, TheHintNeverLooksAtFaceDownCards) {
    // Two tables alike in all the player can see, with different cards face down and in the
    // stock, give the same hint.
    for (int variant = 0; variant < 2; variant++) {
        cleartable(2, 1);
        int hidden1 = variant == 0 ? card(Suit::hearts, 12) : card(Suit::clubs, 1);
        int hidden2 = variant == 0 ? card(Suit::clubs, 1) : card(Suit::hearts, 12);
        column(1, {hidden1}, {card(Suit::hearts, 7)});
        column(2, {hidden2}, {card(Suit::clubs, 8)});
        column(3, {}, {card(Suit::diamonds, 9)});
        stockandwaste({card(Suit::clubs, 2), card(Suit::diamonds, 13)}, {card(Suit::spades, 5)}, 1);
        if (variant == 1) std::swap(pile[2], pile[3]);
        solmove m;
        ASSERT_TRUE(solhint(&m));
        EXPECT_EQ(m.from, at(1, 2)) << variant;
        EXPECT_EQ(m.to, land(2)) << variant;
    }
}

TEST(SolitaireRules, FinishGoesUpLowestCardFirst) {
    cleartable(3, 1);
    foundation(0, card(Suit::clubs, 10));
    foundation(1, card(Suit::diamonds, 10));
    foundation(2, card(Suit::hearts, 11));
    foundation(3, card(Suit::spades, 11));
    column(1, {}, {card(Suit::diamonds, 13), card(Suit::spades, 12), card(Suit::diamonds, 11)});
    column(2, {}, {card(Suit::clubs, 13), card(Suit::hearts, 12), card(Suit::clubs, 11)});
    column(3, {}, {card(Suit::hearts, 13), card(Suit::clubs, 12)});
    column(4, {}, {card(Suit::spades, 13), card(Suit::diamonds, 12)});
    ASSERT_TRUE(solfinishable());
    solmove m;
    int last = 0, moves = 0;
    while (solnextfinish(&m)) {
        int card = place[m.from].cardnum;
        EXPECT_GE(cards[card].number, last);
        last = cards[card].number;
        ASSERT_TRUE(solapply(m));
        moves++;
    }
    EXPECT_EQ(moves, 10);
    EXPECT_EQ(solwon(), 1);
    EXPECT_EQ(solfinishable(), 0);
    // A face-down card means no finish.
    cleartable(3, 1);
    column(1, {card(Suit::clubs, 1)}, {card(Suit::clubs, 2)});
    EXPECT_EQ(solfinishable(), 0);
}

// With every tableau card face up the finish is offered with cards left in the stock and the
// waste when its turns of the stock reach them all; drawing three, or with betting mode's one
// pass used, a card may stay out of reach. The clubs Ace to 3 are in the stock or the waste, the
// rest of the deck up or in column 1.
TEST(SolitaireRules, FinishTurnsTheStockWhenThatReachesEveryCard) {
    const int A = card(Suit::clubs, 1), two = card(Suit::clubs, 2), three = card(Suit::clubs, 3);
    struct Case {
        int mode, draw;
        std::initializer_list<int> stock, waste;
        int finishable;
    } cases[] = {
        {3, 1, {A, two, three}, {}, 1}, // turned one by one
        {3, 3, {three, two, A}, {}, 1}, // the three turned at once, the Ace on top
        {3, 3, {A, two, three}, {}, 0}, // the 3 on top at every pass
        {2, 1, {}, {A, two, three}, 1}, // the waste turned over (for its 100 points)
        {1, 1, {}, {A, two, three}, 0}, // betting: the one pass is used
        {1, 1, {two, A}, {three}, 1},   // within the pass
    };
    for (const Case& c : cases) {
        cleartable(c.mode, c.draw);
        foundation(1, card(Suit::diamonds, 13));
        foundation(2, card(Suit::hearts, 13));
        foundation(3, card(Suit::spades, 13));
        column(1, {},
               {card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::clubs, 11),
                card(Suit::clubs, 10), card(Suit::clubs, 9), card(Suit::clubs, 8),
                card(Suit::clubs, 7), card(Suit::clubs, 6), card(Suit::clubs, 5),
                card(Suit::clubs, 4)});
        stockandwaste(c.stock, c.waste, c.draw);
        const Snapshot before = snapshot();
        ASSERT_EQ(solfinishable(), c.finishable) << "mode " << c.mode << " draw " << c.draw;
        EXPECT_EQ(snapshot(), before) << "the look changed the table";
        EXPECT_EQ(solmovesmade(), 0);
        if (!c.finishable) continue;
        solmove m;
        int moves = 0;
        while (moves < 100 && solnextfinish(&m) && solapply(m)) moves++;
        EXPECT_EQ(solwon(), 1) << "mode " << c.mode << " draw " << c.draw;
    }
}

} // namespace
