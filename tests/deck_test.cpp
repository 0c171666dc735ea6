// The deck: the card table, shuffling into a permutation, dealing, and card values.
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <type_traits>
#include <vector>

#include "games/solitaire/solver.h"
#include "platform/random.h"
#include "support/cards.h"
#include "table/deck.h"

// The tests' cards by suit and rank are the cards the deck and the solver mean by them, and
// neither a number for the suit nor the arguments the wrong way round compile.
TEST(Deck, TheTestsCardsAreTheDecksAndTheSolversCards) {
    using kwtest::Suit;
    initcards();
    for (Suit s : {Suit::clubs, Suit::diamonds, Suit::hearts, Suit::spades})
        for (int rank = 1; rank <= 13; rank++) {
            // Card numbers run through the suits in blocks of 13, so rank 12 of the second suit is
            // 13 + 12 = 25.
            const int k = kwtest::card(s, rank);
            EXPECT_EQ(cards[k].suit, int(s)) << k;
            EXPECT_EQ(cards[k].number, rank) << k;
            EXPECT_EQ(kwtest::solver_card(s, rank), solcardof(int(s), rank)) << k;
        }
    // These are checked while compiling, so a signature that began to accept such arguments would
    // stop the build instead of failing a test.
    static_assert(!std::is_invocable_v<decltype(&kwtest::card), int, Suit>);
    static_assert(!std::is_invocable_v<decltype(&kwtest::card), int, int>);
    static_assert(!std::is_invocable_v<decltype(&kwtest::solver_card), int, Suit>);
}

TEST(Deck, InitcardsNumbersTheCardsAndClearsOnlyItsCounters) {
    // Everything starts out nonzero, so that a cleared variable can be told from one left alone.
    pile[7] = 9;
    top = 3, mark = 1, pan = 2;
    player = 2, count = 40, score[1] = 77, hand[1] = 5;
    initcards();
    // Both ends of the numbering and some suit boundaries; entry 0 stands for no card and has suit
    // 0 and number 0.
    struct {
        int k, suit, number;
    } want[] = {{0, 0, 0},   {1, 1, 1},  {13, 1, 13}, {14, 2, 1},
                {26, 2, 13}, {27, 3, 1}, {40, 4, 1},  {52, 4, 13}};
    for (auto w : want) {
        EXPECT_EQ(cards[w.k].suit, w.suit) << w.k;
        EXPECT_EQ(cards[w.k].number, w.number) << w.k;
    }
    // The k - 1 makes the division start at zero: 27 gives 26 / 13 + 1 = 3 and 26 % 13 + 1 = 1,
    // the third suit's ace.
    for (int k = 1; k <= 52; k++) {
        EXPECT_EQ(cards[k].suit, (k - 1) / 13 + 1);
        EXPECT_EQ(cards[k].number, (k - 1) % 13 + 1);
    }
    EXPECT_TRUE(std::all_of(pile, pile + 53, [](int c) { return c == 0; }));
    EXPECT_EQ(top + mark + pan, 0);
    // These four must keep the values set above, since initcards leaves them to its callers.
    EXPECT_EQ(player, 2);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(score[1], 77);
    EXPECT_EQ(hand[1], 5);
}

TEST(Deck, ShuffleGivesEveryCardOnce) {
    pc::seed_random(12345);
    for (int n : {52, 51, 2, 1}) {
        // shuffle takes the number of cards from the global count, so it must be set before the
        // call.
        count = n;
        // One element more than the largest n, so that order[n] exists as a guard even for 52
        // cards.
        int order[53], deck[53];
        std::fill(order, order + 53, -1);
        shuffle(order, deck);
        // Once sorted, the result must equal 1 to n, which a duplicate or a missing card would
        // break.
        std::vector<int> got(order, order + n), all(n);
        std::iota(all.begin(), all.end(), 1);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, all) << n;
        EXPECT_EQ(order[n], -1) << "wrote past " << n;
    }
    // With no cards even the first element must stay untouched.
    count = 0;
    int order[52], deck[52];
    std::fill(order, order + 52, -1);
    shuffle(order, deck);
    EXPECT_EQ(order[0], -1);
}

TEST(Deck, TwoShufflesDiffer) {
    pc::seed_random(7);
    count = 52;
    int a[52], b[52], deck[52];
    shuffle(a, deck);
    // There is no new seed in between, so this shuffle goes on from where the first left the
    // random numbers.
    shuffle(b, deck);
    EXPECT_FALSE(std::equal(a, a + 52, b));
}

TEST(Deck, SelectDealsInOrderThenZeros) {
    int order[52];
    std::iota(order, order + 52, 1);
    // select returns the front card, moves the others down one place and fills the end with 0.
    EXPECT_EQ(select(order), 1);
    EXPECT_EQ(order[51], 0);
    EXPECT_EQ(order[0], 2);
    for (int k = 2; k <= 52; k++) EXPECT_EQ(select(order), k);
    // The 53rd call finds only zeros, so 0 means that the deck is used up.
    EXPECT_EQ(select(order), 0);
    EXPECT_TRUE(std::all_of(order, order + 52, [](int c) { return c == 0; }));
}

TEST(Deck, Values) {
    // Indexed by rank: 0 for no card, the ace 11, and ten to king 10 each.
    const int want[14] = {0, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10};
    for (int x = 0; x <= 13; x++) EXPECT_EQ(value(x), want[x]) << x;
}
