// Blackjack's rules in process: rounds dealt from a stacked deck and answered from a list, checked
// on the money, the hands' states and the questions asked; and the hint's plays.
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "games/blackjack/blackjack.h"
#include "support/cards.h"
#include "table/deck.h"

namespace {

using kwtest::card;
using kwtest::Suit;

std::deque<int> answers;
std::string asked;                // one letter a question: b bet, i insurance, p play
std::vector<int> money_at_dealer; // each player's money when the dealer turned his card
int shuffles;

int ask(int what, int pl, int h) {
    (void)pl, (void)h;
    asked += what == bjaskbet ? 'b' : what == bjaskins ? 'i' : 'p';
    if (answers.empty()) return what == bjaskbet ? 0 : what == bjaskins ? -1 : 'Q';
    int a = answers.front();
    answers.pop_front();
    return a;
}

void show(int what, int arg) {
    (void)arg;
    if (what == bjshowshuffle) shuffles++;
    if (what == bjshowhole) money_at_dealer.assign(score, score + 4);
}

class BlackjackRules : public ::testing::Test {
  protected:
    void SetUp() override {
        initcards();
        for (int p = 1; p <= 40; p++) place[p] = {0, 0, 0, 0};
        for (int& s : score) s = 0;
        for (int& b : bjbet) b = 0;
        seats(1);
        answers.clear();
        asked.clear();
        money_at_dealer.clear();
        shuffles = 0;
    }
    void seats(int n) {
        static const int first[4][3] = {{0, 0, 0}, {16, 0, 0}, {6, 26, 0}, {6, 16, 26}};
        player = n;
        for (int i = 0; i < n; i++) pile[i + 1] = first[n][i];
    }
    // The deck deals `next` first, in order, with `left` cards in all; the rest are the other
    // cards in any order.
    void stack(std::vector<int> next, int left = 52) {
        int used[53] = {0};
        for (int c : next) used[c] = 1;
        count = left;
        int i = left;
        for (int c : next) hand[i--] = c;
        for (int k = 1; k <= 52 && i >= 1; k++)
            if (!used[k]) hand[i--] = k;
    }
    int round(std::initializer_list<int> a) {
        answers.assign(a);
        return bjround(ask, show);
    }
    int cardat(int pl, int h, int i) { return place[bjplace(pl, h, i)].cardnum; }
};

TEST_F(BlackjackRules, TotalsCountAnAceElevenWhenItFits) {
    const struct {
        std::vector<int> hand;
        int total, soft;
    } cases[] = {
        {{card(Suit::spades, 1), card(Suit::spades, 13)}, 21, 1},
        {{card(Suit::spades, 1), card(Suit::spades, 6)}, 17, 1},
        {{card(Suit::spades, 1), card(Suit::spades, 6), card(Suit::spades, 10)}, 17, 0},
        {{card(Suit::spades, 1), card(Suit::hearts, 1)}, 12, 1},
        {{card(Suit::spades, 1), card(Suit::hearts, 1), card(Suit::spades, 9)}, 21, 1},
        {{card(Suit::spades, 10), card(Suit::spades, 6), card(Suit::hearts, 6)}, 22, 0},
        {{card(Suit::spades, 12), card(Suit::spades, 11)}, 20, 0},
        {{card(Suit::spades, 5), card(Suit::hearts, 5), card(Suit::spades, 1)}, 21, 1},
        {{card(Suit::spades, 1), card(Suit::clubs, 1), card(Suit::diamonds, 1),
          card(Suit::hearts, 1)},
         14,
         1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bjtotal(c.hand.data(), (int)c.hand.size()), c.total);
        EXPECT_EQ(bjsoft(c.hand.data(), (int)c.hand.size()), c.soft);
    }
}

// Deal order: each seat, the dealer's up card, each seat again, the dealer's hole card.
TEST_F(BlackjackRules, BlackjackPaysThreeToTwoWithoutAQuestion) {
    stack({card(Suit::spades, 1), card(Suit::spades, 9), card(Suit::spades, 13),
           card(Suit::spades, 7)});
    EXPECT_EQ(round({10}), 0);
    EXPECT_EQ(score[1], 15);
    EXPECT_EQ(bjstate[1][0], bjnatural);
    EXPECT_EQ(asked, "b");
    EXPECT_EQ(place[2].quality, 1); // the hole card is shown at the end
}

TEST_F(BlackjackRules, DealerPeeksUnderATenAndEndsTheRound) {
    seats(2);
    // Player 1 18, player 2 a blackjack; the dealer a ten and an Ace.
    stack({card(Suit::spades, 10), card(Suit::hearts, 1), card(Suit::spades, 12),
           card(Suit::spades, 8), card(Suit::hearts, 13), card(Suit::spades, 1)});
    EXPECT_EQ(round({10, 20}), 0);
    EXPECT_EQ(asked, "bb"); // no insurance under a ten, no play
    EXPECT_EQ(score[1], -10);
    EXPECT_EQ(score[2], 0);
    EXPECT_EQ(bjstate[1][0], bjlost);
    EXPECT_EQ(bjstate[2][0], bjpushed);
}

TEST_F(BlackjackRules, InsuranceUnderAnAcePaysTwoToOneOrIsLost) {
    // The dealer's Ace with a King beneath: the bet is lost, the insurance won twice.
    stack({card(Suit::spades, 10), card(Suit::spades, 1), card(Suit::spades, 9),
           card(Suit::spades, 13)});
    round({10, 5});
    EXPECT_EQ(asked, "bi");
    EXPECT_EQ(score[1], -10 + 10);

    // With a 7 beneath the insurance is lost and the play goes on; more than half the bet
    // insures half.
    SetUp();
    stack({card(Suit::spades, 10), card(Suit::spades, 1), card(Suit::spades, 9),
           card(Suit::spades, 7), card(Suit::spades, 5)});
    round({10, 9, 'S'});
    EXPECT_EQ(bjins[1], 5);
    EXPECT_EQ(asked, "bip");
    EXPECT_EQ(score[1], -5 + 10); // 19 against the dealer's soft 18
}

// Leaving in the middle of a round loses what is on the table: the bets of the hands not yet
// settled, both hands of a split, a player's insurance before the dealer has looked under his Ace;
// before any bet nothing is lost.
TEST_F(BlackjackRules, LeavingInTheMiddleOfARoundLosesWhatIsOnTheTable) {
    const struct {
        const char* name;
        int players;
        std::vector<int> deck, answers;
        int atstake, money1, money2;
    } cases[] = {
        {"before any bet", 1, {}, {}, 0, 0, 0},
        {"a 19 against a 7",
         1,
         {card(Suit::spades, 10), card(Suit::hearts, 7), card(Suit::spades, 9),
          card(Suit::hearts, 10)},
         {100},
         100,
         -100,
         0},
        {"the second hand of a split",
         1,
         {card(Suit::spades, 8), card(Suit::hearts, 7), card(Suit::hearts, 8),
          card(Suit::hearts, 10), card(Suit::spades, 10), card(Suit::clubs, 2)},
         {10, 'P', 'S'},
         20,
         -20,
         0},
        {"the second player's insurance question",
         2,
         {card(Suit::spades, 10), card(Suit::spades, 9), card(Suit::hearts, 1),
          card(Suit::diamonds, 10), card(Suit::diamonds, 9), card(Suit::clubs, 7)},
         {10, 20, 5},
         35,
         -15,
         -20},
    };
    for (const auto& c : cases) {
        SetUp();
        seats(c.players);
        stack(c.deck);
        answers.assign(c.answers.begin(), c.answers.end());
        ASSERT_EQ(bjround(ask, show), 1) << c.name;
        EXPECT_EQ(bjatstake(), c.atstake) << c.name;
        bjforfeit();
        EXPECT_EQ(score[1], c.money1) << c.name;
        EXPECT_EQ(score[2], c.money2) << c.name;
        EXPECT_EQ(bjatstake(), 0) << c.name;
    }
}

TEST_F(BlackjackRules, DoubleTakesOneCardOnTwiceTheBet) {
    // 6 and 5 against 6 and 10: the double draws a 10, the dealer a 9 and busts.
    stack({card(Suit::spades, 6), card(Suit::hearts, 6), card(Suit::spades, 5),
           card(Suit::spades, 10), card(Suit::hearts, 10), card(Suit::spades, 9)});
    round({10, 'D'});
    EXPECT_EQ(asked, "bp");
    EXPECT_EQ(bjstake[1][0], 20);
    EXPECT_EQ(cardat(1, 0, 2), card(Suit::hearts, 10));
    EXPECT_EQ(score[1], 20);

    // A double that busts loses the doubled bet at once.
    SetUp();
    stack({card(Suit::spades, 9), card(Suit::hearts, 6), card(Suit::spades, 5),
           card(Suit::spades, 10), card(Suit::hearts, 10), card(Suit::hearts, 9)});
    round({10, 'D'});
    EXPECT_EQ(bjstate[1][0], bjbusted);
    EXPECT_EQ(money_at_dealer[1], -20);
}

TEST_F(BlackjackRules, SplitPlaysTheSecondColumnWithoutADouble) {
    // 8s against 10 and 7: hand 1 draws a 10 (18), hand 2 a 2, then a 9 (19).
    stack({card(Suit::spades, 8), card(Suit::spades, 10), card(Suit::hearts, 8),
           card(Suit::spades, 7), card(Suit::hearts, 10), card(Suit::spades, 2),
           card(Suit::spades, 9)});
    round({10, 'P', 'S', 'D', 'H', 'S'});
    EXPECT_EQ(asked, "bppppp"); // the double on hand 2 is refused and asked again
    EXPECT_EQ(bjhands[1], 2);
    EXPECT_EQ(cardat(1, 1, 0), card(Suit::hearts, 8));
    EXPECT_EQ(cardat(1, 0, 1), card(Suit::hearts, 10));
    EXPECT_EQ(cardat(1, 1, 2), card(Suit::spades, 9));
    EXPECT_EQ(bjstake[1][1], 10);
    EXPECT_EQ(score[1], 20);
    EXPECT_EQ(bjstate[1][0], bjwon);
    EXPECT_EQ(bjstate[1][1], bjwon);
}

TEST_F(BlackjackRules, SplitAcesTakeOneCardEachAndTwentyOneIsNoBlackjack) {
    stack({card(Suit::spades, 1), card(Suit::spades, 10), card(Suit::hearts, 1),
           card(Suit::spades, 7), card(Suit::spades, 13), card(Suit::spades, 9)});
    round({10, 'P'});
    EXPECT_EQ(asked, "bp");
    EXPECT_EQ(bjstate[1][0], bjwon); // 21 pays 1 to 1
    EXPECT_EQ(bjstate[1][1], bjwon); // 20 against 17
    EXPECT_EQ(score[1], 20);
}

TEST_F(BlackjackRules, OnlyTwoCardsOfOneRankSplitOnce) {
    // A King and a Queen do not split; neither do a pair after a split.
    stack({card(Suit::spades, 13), card(Suit::spades, 9), card(Suit::spades, 12),
           card(Suit::spades, 7)});
    round({10, 'P', 'S'});
    EXPECT_EQ(asked, "bpp");
    EXPECT_EQ(bjhands[1], 1);

    SetUp();
    stack({card(Suit::spades, 3), card(Suit::spades, 9), card(Suit::hearts, 3),
           card(Suit::spades, 8), card(Suit::diamonds, 3), card(Suit::spades, 10)});
    round({10, 'P', 'P', 'S', 'S'});
    EXPECT_EQ(bjhands[1], 2);
    EXPECT_EQ(asked, "bpppp");
}

TEST_F(BlackjackRules, FiveCardsAndTwentyOneStandByThemselves) {
    // 2 3 2 3 then a 4: fourteen in five cards stands; the dealer's 10 and 7 wins.
    stack({card(Suit::spades, 2), card(Suit::spades, 10), card(Suit::spades, 3),
           card(Suit::spades, 7), card(Suit::hearts, 2), card(Suit::hearts, 3),
           card(Suit::spades, 4)});
    round({10, 'H', 'H', 'H'});
    EXPECT_EQ(asked, "bppp");
    EXPECT_EQ(cardat(1, 0, 4), card(Suit::spades, 4));
    EXPECT_EQ(score[1], -10);

    SetUp();
    stack({card(Suit::spades, 5), card(Suit::spades, 10), card(Suit::spades, 6),
           card(Suit::spades, 7), card(Suit::hearts, 10)});
    round({10, 'H'});
    EXPECT_EQ(asked, "bp"); // 21 asks nothing more
    EXPECT_EQ(score[1], 10);
}

TEST_F(BlackjackRules, DealerDrawsToSeventeenAndStandsOnSoftSeventeen) {
    const struct {
        std::vector<int> dealt; // player, up, player, hole, then the dealer's draws
        std::initializer_list<int> answers;
        int money, dealercards;
    } cases[] = {
        {{card(Suit::spades, 10), card(Suit::spades, 6), card(Suit::spades, 8),
          card(Suit::spades, 1), card(Suit::spades, 5)},
         {10, 'S'},
         10,
         2}, // soft 17 stands
        {{card(Suit::spades, 10), card(Suit::spades, 6), card(Suit::spades, 8),
          card(Suit::hearts, 10), card(Suit::spades, 5)},
         {10, 'S'},
         -10,
         3}, // 16 draws to 21
        {{card(Suit::spades, 10), card(Suit::spades, 6), card(Suit::spades, 9),
          card(Suit::hearts, 10), card(Suit::spades, 3)},
         {10, 'S'},
         0,
         3}, // 19 each: a push
        {{card(Suit::spades, 10), card(Suit::spades, 5), card(Suit::spades, 7),
          card(Suit::spades, 1), card(Suit::hearts, 1)},
         {10, 'S'},
         0,
         3}, // soft 16 draws to soft 17
        {{card(Suit::spades, 10), card(Suit::spades, 6), card(Suit::hearts, 6),
          card(Suit::hearts, 10), card(Suit::diamonds, 10)},
         {10, 'H'},
         -10,
         2}, // a bust: no draw
    };
    for (const auto& c : cases) {
        SetUp();
        stack(c.dealt);
        answers.assign(c.answers);
        bjround(ask, show);
        int dc[10];
        EXPECT_EQ(score[1], c.money) << asked;
        EXPECT_EQ(bjdealercards(dc), c.dealercards);
    }
}

TEST_F(BlackjackRules, BustLosesAtOnce) {
    seats(2);
    // Player 1 busts; player 2 stands; the money is taken before the dealer plays.
    stack({card(Suit::spades, 10), card(Suit::hearts, 10), card(Suit::spades, 7),
           card(Suit::spades, 6), card(Suit::diamonds, 10), card(Suit::spades, 8),
           card(Suit::spades, 9), card(Suit::spades, 5)});
    round({10, 20, 'H', 'S'});
    EXPECT_EQ(money_at_dealer[1], -10);
    EXPECT_EQ(money_at_dealer[2], 0);
    EXPECT_EQ(bjstate[1][0], bjbusted);
    EXPECT_EQ(score[2], 0); // 20 against the dealer's 7, 8 and 5: a push
}

TEST_F(BlackjackRules, ReshufflesBelowFifteenCards) {
    stack({card(Suit::spades, 10), card(Suit::spades, 9), card(Suit::spades, 8),
           card(Suit::hearts, 8)},
          15);
    round({10, 'S'});
    EXPECT_EQ(shuffles, 0);
    EXPECT_EQ(count, 11);

    SetUp();
    stack({card(Suit::spades, 10), card(Suit::spades, 9), card(Suit::spades, 8),
           card(Suit::hearts, 8)},
          14);
    round({10, 'S'});
    EXPECT_EQ(shuffles, 1);
    EXPECT_LE(count, 48); // a fresh deck, less this round's cards
    EXPECT_GE(count, 40);
}

TEST_F(BlackjackRules, ADeckUsedUpInARoundIsMadeOfTheCardsOffTheTable) {
    seats(3);
    // Fifteen cards: eight dealt, then the players hit on through the rest and beyond.
    stack({card(Suit::spades, 2), card(Suit::hearts, 2), card(Suit::diamonds, 2),
           card(Suit::spades, 10), card(Suit::spades, 3), card(Suit::hearts, 3),
           card(Suit::diamonds, 3), card(Suit::spades, 6), card(Suit::spades, 4),
           card(Suit::hearts, 4), card(Suit::diamonds, 4), card(Suit::spades, 5),
           card(Suit::hearts, 5), card(Suit::diamonds, 5), card(Suit::clubs, 2)},
          15);
    round({2, 2, 2, 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H'});
    EXPECT_EQ(shuffles, 1);
    int seen[53] = {0};
    for (int p = 1; p <= 40; p++) seen[place[p].cardnum]++;
    for (int k = 1; k <= 52; k++) EXPECT_LE(seen[k], 1) << k;
}

TEST_F(BlackjackRules, MoneyForThreeSeats) {
    seats(3);
    // Player 1 19 wins, player 2 a blackjack, player 3 17 loses; dealer 18.
    const std::vector<int> deal = {card(Suit::spades, 10),   card(Suit::spades, 1),
                                   card(Suit::diamonds, 10), card(Suit::spades, 9),
                                   card(Suit::hearts, 9),    card(Suit::spades, 13),
                                   card(Suit::spades, 7),    card(Suit::diamonds, 9)};
    stack(deal);
    round({2, 4, 100, 'S', 'S'});
    EXPECT_EQ(score[1], 2);
    EXPECT_EQ(score[2], 6);
    EXPECT_EQ(score[3], -100);
    EXPECT_EQ(asked, "bbbpp");
    // Bets keep to $2 steps from $2 to $100.
    SetUp();
    seats(3);
    stack(deal);
    round({1, 7, 500, 'S', 'S'});
    EXPECT_EQ(bjbet[1], 2);
    EXPECT_EQ(bjbet[2], 6);
    EXPECT_EQ(bjbet[3], 100);
}

TEST_F(BlackjackRules, QuitEndsTheRoundAtAnyQuestion) {
    stack({card(Suit::spades, 10), card(Suit::spades, 9), card(Suit::spades, 8),
           card(Suit::spades, 7)});
    EXPECT_EQ(round({}), 1);
    EXPECT_EQ(round({10}), 1); // the play is quit
    EXPECT_EQ(score[1], 0);
}

// The hint against well-known plays of one deck, dealer standing on soft 17, among them the
// one-deck plays that go by the cards and not only the total (10 and 3 against a 2 hits, 9 and 4
// stands).
TEST_F(BlackjackRules, HintNamesTheBasicStrategyPlay) {
    const struct {
        std::vector<int> hand;
        int up, play;
    } cases[] = {
        {{card(Suit::spades, 6), card(Suit::spades, 5)}, 6, 'D'},
        {{card(Suit::spades, 6), card(Suit::spades, 5)}, 1, 'D'},
        {{card(Suit::spades, 8), card(Suit::hearts, 8)}, 10, 'P'},
        {{card(Suit::spades, 1), card(Suit::hearts, 1)}, 5, 'P'},
        {{card(Suit::spades, 10), card(Suit::hearts, 10)}, 6, 'S'},
        {{card(Suit::spades, 10), card(Suit::spades, 2)}, 2, 'H'},
        {{card(Suit::spades, 10), card(Suit::spades, 3)}, 2, 'H'},
        {{card(Suit::spades, 10), card(Suit::spades, 7)}, 1, 'S'},
        {{card(Suit::spades, 9), card(Suit::spades, 4)}, 2, 'S'},
        {{card(Suit::spades, 1), card(Suit::spades, 7)}, 9, 'H'},
        {{card(Suit::spades, 1), card(Suit::spades, 7)}, 2, 'S'},
        {{card(Suit::spades, 5), card(Suit::hearts, 5)}, 9, 'D'},
        {{card(Suit::spades, 5), card(Suit::spades, 4)}, 2, 'D'},
        {{card(Suit::spades, 1), card(Suit::spades, 2)}, 5, 'D'},
        {{card(Suit::spades, 9), card(Suit::spades, 7)}, 7, 'H'},
        {{card(Suit::spades, 4), card(Suit::hearts, 4)}, 10, 'H'},
        {{card(Suit::spades, 9), card(Suit::hearts, 9)}, 7, 'S'},
        {{card(Suit::spades, 9), card(Suit::hearts, 9)}, 9, 'P'},
        {{card(Suit::spades, 10), card(Suit::spades, 6)}, 6, 'S'},
        {{card(Suit::spades, 10), card(Suit::spades, 5), card(Suit::spades, 2)}, 6, 'S'},
    };
    static const int upcard[11] = {0,
                                   card(Suit::diamonds, 1),
                                   card(Suit::diamonds, 2),
                                   card(Suit::diamonds, 3),
                                   card(Suit::diamonds, 4),
                                   card(Suit::diamonds, 5),
                                   card(Suit::diamonds, 6),
                                   card(Suit::diamonds, 7),
                                   card(Suit::diamonds, 8),
                                   card(Suit::diamonds, 9),
                                   card(Suit::diamonds, 10)};
    for (const auto& c : cases) {
        SetUp();
        for (size_t i = 0; i < c.hand.size(); i++) place[bjplace(1, 0, i)] = {0, 0, c.hand[i], 1};
        place[1] = {0, 0, upcard[c.up], 1};
        bjhands[1] = 1;
        bjstate[1][0] = bjplaying;
        EXPECT_EQ(bjhint(1, 0), c.play)
            << bjvalue(c.hand[0]) << "," << bjvalue(c.hand[1]) << " against " << c.up;
    }
    // Never insurance from a full deck.
    SetUp();
    place[1] = {0, 0, card(Suit::diamonds, 1), 1};
    place[bjplace(1, 0, 0)] = {0, 0, card(Suit::spades, 10), 1};
    place[bjplace(1, 0, 1)] = {0, 0, card(Suit::spades, 9), 1};
    EXPECT_EQ(bjinshint(1), 'N');
}

TEST(BlackjackValues, StandingOnTwentyAgainstASixWinsMostly) {
    const int twenty[2] = {10, 10};
    double ev = bjevstand(twenty, 2, 6, 0);
    EXPECT_GT(ev, 0.6);
    EXPECT_LT(ev, 0.8);
    // Hitting twenty only loses more.
    EXPECT_LT(bjevhit(twenty, 2, 6, 0), -0.5);
    const int sixteen[2] = {10, 6};
    EXPECT_LT(bjevstand(sixteen, 2, 10, 0), -0.5);
}

// A plain second way to the hint's expected values: the round dealt card by card in its own
// order. The hole card comes first, from the deck less the player's cards and the up card; a
// hole card that makes a blackjack is a round the hint never sees and is left out. Then the
// player's cards by the play, then the dealer's to 17, each from what is left.
struct Urn {
    int n[11] = {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 16};
    int total = 52;
    void take(int rank) { n[rank]--, total--; }
    void put(int rank) { n[rank]++, total++; }
    // The mean of value() over the next card drawn from here into `cards`.
    template <class F> double next(std::vector<int>& cards, F value) {
        double ev = 0;
        for (int c = 1; c <= 10; c++) {
            if (!n[c]) continue;
            double p = double(n[c]) / total;
            take(c);
            cards.push_back(c);
            ev += p * value();
            cards.pop_back();
            put(c);
        }
        return ev;
    }
};

int best(const std::vector<int>& ranks) {
    int t = 0, ace = 0;
    for (int r : ranks) t += r, ace |= r == 1;
    return ace && t + 10 <= 21 ? t + 10 : t;
}

// The player's result against a dealer holding `dealer` and drawing from u.
double dealerplays(Urn& u, std::vector<int>& dealer, int player) {
    int d = best(dealer);
    if (d > 21) return 1;
    if (d >= 17) return player > d ? 1 : player < d ? -1 : 0;
    return u.next(dealer, [&] { return dealerplays(u, dealer, player); });
}

// `hits` says from the player's own cards whether he draws another.
using Play = std::function<bool(const std::vector<int>&)>;

double playerplays(Urn& u, std::vector<int>& hand, std::vector<int>& dealer, const Play& hits) {
    if (best(hand) > 21) return -1;
    if (hand.size() >= 5 || best(hand) == 21 || !hits(hand))
        return dealerplays(u, dealer, best(hand));
    return u.next(hand, [&] { return playerplays(u, hand, dealer, hits); });
}

double dealtinorder(std::vector<int> hand, int up, const Play& hits) {
    Urn u;
    for (int r : hand) u.take(r);
    u.take(up);
    double ev = 0, kept = 0;
    for (int hole = 1; hole <= 10; hole++) {
        if (!u.n[hole] || best({up, hole}) == 21) continue;
        double w = u.n[hole];
        u.take(hole);
        std::vector<int> dealer = {up, hole};
        ev += w * playerplays(u, hand, dealer, hits);
        u.put(hole);
        kept += w;
    }
    return ev / kept;
}

TEST(BlackjackValues, TheHintsValuesAreThoseOfTheRoundDealtInItsOrder) {
    const struct {
        std::vector<int> hand;
        int up;
    } cases[] = {
        {{2, 9}, 1}, {{10, 6}, 10}, {{1, 6}, 1},       {{5, 6}, 10},
        {{3, 3}, 1}, {{7, 5}, 6},   {{2, 2, 3, 4}, 1}, {{9, 7}, 10},
    };
    for (const auto& c : cases) {
        const int* r = c.hand.data();
        const int n = int(c.hand.size());
        SCOPED_TRACE(testing::PrintToString(c.hand) + " against " + std::to_string(c.up));
        auto never = [](const std::vector<int>&) { return false; };
        const size_t first = c.hand.size();
        // Hit, then go on as the hint's values say.
        auto hint = [&](const std::vector<int>& h) {
            return h.size() == first || bjevhit(h.data(), int(h.size()), c.up, 0) >
                                            bjevstand(h.data(), int(h.size()), c.up, 0);
        };
        auto once = [&](const std::vector<int>& h) { return h.size() == first; };
        EXPECT_NEAR(bjevstand(r, n, c.up, 0), dealtinorder(c.hand, c.up, never), 1e-12);
        EXPECT_NEAR(bjevhit(r, n, c.up, 0), dealtinorder(c.hand, c.up, hint), 1e-12);
        if (n == 2) {
            EXPECT_NEAR(bjevdouble(r, n, c.up), 2 * dealtinorder(c.hand, c.up, once), 1e-12);
        }
    }
}

} // namespace
