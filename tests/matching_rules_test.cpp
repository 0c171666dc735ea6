// The Matching Game's rules in-process: a turn of two cards, pairs by rank, the turn passing,
// what cannot be chosen, the end and the winner, the keyboard pointer; and a player with a
// perfect memory through whole one-player games to the scoreboard.
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "matching_player.h"
#include "platform/testing.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "support/cards.h"
#include "support/screen_suite.h"

namespace {

using kwtest::card;
using kwtest::Suit;

// Drives the game's global state directly: SetUp deals a known table, then each test overwrites
// places, scores or the mover before calling the rule functions. In place[].quality, 2 is a card
// face down and 3 is an empty slot, disgard holds the number of players, score[0] counts turns,
// and score[1] and score[2] count each player's pairs.
class MatchRules : public kwtest::ScreenSuite {
  protected:
    // This static function hides the base's one, so it has to call it itself. The card images are
    // then loaded once for the whole suite.
    static void SetUpTestSuite() {
        ScreenSuite::SetUpTestSuite();
        loadicons(1);
        loadcrds();
    }
    // A fresh deal for `players` without the question (player 1 already set skips it).
    void SetUp() override {
        pc::set_poll_hook(nullptr);
        mouseon = 0;
        data[3] = 0; // no music
        disgard = players_;
        player = 1;
        initcards();
        // Seeding comes before matchbegin so that every test starts from the same deal.
        pc::seed_random(11);
        matchbegin();
    }
    // A failed ASSERT or an exception can leave a test while a hook still refers to its local
    // variables; clearing it here keeps later polls from calling it.
    void TearDown() override { pc::set_poll_hook(nullptr); }
    // The number of players SetUp starts with; tests that need two write disgard afterwards.
    int players_ = 1;
};

TEST_F(MatchRules, ATurnOfTwoCards) {
    const struct {
        int players, mover, first, second;
        bool pair;
        int after; // the player to move after the turn
    } cases[] = {
        {1, 1, card(Suit::clubs, 5), card(Suit::hearts, 5), true, 1},
        {1, 1, card(Suit::clubs, 5), card(Suit::clubs, 6), false, 1},
        {2, 1, card(Suit::clubs, 5), card(Suit::clubs, 6), false, 2},
        {2, 2, card(Suit::hearts, 12), card(Suit::hearts, 13), false, 1},
        {2, 2, card(Suit::spades, 13), card(Suit::diamonds, 13), true, 2},
        {2, 1, card(Suit::diamonds, 1), card(Suit::spades, 1), true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.players << " players, cards " << c.first << " " << c.second);
        // Each row needs its own fresh deal with zero scores. SetUp also puts back one player with
        // player 1 to move, so the row's values are written after it.
        SetUp();
        disgard = c.players;
        player = c.mover;
        // The planted cards may also lie elsewhere in the deal, which does no harm: a turn
        // compares only the two cards that are up.
        place[7].cardnum = c.first;
        place[40].cardnum = c.second;
        EXPECT_EQ(choosematch(40), 1);
        EXPECT_EQ(upmatch(), 1);
        EXPECT_EQ(endturnmatch(), 0) << "one card up is no turn yet";
        EXPECT_EQ(score[0], 0);
        EXPECT_EQ(choosematch(7), 1);
        EXPECT_EQ(upmatch(), 2);
        EXPECT_EQ(pairmatch(), c.pair);
        // The result 0 means a miss here but also "no turn yet" above, so the turn count in
        // score[0] is what tells the two apart.
        EXPECT_EQ(endturnmatch(), c.pair);
        EXPECT_EQ(upmatch(), 0);
        EXPECT_EQ(place[7].quality, c.pair ? 3 : 2);
        EXPECT_EQ(place[40].quality, c.pair ? 3 : 2);
        EXPECT_EQ(player, c.after);
        EXPECT_EQ(score[0], 1); // the turn is counted
        EXPECT_EQ(score[c.mover], c.pair ? 1 : 0);
        // 3 - mover is the other player: 1 gives 2 and 2 gives 1.
        EXPECT_EQ(score[3 - c.mover], 0);
        EXPECT_EQ(pairsleftmatch(), c.pair ? 25 : 26);
    }
}

TEST_F(MatchRules, FaceUpCardsEmptySlotsAndAThirdCardCannotBeChosen) {
    place[5].quality = 3;
    place[6].quality = 3;
    EXPECT_EQ(choosematch(5), 0);  // an empty slot
    EXPECT_EQ(choosematch(0), 0);  // no place
    EXPECT_EQ(choosematch(53), 0); // no place
    EXPECT_EQ(choosematch(1), 1);
    EXPECT_EQ(choosematch(1), 0); // already up
    EXPECT_EQ(upmatch(), 1);
    EXPECT_EQ(choosematch(52), 1);
    EXPECT_EQ(choosematch(2), 0); // two are up
    // A refused choice must leave the card face down, not just return 0.
    EXPECT_EQ(place[2].quality, 2);
    EXPECT_EQ(upmatch(), 2);
}

TEST_F(MatchRules, EndsAfterTwentySixPairsWithTheWinnerOrATie) {
    disgard = 2;
    // Player 1 takes the first 14 pairs, misses once, and player 2 takes the other 12.
    auto facedown = [](int n) {
        std::vector<int> v;
        // Collects the places, in rising order, that still hold a face-down card of rank n.
        for (int p = 1; p <= 52; p++)
            if (place[p].quality == 2 && cards[place[p].cardnum].number == n) v.push_back(p);
        return v;
    };
    int pairs = 0;
    for (int n = 1; n <= 13; n++)
        for (int half = 0; half < 2; half++) {
            std::vector<int> v = facedown(n);
            ASSERT_GE(v.size(), 2u);
            // Ranks 1 to 7 give 14 pairs, so the miss falls at the first half of rank 8, with a 9
            // as the wrong card. The miss turns both down again, so v still holds for player 2's
            // pair below.
            if (pairs == 14) {
                choosematch(v[0]);
                choosematch(facedown(n + 1)[0]);
                EXPECT_EQ(endturnmatch(), 0);
                EXPECT_EQ(player, 2);
            }
            EXPECT_EQ(pairsleftmatch(), 26 - pairs);
            choosematch(v[0]);
            choosematch(v[1]);
            EXPECT_EQ(endturnmatch(), 1);
            pairs++;
        }
    EXPECT_EQ(pairsleftmatch(), 0);
    EXPECT_EQ(score[1], 14);
    EXPECT_EQ(score[2], 12);
    // 26 turns with a pair and one miss.
    EXPECT_EQ(score[0], 27);
    EXPECT_EQ(winnermatch(), 1);
    const struct { int one, two, w; } ends[] = {{12, 14, 2}, {13, 13, 0}, {26, 0, 1}, {0, 26, 2}};
    for (const auto& e : ends) {
        score[1] = e.one;
        score[2] = e.two;
        EXPECT_EQ(winnermatch(), e.w) << e.one << ":" << e.two;
    }
}

TEST_F(MatchRules, PointerMovesOverTheRowsAndPassesEmptySlots) {
    using namespace pc::key;
    // The moves fit rows of 8, 10, 8, 10, 8 and 8 places, starting at 1, 9, 19, 27, 37 and 45.
    // Left and right follow the numbering across row ends (8 to 9), while up and down keep the
    // column or take the nearest end: 18 has nothing right above it and goes to 8.
    const struct {
        int from, key, to;
    } moves[] = {
        {1, left, 1},   {1, right, 2},  {8, right, 9},  {9, left, 8}, {52, right, 52},
        {1, up, 1},     {1, down, 10},  {9, up, 1},     {18, up, 8},  {10, up, 1},
        {27, down, 37}, {44, down, 52}, {52, down, 52}, {45, up, 37}, {23, down, 32},
        {23, up, 14},   {30, up, 21},   {23, home, 23},
    };
    for (const auto& m : moves) EXPECT_EQ(movematch(m.from, m.key), m.to) << m.from;
    // Empty slots are passed over; a row left empty is crossed.
    for (int p : {2, 3, 21, 22, 23, 24, 25, 26, 19, 20, 52}) place[p].quality = 3;
    const struct {
        int from, key, to;
    } past[] = {{1, right, 4},  {4, left, 1}, {18, right, 27}, {27, left, 18},
                {12, down, 30}, {30, up, 12}, {51, right, 51}, {44, down, 51}};
    for (const auto& m : past) EXPECT_EQ(movematch(m.from, m.key), m.to) << m.from;
}

// The board file as `newboards` leaves a fresh one.
void freshboard() {
    std::ofstream f("data2.cgs");
    for (int i = 0; i < 20; i++) f << "X\n100\n";
}

// The first entry of the board file, name and score.
std::pair<std::string, int> topentry() {
    std::ifstream f("data2.cgs");
    std::string name, number;
    std::getline(f, name);
    std::getline(f, number);
    return {name, std::stoi(number)};
}

TEST_F(MatchRules, TheEndOfAGameAWinnerATieTheBoardOrAQuit) {
    // What stays under the closing panel: the winner screen's strip, the scoreboard, the table.
    enum { strip = 7, board = 3, table = 2 };
    screencolor = table;
    const struct {
        const char* what;
        int players, one, two, turns;
        bool over;
        int under;
        bool onboard;
    } cases[] = {
        {"player 1 ahead", 2, 14, 12, 50, true, strip, false},
        {"player 2 ahead", 2, 0, 26, 60, true, strip, false},
        {"a tie", 2, 13, 13, 40, true, table, false},
        {"one player, below the board's last", 1, 26, 0, 99, true, board, true},
        {"one player, equal to the board's last", 1, 26, 0, 100, true, table, false},
        {"one player quits", 1, 3, 0, 10, false, table, false},
        {"two players quit", 2, 3, 4, 10, false, table, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshboard();
        // Rereads the file just written, so that a score entered by an earlier case does not stay
        // in memory.
        getlowhighs();
        disgard = c.players;
        score[0] = c.turns;
        score[1] = c.one;
        score[2] = c.two;
        // A finished game has every slot empty; a quit leaves places 1 to 14 face down, seven
        // pairs short of the end.
        for (int p = 1; p <= 52; p++) place[p].quality = c.over || p > 14 ? 3 : 2;
        drawmatch();
        std::deque<int> keys = {pc::key::space, pc::key::space, 'T', pc::key::enter,
                                pc::key::space};
        pc::set_poll_hook([&keys] {
            // Keys go in one at a time, only once the buffer is empty. One list serves all cases,
            // however many keys their screens take.
            if (!keys.empty() && kwtest::keys_empty()) {
                pc::push_key(keys.front());
                keys.pop_front();
            }
        });
        endmatch();
        // The hook holds a reference to keys, so it must go before this pass of the loop ends.
        pc::set_poll_hook(nullptr);
        EXPECT_EQ(pc::get_pixel(5, 470), c.under);
        EXPECT_EQ(pc::get_pixel(192, 107), 7); // the closing panel
        EXPECT_EQ(topentry(),
                  (std::pair<std::string, int>{c.onboard ? "T" : "X", c.onboard ? c.turns : 100}));
    }
}

TEST_F(MatchRules, PerfectMemoryOverTwoHundredGamesToTheBoard) {
    // 99 is the highest count that still beats the fresh board's 100, so low can start there.
    int total = 0, low = 99, high = 0;
    for (int seed = 1; seed <= 200; seed++) {
        SCOPED_TRACE(seed);
        freshboard();
        getlowhighs();
        ASSERT_EQ(highscores[1], 100);
        // Even seeds play by mouse and odd ones by keyboard, 100 games each.
        matchtest::Player p(seed % 2 == 0);
        mouseon = seed % 2 == 0 ? 1 : 0;
        if (mouseon) {
            pc::Regs r{}, o{};
            pc::mouse_service(r, o); // reset the driver, as at start-up
        }
        pc::set_poll_hook([&p] { p.poll(); });
        disgard = 1;
        player = 1;
        pc::seed_random(seed);
        matchgame();
        pc::set_poll_hook(nullptr);
        ASSERT_EQ(pairsleftmatch(), 0);
        // The player's own count of turns must agree with the game's.
        ASSERT_EQ(p.turns(), score[0]);
        std::ifstream f("data2.cgs");
        std::string name, number;
        // Stays -1 when no "T" is on the board, which fails the comparison below.
        int entered = -1;
        while (std::getline(f, name) && std::getline(f, number))
            if (name == "T") entered = std::stoi(number);
        EXPECT_EQ(entered, p.turns());
        total += p.turns();
        low = std::min(low, p.turns());
        high = std::max(high, p.turns());
    }
    double mean = total / 200.0;
    // The seeds are fixed, so the mean does not vary by chance between runs; a change in the deal
    // or in the player's strategy can move it.
    EXPECT_GE(mean, 38);
    EXPECT_LE(mean, 46);
    // 26 pairs take at least 26 turns, even without a miss.
    EXPECT_GE(low, 26);
    std::printf("turns: mean %.2f, fewest %d, most %d\n", mean, low, high);
}

} // namespace
