// 52 Pickup through the built program, headless: from the title menu to a name on the
// scoreboard, the next game of the series without the players question, and back out.
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "support/run.h"
#include "support/shot.h"

namespace {

// A board whose lowest entry is below 0, so that even quitting at once makes the list.
void writelowboard(const kwtest::GameDir& dir) {
    std::string board;
    for (int k = 1; k <= 19; k++)
        board += "P" + std::to_string(k) + "\n" + std::to_string(1000 - k) + "\n";
    board += "LOW\n-5\n";
    dir.write("data5.cgs", board);
}

// Quits a one-player game at once, stops the winner screen with Space (a key that must not
// reach the name) and signs the board "ANN".
const std::string quit_and_sign = R"(
key q
key Space
wait 5
key Space
wait 2
key A
type NN
key Enter
wait 2
)";

// "No" to playing again, then out of the menu and past the exit screen.
const std::string no_and_out = R"(
key N
wait 2
key Q
wait 2
key Space
)";

TEST(Pickup52Scenario, ANameOnTheBoardThenAGameWithoutTheQuestion) {
    kwtest::GameDir dir;
    writelowboard(dir);
    const std::string script = R"(
wait 5
key 1
key 1
wait 2
)" + quit_and_sign + R"(
shot board.png
key Space
wait 2
key Y
wait 2
key q
key Space
wait 2
shot thanks.png
)" + no_and_out;
    kwtest::RunResult r = kwtest::run(dir, script, {"--seed=4", "--no-mouse"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string saved = dir.read("data5.cgs");
    EXPECT_EQ(kwtest::line(saved, 37), "P19");
    EXPECT_EQ(kwtest::line(saved, 39), "ANN");
    EXPECT_EQ(kwtest::line(saved, 40), "0");
    EXPECT_EQ(kwtest::line(saved, 41), "");
    // The second total, 0, equals the board's new lowest entry: it is not entered, so no
    // winner animation waits for a key and the script's keys end the run.
    EXPECT_TRUE(std::filesystem::exists(dir.file("board.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("thanks.png")));
}

// Crazy Eights keeps the cards still owed in `player`, the number that 52 Pickup reads as its
// number of players: quitting Crazy Eights owing 2 must not make the next 52 Pickup a two-player
// game without asking. Asked, "1" makes it a one-player game, and quitting at once enters 0 on
// a board whose lowest entry is below 0.
TEST(Pickup52Scenario, TheQuestionIsAskedAfterCrazyEightsLeftCardsOwed) {
    kwtest::GameDir dir;
    writelowboard(dir);
    // Seed 35: the player's 2 of spades, the computer's 2 of diamonds, two of the four cards
    // owed drawn, then Esc.
    const std::string script = R"(
key Space
wait 3
key 2
wait 3
key Right
key Right
key Right
wait 2
key Space
wait 3
key Space
wait 3
key Up
wait 1
key Space
wait 1
key Space
wait 3
key Esc
wait 2
key Space
wait 2
key N
wait 3
key 1
wait 2
key 1
wait 2
)" + quit_and_sign + R"(
key Space
wait 2
)" + no_and_out;
    kwtest::RunResult r = kwtest::run(dir, script, {"--seed=35", "--no-mouse"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string saved = dir.read("data5.cgs");
    EXPECT_EQ(kwtest::line(saved, 39), "ANN");
    EXPECT_EQ(kwtest::line(saved, 40), "0");
}

TEST(Pickup52Scenario, TheCardClickSoundsOnlyWithSoundOnAndNoPiecePlaying) {
    // Music off, so no piece plays and every note in the trace is a click.
    for (auto [settings, clicks] :
         {std::pair{"2,5,3,0,1,1,1,2,3,4,5,6,7,8,", 3}, {"2,5,3,0,0,1,1,2,3,4,5,6,7,8,", 0}}) {
        kwtest::GameDir dir;
        dir.write("kwcards.ini", settings);
        kwtest::RunResult r = kwtest::run(
            dir,
            "key 1\nkey 1\nkey Space\nkey Right\nkey Space\nkey Space\nkey q\nkey Space\n"
            "key N\nkey Q\nkey Space\n",
            {"--seed=4", "--no-mouse"});
        EXPECT_EQ(r.status, 0) << r.err;
        int n = 0;
        for (const std::string& l : kwtest::trace_lines(r.trace, "sound"))
            if (l.find("sound 523") != std::string::npos) n++;
        EXPECT_EQ(n, clicks) << settings;
    }
}

// Seed 1 deals the Ace of hearts free in row 1 at (325, 125), its lower right part under a row-2
// card, with the 4 of spades to its upper left. A click where the Ace shows takes the Ace: the
// left stack's card then shows what the table showed of the Ace's upper left corner.
TEST(Pickup52Scenario, AClickTakesTheCardShownUnderThePointer) {
    kwtest::GameDir dir;
    kwtest::RunResult r = kwtest::run(
        dir,
        "key Space\nwait 3\nkey 1\nkey 1\nwait 3\nshot table.png\nclick 335 170\nwait 3\n"
        "shot taken.png\n",
        {"--seed=1"});
    EXPECT_EQ(r.status, 3) << r.err;
    kwtest::Shot table(dir, "table.png"), taken(dir, "taken.png");
    ASSERT_TRUE(table.ok() && taken.ok());
    ASSERT_EQ(table.at(325, 140), 4) << "seed 1 no longer deals a card there"; // its outline
    int differ = 0;
    for (int y = 0; y < 35; y++)
        for (int x = 0; x < 30; x++)
            differ += taken.at(20 + x, 88 + y) != table.at(325 + x, 125 + y);
    EXPECT_EQ(differ, 0);
}

// After a call the running value stays blank until the next card is scored, and the table
// rebuilt after the options shows it so.
TEST(Pickup52Scenario, TheRedrawAfterTheOptionsShowsWhatWasShown) {
    kwtest::GameDir dir;
    kwtest::RunResult r =
        kwtest::run(dir,
                    "key Space\nwait 3\nkey 1\nkey 1\nwait 3\nclick 335 170\nwait 3\n"
                    "key c\nwait 3\nshot called.png\nkey o\nwait 3\nkey Home\n"
                    "wait 3\nshot redrawn.png\n",
                    {"--seed=1"});
    EXPECT_EQ(r.status, 3) << r.err;
    kwtest::Shot called(dir, "called.png"), redrawn(dir, "redrawn.png");
    ASSERT_TRUE(called.ok() && redrawn.ok());
    EXPECT_EQ(called.count(10, 351, 94, 390, 1), 0); // the left stack's value is blank
    EXPECT_TRUE(redrawn.same(called, 0, 0, 620, 460));
}

} // namespace
