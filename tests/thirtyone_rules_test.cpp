// Thirty-one's rules in-process: hand totals, the turn and the knock, the lives a round costs,
// 31 at once, the stock turned over, and the computer, which decides from its view alone.
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "games/thirtyone/thirtyone.h"
#include "platform/pc.h"
#include "scores/scorefile.h"
#include "support/cards.h"
#include "table/table.h"

namespace {

using kwtest::card;
using kwtest::Suit;

// A table in mid-round without drawing: the hands, the discard pile (bottom first) and the
// stock (next card first).
class Rules31 : public ::testing::Test {
  protected:
    void SetUp() override {
        initcards();
        for (int p = 1; p <= 11; p++) place[p] = {0, 0, 0, 0};
        score[0] = score[1] = 3;
        score[2] = 0;
        pc::seed_random(1);
    }
    void table(std::vector<int> computer, std::vector<int> mine, std::vector<int> discards,
               std::vector<int> stock) {
        for (int i = 0; i < 3; i++) place[1 + i] = {0, 0, computer[i], 2};
        for (int i = 0; i < 3; i++) place[4 + i] = {0, 0, mine[i], 1};
        std::fill(pile, pile + 53, 0);
        int n = 0;
        for (int c : discards) pile[++n] = c;
        top = n;
        for (int c : stock) pile[++n] = c;
        count = n;
        startround31();
    }
    // Every other card in the stock, in card order.
    static std::vector<int> rest(std::initializer_list<std::vector<int>> used) {
        std::vector<int> out;
        for (int c = 1; c <= 52; c++) {
            bool in = false;
            for (const auto& u : used) in = in || std::count(u.begin(), u.end(), c) > 0;
            if (!in) out.push_back(c);
        }
        return out;
    }
};

TEST(Total31, BestSuitWithAceElevenAndNoThreeOfAKindBonus) {
    initcards();
    const struct {
        std::vector<int> hand;
        int total;
    } cases[] = {
        {{card(Suit::clubs, 1), card(Suit::clubs, 13), card(Suit::clubs, 12)},
         31}, // ace and two pictures of one suit
        {{card(Suit::clubs, 1), card(Suit::diamonds, 13), card(Suit::hearts, 12)},
         11}, // three suits: the best single card
        {{card(Suit::spades, 2), card(Suit::spades, 3), card(Suit::hearts, 11)},
         10}, // one picture beats two small spades
        {{card(Suit::spades, 9), card(Suit::spades, 3), card(Suit::hearts, 11)}, 12},
        {{card(Suit::clubs, 7), card(Suit::diamonds, 7), card(Suit::hearts, 7)},
         7}, // three of a kind counts like any hand
        {{card(Suit::hearts, 1), card(Suit::diamonds, 1), card(Suit::hearts, 5)}, 16},
        {{card(Suit::diamonds, 10), card(Suit::diamonds, 4), 0},
         14}, // an empty place counts nothing
    };
    for (const auto& c : cases) EXPECT_EQ(total31(c.hand.data(), 3), c.total) << c.total;
}

TEST(Rounds31, LivesLostInEachCase) {
    const struct {
        int player, computer, knocker, lostplayer, lostcomputer;
    } cases[] = {
        {25, 20, 1, 0, 1}, // the knocker ahead: the other side loses one
        {20, 25, 1, 2, 0}, // the knocker behind loses two
        {20, 25, 2, 1, 0}, {25, 20, 2, 0, 2},
        {24, 24, 1, 0, 1},                    // equal: the side that did not knock loses
        {24, 24, 2, 1, 0}, {31, 28, 2, 0, 1}, // a 31 costs the other side one, knocker or not
        {17, 31, 1, 1, 0}, {31, 31, 0, 0, 0}, // both dealt 31: nobody loses
    };
    for (const auto& c : cases) {
        int total[3] = {0, c.player, c.computer}, lost[3];
        roundlosses31(total, c.knocker, lost);
        EXPECT_EQ(lost[1], c.lostplayer) << c.player << " " << c.computer << " " << c.knocker;
        EXPECT_EQ(lost[2], c.lostcomputer) << c.player << " " << c.computer << " " << c.knocker;
    }
}

// A won game's score on a fresh board (twenty entries of 100, higher is better): a win that
// keeps all three lives ranks whatever the hands counted (two rounds are the fewest a win takes,
// and a hand counts 3 at the least); a narrow win ranks when the hands counted well.
TEST(Score31, AWinThatKeepsItsLivesRanksOnAFreshBoard) {
    scoreentry board[20];
    freshscores(board);
    const struct {
        int lives, hands;
        bool ranks;
    } cases[] = {{3, 6, true}, {3, 62, true}, {2, 31, true}, {1, 40, false}, {1, 80, true}};
    for (const auto& c : cases) {
        score[1] = c.lives;
        score[2] = c.hands;
        const int s = wonscore31();
        EXPECT_EQ(s > board[19].score, c.ranks) << c.lives << " lives, " << c.hands;
        EXPECT_EQ(rankof(board, 0, s) == 0 && s > 100, c.ranks);
    }
}

TEST_F(Rules31, TakeAndLayMoveCardsBetweenHandPileAndStock) {
    table({card(Suit::hearts, 2), card(Suit::hearts, 3), card(Suit::hearts, 4)},
          {card(Suit::clubs, 9), card(Suit::diamonds, 9), card(Suit::spades, 9)},
          {card(Suit::clubs, 5), card(Suit::clubs, 10)},
          {card(Suit::spades, 1), card(Suit::diamonds, 2)});
    EXPECT_EQ(takecard31(1, 10), card(Suit::clubs, 10)); // the discard's top into place 7
    EXPECT_EQ(place[7].cardnum, card(Suit::clubs, 10));
    EXPECT_EQ(place[7].quality, 1);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(pile[2], card(Suit::spades, 1)); // the stock moved down
    EXPECT_EQ(count, 3);
    EXPECT_EQ(laycard31(1, 5),
              card(Suit::diamonds, 9)); // the 9 of diamonds goes, the 10 takes its place
    EXPECT_EQ(place[5].cardnum, card(Suit::clubs, 10));
    EXPECT_EQ(place[7].cardnum, 0);
    EXPECT_EQ(pile[top], card(Suit::diamonds, 9));
    EXPECT_EQ(handof31(1), 19);
    EXPECT_EQ(takecard31(2, 9), card(Suit::spades, 1)); // the stock into place 8, face down
    EXPECT_EQ(place[8].quality, 2);
    EXPECT_EQ(laycard31(2, 8), card(Suit::spades, 1)); // the drawn card straight back
    EXPECT_EQ(handof31(2), 9);
    EXPECT_EQ(std::vector<int>(pile + 1, pile + count + 1),
              (std::vector<int>{card(Suit::clubs, 5), card(Suit::diamonds, 9),
                                card(Suit::spades, 1), card(Suit::diamonds, 2)}));
    EXPECT_EQ(pan, 0);
    takecard31(1, 9); // the stock's last card
    EXPECT_EQ(pan, 1);
    EXPECT_EQ(stockempty31(), 1);
}

// Plays a round with scripted turns: each side's moves in order, 'k' knocks, otherwise the pair
// (from, place to lay).
struct Scripted {
    static inline std::vector<std::pair<int, int>> moves[3];
    static inline int calls[3];
    static int turn(int side) {
        calls[side]++;
        auto& m = moves[side];
        if (m.empty()) return -1;
        auto [from, lay] = m.front();
        m.erase(m.begin());
        if (from == 'k') return knock31(side) == 1 ? 1 : -1;
        takecard31(side, from);
        laycard31(side, lay);
        return 0;
    }
    static void reset() {
        for (int s = 0; s < 3; s++) moves[s].clear(), calls[s] = 0;
    }
};

TEST_F(Rules31, AKnockGivesTheOtherSideOneLastTurn) {
    std::vector<int> comp = {card(Suit::hearts, 2), card(Suit::hearts, 3), card(Suit::clubs, 4)},
                     mine = {card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::diamonds, 9)};
    std::vector<int> disc = {card(Suit::spades, 6)};
    table(comp, mine, disc, rest({comp, mine, disc}));
    Scripted::reset();
    Scripted::moves[1] = {{'k', 0}};
    Scripted::moves[2] = {{10, 8}, {9, 8}}; // only the first is played
    EXPECT_EQ(playround31(1, Scripted::turn), 1);
    EXPECT_EQ(Scripted::calls[1], 1);
    EXPECT_EQ(Scripted::calls[2], 1);
    EXPECT_EQ(thirtyone::knocker, 1);
    EXPECT_EQ(knock31(2), 0); // one knock a round
    int lost[3];
    endround31(lost); // 20 against 5: the computer loses one
    EXPECT_EQ(lost[2], 1);
    EXPECT_EQ(score[0], 2);
    EXPECT_EQ(score[1], 3);
    EXPECT_EQ(score[2], 20);

    // The computer knocks second in the round: the player has the last turn.
    table(comp, mine, disc, rest({comp, mine, disc}));
    Scripted::reset();
    Scripted::moves[1] = {{9, 7}, {9, 7}, {9, 7}};
    Scripted::moves[2] = {{9, 8}, {'k', 0}};
    EXPECT_EQ(playround31(1, Scripted::turn), 1);
    EXPECT_EQ(Scripted::calls[1], 3); // the last turn after the knock
    EXPECT_EQ(Scripted::calls[2], 2);
    endround31(lost); // the knocker behind, 5 to 20: two lives
    EXPECT_EQ(lost[2], 2);
    EXPECT_EQ(score[0], 0);
    EXPECT_EQ(score[2], 40);
}

TEST_F(Rules31, ThirtyOneEndsTheRoundAtOnce) {
    // The player lays the 9 of diamonds for the ace of clubs: 31, and the computer never moves.
    std::vector<int> comp = {card(Suit::hearts, 2), card(Suit::hearts, 3), card(Suit::clubs, 4)},
                     mine = {card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::diamonds, 9)};
    std::vector<int> disc = {card(Suit::clubs, 1)};
    table(comp, mine, disc, rest({comp, mine, disc}));
    Scripted::reset();
    Scripted::moves[1] = {{10, 6}, {9, 7}};
    Scripted::moves[2] = {{9, 8}};
    EXPECT_EQ(playround31(1, Scripted::turn), 1);
    EXPECT_EQ(Scripted::calls[1], 1);
    EXPECT_EQ(Scripted::calls[2], 0);
    EXPECT_EQ(handof31(1), 31);

    // A 31 in the deal ends the round before anyone moves.
    table({card(Suit::spades, 1), card(Suit::spades, 10), card(Suit::spades, 11)},
          {card(Suit::clubs, 2), card(Suit::diamonds, 3), card(Suit::hearts, 4)},
          {card(Suit::clubs, 5)}, {card(Suit::clubs, 6)});
    Scripted::reset();
    EXPECT_EQ(playround31(1, Scripted::turn), 1);
    EXPECT_EQ(Scripted::calls[1] + Scripted::calls[2], 0);
    int lost[3];
    endround31(lost);
    EXPECT_EQ(lost[1], 1);
    EXPECT_EQ(score[1], 2);
}

TEST_F(Rules31, AnEmptyStockIsTurnedOverFromTheDiscardsUnderTheTop) {
    std::vector<int> comp = {card(Suit::hearts, 2), card(Suit::hearts, 3), card(Suit::clubs, 4)},
                     mine = {card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::diamonds, 9)};
    std::vector<int> disc = rest({comp, mine}); // all 46 on the discard pile, none in the stock
    table(comp, mine, disc, {});
    int oldtop = pile[top];
    EXPECT_EQ(stockempty31(), 1);
    int c = takecard31(1, 9);
    EXPECT_NE(c, 0);
    EXPECT_NE(c, oldtop);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(pile[1], oldtop); // the top card stays up
    EXPECT_EQ(count, 45);       // 45 under the top, one of them drawn
    std::vector<int> all(pile + 1, pile + count + 1);
    all.push_back(c);
    std::sort(all.begin(), all.end());
    std::sort(disc.begin(), disc.end());
    EXPECT_EQ(all, disc);
    // Shuffled, not kept in their old order.
    std::vector<int> under(disc.begin(), disc.end());
    EXPECT_NE(std::vector<int>(pile + 2, pile + count + 1),
              std::vector<int>(under.begin(), under.begin() + count - 1));
}

TEST_F(Rules31, TheComputerSeesNoHiddenCard) {
    std::vector<int> comp = {card(Suit::hearts, 2), card(Suit::hearts, 3), card(Suit::clubs, 4)},
                     mine = {card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::diamonds, 9)};
    std::vector<int> disc = {card(Suit::spades, 6)};
    std::vector<int> stock = rest({comp, mine, disc});
    table(comp, mine, disc, stock);
    view31 a = viewof31(2);
    // Another hand for the player and the stock in another order: the same view, the same move.
    std::vector<int> other = {stock[0], stock[5], stock[9]};
    std::vector<int> stock2 = rest({comp, other, disc});
    std::reverse(stock2.begin(), stock2.end());
    table(comp, other, disc, stock2);
    view31 b = viewof31(2);
    auto fields = [](const view31& v) {
        std::vector<int> f(v.mine, v.mine + 4);
        f.insert(f.end(), {v.discard, v.mylives, v.theirlives, v.turns, v.knocked});
        f.insert(f.end(), v.seen, v.seen + 53);
        return f;
    };
    EXPECT_EQ(fields(a), fields(b));
    EXPECT_EQ(compdraw31(a), compdraw31(b));
    for (int c : mine) EXPECT_FALSE(a.seen[c]);
    EXPECT_TRUE(a.seen[card(Suit::spades, 6)]);

    // A card it saw the player take from the discard is known until the player lays it.
    takecard31(1, 10);
    laycard31(1, 4);
    view31 v = viewof31(2);
    EXPECT_TRUE(v.seen[card(Suit::spades, 6)]);
    EXPECT_TRUE(v.seen[other[0]]); // laid on the discard
    EXPECT_FALSE(v.seen[other[1]]);
    takecard31(1, 9);
    laycard31(1, 4); // lays the 6 of spades
    EXPECT_TRUE(viewof31(2).seen[card(Suit::spades, 6)]);
    EXPECT_EQ(thirtyone::shown[card(Suit::spades, 6)], 0);
}

TEST_F(Rules31, TheComputerDrawsByExpectedValueAndKnocksByItsLine) {
    const struct {
        std::vector<int> comp;
        int discard, turns, lives, knocked, move;
    } cases[] = {
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::hearts, 2)},
         card(Suit::clubs, 1),
         4,
         3,
         0,
         10}, // the ace makes 31
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::hearts, 2)},
         card(Suit::diamonds, 2),
         4,
         3,
         0,
         9}, // a 2 is worse than a draw
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::hearts, 2)},
         card(Suit::hearts, 3),
         4,
         3,
         0,
         9},
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::clubs, 5)},
         card(Suit::diamonds, 2),
         4,
         3,
         0,
         0}, // 25: knocks
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::clubs, 5)},
         card(Suit::diamonds, 2),
         0,
         3,
         0,
         9}, // but not on its first turn
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::clubs, 4)},
         card(Suit::diamonds, 2),
         4,
         1,
         0,
         0}, // 24 with its last life
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::clubs, 4)},
         card(Suit::diamonds, 2),
         4,
         3,
         0,
         9},
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::clubs, 9)},
         card(Suit::diamonds, 2),
         4,
         3,
         1,
         9}, // a last turn never knocks
        {{card(Suit::clubs, 13), card(Suit::clubs, 12), card(Suit::clubs, 2)},
         card(Suit::diamonds, 2),
         60,
         3,
         0,
         0}, // a long round: the line falls
    };
    for (const auto& c : cases) {
        std::vector<int> disc = {c.discard};
        std::vector<int> mine = {card(Suit::spades, 3), card(Suit::spades, 4),
                                 card(Suit::diamonds, 5)};
        table(c.comp, mine, disc, rest({c.comp, mine, disc}));
        thirtyone::turns = c.turns;
        thirtyone::knocker = c.knocked ? 1 : 0;
        score[0] = c.lives;
        EXPECT_EQ(compdraw31(viewof31(2)), c.move)
            << total31(c.comp.data(), 3) << " turn " << c.turns;
    }
    // It lays the card that leaves the best hand, the drawn one or one of its three.
    table({card(Suit::clubs, 13), card(Suit::hearts, 2), card(Suit::clubs, 12)},
          {card(Suit::spades, 3), card(Suit::spades, 4), card(Suit::diamonds, 5)},
          {card(Suit::clubs, 1)}, {card(Suit::diamonds, 7)});
    EXPECT_EQ(compturn31(2), 10);
    EXPECT_EQ(handof31(2), 31);
    EXPECT_EQ(pile[top], card(Suit::hearts, 2));
}

} // namespace
