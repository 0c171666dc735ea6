// Blackjack through the whole program: seeded headless rounds by keyboard and by mouse, checked
// on their screenshots against the money the table must show, and the round drawn again the
// same after the options and after the saver.
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "games/blackjack/blackjack.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "support/run.h"
#include "support/shot.h"
#include "table/table.h"

namespace {

using kwtest::Shot;

// The seeds deal, after the opening's random numbers:
// 5, one player: 6 and 5 against a 9 with a 2 beneath; the next cards 10, 8.
// 71, three players: a pair of Kings, 2 and 7, 9 and 4 against a 6 with an 8 beneath; the next
// cards 9, Ace, 9, 6.
const std::string intro = "key Space\nwait 3\nkey 6\nwait 2\n";
const std::string toquit = "key q\nkey Space\n"; // from the title screen

// Does the shot show `money` for player pl of `players` where BJmoney writes it?
bool showsmoney(const Shot& s, int players, int pl, int money) {
    pc::start_for_test();
    pc::open_graphics();
    screencolor = 2;
    player = players;
    pan = pl;
    for (int& m : score) m = 0;
    score[pl] = money;
    BJmoney();
    static const int x1[4][3] = {{0, 0, 0}, {226, 0, 0}, {10, 439, 0}, {10, 226, 439}};
    // Short of the idle watch's ring in the corner.
    for (int y = 425; y <= 465; y++)
        for (int x = x1[players][pl - 1]; x <= x1[players][pl - 1] + 180; x++)
            if (s.at(x, y) != pc::get_pixel(x, y)) return false;
    return true;
}

int pointerblue(const Shot& s, int x, int y) {
    return s.count(x - 7, y + 3, x + 13, y + 13, 9);
}

// The Blackjack board: each player's final money that ranks goes on it with the usual name
// entry, one player after another. A board whose lower half is below 0, so that leaving at the
// first bet with $0 ranks for both players.
TEST(BlackjackPlay, EachPlayersFinalMoneyThatRanksGoesOnTheBoard) {
    kwtest::GameDir dir;
    std::string board;
    for (int k = 1; k <= 20; k++)
        board += (k <= 10 ? "P" + std::to_string(k) + "\n" + std::to_string(1000 - k) : "LOW\n-5") +
                 std::string("\n");
    dir.write("data6.cgs", board);
    auto r = kwtest::run(dir,
                         intro +
                             "key 2\nwait 3\nkey q\nwait 3\n"
                             "key A\ntype NN\nkey Enter\nwait 2\nkey Space\nwait 3\n"
                             "key B\ntype OB\nkey Enter\nwait 2\nkey Space\nwait 3\nkey Space\n"
                             "wait 3\n" +
                             toquit,
                         {"--seed=5", "--no-mouse"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string saved = dir.read("data6.cgs");
    EXPECT_NE(saved.find("ANN\n0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BOB\n0\n"), std::string::npos) << saved;
    EXPECT_EQ(kwtest::line(saved, 1), "P1");
    EXPECT_EQ(kwtest::line(saved, 39), "LOW"); // two of the ten lowest entries gave way
    EXPECT_EQ(kwtest::line(saved, 35), "LOW");
}

TEST(BlackjackPlay, OneRoundByKeyboardWithTheHint) {
    kwtest::GameDir dir;
    auto r = kwtest::run(dir,
                         intro +
                             "key 1\nwait 3\nshot bet.png\nkey Up\nkey Up\nkey b\nwait 3\n"
                             "shot play.png\nkey ?\nwait 2\nshot hint.png\nkey d\nwait 3\n"
                             "shot end.png\nkey q\nwait 3\nshot final.png\nkey Space\nwait 3\n" +
                             toquit,
                         {"--seed=5", "--no-mouse"});
    ASSERT_EQ(r.status, 0) << r.err;
    Shot bet(dir, "bet.png"), play(dir, "play.png"), hint(dir, "hint.png"), end(dir, "end.png"),
        final(dir, "final.png");
    ASSERT_TRUE(bet.ok() && play.ok() && hint.ok() && end.ok() && final.ok());
    // The pointer stands at the seat while the player is asked, and is gone after the round.
    EXPECT_GT(pointerblue(bet, 218, 208), 0);
    EXPECT_GT(pointerblue(play, 218, 208), 0);
    EXPECT_EQ(pointerblue(end, 218, 208), 0);
    // The hint is written on the message line and nowhere else.
    EXPECT_FALSE(hint.same(play, 0, 92, 639, 120));
    EXPECT_TRUE(hint.same(play, 0, 0, 639, 91));
    EXPECT_TRUE(hint.same(play, 0, 121, 639, 479));
    // $14 doubled on 11 draws a 10; the dealer's 11 draws an 8.
    EXPECT_TRUE(showsmoney(end, 1, 1, 28));
    EXPECT_FALSE(showsmoney(end, 1, 1, 0));
    // The final money panel.
    EXPECT_EQ(final.at(300, 200), 7);
}

TEST(BlackjackPlay, ThreePlayersByMouseSplitDoubleAndTheDealer) {
    kwtest::GameDir dir;
    const std::string bets = "click 270 140\nwait 2\n"                        // $10
                             "click 160 140\nwait 1\nclick 160 140\nwait 1\n" // $14
                             "click 270 140\nwait 2\n"
                             "click 210 140\nwait 1\nclick 270 140\nwait 3\n"; // $8
    auto r = kwtest::run(dir,
                         intro + "click 400 400\nwait 3\n" + bets +
                             "shot deal.png\nclick 500 140\nwait 2\nshot split.png\n"
                             "click 260 140\nwait 2\n" // hand 1 stands on 19; hand 2 has 21
                             "click 380 140\nwait 2\n" // player 2 doubles on 9
                             "click 260 140\nwait 3\n" // player 3 stands on 13
                             "shot end.png\nclick 40 25\nwait 3\nshot final.png\nclick 300 300\n"
                             "wait 3\n" +
                             toquit,
                         {"--seed=71"});
    ASSERT_EQ(r.status, 0) << r.err;
    Shot deal(dir, "deal.png"), split(dir, "split.png"), end(dir, "end.png"),
        final(dir, "final.png");
    ASSERT_TRUE(deal.ok() && split.ok() && end.ok() && final.ok());
    // The split's second King goes to the seat's second column.
    EXPECT_EQ(deal.count(65, 208, 115, 278, 15), 0);
    EXPECT_GT(split.count(65, 208, 115, 278, 15), 1000);
    // The dealer's 14 draws a 6: 19 loses and 21 wins $10; 18 loses twice $14; 13 loses $8.
    EXPECT_TRUE(showsmoney(end, 3, 1, 0));
    EXPECT_TRUE(showsmoney(end, 3, 2, -28));
    EXPECT_TRUE(showsmoney(end, 3, 3, -8));
    EXPECT_EQ(final.at(300, 200), 7);
}

TEST(BlackjackPlay, OptionsAndTheSaverMidRoundBringTheRoundBackAsItWas) {
    for (const char* mode : {"--no-mouse", "--seed=5"}) {
        kwtest::GameDir dir;
        auto r = kwtest::run(
            dir,
            intro +
                "key 1\nwait 3\nkey b\nwait 3\nshot play.png\nkey o\nwait 5\n"
                "shot options.png\nkey Esc\nwait 5\nshot back.png\n"
                "wait 2450\nkey x\nwait 3\nshot saved.png\nkey q\nwait 3\nkey y\nwait 3\n"
                "key Space\nwait 3\n" +
                toquit,
            {"--seed=5", mode});
        ASSERT_EQ(r.status, 0) << mode << r.err;
        EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn source4.dat").size(), 1u) << mode;
        EXPECT_NE(dir.read("options.png"), dir.read("play.png")) << mode;
        EXPECT_EQ(dir.read("back.png"), dir.read("play.png")) << mode;
        EXPECT_EQ(dir.read("saved.png"), dir.read("play.png")) << mode;
    }
}

} // namespace

namespace {

// Blackjack plays its own piece once through; with none chosen the table is silent. The title's
// piece is switched off, so every tone heard is the game's.
TEST(BlackjackPlay, PlaysItsPieceOnce) {
    const struct {
        const char* settings;
        const std::int16_t* notes;
    } cases[] = {{"2,5,3,1,1,1,0,2,3,4,5,6,7,0,", notes7},
                 {"2,5,3,1,1,1,0,2,3,4,5,6,0,0,", nullptr}};
    for (const auto& c : cases) {
        kwtest::GameDir dir;
        dir.write("kwcards.ini", c.settings);
        auto r = kwtest::run(dir, intro + "key 1\nwait 3\nkey b\nwait 400\n", {"--seed=5"});
        std::vector<int> heard;
        for (const std::string& line : kwtest::trace_lines(r.trace, "sound")) {
            std::istringstream in(line);
            int tick = 0, hz = 0;
            std::string word;
            if (in >> tick >> word >> hz && hz > 0) heard.push_back(hz);
        }
        if (!c.notes) {
            EXPECT_TRUE(heard.empty()) << r.trace;
            continue;
        }
        ASSERT_EQ(heard.size(), (size_t)c.notes[0]) << r.trace; // once, and no more
        for (int i = 1; i <= c.notes[0]; i++) EXPECT_EQ(heard[i - 1], c.notes[i]) << i;
    }
}

} // namespace
