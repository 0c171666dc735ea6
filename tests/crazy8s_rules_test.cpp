// Crazy Eights in-process: the rules called on a set-up table (demand, playability, discards, the
// computer's choice, draws and flips, the mouse regions) and whole seeded games played by a test
// player through the keyboard and the mouse.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "games/crazy8s/crazy8s.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "support/cards.h"
#include "support/crazy8s_player.h"
#include "support/run.h"
#include "table/table.h"

namespace {

using crazy8test::keys_empty;
using crazy8test::Stuck;
using crazy8test::TestPlayer;

using kwtest::card;
using kwtest::Suit;

// Keys handed to the game one at a time, each when the buffer has run empty; a game that keeps
// waiting once they are used up is stopped.
std::deque<int> feed;
int idle_polls;
void feeder() {
    if (!keys_empty()) return;
    if (!feed.empty()) {
        pc::push_key(feed.front());
        feed.pop_front();
        idle_polls = 0;
    } else if (++idle_polls > 500) { // well before the idle watch would start the saver
        throw Stuck();
    }
}

class Crazy8s : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new kwtest::GameDir;
        std::filesystem::current_path(dir->path());
    }
    static void TearDownTestSuite() {
        std::filesystem::current_path(KW_SOURCE_DIR);
        delete dir;
    }
    void SetUp() override {
        pc::start_for_test();
        pc::set_exit_handler(
            [](int status) { throw std::runtime_error("exit " + std::to_string(status)); });
        pc::open_graphics();
        static bool loaded = false;
        if (!loaded) {
            loadicons(0);
            loadicons(1);
            loadcrds();
            loaded = true;
        }
        feed.clear();
        idle_polls = 0;
        pc::set_poll_hook(feeder);
        mouseon = 0;
        data[3] = 0; // no music: the click and the waits behave the same either way
        screencolor = 2;
        crazy8::firsttime = 0;
        pc::seed_random(1);
        initcards();
        crazybegin();
    }
    void TearDown() override { pc::set_poll_hook(nullptr); }

    // The discard pile (oldest first), the stock (next card first) and the computer's hand.
    static void table(std::vector<int> discards, std::vector<int> stock, std::vector<int> comp) {
        for (int i = 0; i <= 52; i++) pile[i] = hand[i] = 0;
        top = 0;
        for (int c : discards) pile[++top] = c;
        count = top;
        for (int c : stock) pile[++count] = c;
        int n = 0;
        for (int c : comp) hand[++n] = c;
        suit = cards[pile[top]].suit;
        pan = 0;
        player = 0;
        place[50].cardnum = pile[top];
    }
    // The player's places 1, 2 ... in order; every other place empty.
    static void holds(std::vector<int> mine) {
        for (int p = 1; p <= 48; p++) place[p].quality = place[p].cardnum = 0;
        int p = 0;
        for (int c : mine) {
            ++p;
            place[p].cardnum = c;
            place[p].quality = 1;
        }
    }
    static std::vector<int> comphand() {
        std::vector<int> v;
        for (int i = 1; hand[i] != 0; i++) v.push_back(hand[i]);
        return v;
    }
    static std::vector<int> stockcards() {
        return std::vector<int>(pile + top + 1, pile + count + 1);
    }

    static kwtest::GameDir* dir;
};
kwtest::GameDir* Crazy8s::dir = nullptr;

// --- the deal -------------------------------------------------------------------------------

TEST_F(Crazy8s, DealLaysOutTheTable) {
    std::vector<int> all;
    for (int p = 1; p <= 8; p++) {
        EXPECT_EQ(place[p].xposit, 25 + 75 * (p - 1));
        EXPECT_EQ(place[p].yposit, 230);
        EXPECT_EQ(place[p].quality, 1);
        all.push_back(place[p].cardnum);
    }
    for (int p = 9; p <= 48; p++) EXPECT_EQ(place[p].quality + place[p].cardnum, 0) << p;
    EXPECT_EQ(place[32].xposit, 550);
    EXPECT_EQ(place[32].yposit, 365);
    EXPECT_EQ(comphand().size(), 8u);
    for (int c : comphand()) all.push_back(c);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(count, 36);
    for (int i = 1; i <= 36; i++) all.push_back(pile[i]);
    EXPECT_EQ(pile[37], 0);
    std::sort(all.begin(), all.end());
    for (int k = 1; k <= 52; k++) EXPECT_EQ(all[k - 1], k);
    EXPECT_EQ(place[49].xposit, 245);
    EXPECT_EQ(place[49].quality, 99);
    EXPECT_EQ(place[50].cardnum, pile[1]);
    EXPECT_EQ(source, 49);
    EXPECT_EQ(disgard, 50);
    EXPECT_EQ(player, 0);
}

TEST_F(Crazy8s, StartingCardNamesTheSuitAndDemandsNothing) {
    struct Case {
        unsigned seed;
        int start;
    } cases[] = {
        {14, card(Suit::spades, 8)},  // an eight: its own suit
        {10, card(Suit::spades, 2)},  // a two
        {18, card(Suit::spades, 12)}, // the Queen of spades
    };
    for (const Case& c : cases) {
        int seen[4] = {-1, -1, -1, -1};
        feed = {pc::key::esc, pc::key::space};
        pc::set_poll_hook([&seen] {
            if (seen[0] < 0) seen[0] = pile[top], seen[1] = suit, seen[2] = player, seen[3] = pan;
            feeder();
        });
        pc::seed_random(c.seed);
        crazy8s();
        releasebuf();
        EXPECT_EQ(seen[0], c.start) << c.seed;
        EXPECT_EQ(seen[1], spades) << c.seed;
        EXPECT_EQ(seen[2], 0) << c.seed;
        EXPECT_EQ(seen[3], 0) << c.seed;
    }
}

// --- the pick-up demand ---------------------------------------------------------------------

TEST_F(Crazy8s, DemandRule) {
    struct Case {
        int pan, card, want;
    } cases[] = {
        {0, card(Suit::clubs, 2), 2},
        {2, card(Suit::diamonds, 2), 4},
        {4, card(Suit::hearts, 2), 6},
        {6, card(Suit::spades, 2), 8},
        // a fifth step would be 10, which wraps to nothing
        {8, card(Suit::clubs, 2), 0},
        // a two on the Queen of spades starts again at 2, not 7
        {5, card(Suit::hearts, 2), 2},
        {4, card(Suit::spades, 12), 5},
        {0, card(Suit::spades, 12), 5},
        {5, card(Suit::hearts, 12), 0},
        {6, card(Suit::clubs, 13), 0},
        {2, card(Suit::diamonds, 8), 0},
    };
    for (const Case& c : cases) {
        table({card(Suit::hearts, 5), c.card}, {}, {});
        pan = c.pan;
        demand8();
        EXPECT_EQ(pan, c.want) << "pan " << c.pan << " card " << c.card;
    }
}

// --- playability ----------------------------------------------------------------------------

TEST_F(Crazy8s, PlayableBySuitNumberOrEightOnly) {
    struct Case {
        std::vector<int> mine;
        int want;
    } cases[] = {
        {{card(Suit::diamonds, 3), card(Suit::clubs, 9)}, 1},   // suit
        {{card(Suit::diamonds, 3), card(Suit::spades, 7)}, 1},  // number of the top card
        {{card(Suit::diamonds, 3), card(Suit::spades, 8)}, 1},  // an eight
        {{card(Suit::diamonds, 3), card(Suit::spades, 13)}, 0}, // nothing
        {{}, 0},
    };
    for (const Case& c : cases) {
        table({card(Suit::clubs, 7)}, {card(Suit::hearts, 1)}, {card(Suit::hearts, 2)});
        holds(c.mine);
        EXPECT_EQ(playable8(), c.want) << c.mine.size();
    }
    // Only the 32 places on the screen count, not whatever lies beyond them.
    holds({});
    place[33] = {0, 0, card(Suit::clubs, 1), 1};
    EXPECT_EQ(playable8(), 0);
    EXPECT_EQ(playerwins8(), 0);
}

// --- the player's discards ------------------------------------------------------------------

TEST_F(Crazy8s, IllegalDiscardChangesNothing) {
    table({card(Suit::clubs, 7)}, {card(Suit::hearts, 1), card(Suit::hearts, 3)},
          {card(Suit::diamonds, 4)});
    holds({card(Suit::diamonds, 3)});
    pointerplace = 1;
    disgard8();
    EXPECT_EQ(top, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(place[1].quality, 1);
    EXPECT_EQ(place[1].cardnum, card(Suit::diamonds, 3));
    EXPECT_EQ(comphand(), std::vector<int>{card(Suit::diamonds, 4)});
}

TEST_F(Crazy8s, DiscardOfEqualNumberChangesSuitThenComputerFollows) {
    // 7 of clubs on top; the player's 7 of hearts makes hearts the suit; the computer holds the
    // 9 of hearts and the King of clubs and follows hearts.
    table({card(Suit::clubs, 7)}, {card(Suit::spades, 1), card(Suit::spades, 3)},
          {card(Suit::clubs, 13), card(Suit::hearts, 9)});
    holds({card(Suit::hearts, 7), card(Suit::spades, 5)});
    pointerplace = 1;
    feed = {pc::key::space};
    disgard8();
    EXPECT_EQ(place[1].quality, 0);
    EXPECT_EQ(place[1].cardnum, 0);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(pile[2], card(Suit::hearts, 7));
    EXPECT_EQ(pile[3], card(Suit::hearts, 9));
    EXPECT_EQ(suit, hearts);
    EXPECT_EQ(stockcards(), (std::vector<int>{card(Suit::spades, 1), card(Suit::spades, 3)}));
    EXPECT_EQ(comphand(), std::vector<int>{card(Suit::clubs, 13)});
    EXPECT_EQ(player, 0);
}

TEST_F(Crazy8s, PlayersEightAsksForTheSuitAndMarksIt) {
    table({card(Suit::clubs, 7)}, {card(Suit::spades, 1), card(Suit::spades, 3)},
          {card(Suit::clubs, 13), card(Suit::hearts, 9)});
    holds({card(Suit::diamonds, 8), card(Suit::spades, 5)});
    pointerplace = 1;
    feed = {'x', 'h', pc::key::space};
    disgard8(); // 'x' is no suit and is passed over; 'h' names hearts; the computer follows
    EXPECT_EQ(pile[2], card(Suit::diamonds, 8));
    EXPECT_EQ(pile[3], card(Suit::hearts, 9));
    // The computer's 9 of hearts covers the mark, so look at it straight after the choice.
    table({card(Suit::clubs, 7)}, {card(Suit::spades, 1)}, {card(Suit::clubs, 13)});
    holds({card(Suit::diamonds, 8)}); // the last card: the hand ends, no computer turn, no prompt
    pointerplace = 1;
    feed = {'s'};
    disgard8();
    EXPECT_EQ(suit, spades);
    EXPECT_EQ(pc::get_pixel(364, 116), 15); // the white patch on the discard
    EXPECT_EQ(pc::get_pixel(380, 125), 15);
    EXPECT_EQ(comphand(), std::vector<int>{card(Suit::clubs, 13)});
    EXPECT_EQ(playerwins8(), 0);
    EXPECT_EQ(player, 0);
}

TEST_F(Crazy8s, PlayersJackSkipsTheComputerWithoutPrompt) {
    table({card(Suit::clubs, 7)}, {card(Suit::spades, 1)}, {card(Suit::clubs, 13)});
    holds({card(Suit::clubs, 11), card(Suit::spades, 5)});
    pointerplace = 1;
    disgard8(); // no key fed: a prompt would stop the test
    EXPECT_EQ(pile[top], card(Suit::clubs, 11));
    EXPECT_EQ(comphand(), std::vector<int>{card(Suit::clubs, 13)});
    EXPECT_EQ(player, 0);
}

TEST_F(Crazy8s, PlayersTwoMakesTheComputerTakeTwoThenItsTwoDemandsFour) {
    table({card(Suit::clubs, 7)},
          {card(Suit::spades, 1), card(Suit::spades, 3), card(Suit::spades, 4)},
          {card(Suit::hearts, 2), card(Suit::diamonds, 13)});
    holds({card(Suit::clubs, 2), card(Suit::spades, 5)});
    pointerplace = 1;
    feed = {pc::key::space};
    disgard8();
    EXPECT_EQ(pile[top], card(Suit::hearts, 2));
    EXPECT_EQ(suit, hearts);
    EXPECT_EQ(comphand(), (std::vector<int>{card(Suit::diamonds, 13), card(Suit::spades, 1),
                                            card(Suit::spades, 3)}));
    EXPECT_EQ(player, 4);
}

// --- the computer's choice ------------------------------------------------------------------

TEST_F(Crazy8s, ComputersChoiceOrder) {
    struct Case {
        const char* what;
        int topcard, suit;
        std::vector<int> comp;
        int played, suitafter;
    } cases[] = {
        {"a two answers a two before the suit",
         card(Suit::clubs, 2),
         clubs,
         {card(Suit::clubs, 5), card(Suit::hearts, 2)},
         card(Suit::hearts, 2),
         hearts},
        {"the suit before the number",
         card(Suit::clubs, 13),
         clubs,
         {card(Suit::diamonds, 13), card(Suit::clubs, 5)},
         card(Suit::clubs, 5),
         clubs},
        {"the number changes the suit",
         card(Suit::clubs, 13),
         clubs,
         {card(Suit::hearts, 3), card(Suit::diamonds, 13)},
         card(Suit::diamonds, 13),
         diamonds},
        {"an eight only when nothing else fits",
         card(Suit::clubs, 13),
         clubs,
         {card(Suit::spades, 8), card(Suit::clubs, 4)},
         card(Suit::clubs, 4),
         clubs},
        {"an eight is not played as the suit",
         card(Suit::diamonds, 9),
         spades,
         {card(Suit::spades, 8), card(Suit::spades, 4)},
         card(Suit::spades, 4),
         spades},
        // clubs 2, hearts 2, spades 1 with the eight: clubs wins the tie
        {"eight names clubs on a tie",
         card(Suit::diamonds, 9),
         diamonds,
         {card(Suit::spades, 8), card(Suit::clubs, 2), card(Suit::hearts, 4), card(Suit::clubs, 3),
          card(Suit::hearts, 5)},
         card(Suit::spades, 8),
         clubs},
        // spades 2 (the eight itself counts), hearts 2: hearts wins the tie
        {"ties go hearts before spades",
         card(Suit::diamonds, 9),
         diamonds,
         {card(Suit::spades, 8), card(Suit::spades, 3), card(Suit::hearts, 4),
          card(Suit::hearts, 5)},
         card(Suit::spades, 8),
         hearts},
        // spades 2 with the eight, hearts 1
        {"the eight counts in its own suit",
         card(Suit::diamonds, 9),
         diamonds,
         {card(Suit::spades, 8), card(Suit::spades, 3), card(Suit::hearts, 4)},
         card(Suit::spades, 8),
         spades},
    };
    for (const Case& c : cases) {
        table({card(Suit::clubs, 6), c.topcard}, {card(Suit::diamonds, 1), card(Suit::diamonds, 3)},
              c.comp);
        suit = c.suit;
        feed = {pc::key::space}; // the click before an eight's mark
        compgo8();
        EXPECT_EQ(pile[top], c.played) << c.what;
        EXPECT_EQ(suit, c.suitafter) << c.what;
        EXPECT_EQ(comphand().size(), c.comp.size() - 1) << c.what;
        if (cards[c.played].number == 8) {
            EXPECT_EQ(pc::get_pixel(364, 116), 15) << c.what;
        }
    }
}

TEST_F(Crazy8s, ComputerDrawsOneAtATimeUntilItCanPlay) {
    table({card(Suit::clubs, 6)},
          {card(Suit::diamonds, 1), card(Suit::hearts, 3), card(Suit::clubs, 9),
           card(Suit::spades, 4)},
          {card(Suit::diamonds, 13)});
    compgo8();
    EXPECT_EQ(pile[top], card(Suit::clubs, 9));
    EXPECT_EQ(comphand(), (std::vector<int>{card(Suit::diamonds, 13), card(Suit::diamonds, 1),
                                            card(Suit::hearts, 3)}));
    EXPECT_EQ(stockcards(), std::vector<int>{card(Suit::spades, 4)});
    EXPECT_EQ(pan, 0);
}

TEST_F(Crazy8s, QueenOfSpadesMakesTheComputerTakeFive) {
    // Nothing in the hand fits; the first card taken would. Five are taken before it chooses.
    table({card(Suit::clubs, 6), card(Suit::spades, 12)},
          {card(Suit::spades, 9), card(Suit::diamonds, 3), card(Suit::diamonds, 4),
           card(Suit::diamonds, 5), card(Suit::diamonds, 6), card(Suit::diamonds, 7)},
          {card(Suit::hearts, 13)});
    pan = 5;
    compgo8();
    EXPECT_EQ(pile[top], card(Suit::spades, 9));
    EXPECT_EQ(comphand(), (std::vector<int>{card(Suit::hearts, 13), card(Suit::diamonds, 3),
                                            card(Suit::diamonds, 4), card(Suit::diamonds, 5),
                                            card(Suit::diamonds, 6)}));
    EXPECT_EQ(stockcards(), std::vector<int>{card(Suit::diamonds, 7)});
    EXPECT_EQ(pan, 0);
}

TEST_F(Crazy8s, ComputersJackGivesAnExtraPassThatTakesNoCards) {
    // The player's two: the computer takes two (hearts), plays its Jack of clubs, and in the extra
    // pass plays its 5 of clubs straight away instead of taking two more.
    table({card(Suit::clubs, 6), card(Suit::clubs, 2)},
          {card(Suit::hearts, 3), card(Suit::hearts, 4), card(Suit::hearts, 5),
           card(Suit::hearts, 6)},
          {card(Suit::clubs, 11), card(Suit::clubs, 5)});
    pan = 2;
    compgo8();
    EXPECT_EQ(pile[top - 1], card(Suit::clubs, 11));
    EXPECT_EQ(pile[top], card(Suit::clubs, 5));
    EXPECT_EQ(comphand(), (std::vector<int>{card(Suit::hearts, 3), card(Suit::hearts, 4)}));
    EXPECT_EQ(stockcards(), (std::vector<int>{card(Suit::hearts, 5), card(Suit::hearts, 6)}));
}

TEST_F(Crazy8s, ComputerWithNothingToDrawOrPlayEndsItsTurn) {
    table({card(Suit::clubs, 6)}, {}, {card(Suit::diamonds, 13), card(Suit::hearts, 3)});
    compgo8();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(comphand(), (std::vector<int>{card(Suit::diamonds, 13), card(Suit::hearts, 3)}));
}

// --- drawing and the flip -------------------------------------------------------------------

TEST_F(Crazy8s, StockOnlyAnswersWhenNothingIsPlayableOrADemandIsOpen) {
    table({card(Suit::clubs, 6)}, {card(Suit::diamonds, 1), card(Suit::diamonds, 2)},
          {card(Suit::hearts, 13)});
    holds({card(Suit::clubs, 3)});
    pointerplace = 49;
    space8();
    EXPECT_EQ(count, 3); // a playable club: no draw
    player = 2;
    space8();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(player, 1);
    EXPECT_EQ(place[2].cardnum, card(Suit::diamonds, 1));
    EXPECT_EQ(pointerplace, 49);
}

TEST_F(Crazy8s, PlayerDrawsUntilACardFits) {
    table({card(Suit::clubs, 6)},
          {card(Suit::diamonds, 1), card(Suit::clubs, 9), card(Suit::diamonds, 2)},
          {card(Suit::hearts, 13)});
    holds({card(Suit::diamonds, 4)});
    pointerplace = 49;
    space8();
    space8(); // the 9 of clubs fits: the stock answers no more
    space8();
    EXPECT_EQ(place[2].cardnum, card(Suit::diamonds, 1));
    EXPECT_EQ(place[3].cardnum, card(Suit::clubs, 9));
    EXPECT_EQ(place[4].quality, 0);
    EXPECT_EQ(stockcards(), std::vector<int>{card(Suit::diamonds, 2)});
}

TEST_F(Crazy8s, PlayerDrawsIntoTheFirstFreePlace) {
    table({card(Suit::clubs, 6)},
          {card(Suit::diamonds, 1), card(Suit::diamonds, 2), card(Suit::diamonds, 3)},
          {card(Suit::hearts, 13)});
    holds({card(Suit::diamonds, 4), card(Suit::diamonds, 5), card(Suit::diamonds, 7)});
    place[2].quality = 0; // played earlier
    place[2].cardnum = 0;
    pointerplace = 49;
    space8();
    EXPECT_EQ(place[2].cardnum, card(Suit::diamonds, 1));
    EXPECT_EQ(place[2].quality, 1);
    space8();
    EXPECT_EQ(place[4].cardnum, card(Suit::diamonds, 2));
}

TEST_F(Crazy8s, LastStockCardFlipsAtOnce) {
    // Discards oldest first 1, 2, 3, 4 of hearts and the 6 of clubs on top.
    table({card(Suit::hearts, 1), card(Suit::hearts, 2), card(Suit::hearts, 3),
           card(Suit::hearts, 4), card(Suit::clubs, 6)},
          {card(Suit::diamonds, 9)}, {card(Suit::hearts, 13)});
    holds({card(Suit::diamonds, 4)});
    pointerplace = 49;
    feed = {pc::key::space}; // the flip prompt comes before the player can play
    space8();
    EXPECT_EQ(place[2].cardnum, card(Suit::diamonds, 9));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(pile[1], card(Suit::clubs, 6));
    // four cards are not shuffled: the oldest discard is drawn first
    EXPECT_EQ(stockcards(), (std::vector<int>{card(Suit::hearts, 1), card(Suit::hearts, 2),
                                              card(Suit::hearts, 3), card(Suit::hearts, 4)}));
}

TEST_F(Crazy8s, FlipOfFiveOrMoreShuffles) {
    std::vector<int> old = {card(Suit::hearts, 1), card(Suit::hearts, 2), card(Suit::hearts, 3),
                            card(Suit::hearts, 4), card(Suit::hearts, 5), card(Suit::hearts, 6)};
    std::vector<int> discards = old;
    discards.push_back(card(Suit::clubs, 6));
    bool moved = false;
    for (unsigned seed = 1; seed <= 3; seed++) {
        table(discards, {}, {card(Suit::hearts, 13)});
        pc::seed_random(seed);
        feed = {pc::key::space};
        flipdeck();
        EXPECT_EQ(top, 1);
        EXPECT_EQ(pile[1], card(Suit::clubs, 6));
        std::vector<int> got = stockcards();
        EXPECT_TRUE(std::is_permutation(got.begin(), got.end(), old.begin(), old.end()));
        moved = moved || got != old;
    }
    EXPECT_TRUE(moved);
}

TEST_F(Crazy8s, OneCardLeftDrawsNothingAndDropsTheDemand) {
    table({card(Suit::clubs, 6)}, {}, {card(Suit::hearts, 13)});
    holds({card(Suit::diamonds, 4)});
    player = 3;
    pointerplace = 49;
    space8();
    EXPECT_EQ(player, 0);
    EXPECT_EQ(place[2].quality, 0);
    EXPECT_EQ(count, 1);
}

TEST_F(Crazy8s, EmptyStockUnderNewDiscardsIsTurnedOverBeforeADraw) {
    // After a flip that found one card the discard pile grew again: two discards, no stock.
    table({card(Suit::hearts, 1), card(Suit::clubs, 6)}, {}, {card(Suit::hearts, 13)});
    holds({card(Suit::diamonds, 4)});
    pointerplace = 49;
    feed = {pc::key::space, pc::key::space}; // turned over, then the last card flips again
    space8();
    EXPECT_EQ(place[2].cardnum, card(Suit::hearts, 1));
    EXPECT_EQ(pile[1], card(Suit::clubs, 6));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(count, 1);
    // The computer the same way: it turns the pile over and takes the card.
    table({card(Suit::hearts, 1), card(Suit::clubs, 6)}, {}, {card(Suit::diamonds, 13)});
    feed = {pc::key::space, pc::key::space};
    compgo8();
    EXPECT_EQ(comphand(), (std::vector<int>{card(Suit::diamonds, 13), card(Suit::hearts, 1)}));
    EXPECT_EQ(pile[1], card(Suit::clubs, 6));
}

TEST_F(Crazy8s, StuckTableWaitsForThePlayerToQuit) {
    // One card in the pile, nothing fits on either side: the stock does nothing, the loop goes
    // on until the player quits.
    table({card(Suit::clubs, 6)}, {}, {card(Suit::diamonds, 13)});
    holds({card(Suit::hearts, 4)});
    pointerplace = 1;
    reservebuf(1);
    feed = {pc::key::up, pc::key::space, pc::key::space, 0x1071}; // 0x1071 is q
    shandy();
    releasebuf();
    EXPECT_TRUE(feed.empty());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(comphand(), std::vector<int>{card(Suit::diamonds, 13)});
    EXPECT_EQ(place[1].cardnum, card(Suit::hearts, 4));
    EXPECT_EQ(place[2].quality, 0);
    EXPECT_EQ(pointerplace, 49);
}

TEST_F(Crazy8s, FullHandDrawsNothingButTheDemandCountsDown) {
    // 32 cards none of which goes on the 6 of clubs.
    std::vector<int> mine;
    for (Suit s : {Suit::diamonds, Suit::hearts, Suit::spades})
        for (int n = 1; n <= 13; n++)
            if (n != 6 && n != 8 && mine.size() < 32) mine.push_back(card(s, n));
    table({card(Suit::clubs, 6)}, {card(Suit::clubs, 9), card(Suit::clubs, 10)},
          {card(Suit::clubs, 13)});
    holds(mine);
    player = 2;
    pointerplace = 49;
    space8();
    EXPECT_EQ(count, 3); // nothing taken
    EXPECT_EQ(player, 1);
    EXPECT_EQ(place[33].quality, 0);
    space8();
    EXPECT_EQ(player, 0);
    EXPECT_EQ(count, 3);
}

// --- places on the table --------------------------------------------------------------------

TEST_F(Crazy8s, EmptyPlaceActsOnTheCardAboveIt) {
    table({card(Suit::clubs, 6)}, {card(Suit::diamonds, 1)},
          {card(Suit::hearts, 13), card(Suit::clubs, 5)});
    holds({card(Suit::clubs, 3), card(Suit::spades, 4)});
    pointerplace = 9; // empty, below the 3 of clubs
    feed = {pc::key::space};
    space8();
    EXPECT_EQ(place[1].quality, 0);
    EXPECT_EQ(pile[2], card(Suit::clubs, 3));
    EXPECT_EQ(pointerplace, 9);
    // Row 1 has nothing above it: an empty place there does nothing.
    table({card(Suit::clubs, 6)}, {card(Suit::diamonds, 1)}, {card(Suit::hearts, 13)});
    holds({card(Suit::diamonds, 3)});
    place[1].quality = place[1].cardnum = 0;
    place[9] = {place[9].xposit, place[9].yposit, card(Suit::clubs, 3), 1};
    pointerplace = 1;
    space8();
    EXPECT_EQ(top, 1);
    EXPECT_EQ(place[9].quality, 1);
}

// A click on the hand answers for the card drawn there: each row lies over the one above, an
// empty row-1 place shows its slot, and the bare table answers nothing.
TEST_F(Crazy8s, MouseRegions) {
    mouseon = 1;
    // The deal's row 1 but for place 3, and cards in places 17 (row 3) and 26 (row 4).
    place[3].quality = place[3].cardnum = 0;
    place[17] = {place[17].xposit, place[17].yposit, card(Suit::clubs, 3), 1};
    place[26] = {place[26].xposit, place[26].yposit, card(Suit::diamonds, 3), 1};
    struct Case {
        int x, y, code, place;
    } cases[] = {
        {25, 230, pc::key::space, 1},
        {90, 230, pc::key::space, 1}, // first card's corners,
        {89, 270, pc::key::space, 1},
        {90, 319, pc::key::space, 1}, // its last two columns
        {91, 250, 0, 0},
        {99, 250, 0, 0}, // the gap
        {100, 250, pc::key::space, 2},
        {24, 250, 0, 0}, // left of the hand
        {615, 250, pc::key::space, 8},
        {616, 250, 0, 0},              // right of column 8
        {190, 300, pc::key::space, 3}, // place 3's empty slot
        {40, 300, pc::key::space, 1},  // row 1's lower half, place 9 empty
        {40, 320, pc::key::space, 17}, // row 1's bottom edge under row 3's top edge
        {40, 410, pc::key::space, 17},
        {40, 411, 0, 0}, // below row 3: bare table
        {110, 364, 0, 0},
        {110, 455, pc::key::space, 26},
        {110, 456, 0, 0},
        {560, 370, 0, 0}, // row 4 without a card
        {245, 108, pc::key::space, 49},
        {310, 197, pc::key::space, 49},
        {311, 150, 0, 0},
        {448, 131, 0x1071, 0},
        {506, 157, 0x1071, 0},
        {507, 150, 0, 0},
        {448, 170, 0x186F, 0},
        {544, 209, 0x186F, 0},
        {545, 190, 0, 0},
        {350, 150, 0, 0}, // the discard pile is no target
    };
    for (const Case& c : cases) {
        pointerplace = 0;
        pc::set_mouse(c.x, c.y, true);
        EXPECT_EQ(crazymouse(), c.code) << c.x << "," << c.y;
        EXPECT_EQ(pointerplace, c.place) << c.x << "," << c.y;
        pc::set_mouse(c.x, c.y, false);
    }
    pc::set_mouse(30, 240, false); // released before the poll
    EXPECT_EQ(crazymouse(), 0);
}

TEST_F(Crazy8s, ClickOnTheLowerHalfOfARowOneCardPlaysIt) {
    mouseon = 1;
    table({card(Suit::clubs, 6)}, {card(Suit::diamonds, 1)},
          {card(Suit::hearts, 13), card(Suit::clubs, 5)});
    holds({card(Suit::clubs, 3), card(Suit::spades, 4)});
    pc::set_mouse(40, 300, true); // row 2's band, place 9 empty
    ASSERT_EQ(crazymouse(), pc::key::space);
    pc::set_mouse(40, 300, false);
    feed = {pc::key::space};
    space8();
    EXPECT_EQ(pile[2], card(Suit::clubs, 3));
    // Below row 4 the same way.
    table({card(Suit::clubs, 6)}, {card(Suit::diamonds, 1)},
          {card(Suit::hearts, 13), card(Suit::clubs, 5)});
    holds({card(Suit::spades, 4)});
    place[25] = {place[25].xposit, place[25].yposit, card(Suit::clubs, 3), 1};
    pc::set_mouse(40, 420, true);
    ASSERT_EQ(crazymouse(), pc::key::space);
    pc::set_mouse(40, 420, false);
    feed = {pc::key::space};
    space8();
    EXPECT_EQ(place[25].quality, 0);
    EXPECT_EQ(pile[2], card(Suit::clubs, 3));
}

TEST_F(Crazy8s, ComputersHandIsDrawnUpTo38Cards) {
    std::vector<int> comp;
    for (int k = 1; k <= 38; k++) comp.push_back(k);
    table({52}, {}, comp);
    drawhand();
    EXPECT_EQ(pc::get_pixel(14, 50), screencolor);
    bool back = false; // the first back starts at x = 15
    for (int x = 15; x < 30; x++) back = back || pc::get_pixel(x, 50) != screencolor;
    EXPECT_TRUE(back);
    pc::set_fill_color(4);
    pc::bar(1, 10, 639, 101);
    hand[39] = 39;
    drawhand(); // 39 cards: the old picture stays
    EXPECT_EQ(pc::get_pixel(20, 50), 4);
}

TEST_F(Crazy8s, RedrawRebuildsSuitMarkAndDemand) {
    table({card(Suit::clubs, 6), card(Suit::diamonds, 8)}, {card(Suit::diamonds, 1)},
          {card(Suit::hearts, 13)});
    holds({card(Suit::clubs, 3)});
    suit = spades;
    player = 2;
    pc::set_fill_color(0);
    pc::bar(0, 0, 639, 479);
    drawcrazy();
    EXPECT_EQ(pc::get_pixel(364, 116), 15); // the white patch of the mark
    bool spade = false, demand = false;
    for (int y = 135; y < 185; y++)
        for (int x = 365; x < 400; x++) spade = spade || pc::get_pixel(x, y) == 0;
    for (int y = 198; y < 225; y++)
        for (int x = 10; x < 240; x++) demand = demand || pc::get_pixel(x, y) == 1;
    EXPECT_TRUE(spade);
    EXPECT_TRUE(demand);
    EXPECT_EQ(pc::get_pixel(5, 5), screencolor);
}

// --- whole games ----------------------------------------------------------------------------

// At every change of the picture during whole games, a full redraw gives the picture as it was:
// so the saver's redraw during any wait brings back the prompt and the suit chooser, an eight
// whose suit is still to be named, an empty stock, the demand line and the computer's hand.
// Mouse games, so that no keyboard pointer stands on the table. Only the deal's own eight is
// shown bare until the table is redrawn.
TEST_F(Crazy8s, TheRedrawShowsTheTableAsThePlayerSawIt) {
    static std::uint8_t shown[480][640], last[480][640];
    std::map<std::string, int> seen;
    for (unsigned seed = 1; seed <= 20; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        pc::start_for_test();
        pc::open_graphics();
        mouseon = 1;
        TestPlayer tp(true);
        std::memset(last, 0xFF, sizeof last);
        int start = -1;
        std::uint32_t changes = 0;
        std::string fault;
        pc::set_poll_hook([&] {
            pc::Machine& m = pc::machine();
            if (start < 0) start = pile[1];
            bool inplay = !tp.quit() && playerwins8() == 1 && hand[1] != 0;
            if (fault.empty() && inplay && m.changes != changes) {
                changes = m.changes;
                std::memcpy(shown, m.frame, sizeof shown);
                for (int y = 460; y < 480; y++)
                    for (int x = 620; x < 640; x++) shown[y][x] = 0; // the idle watch's ring
                if (std::memcmp(shown, last, sizeof shown) != 0) {
                    std::memcpy(last, shown, sizeof last);
                    seen[crazy8::message ? crazy8::message : "no message"]++;
                    if (crazy8::unmarked) seen["an unmarked eight"]++;
                    if (count == top) seen["an empty stock"]++;
                    if (player > 0) seen["a demand"]++;
                    bool bare = top == 1 && pile[1] == start && cards[start].number == 8;
                    static std::uint8_t before[480][640];
                    std::memcpy(before, m.frame, sizeof before);
                    drawcrazy();
                    for (int y = 0; y < 480 && fault.empty(); y++)
                        for (int x = 0; x < 620 || (x < 640 && y < 460); x++) {
                            if (bare && x >= 350 && x <= 415 && y >= 108 && y <= 198) continue;
                            if (m.frame[y][x] != shown[y][x]) {
                                fault = "the redraw differs at " + std::to_string(x) + "," +
                                        std::to_string(y) + " with " +
                                        (crazy8::message ? crazy8::message : "no message");
                                break;
                            }
                        }
                    if (!fault.empty()) {
                        pc::save_png((std::string(KW_TEST_BIN) + "/c8-redrawn.png").c_str());
                        std::memcpy(m.frame, before, sizeof before);
                        pc::save_png((std::string(KW_TEST_BIN) + "/c8-shown.png").c_str());
                    }
                    std::memcpy(m.frame, before, sizeof before);
                    changes = m.changes;
                }
            }
            tp.poll();
        });
        pc::seed_random(seed);
        ASSERT_NO_THROW(crazy8s());
        releasebuf();
        pc::set_poll_hook(nullptr);
        ASSERT_EQ(fault, "");
    }
    for (const char* what :
         {"HIT SPACE BAR OR CLICK FOR COMPUTER TO GO", "HIT SPACE BAR OR CLICK TO FLIP DECK",
          "HIT SPACE BAR OR CLICK FOR COMPUTER'S SUIT", "INDICATE NEW SUIT", "an unmarked eight",
          "an empty stock", "a demand"})
        EXPECT_GT(seen[what], 0) << what;
}

// The panel now on the screen against the same panel drawn afresh.
bool panelshows(const char* l1, const char* l2, const char* l3, const char* l4, const char* l5,
                const char* l6) {
    std::vector<int> shown;
    for (int y = 105; y <= 375; y++)
        for (int x = 190; x <= 460; x++) shown.push_back(pc::get_pixel(x, y));
    outtro(l1, l2, l3, l4, l5, l6);
    size_t i = 0;
    for (int y = 105; y <= 375; y++)
        for (int x = 190; x <= 460; x++)
            if (pc::get_pixel(x, y) != shown[i++]) return false;
    return true;
}

TEST_F(Crazy8s, HundredWholeGamesEndProperly) {
    int won = 0, lost = 0, quit = 0;
    for (unsigned seed = 1; seed <= 100; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        pc::start_for_test();
        pc::open_graphics();
        bool mouse = seed % 2 == 0;
        mouseon = mouse ? 1 : 0;
        data[3] = seed % 4 == 1 ? 1 : 0; // some games with the music playing through
        TestPlayer tp(mouse);
        pc::set_poll_hook([&tp] { tp.poll(); });
        pc::seed_random(seed);
        ASSERT_NO_THROW(crazy8s());
        releasebuf();
        if (playerwins8() == 0) {
            won++;
            EXPECT_TRUE(panelshows("  Congratulations !!!", " ", "      You won!!!", " ",
                                   "    Would you like", "    to play again?"));
            EXPECT_EQ(pc::get_pixel(5, 470), 7); // the winner screen's strip stays round it
        } else {
            if (hand[1] == 0) {
                lost++;
                EXPECT_TRUE(panelshows("  The computer won", "    this hand.", " ",
                                       "    Would you like", "    to play again?", " "));
            } else {
                quit++;
                EXPECT_TRUE(panelshows("   Thank you for", "       playing", " ",
                                       "    Would you like", "    to play again?", " "));
            }
            EXPECT_EQ(pc::get_pixel(5, 300), screencolor); // the table stays round it
        }
    }
    EXPECT_EQ(won + lost + quit, 100);
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
    std::printf("won %d, lost %d, stuck and quit %d\n", won, lost, quit);
}

} // namespace
