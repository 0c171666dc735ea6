// Crazy Eights through the whole program: seeded headless runs with an input script, checked on
// their screenshots (the deal, the key table, the mouse, a Jack, a run of twos, the options round
// trip and the end panels).
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/testing.h"
#include "sound/sound.h"
#include "support/cards.h"
#include "support/crazy8s_player.h"
#include "support/deal.h"
#include "support/picture.h"
#include "support/run.h"
#include "support/shot.h"
#include "table/table.h"

namespace {

using kwtest::Shot;
const int table = Shot::table;

// From the opening and the title into the game. The seeds below were chosen for the deals they
// give after the opening has drawn its 110 random numbers; each test says what its seed deals.
const char* intro = "key Space\nwait 3\nkey 2\nwait 3\n";

int column(int p) {
    return 25 + 75 * ((p - 1) % 8);
}
int row(int p) {
    return p == 49 ? 108 : 230 + 45 * ((p - 1) / 8);
}
// The keyboard pointer's light blue fill at place p.
int pointerat(const Shot& s, int p) {
    int x = p == 49 ? 245 : column(p), y = row(p);
    return s.count(x - 7, y + 3, x + 13, y + 13, 9);
}
int messageblue(const Shot& s, int x1, int x2) {
    return s.count(x1, 198, x2, 225, 1);
}

using kwtest::card;
using kwtest::Suit;

// The cards a screenshot shows in row 1 of the player's hand, each found by drawing every card
// where it lies and comparing (right of where the keyboard pointer may stand).
std::vector<int> rowone(const Shot& shot) {
    std::vector<int> found;
    for (int p = 1; p <= 8; p++) found.push_back(kwtest::cardat(shot, column(p), 230));
    return found;
}
const char* newdeal =
    "the seed deals other cards now (does the opening draw a different number of random "
    "numbers?): choose seeds again for what this test needs";

// The table as the deal leaves it: eight cards up in row 1, eight backs for the computer, the
// stock and the discard, the two words on the right, the pointer at place 1.
void expectdeal(const Shot& s) {
    for (int p = 1; p <= 8; p++) {
        EXPECT_EQ(s.at(column(p) + 60, 270), 15) << "place " << p;
        EXPECT_EQ(s.at(column(p), 270), 4) << "place " << p; // the red outline
        EXPECT_EQ(s.at(column(p) + 30, 380), table) << "row 3, place " << p + 16;
    }
    // 8 backs, 15 apart, from x = 300 - 4 * 15 as the hand's redraw lays them out.
    EXPECT_GT(s.count(240, 10, 410, 100, -1), 170 * 91);
    EXPECT_EQ(s.at(239, 50), table);
    EXPECT_EQ(s.at(411, 50), table);
    EXPECT_GT(s.count(245, 108, 310, 198, -1), 60 * 85); // the stock's back
    EXPECT_EQ(s.at(410, 150), 15);                       // the discard, face up
    EXPECT_GT(s.count(450, 130, 510, 160, 1), 40);       // "(Q)uit"
    EXPECT_GT(s.count(450, 163, 545, 200, 1), 60);       // "(O)ptions"
    EXPECT_EQ(messageblue(s, 10, 600), 0);
}

TEST(Crazy8sRun, KeyboardDealJackAndOptionsRoundTrip) {
    // Seed 34 deals the player 5 H, 2 C, 3 S, J D, J H, 4 H, 6 H, 8 S and turns up the 8 of
    // hearts; the computer holds A C, 9 H, J C, Q C, 5 D, 8 C, 9 C, K C.
    kwtest::GameDir dir;
    std::string script = std::string(intro) +
                         "shot deal.png\n"
                         "key o\nwait 3\nkey Home\nwait 3\nshot marked.png\n"
                         "key Right\nkey Right\nkey Right\nkey Right\nwait 2\nkey Space\nwait 3\n"
                         "shot jack.png\nkey Right\nwait 2\nkey Space\nwait 3\n"
                         "shot prompt.png\nkey Space\nwait 3\nshot answer.png\n"
                         "key Esc\nwait 3\nshot over.png\nkey Space\nwait 3\nshot thanks.png\n";
    auto r = kwtest::run(dir, script, {"--seed=34", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err; // the script ends at the play-again question
    Shot deal(dir, "deal.png"), marked(dir, "marked.png"), jack(dir, "jack.png"),
        prompt(dir, "prompt.png"), answer(dir, "answer.png"), over(dir, "over.png"),
        thanks(dir, "thanks.png");
    ASSERT_TRUE(deal.ok() && marked.ok() && jack.ok() && prompt.ok() && answer.ok() && over.ok() &&
                thanks.ok());
    ASSERT_EQ(rowone(deal), (std::vector<int>{card(Suit::hearts, 5), card(Suit::clubs, 2),
                                              card(Suit::spades, 3), card(Suit::diamonds, 11),
                                              card(Suit::hearts, 11), card(Suit::hearts, 4),
                                              card(Suit::hearts, 6), card(Suit::spades, 8)}))
        << newdeal;
    expectdeal(deal);
    EXPECT_GT(pointerat(deal, 1), 10);

    // The starting eight gets its mark (its own suit) when the table is rebuilt after the
    // options; everything else is rebuilt as it was, the computer's hand too.
    EXPECT_GT(marked.count(363, 115, 402, 188, 15), deal.count(363, 115, 402, 188, 15) + 100);
    EXPECT_EQ(marked.at(364, 116), 15);
    EXPECT_GT(marked.count(365, 135, 400, 185, 4), 200); // the heart in the patch
    EXPECT_TRUE(marked.same(deal, 0, 229, 639, 460));
    EXPECT_TRUE(marked.same(deal, 245, 108, 310, 198));
    EXPECT_TRUE(marked.same(deal, 0, 0, 639, 101));

    // The Jack of hearts from place 5: no prompt, the computer does not move.
    EXPECT_EQ(jack.at(363, 150), 0); // the black frame of a face card on the discard
    EXPECT_EQ(jack.at(355, 270), table);
    EXPECT_EQ(jack.at(325, 270), 4); // place 5 is an empty slot now
    EXPECT_EQ(messageblue(jack, 10, 639), 0);
    EXPECT_TRUE(jack.same(marked, 0, 0, 639, 101));
    EXPECT_GT(pointerat(jack, 5), 10);

    // The 4 of hearts from place 6 asks before the computer goes; it answers with its 9 of
    // hearts and holds seven cards.
    EXPECT_GT(messageblue(prompt, 10, 639), 300);
    EXPECT_EQ(prompt.at(430, 270), table);
    EXPECT_GT(answer.count(350, 108, 415, 198, 4), 150); // red pips of the 9 of hearts
    EXPECT_EQ(answer.at(250, 50), table);
    EXPECT_NE(answer.at(260, 50), table);
    EXPECT_EQ(answer.at(412, 50), table);
    EXPECT_EQ(messageblue(answer, 10, 639), 0);

    // Esc: the banner, then the thank-you panel over the table (no winner screen).
    EXPECT_EQ(over.at(246, 192), 1);
    EXPECT_GT(over.count(244, 190, 388, 226, 14), 100);
    EXPECT_EQ(thanks.at(192, 107), 7);
    EXPECT_GT(thanks.count(195, 110, 455, 135, 0), 100);
    EXPECT_EQ(thanks.at(5, 300), table);
}

TEST(Crazy8sRun, KeyboardPointerFollowsTheKeyTable) {
    struct Step {
        const char* keys;
        int place;
    } steps[] = {
        {"Up", 49},                      // row 1 to the stock
        {"Up", 49},                      // the stock stays
        {"Down", 4},                     // the stock leads to place 4
        {"Down Left Left Left Left", 8}, // 12, 11, 10, 9, and from 9 up to 8
        {"Right", 9},                    // and back down
        {"Down Down Right Right Right Right Right Right Right", 32},
        {"Right", 32}, // the end of row 4
        {"Down", 32},  // row 4 stays
        {"Left Up Up Up", 7},
        {"Left", 6},
    };
    std::string script = intro;
    int n = 0;
    for (const Step& s : steps) {
        std::string keys = s.keys;
        size_t at = 0;
        while (at < keys.size()) {
            size_t end = keys.find(' ', at);
            if (end == std::string::npos) end = keys.size();
            script += "key " + keys.substr(at, end - at) + "\nwait 1\n";
            at = end + 1;
        }
        script += "wait 2\nshot p" + std::to_string(n++) + ".png\n";
    }
    kwtest::GameDir dir;
    auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    n = 0;
    for (const Step& s : steps) {
        Shot shot(dir, "p" + std::to_string(n++) + ".png");
        ASSERT_TRUE(shot.ok());
        EXPECT_GT(pointerat(shot, s.place), 10) << s.keys;
        for (int p = 1; p <= 32; p++)
            if (p != s.place) {
                EXPECT_LT(pointerat(shot, p), 3) << s.keys << ": place " << p;
            }
    }
}

TEST(Crazy8sRun, MouseIllegalCardsGapsAndTheComputersJack) {
    // Seed 13 deals the player A S, 9 S, 3 C, 3 S, 4 C, 2 C, 2 D, 5 H and turns up the 3 of
    // diamonds; the computer answers the 3 of spades with its Jack of spades and then, in the
    // pass the Jack gives, its 6 of spades.
    kwtest::GameDir dir;
    std::string script = std::string(intro) +
                         "shot deal.png\n"
                         "click 55 250\nwait 3\n"  // the ace of spades does not go on a 3 D
                         "click 95 250\nwait 3\n"  // the gap between columns 1 and 2
                         "click 270 150\nwait 3\n" // the stock, while cards can be played
                         "click 380 150\nwait 3\n" // the discard pile is no target
                         "shot still.png\n"
                         "click 280 250\nwait 3\nshot prompt.png\n" // the 3 of spades
                         "click 600 20\nwait 3\nshot answer.png\n"
                         "click 470 140\nwait 3\nshot over.png\n" // (Q)uit
                         "click 600 20\nwait 3\nshot thanks.png\n";
    auto r = kwtest::run(dir, script, {"--seed=13"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot deal(dir, "deal.png"), still(dir, "still.png"), prompt(dir, "prompt.png"),
        answer(dir, "answer.png"), over(dir, "over.png"), thanks(dir, "thanks.png");
    ASSERT_TRUE(deal.ok() && still.ok() && prompt.ok() && answer.ok() && over.ok() && thanks.ok());
    ASSERT_EQ(rowone(deal),
              (std::vector<int>{card(Suit::spades, 1), card(Suit::spades, 9), card(Suit::clubs, 3),
                                card(Suit::spades, 3), card(Suit::clubs, 4), card(Suit::clubs, 2),
                                card(Suit::diamonds, 2), card(Suit::hearts, 5)}))
        << newdeal;
    expectdeal(deal);
    EXPECT_EQ(pointerat(deal, 1), 0); // no keyboard pointer with the mouse
    EXPECT_TRUE(still.same(deal, 0, 0, 620, 460));

    EXPECT_GT(messageblue(prompt, 10, 639), 300);
    EXPECT_EQ(prompt.at(280, 270), table); // place 4 is an empty slot
    EXPECT_EQ(prompt.at(250, 270), 4);
    // The Jack and then the 6 of spades: black pips on the discard and six backs left.
    EXPECT_GT(answer.count(350, 108, 415, 198, 0), 300);
    EXPECT_EQ(answer.at(250, 50), table);
    EXPECT_NE(answer.at(260, 50), table);
    EXPECT_EQ(answer.at(400, 50), table);
    EXPECT_EQ(messageblue(answer, 10, 639), 0);

    EXPECT_EQ(over.at(246, 192), 1);
    EXPECT_EQ(thanks.at(192, 107), 7);
    EXPECT_EQ(thanks.at(5, 300), table);
}

// A table colour chosen in the options reaches the game's table at once; the cards are rebuilt
// from the state as they were.
TEST(Crazy8sRun, OptionsColourReachesTheTable) {
    kwtest::GameDir dir;
    std::string script = std::string(intro) +
                         "shot deal.png\nkey o\nwait 3\nkey 1\nwait 2\nkey Home\nwait 3\n"
                         "shot black.png\n";
    auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot deal(dir, "deal.png"), black(dir, "black.png");
    ASSERT_TRUE(deal.ok() && black.ok());
    EXPECT_EQ(black.at(5, 300), 0);
    EXPECT_EQ(black.at(200, 450), 0);
    for (int p = 1; p <= 8; p++)
        EXPECT_TRUE(black.same(deal, column(p) + 14, 231, column(p) + 64, 319)) << "place " << p;
    EXPECT_TRUE(black.same(deal, 351, 109, 414, 197)); // the discard
    EXPECT_GT(pointerat(black, 1), 10);
    EXPECT_EQ(dir.read("kwcards.ini"), "2,5,1,1,1,1,1,2,3,4,5,6,7,8,");
}

TEST(Crazy8sRun, RunOfTwosDemandCountsDownAndSurvivesTheOptions) {
    // Seed 35 deals the player 10 D, Q D, 3 S, 2 S, 4 D, 7 C, 8 C, 6 H and turns up the 8 of
    // spades; the computer holds a 2 of diamonds. The player's two makes it take two cards and
    // answer with its own two, so the player must pick up 4.
    kwtest::GameDir dir;
    // The plays up to the four cards owed are those of the README's screenshot.
    std::ifstream plays(std::filesystem::path(KW_SOURCE_DIR) / "tests/support/crazy8s_seed35.txt");
    std::string toowed((std::istreambuf_iterator<char>(plays)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(toowed.empty());
    std::string script = std::string(intro) + "shot deal.png\n" + toowed +
                         "shot four.png\n"
                         "key o\nwait 3\nkey Home\nwait 3\nshot redrawn.png\n"
                         "key Up\nwait 1\nkey Space\nwait 1\nkey Space\nwait 1\nkey Space\n"
                         "wait 3\nshot one.png\nkey Space\nwait 3\nshot free.png\n";
    auto r = kwtest::run(dir, script, {"--seed=35", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    // The same game without the options.
    kwtest::GameDir plain;
    std::string without = script;
    without.erase(without.find("key o\n"), std::string("key o\nwait 3\nkey Home\nwait 3\n").size());
    r = kwtest::run(plain, without, {"--seed=35", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot deal(dir, "deal.png"), four(dir, "four.png"), redrawn(dir, "redrawn.png"),
        one(dir, "one.png"), free(dir, "free.png"), plainone(plain, "one.png");
    ASSERT_TRUE(deal.ok() && four.ok() && redrawn.ok() && one.ok() && free.ok() && plainone.ok());
    ASSERT_EQ(rowone(deal), (std::vector<int>{card(Suit::diamonds, 10), card(Suit::diamonds, 12),
                                              card(Suit::spades, 3), card(Suit::spades, 2),
                                              card(Suit::diamonds, 4), card(Suit::clubs, 7),
                                              card(Suit::clubs, 8), card(Suit::hearts, 6)}))
        << newdeal;
    EXPECT_GT(four.count(350, 108, 415, 198, 4), 60); // the 2 of diamonds on the discard
    EXPECT_GT(messageblue(four, 10, 230), 300);       // "YOU MUST PICK UP "
    EXPECT_GT(messageblue(four, 242, 255), 20);       // "4"
    EXPECT_GT(messageblue(four, 265, 420), 300);      // "MORE CARDS"
    // After the options the table and the line are as they were, and the line counts down as
    // it does without them: the number is written and cleared in one place.
    EXPECT_TRUE(redrawn.same(four, 0, 0, 639, 229));
    EXPECT_TRUE(one.same(plainone, 0, 198, 639, 229));
    // Three cards later: "1" and "MORE CARD", the S cleared.
    EXPECT_FALSE(one.same(four, 242, 198, 256, 225));
    EXPECT_GT(messageblue(one, 265, 420), 250);
    EXPECT_LT(messageblue(one, 265, 420), messageblue(four, 265, 420) - 30);
    EXPECT_EQ(one.at(85, 285), 15); // the drawn cards fill place 4, then row 2
    EXPECT_EQ(messageblue(free, 10, 639), 0);
    EXPECT_EQ(free.at(235, 285), 15); // place 11
}

// Every wait of the game comes back whole after the saver: the prompt before the computer goes,
// the suit chooser, the computer's eight before it names its suit, and GAME OVER with the
// keyboard pointer where the game left it. Without source4.dat the idle watch redraws at once,
// and the redraw is what is looked at. Seed 34 as above: the Jack, the 4 of hearts, then the
// player's 8 of spades; the computer answers with its 8 of clubs.
TEST(Crazy8sRun, EveryWaitComesBackAfterTheSaver) {
    kwtest::GameDir dir;
    dir.remove("source4.dat");
    auto before_after = [](const char* name) {
        return std::string("shot ") + name + "1.png\nwait 2600\nshot " + name + "2.png\n";
    };
    std::string script = std::string(intro) +
                         "key Right\nkey Right\nkey Right\nkey Right\nwait 2\nkey Space\nwait 3\n"
                         "key Right\nwait 2\nkey Space\nwait 3\n" +
                         before_after("go") + "key Space\nwait 3\nkey Right\nkey Right\nwait 2\n" +
                         "key Space\nwait 3\n" + before_after("suit") +
                         "key s\nwait 3\nkey Space\nwait 3\n" + before_after("eight") +
                         "key Space\nwait 3\nshot named.png\nkey Esc\nwait 3\n" +
                         before_after("over") + "key Space\nwait 3\n";
    auto r = kwtest::run(dir, script, {"--seed=34", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn").size(), 4u) << r.trace;
    for (const char* name : {"go", "suit", "eight", "over"}) {
        SCOPED_TRACE(name);
        Shot a(dir, name + std::string("1.png")), b(dir, name + std::string("2.png"));
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_TRUE(a.same(b, 0, 0, 620, 460));
    }
    Shot go(dir, "go2.png"), suit(dir, "suit2.png"), eight(dir, "eight2.png"),
        named(dir, "named.png"), over(dir, "over2.png");
    ASSERT_TRUE(named.ok());
    EXPECT_GT(messageblue(go, 10, 639), 300);
    EXPECT_GT(suit.count(61, 121, 199, 164, 15), 2000); // the chooser's white box
    EXPECT_GT(messageblue(suit, 60, 300), 200);         // "INDICATE NEW SUIT"
    EXPECT_GT(messageblue(eight, 10, 639), 300);
    // The eight of clubs lies bare until the click; then its suit is marked.
    EXPECT_FALSE(named.same(eight, 363, 115, 402, 188));
    EXPECT_EQ(messageblue(named, 10, 639), 0);
    EXPECT_GT(over.count(244, 190, 388, 226, 14), 100); // GAME OVER
    EXPECT_GT(pointerat(over, 8), 10);
}

// The 523 Hz click of a played card: heard when the game has no piece playing, never over its
// piece. Seed 3's 9 of clubs in place 3 goes on the King of clubs.
TEST(Crazy8sRun, ClickOnlyWhenTheGamesPieceIsNotPlaying) {
    for (int i = 1; i <= notes8[0]; i++) ASSERT_NE(notes8[i], 523) << "piece 8 would hide it";
    struct Case {
        const char* what;
        const char* settings;
        size_t clicks;
    } cases[] = {
        {"music off", "2,5,3,0,1,1,0,2,3,4,5,6,7,0,", 1},
        {"piece 8 playing", "2,5,3,1,1,1,0,2,3,8,5,6,7,0,", 0},
        {"sound effects off", "2,5,3,0,0,1,0,2,3,4,5,6,7,0,", 0},
    };
    for (const Case& c : cases) {
        kwtest::GameDir dir;
        dir.write("kwcards.ini", c.settings);
        std::string script =
            std::string(intro) + "shot deal.png\nkey Right\nkey Right\nwait 2\nkey Space\nwait 3\n";
        auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
        EXPECT_EQ(r.status, 3) << r.err;
        Shot deal(dir, "deal.png");
        ASSERT_TRUE(deal.ok());
        ASSERT_EQ(rowone(deal)[2], card(Suit::clubs, 9)) << newdeal;
        size_t clicks = 0, tones = 0;
        for (const std::string& line : kwtest::trace_lines(r.trace, "sound")) {
            tones++;
            clicks += line.find("sound 523") != std::string::npos;
        }
        EXPECT_EQ(clicks, c.clicks) << c.what << "\n" << r.trace;
        if (c.settings[6] == '1') {
            EXPECT_GT(tones, 0u) << c.what; // the piece is heard
        }
    }
}

// Whole games through the program, one with the keyboard only and one with the mouse, to the
// winner screen and the congratulations. Each is first played in-process by the test player from
// the same deal; its keys and clicks are then given to kwplay, which must end the same way.
TEST(Crazy8sRun, WholeGamesToTheWinnerScreen) {
    // How many random numbers the program draws before the deal (the opening uses some): the
    // count after which seed 3's shuffle gives the cards seed 3 deals.
    kwtest::GameDir dir;
    kwtest::run(dir, std::string(intro) + "shot deal.png\n", {"--seed=3", "--no-mouse"});
    Shot deal(dir, "deal.png");
    ASSERT_TRUE(deal.ok());
    std::vector<int> dealt = rowone(deal);
    int before = kwtest::draws_before(3, dealt);
    ASSERT_GE(before, 0);

    for (bool withmouse : {false, true}) {
        SCOPED_TRACE(withmouse ? "mouse" : "keyboard");
        std::vector<int> log;
        unsigned seed = 0;
        for (unsigned s = 1; s <= 40 && seed == 0; s++) {
            log.clear();
            pc::start_for_test();
            pc::open_graphics();
            mouse(); // the driver set up as the program does
            mouseon = withmouse ? 1 : 0;
            crazy8test::TestPlayer player(withmouse, &log);
            pc::set_poll_hook([&player] { player.poll(); });
            pc::seed_random(s);
            for (int i = 0; i < before; i++) pc::next_random();
            crazy8s();
            releasebuf();
            pc::set_poll_hook(nullptr);
            if (playerwins8() == 0) seed = s;
        }
        ASSERT_NE(seed, 0u);
        std::vector<int> panel;
        for (int y = 105; y <= 295; y++)
            for (int x = 190; x <= 460; x++) panel.push_back(pc::get_pixel(x, y));

        std::string script = intro + kwtest::script_of(log);
        script += "wait 3\nshot end.png\n";
        kwtest::GameDir game;
        std::vector<std::string> args = {"--seed=" + std::to_string(seed)};
        if (!withmouse) args.push_back("--no-mouse");
        auto r = kwtest::run(game, script, args);
        EXPECT_EQ(r.status, 3) << r.err; // the script ends at the play-again question
        Shot end(game, "end.png");
        ASSERT_TRUE(end.ok());
        EXPECT_EQ(end.at(5, 470), 7) << "seed " << seed << ": not the winner screen's strip";
        size_t i = 0, differ = 0;
        for (int y = 105; y <= 295; y++)
            for (int x = 190; x <= 460; x++) differ += end.at(x, y) != panel[i++];
        EXPECT_EQ(differ, 0u) << "seed " << seed << ": not the congratulations panel";
    }
}

} // namespace
