// 52 Pickup's rules in-process: the layout and its neighbours, the deal's cover counts, which
// card the pointer designates, what a stack accepts, scoring, calling and the 13-card limit,
// and the two-player turn.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "games/pickup52/pickup52.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "support/cards.h"
#include "table/table.h"

namespace {

using kwtest::card;
using kwtest::Suit;

class Rules : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::start_for_test();
        pc::open_graphics();
        mouseon = 0;
        data[3] = 0; // no music: the tests count no notes
        player = 1;
        initcards();
        pc::seed_random(7);
        begin52();
    }
    // Every table place holds a card that others lie on, except those in `open`; the stacks and
    // the Tricks row are empty.
    static void table(std::initializer_list<int> open) {
        for (int p = 1; p <= 55; p++) {
            place[p].cardnum = (p - 1) % 52 + 1; // which cards does not matter here
            place[p].quality = 1;
        }
        for (int p : open) place[p].quality = 0;
        for (int p = 56; p <= 133; p++) place[p].cardnum = place[p].quality = 0;
        top = 56, count = 69, source = 82, pan = 1;
        for (int i = 0; i < 4; i++) score[i] = 0;
    }
    // Puts the cards on the active stack, bottom first.
    static void stack(std::initializer_list<int> cs) {
        int& s = pan == 1 ? top : count;
        for (int c : cs) {
            place[s].cardnum = c;
            place[s].quality = 1;
            s++;
        }
    }
    // Lays card c at an open table place and tries it on the active stack.
    static int attempt(int c, int p = 30) {
        place[p].cardnum = c;
        place[p].quality = 0;
        pointerplace = p;
        return space52();
    }
};

std::set<int> neighbours(int p) {
    for (int q = 1; q <= 55; q++) place[q].quality = 0;
    pointerplace = p;
    check52(+1);
    std::set<int> s;
    for (int q = 1; q <= 55; q++) {
        if (place[q].quality == 1)
            s.insert(q);
        else
            EXPECT_EQ(place[q].quality, 0);
    }
    return s;
}

TEST_F(Rules, LayoutOfTableStacksAndTricks) {
    struct {
        int p, x, y;
    } at[] = {{1, 215, 125},  {2, 245, 125},  {13, 545, 125}, {14, 190, 160}, {21, 575, 160},
              {22, 215, 200}, {34, 545, 200}, {35, 190, 235}, {42, 575, 235}, {43, 215, 275},
              {55, 545, 275}, {56, 20, 88},   {57, 32, 101},  {68, 20, 244},  {69, 109, 88},
              {70, 117, 101}, {81, 109, 244}};
    for (auto a : at) {
        EXPECT_EQ(place[a.p].xposit, a.x) << a.p;
        EXPECT_EQ(place[a.p].yposit, a.y) << a.p;
    }
    EXPECT_EQ(place[82].xposit, 12);
    EXPECT_EQ(place[133].xposit, 573);
}

TEST_F(Rules, NeighboursAreTheOverlappingPlacesBothWays) {
    struct {
        int p;
        std::set<int> n;
    } examples[] = {{1, {2, 14, 15}},
                    {14, {1, 22}},
                    {15, {1, 2, 3, 22, 23, 24}},
                    {21, {13, 34}},
                    {22, {14, 15, 23, 35, 36}},
                    {23, {15, 22, 24, 36}},
                    {35, {22, 43}},
                    {55, {41, 42, 54}}};
    for (auto& e : examples) EXPECT_EQ(neighbours(e.p), e.n) << e.p;
    for (int p = 1; p <= 55; p++) {
        std::set<int> n = neighbours(p);
        EXPECT_FALSE(n.count(p));
        EXPECT_GE(n.size(), 2u) << p;
        for (int q : n) EXPECT_TRUE(neighbours(q).count(p)) << p << " " << q;
    }
    // A take undoes what the deal added.
    for (int q = 1; q <= 55; q++) place[q].quality = 3;
    pointerplace = 15;
    check52(-1);
    for (int q : {1, 2, 3, 22, 23, 24}) EXPECT_EQ(place[q].quality, 2);
    EXPECT_EQ(place[4].quality, 3);
}

TEST_F(Rules, TheDealCountsTheCardsLyingOnEachCard) {
    for (unsigned seed = 1; seed <= 30; seed++) {
        pc::seed_random(seed);
        initcards();
        begin52();
        std::vector<int> order(56, 0); // deal index of each place, 0 for empty
        std::set<int> cardset;
        for (int i = 1; i <= 52; i++) {
            ASSERT_GE(pile[i], 1);
            ASSERT_LE(pile[i], 55);
            ASSERT_EQ(order[pile[i]], 0) << "place dealt twice";
            order[pile[i]] = i;
            cardset.insert(place[pile[i]].cardnum);
        }
        EXPECT_EQ(cardset.size(), 52u);
        EXPECT_EQ(*cardset.begin(), 1);
        EXPECT_EQ(*cardset.rbegin(), 52);
        int empty = 0;
        for (int p = 1; p <= 55; p++) {
            if (!order[p]) {
                EXPECT_EQ(place[p].cardnum, 0);
                empty++;
                continue;
            }
            int on = 0;
            for (int q = 1; q <= 55; q++)
                if (q != p && order[q] > order[p] &&
                    std::abs(place[p].xposit - place[q].xposit) <= 50 &&
                    std::abs(place[p].yposit - place[q].yposit) <= 70)
                    on++;
            EXPECT_EQ(place[p].quality, on) << "seed " << seed << " place " << p;
        }
        EXPECT_EQ(empty, 3);
        EXPECT_EQ(pan, 1);
        EXPECT_EQ(top, 56);
        EXPECT_EQ(count, 69);
        EXPECT_EQ(source, 82);
        EXPECT_EQ(mark, 0);
    }
}

TEST_F(Rules, TheCardThePointerDesignates) {
    struct {
        int p;
        std::initializer_list<int> open;
        int want;
    } cases[] = {
        {7, {7, 6}, 7},     {1, {2, 14}, 0},    {14, {1, 22}, 0}, {35, {22, 43}, 0},
        {5, {4}, 4},        {5, {6}, 0},        {16, {3, 4}, 3},  {16, {4}, 4},
        {15, {1, 2}, 1},    {21, {13}, 13},     {21, {34}, 0},    {22, {14}, 14},
        {22, {15}, 0},      {25, {24, 16}, 24}, {25, {16}, 16},   {23, {15}, 15},
        {37, {24, 25}, 24}, {37, {25}, 25},     {42, {34}, 34},   {43, {35}, 35},
        {50, {49, 39}, 49}, {50, {39}, 39},     {55, {41}, 41},   {44, {36}, 36},
        {30, {}, 0},
    };
    for (auto& c : cases) {
        table(c.open);
        pointerplace = c.p;
        EXPECT_EQ(test52(), c.want) << "pointer " << c.p;
    }
    // An empty place is never taken, whatever its count.
    table({});
    place[9].cardnum = 0;
    place[9].quality = -2;
    pointerplace = 9;
    EXPECT_EQ(test52(), 0);
}

TEST_F(Rules, WhatAStackAccepts) {
    struct {
        int top, c;
        bool ok;
    } cases[] = {
        {5, 5, true}, {5, 4, true}, {5, 6, false}, {5, 3, false},  {1, 13, true},  {13, 1, false},
        {1, 1, true}, {2, 1, true}, {3, 1, false}, {13, 12, true}, {13, 13, true}, {12, 13, false},
    };
    for (auto& c : cases) {
        table({});
        stack({card(Suit::clubs, c.top)});
        EXPECT_EQ(attempt(card(Suit::diamonds, c.c)), c.ok ? 1 : 0) << c.c << " on " << c.top;
        EXPECT_EQ(top, c.ok ? 58 : 57);
        EXPECT_EQ(place[30].cardnum, c.ok ? 0 : card(Suit::diamonds, c.c)); // a refused card stays
        if (c.ok) {
            EXPECT_EQ(place[57].cardnum, card(Suit::diamonds, c.c));
        }
    }
    // Anything starts an empty stack, and earns nothing.
    table({});
    EXPECT_EQ(attempt(card(Suit::hearts, 9)), 1);
    EXPECT_EQ(score[1], 0);
    EXPECT_EQ(place[56].cardnum, card(Suit::hearts, 9));
    EXPECT_EQ(place[56].quality, 1);
}

TEST_F(Rules, EveryCardAfterTheFirstEarns19Or46) {
    struct {
        int below, c, points;
    } cases[] = {
        {card(Suit::clubs, 8), card(Suit::diamonds, 8), 19},
        {card(Suit::clubs, 8), card(Suit::clubs, 7), 46},
        {card(Suit::clubs, 8), card(Suit::spades, 7), 19},
        {card(Suit::hearts, 1), card(Suit::hearts, 13), 46},
        {card(Suit::hearts, 1), card(Suit::diamonds, 13), 19},
        {card(Suit::hearts, 1), card(Suit::diamonds, 1), 19},
    };
    for (auto& c : cases) {
        table({});
        pan = 2;
        stack({c.below});
        ASSERT_EQ(attempt(c.c), 1);
        EXPECT_EQ(score[2], c.points);
        EXPECT_EQ(score[1], 0);
        EXPECT_EQ(score[0], 0);
    }
    // The running value adds up over a trick.
    table({});
    stack({card(Suit::clubs, 8)});
    attempt(card(Suit::clubs, 7), 30);
    attempt(card(Suit::diamonds, 7), 31);
    attempt(card(Suit::diamonds, 6), 32);
    EXPECT_EQ(score[1], 46 + 19 + 46);
}

TEST_F(Rules, CallingBanksTheTrickAndMovesItToTheTricksRow) {
    table({});
    stack({card(Suit::clubs, 8), card(Suit::clubs, 7), card(Suit::diamonds, 7)});
    score[1] = 65;
    score[0] = 100;
    source = 85; // three cards of an earlier trick
    calltrick52();
    EXPECT_EQ(score[0], 165);
    EXPECT_EQ(score[1], 0);
    EXPECT_EQ(top, 56);
    EXPECT_EQ(source, 88);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(place[85 + i].quality, 1);
        EXPECT_EQ(place[56 + i].cardnum, 0);
        EXPECT_EQ(place[56 + i].quality, 0);
    }
    EXPECT_EQ(place[85].cardnum, card(Suit::clubs, 8));
    EXPECT_EQ(place[87].cardnum, card(Suit::diamonds, 7));

    // An empty stack: nothing moves, nothing changes.
    calltrick52();
    EXPECT_EQ(score[0], 165);
    EXPECT_EQ(source, 88);

    // Two players: each stack banks into its owner's total.
    player = 2;
    table({});
    pan = 2;
    stack({card(Suit::clubs, 8), card(Suit::diamonds, 8)});
    score[2] = 19;
    calltrick52();
    EXPECT_EQ(score[3], 19);
    EXPECT_EQ(score[0], 0);
    EXPECT_EQ(count, 69);
    EXPECT_EQ(pan, 2); // a call keeps the turn
}

TEST_F(Rules, AStackNeverHoldsMoreThan13) {
    for (bool fits : {true, false}) {
        table({});
        std::vector<int> twelve;
        for (int n = 13; n >= 2; n--)
            twelve.push_back(card(n % 2 ? Suit::clubs : Suit::spades, n)); // K down to 2
        for (int c : twelve) stack({c});
        ASSERT_EQ(top, 68);
        int c = fits ? card(Suit::diamonds, 1)
                     : card(Suit::diamonds, 5); // an Ace fits the 2; a 5 does not
        EXPECT_EQ(attempt(c), fits ? 1 : 0);
        EXPECT_EQ(top, 56);
        EXPECT_EQ(source, fits ? 95 : 94);
        EXPECT_EQ(place[30].cardnum, fits ? 0 : c);
        if (fits) {
            EXPECT_EQ(place[94].cardnum, c);
        }
        for (int i = 56; i <= 68; i++) EXPECT_EQ(place[i].cardnum, 0);
    }
}

TEST_F(Rules, TwoPlayersTakeTurnsAfterEveryAcceptedCard) {
    player = 2;
    table({});
    EXPECT_EQ(attempt(card(Suit::clubs, 5), 30), 1);
    EXPECT_EQ(pan, 2);
    EXPECT_EQ(attempt(card(Suit::diamonds, 9), 31), 1);
    EXPECT_EQ(pan, 1);
    EXPECT_EQ(attempt(card(Suit::hearts, 9), 32), 0); // 9 on the 5: refused, the turn stays
    EXPECT_EQ(pan, 1);
    EXPECT_EQ(attempt(card(Suit::spades, 4), 33), 1); // 4 on the 5
    EXPECT_EQ(pan, 2);
    EXPECT_EQ(score[1], 19);
    EXPECT_EQ(place[56].cardnum, card(Suit::clubs, 5));
    EXPECT_EQ(place[57].cardnum, card(Suit::spades, 4));
    EXPECT_EQ(place[69].cardnum, card(Suit::diamonds, 9));
}

TEST_F(Rules, TakingACardFromThePlayLoop) {
    // Place 15's card lies on 1, 2, 3, 22, 23 and 24's: taking it uncovers what only it covered.
    table({15});
    for (int q : {1, 2, 3, 22, 23, 24}) place[q].quality = 2;
    place[2].quality = 1;
    pointerplace = 15;
    pc::push_key(pc::key::space);
    pc::push_key(pc::key::esc);
    main52();
    EXPECT_EQ(place[15].cardnum, 0);
    EXPECT_EQ(place[56].cardnum, 15);
    EXPECT_EQ(place[2].quality, 0);
    EXPECT_EQ(place[1].quality, 1);
    EXPECT_EQ(place[4].quality, 1);
    EXPECT_EQ(pointerplace, 15); // the pointer stays where it was

    // Call, Home and PgUp from the keyboard; in a two-player game Home and PgUp do nothing.
    for (int k : {pc::key::pgup, pc::key::esc}) pc::push_key(k);
    main52();
    EXPECT_EQ(pan, 2);
    for (int k : {pc::key::home, 0x2E43, pc::key::esc}) pc::push_key(k);
    main52();
    EXPECT_EQ(pan, 1);
    EXPECT_EQ(place[82].cardnum, 15);
    EXPECT_EQ(top, 56);
    player = 2;
    for (int k : {pc::key::pgup, (int)'q'}) pc::push_key(k);
    main52();
    EXPECT_EQ(pan, 1);
}

TEST_F(Rules, ThePointerIsBackAtOnceAfterTheSaver) {
    pointerplace = 20;
    reservebuf(20);
    drawpointer();
    int x = place[20].xposit - 5, y = place[20].yposit + 4; // inside the pointer's mark
    ASSERT_EQ(pc::get_pixel(x, y), 9);
    // No input for longer than the idle limit: the saver's turn comes (there is no saver
    // program here), the table is redrawn, and then Esc.
    int polls = 0;
    pc::set_poll_hook([&] {
        if (++polls == 2600) pc::push_key(pc::key::esc);
    });
    main52();
    pc::set_poll_hook(nullptr);
    EXPECT_GE(polls, 2600);
    EXPECT_EQ(pc::get_pixel(x, y), 9);
    releasebuf();
}

} // namespace
