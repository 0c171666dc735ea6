// The options through the whole program with an input script: the settings file each visit
// leaves, the preview and the next game's music in the trace, the saver, page screenshots.
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "support/picture.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace {

const char* const title = "key Space\nwait 3\n";                // past the opening
const char* const quit = "key Esc\nwait 3\nkey q\nkey Space\n"; // leave the options, then the game
const std::string defaults = "2,5,3,1,1,1,1,2,3,4,5,6,7,8,";
const std::string silenttitle = "2,5,3,1,1,1,0,2,3,4,5,6,7,8,"; // no piece for the title

// Keeps a screenshot of the run in the build's test folder, where it can be looked at.
void keepshot(const kwtest::GameDir& dir, const std::string& name) {
    ASSERT_TRUE(fs::exists(dir.file(name))) << name;
    kwtest::keep_shot(dir, name, "options-" + name);
}

// The notes the speaker sounded, as runs that silences of at least three ticks separate.
std::vector<std::vector<int>> soundruns(const std::string& trace) {
    std::vector<std::vector<int>> runs;
    std::istringstream in(trace);
    std::string line;
    long silentsince = -1000;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long tick;
        std::string what;
        int hz;
        if (!(words >> tick >> what)) continue;
        if (what == "nosound") silentsince = tick;
        if (what != "sound" || !(words >> hz)) continue;
        if (runs.empty() || (silentsince >= 0 && tick - silentsince >= 3)) runs.emplace_back();
        runs.back().push_back(hz);
        silentsince = -1;
    }
    return runs;
}

// The first n notes of a piece's table, from note `from` on.
std::vector<int> opening(const std::int16_t* notes, int n, int from = 1) {
    return std::vector<int>(notes + from, notes + from + n);
}

TEST(OptionsRun, AVisitWithoutChangesWritesTheSettingsFile) {
    const struct {
        const char* what;
        const char* before; // nullptr: no settings file
        std::string after;
    } cases[] = {
        {"no file", nullptr, defaults},
        {"other values", "1,1,8,0,0,0,0,0,0,0,0,0,0,0,", "1,1,8,0,0,0,0,0,0,0,0,0,0,0,"},
        {"blanks between", "2 5 3 1 1 1 1 2 3 4 5 6 7 8 ", defaults},
    };
    for (const auto& c : cases) {
        kwtest::GameDir dir;
        if (c.before) dir.write("kwcards.ini", c.before);
        auto r = kwtest::run(dir, std::string(title) +
                                      "key o\nwait 3\nshot page1.png\nkey PgUp\nwait 3\n"
                                      "shot page2.png\n" +
                                      quit);
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_EQ(dir.read("kwcards.ini"), c.after) << c.what;
        if (!c.before) {
            EXPECT_EQ(dir.read("kwcards.ini").size(), 28u);
            // With no file both pages show the defaults, as their golden pictures do.
            EXPECT_TRUE(
                kwtest::same_picture(dir.file("page1.png"), kwtest::golden("options_page1")));
            EXPECT_TRUE(
                kwtest::same_picture(dir.file("page2.png"), kwtest::golden("options_page2")));
        }
    }
}

TEST(OptionsRun, EveryOptionByKeysAndByMouse) {
    const struct {
        const char* what;
        std::string script;
        std::string after;
    } cases[] = {
        {"keys",
         "key o\nwait 3\nkey Right\nkey Right\nkey Down\nkey Left\nkey 7\nwait 3\n"
         "shot keys1.png\nkey PgUp\nkey Right\nkey Down\nkey Right\nkey Down\nkey Right\n"
         "key Down\nkey 0\nkey Down\nkey Down\nkey Down\nkey 8\nwait 3\nshot keys2.png\n",
         "4,4,7,0,0,0,0,2,3,8,5,6,7,8,"},
        {"mouse",
         "click 400 400\nwait 3\nclick 490 50\nwait 3\nclick 260 150\nwait 3\nclick 400 260\n"
         "wait 3\nshot mouse1.png\nclick 600 460\nwait 3\nclick 260 20\nwait 3\nclick 300 55\n"
         "wait 3\nclick 250 90\nwait 3\nclick 500 285\nwait 3\nkey 5\nwait 3\n"
         "shot mouse2.png\nclick 600 460\nwait 3\nkey q\nkey Space\n",
         "5,1,6,0,0,0,1,2,5,4,5,6,7,8,"},
    };
    for (const auto& c : cases) {
        kwtest::GameDir dir;
        std::string script = title + c.script;
        if (c.script.find("key q") == std::string::npos) script += quit;
        auto r = kwtest::run(dir, script);
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_EQ(dir.read("kwcards.ini"), c.after) << c.what;
        // The choices show: neither page looks as it does with the defaults.
        const std::string one = std::string(c.what) + "1.png", two = std::string(c.what) + "2.png";
        EXPECT_FALSE(kwtest::same_picture(dir.file(one), kwtest::golden("options_page1")));
        EXPECT_FALSE(kwtest::same_picture(dir.file(two), kwtest::golden("options_page2")));
        keepshot(dir, one);
        keepshot(dir, two);
    }
}

TEST(OptionsRun, ThePreviewPlaysTheSelectedPartsPieceOverAndOver) {
    kwtest::GameDir dir;
    dir.write("kwcards.ini", silenttitle);
    auto r = kwtest::run(dir, std::string(title) +
                                  "key o\nwait 3\nkey PgUp\n"
                                  "key Down\nkey Down\nkey Down\nwait 20\n" // piece 0: silence
                                  "key Down\nwait 30\n"                     // Solitaire, piece 2
                                  "key 0\nwait 20\n"                        // silence again
                                  "key 3\nwait 20\n"                        // piece 3 at once
                                  "key Down\nwait 20\n" // Matching Game, piece 3 from its start
                                  "click 500 235\nwait 10\n"    // Beginning screens, piece 0
                                  "click 500 410\nwait 190\n" + // Game end, piece 8, twice
                                  quit);
    EXPECT_EQ(r.status, 0) << r.err;
    auto runs = soundruns(r.trace);
    ASSERT_EQ(runs.size(), 3u) << r.trace;
    EXPECT_GE(runs[0].size(), 5u);
    EXPECT_EQ(runs[0], opening(notes2, (int)runs[0].size()));
    // Piece 3 on Solitaire, then from its first note again on Matching Game.
    const int n3 = (int)runs[1].size();
    bool restarted = false;
    for (int a = 3; a <= n3 - 3; a++) {
        std::vector<int> both = opening(notes3, a), again = opening(notes3, n3 - a);
        both.insert(both.end(), again.begin(), again.end());
        restarted = restarted || runs[1] == both;
    }
    EXPECT_TRUE(restarted);
    EXPECT_NE(runs[1], opening(notes3, n3));
    const int n8 = notes8[0];
    ASSERT_GT((int)runs[2].size(), n8) << "piece 8 starts again";
    std::vector<int> twice = opening(notes8, n8);
    std::vector<int> again = opening(notes8, (int)runs[2].size() - n8);
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_EQ(runs[2], twice);
    EXPECT_EQ(dir.read("kwcards.ini"), "2,5,3,1,1,1,0,3,3,4,5,6,7,8,");
}

TEST(OptionsRun, WithTheMusicOffThePreviewIsSilent) {
    const struct {
        const char* what;
        std::string before, keys;
    } cases[] = {
        {"off in the file", "2,5,3,0,1,1,0,2,3,4,5,6,7,8,", "key Down\nkey Down\nkey Down\n"},
        {"switched off here", silenttitle, "key Right\nkey Down\nkey Down\nkey Down\nkey Down\n"},
    };
    for (const auto& c : cases) {
        kwtest::GameDir dir;
        dir.write("kwcards.ini", c.before);
        auto r = kwtest::run(dir, std::string(title) + "key o\nwait 3\nkey PgUp\n" + c.keys +
                                      "wait 30\nkey 5\nwait 30\n" + quit);
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_TRUE(soundruns(r.trace).empty()) << c.what << r.trace;
    }
}

TEST(OptionsRun, TheSaverDuringAPageLeavesTheRowAsItWas) {
    kwtest::GameDir dir;
    auto r = kwtest::run(dir, std::string(title) +
                                  "key o\nwait 3\nkey Down\nwait 2450\nkey Right\nwait 5\n" + quit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn").size(), 1u) << r.trace;
    EXPECT_EQ(dir.read("kwcards.ini"), "2,6,3,1,1,1,1,2,3,4,5,6,7,8,"); // Right on row 2
}

// A new piece for Crazy 8's, chosen with the music off so that nothing is previewed: the game
// then opens with it.
TEST(OptionsRun, TheNextGamePlaysTheNewPiece) {
    kwtest::GameDir dir;
    dir.write("kwcards.ini", silenttitle);
    auto r = kwtest::run(dir,
                         std::string(title) +
                             "key o\nwait 3\nkey PgUp\nkey Right\n"
                             "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                             "key 7\n"
                             "key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Left\n"
                             "key Esc\nwait 3\nkey 2\nwait 40\n",
                         {"--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err; // the script ends inside the game
    EXPECT_EQ(dir.read("kwcards.ini"), "2,5,3,1,1,1,0,2,3,7,5,6,7,8,");
    auto runs = soundruns(r.trace);
    ASSERT_FALSE(runs.empty()) << r.trace;
    ASSERT_GE(runs[0].size(), 4u);
    EXPECT_EQ(std::vector<int>(runs[0].begin(), runs[0].begin() + 4), opening(notes7, 4));
}

} // namespace
