// Solitaire played in process: 200 seeded deals in each mode and each draw, by a test player that
// mostly follows the hint, now and then makes a random legal move or takes one back. Every card
// stays in exactly one place, no deal runs on for ever, the hint never depends on a face-down
// card, undo gives back the exact table, and the points and money equal a recount of the moves
// from what changed on the table.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>
#include <vector>

#include "games/solitaire/rules.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "solitaire_player.h"
#include "solitaire_table.h"
#include "support/run.h"
#include "table/table.h"

namespace {

using namespace soltest;

class SolitairePlay : public ::testing::Test {
  protected:
    kwtest::GameDir dir{true}; // a Solitaire deal left by Q is kept in it

    void SetUp() override {
        ASSERT_EQ(chdir(dir.path().c_str()), 0); // the deal draws the table with the game's images
        pc::start_for_test();
        pc::open_graphics();
        loadicons(0);
        loadicons(1);
        loadcrds();
        screencolor = 3;
        mouseon = 0;
    }
};

int foundationcards() {
    int n = 0;
    for (int f = 134; f <= 137; f++)
        if (place[f].cardnum != 0) n += cards[place[f].cardnum].number;
    return n;
}

int facedown() {
    int n = 0;
    for (int p = 1; p <= 133; p++) n += place[p].quality == 2;
    return n;
}

// What the points and money should be, recounted from the table before and after each move.
struct Recount {
    int points = 0, money = 0, passes = 1;
};

Recount recount(Recount r, const Snapshot& b, int draw, int mode) {
    const Snapshot a = snapshot();
    int up = foundationcards(), delta = 0;
    int upbefore = 0;
    for (int f = 134; f <= 137; f++)
        if (b.card[f] != 0) upbefore += cards[b.card[f]].number;
    int downbefore = 0;
    for (int p = 1; p <= 133; p++) downbefore += b.quality[p] == 2;
    if (up > upbefore) delta += 10;
    if (up < upbefore) delta -= 15;
    if (mode == 1) r.money += 5 * (up - upbefore);
    if (a.count == b.count - 1 && up == upbefore)
        delta += 5; // a card left the waste for the tableau
    delta += 5 * (downbefore - facedown());
    if (b.count > 0 && a.count == b.count && b.top == b.count && a.top == 0) { // turned over
        r.passes++;
        if (draw == 1)
            delta -= 100;
        else if (r.passes >= 4)
            delta -= 20;
    }
    if (mode == 2) r.points = std::max(0, r.points + delta);
    return r;
}

// The face-down cards and the stock dealt anew among themselves: the player cannot tell.
std::vector<int> hiddenplaces() {
    std::vector<int> at;
    for (int p = 1; p <= 133; p++)
        if (place[p].quality == 2) at.push_back(p);
    return at;
}

void shufflehidden(std::mt19937& rng) {
    std::vector<int> places = hiddenplaces(), cardsheld;
    for (int p : places) cardsheld.push_back(place[p].cardnum);
    for (int i = top + 1; i <= count; i++) cardsheld.push_back(pile[i]);
    std::shuffle(cardsheld.begin(), cardsheld.end(), rng);
    size_t k = 0;
    for (int p : places) place[p].cardnum = cardsheld[k++];
    for (int i = top + 1; i <= count; i++) pile[i] = cardsheld[k++];
}

struct Tally {
    int won = 0, moves = 0, undone = 0;
};

Tally playdeals(int mode, int draw) {
    Tally t;
    std::mt19937 rng(1000u * mode + draw);
    for (unsigned seed = 1; seed <= 200; seed++) {
        dealsol(seed, mode, draw);
        EXPECT_EQ(score[1], mode == 1 ? -52 : 0) << "the deal's cost"; // from winnings of 0
        std::vector<Snapshot> before;
        std::vector<Recount> counts;
        Recount r;
        r.money = score[1];
        int randoms = 0, moves = 0;
        for (;;) {
            EXPECT_FALSE(everycard().empty()) << "deal " << seed << " move " << moves;
            EXPECT_EQ(place[139].cardnum, top > 0 ? pile[top] : 0);
            EXPECT_EQ(place[138].quality, count > top ? 2 : 0);
            EXPECT_EQ(score[0], mode == 2 ? r.points : 0) << "deal " << seed;
            EXPECT_EQ(score[1], r.money) << "deal " << seed;
            if (::testing::Test::HasFailure()) return t;
            if (solwon()) {
                t.won++;
                break;
            }
            if (moves++ > 3000) {
                ADD_FAILURE() << "deal " << seed << " never ends";
                return t;
            }
            unsigned dice = rng() % 20;
            if (dice == 0 && solcanundo()) {
                EXPECT_TRUE(solundo());
                EXPECT_EQ(snapshot(), before.back()) << "deal " << seed;
                r = counts.back();
                before.pop_back();
                counts.pop_back();
                t.undone++;
                continue;
            }
            solmove m;
            if (moves % 10 == 0) { // the hint must not change when the unseen cards do
                solmove seen{0, 0}, again{0, 0};
                int had = solhint(&seen);
                Snapshot held = snapshot();
                shufflehidden(rng);
                EXPECT_EQ(solhint(&again), had);
                EXPECT_TRUE(seen.from == again.from && seen.to == again.to) << "deal " << seed;
                for (int p = 1; p <= 133; p++) place[p].cardnum = held.card[p];
                for (int i = 0; i <= 52; i++) pile[i] = held.piles[i];
            }
            if (dice <= 2 && randoms < 40) {
                solmove all[100];
                int n = solmoves(all, 100);
                if (n == 0) break;
                m = all[rng() % n];
                randoms++;
            } else if (!solhint(&m)) {
                break;
            }
            before.push_back(snapshot());
            counts.push_back(r);
            EXPECT_TRUE(solapply(m));
            r = recount(r, before.back(), draw, mode);
            if (mode == 1 && m.to >= 134 && m.to <= 137) {
                EXPECT_FALSE(solcanundo()); // money won is never taken back
            }
            t.moves++;
        }
    }
    return t;
}

TEST_F(SolitairePlay, TwoHundredDealsInEveryModeAndDraw) {
    for (int mode : {1, 2, 3}) {
        for (int draw : {1, 3}) {
            Tally t = playdeals(mode, draw);
            if (HasFailure()) FAIL() << "mode " << mode << " draw " << draw;
            EXPECT_GT(t.won, 0) << "mode " << mode << " draw " << draw;
            EXPECT_GT(t.undone, 0);
            std::printf("mode %d draw %d: %d of 200 won, %d moves, %d taken back\n", mode, draw,
                        t.won, t.moves, t.undone);
        }
    }
}

// Following the hint alone, a deal ends in a win or with nothing left to do; a won deal's
// foundations hold the whole deck.
TEST_F(SolitairePlay, TheHintAloneEndsEveryDeal) {
    for (unsigned seed = 1; seed <= 50; seed++) {
        dealsol(seed, 3, 1);
        int moves = playbyhint(3000);
        EXPECT_LT(moves, 3000) << "deal " << seed;
        solmove m;
        EXPECT_TRUE(solwon() || !solhint(&m));
        EXPECT_FALSE(everycard().empty());
    }
}

} // namespace
