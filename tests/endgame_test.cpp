// The end-of-game screens, shown by a stand-in game end (tests/programs/endscreens.cpp): the
// GAME OVER wait, the winner screen's score lines, its stop and fanfare, and the panel.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"

namespace fs = std::filesystem;

namespace {

// Runs the stand-in with "who pn po pt soundswitch mouseswitch" and a script.
kwtest::RunResult endscreens(kwtest::GameDir& dir, const std::string& figures,
                             const std::string& script) {
    kwtest::add_test_program(dir, "endscreens");
    dir.write("endscreens.txt", figures);
    return kwtest::run(dir, script, {"--seed=7"}, "endscreens", 60);
}

// The tone of every "sound" line of the trace, with its tick.
std::vector<std::pair<int, int>> tones(const std::string& trace) {
    std::vector<std::pair<int, int>> v;
    for (const std::string& line : kwtest::trace_lines(trace, "sound")) {
        std::istringstream in(line);
        int tick = 0, hz = 0;
        std::string word;
        in >> tick >> word >> hz;
        v.push_back({tick, hz});
    }
    return v;
}

const int fanfare[56][2] = {
    {740, 4}, {740, 4}, {784, 4}, {880, 4}, {880, 4}, {784, 4}, {740, 4}, {659, 4},
    {587, 4}, {587, 4}, {659, 4}, {740, 4}, {740, 6}, {659, 2}, {659, 4}, {740, 4},
    {740, 4}, {784, 4}, {880, 4}, {880, 4}, {784, 4}, {740, 4}, {659, 4}, {587, 4},
    {587, 4}, {659, 4}, {740, 4}, {659, 6}, {587, 2}, {587, 8}, {659, 4}, {659, 4},
    {740, 4}, {587, 4}, {659, 4}, {740, 2}, {784, 2}, {740, 4}, {587, 4}, {659, 4},
    {740, 2}, {784, 2}, {740, 4}, {659, 4}, {587, 4}, {659, 4}, {440, 8}, {740, 4},
    {740, 4}, {784, 4}, {880, 4}, {880, 4}, {784, 4}, {740, 4}, {659, 4}, {587, 16},
};

} // namespace

// Only the space bar ends GAME OVER; the winner screen stops on a key, which it takes (the
// prompt after it waits for a key of its own), and the fanfare plays its 56 notes by the clock
// and starts over.
TEST(EndScreens, GameOverThenWinnerWithItsFanfare) {
    kwtest::GameDir dir;
    auto r = endscreens(dir, "0 -1 -1 -1 1 0",
                        "key Enter\nkey a\nshot gameover.png\nkey Space\nwait 400\n"
                        "shot winner.png\nkey y\nwait 20\nshot outtro.png\nkey Space\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("left waiting: 0"), std::string::npos) << r.out;

    auto t = tones(r.trace);
    ASSERT_GT(t.size(), 57u) << r.trace;
    for (int i = 0; i < 57; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].second, fanfare[i % 56][0]);
        // A note gives way at the first tick after its length has run out.
        if (i > 0) {
            EXPECT_EQ(t[i].first - t[i - 1].first, fanfare[i - 1][1] + 1);
        }
    }
    EXPECT_GE(kwtest::trace_lines(r.trace, "nosound").size(), t.size());
    for (const char* shot : {"gameover.png", "winner.png", "outtro.png"})
        kwtest::keep_shot(dir, shot, std::string("endgame-") + shot);
}

TEST(EndScreens, SilentWithTheSoundSwitchOffAndStoppedByTheMouse) {
    kwtest::GameDir dir;
    // Keyboard mode: the winner screen asks the driver all the same.
    auto r = endscreens(dir, "3 -1 12 30 0 0",
                        "key Space\nwait 100\nclick 300 300\nwait 5\nkey Space\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("left waiting: 0"), std::string::npos) << r.out;
    EXPECT_TRUE(tones(r.trace).empty()) << r.trace;
}

// The press that ends GAME OVER, still held, does not end the winner screen; a new one does.
TEST(EndScreens, AButtonHeldFromGameOverDoesNotStopTheWinner) {
    kwtest::GameDir dir;
    auto r = endscreens(dir, "0 -1 -1 -1 1 1",
                        "wait 5\npress 300 300\nwait 60\nrelease\nwait 5\nclick 310 310\n"
                        "wait 5\nkey Space\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("left waiting: 0"), std::string::npos) << r.out;
    auto t = tones(r.trace);
    ASSERT_FALSE(t.empty());
    EXPECT_GE(t.back().first - t.front().first, 55) << r.trace; // it played on while held
}

// The score strip for each kind of winner: where its text starts and ends (the last number's
// cells end at `end`), or no text at all.
TEST(EndScreens, ScoreLines) {
    struct Case {
        const char* figures;
        int end; // 0: no score line
    } cases[] = {
        {"0 -1 -1 -1 0 0", 0},         {"0 37 -1 -1 0 0", 132 + 16}, {"1 -1 120 80 0 0", 428 + 16},
        {"2 -1 80 120 0 0", 428 + 24}, {"3 -1 12 30 0 0", 384 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figures);
        kwtest::GameDir dir;
        auto r = endscreens(dir, c.figures,
                            "key Space\nwait 50\nshot w.png\nkey y\nwait 20\nkey Space\n");
        ASSERT_EQ(r.status, 0) << r.err;
        int first = 0, last = 0;
        ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("strip text:"), "strip text: %d %d",
                              &first, &last),
                  2)
            << r.out;
        if (c.end == 0) {
            EXPECT_EQ(first, -1);
        } else {
            EXPECT_GE(first, 20);
            EXPECT_LE(first, 22);
            EXPECT_LT(last, c.end);
            EXPECT_GE(last, c.end - 8);
        }
        kwtest::keep_shot(dir, "w.png",
                          std::string("endgame-winner-") + c.figures[0] + "-" +
                              std::to_string(c.end) + ".png");
    }
}
