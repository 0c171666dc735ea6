// The statistics: the counting of games' ends into a row (streaks, the rate, the best figure,
// the shortest time, the caps), and the file that keeps them, read back or passed over.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scores/stats.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace {

// Checks the statistics code at three levels: the functions that count and format, the file they
// keep, and the built program that writes it. The counting cases run in memory through counted(),
// which feeds a list of games to statcount one after another and compares the resulting row. The
// file test works in a private directory that it makes the process's current one, because
// statsread and statsadd are given no path. The last test runs the program itself and reads what
// it left in its own directory.
struct Game {
    int won, figure, seconds;
};
// A loss that brings neither a figure nor a time, so it can change only the counts and the streak.
const Game L{0, statnone, statnone};

// The row after `games` counted from `start`.
statline counted(int row, std::vector<Game> games, statline start = {}) {
    // `start` is this function's own copy, updated game by game; the order of the games matters,
    // since a loss between two wins resets the streak.
    for (const Game& g : games) statcount(start, row, g.won, g.figure, g.seconds);
    return start;
}

} // namespace

TEST(Statistics, CountingGamesEnds) {
    // Only the four counts are filled; best and fastest keep their defaults, so the capped case
    // can still expect its first figure, 0, as the best.
    statline full;
    full.won = full.lost = full.streak = full.longest = statcap;
    const int bj = statblackjack, match = statmatching, sc1 = statsolrow(2, 1);
    // `want` lists won, lost, streak, longest, best and fastest. In the second case the wins with
    // 5 and 7 make a streak of 2, the loss sets it to 0 and the last win makes it 1: 3 won, 1
    // lost, streak 1, longest 2, best 7, and a rate of 3 in 4, 75.
    const struct Case {
        const char* what;
        int row;
        std::vector<Game> games;
        statline start;
        statline want;
        // The percentage of games won, or -1 when none was played, which keeps an unplayed row
        // apart from one with only losses (0).
        int rate;
    } cases[] = {
        {"none played", bj, {}, {}, {}, -1},
        {"a loss breaks the streak, the longest stays",
         bj,
         {{1, 5, statnone}, {1, 7, statnone}, L, {1, 3, statnone}},
         {},
         {3, 1, 1, 2, 7, statnone},
         75},
        {"the best is the highest, a loss's figure too",
         bj,
         {{0, 40, statnone}, {1, 10, statnone}},
         {},
         {1, 1, 1, 1, 40, statnone},
         50},
        {"money below the start is a best until a better",
         bj,
         {{0, -20, statnone}},
         {},
         {0, 1, 0, 0, -20, statnone},
         0},
        {"Matching's best is the fewest turns",
         match,
         {{1, 30, statnone}, {1, 26, statnone}, {1, 28, statnone}},
         {},
         {3, 0, 3, 3, 26, statnone},
         100},
        {"the shortest winning time; a loss's time is none",
         sc1,
         {{1, 900, 200}, {0, 100, 50}, {1, 800, 150}, {1, 700, 180}},
         {},
         {3, 1, 2, 2, 900, 150},
         75},
        {"the rate rounds down: 2 of 3",
         bj,
         {{1, 0, statnone}, {1, 0, statnone}, L},
         {},
         {2, 1, 0, 2, 0, statnone},
         66},
        {"one loss in many keeps the rate below 100",
         bj,
         {L},
         {199, 0, 199, 199, statnone, statnone},
         {199, 1, 0, 199, statnone, statnone},
         99},
        {"counts stop at the cap",
         bj,
         {{1, 0, statnone}, L},
         full,
         {statcap, statcap, 0, statcap, 0, statnone},
         50},
        {"figures and times stop at theirs",
         sc1,
         {{1, 2000000000, 2000000000}},
         {},
         {1, 0, 1, 1, statfigurecap, stattimecap},
         100},
        {"and below", bj, {{0, -2000000000, statnone}}, {}, {0, 1, 0, 0, -statlow, statnone}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const statline s = counted(c.row, c.games, c.start);
        EXPECT_EQ(s.won, c.want.won);
        EXPECT_EQ(s.lost, c.want.lost);
        EXPECT_EQ(s.streak, c.want.streak);
        EXPECT_EQ(s.longest, c.want.longest);
        EXPECT_EQ(s.best, c.want.best);
        EXPECT_EQ(s.fastest, c.want.fastest);
        // Fractions are dropped: 199 wins in 200 games are 99.5 percent and must give 99, so that
        // 100 means no loss at all.
        EXPECT_EQ(statrate(s), c.rate);
    }
    // Won and lost are both at the cap here, so their plain sum would be twice the cap; the total
    // has to stop at it too.
    EXPECT_EQ(statplayed(full), statcap);
}

// The screen's columns hold four characters (the best five): larger counts and figures are
// shortened, never cut; long times are shown in minutes.
TEST(Statistics, LargeNumbersAreShortenedForTheColumns) {
    // The width counts the sign and the unit as well: -1000 needs five characters and becomes -1k
    // in four. 9999999 goes straight to 9M because 9999k would still be too wide. The last case
    // shows that a number too long even in millions is given whole, beyond its width.
    const struct {
        int n;
        const char* unit;
        std::size_t width;
        const char* shown;
    } cases[] = {
        {0, "", 4, "0"},          {9999, "", 4, "9999"},          {10000, "", 4, "10k"},
        {123456, "", 4, "123k"},  {9999999, "", 4, "9M"},         {10000000, "", 4, "10M"},
        {statcap, "", 4, "999M"}, {-52, "$", 5, "-$52"},          {-10500, "$", 5, "-$10k"},
        {15000, "$", 5, "$15k"},  {4933, "", 5, "4933"},          {-999, "", 4, "-999"},
        {-1000, "", 4, "-1k"},    {INT_MIN + 1, "", 4, "-2147M"},
    };
    for (const auto& c : cases) EXPECT_EQ(statshort(c.n, c.unit, c.width), c.shown) << c.n;
    EXPECT_EQ(stattime(155), "2:35");
    EXPECT_EQ(stattime(5999), "99:59");
    // One second more than 99:59 changes the form: 6000 seconds are 100 minutes, and from there
    // the seconds are left out.
    EXPECT_EQ(stattime(6000), "100m");
    EXPECT_EQ(stattime(stattimecap), "999m");
}

TEST(Statistics, SolitaireHasARowForEachModeAndDraw) {
    std::vector<int> seen;
    for (int mode : {1, 2, 3})
        for (int draw : {1, 3}) seen.push_back(statsolrow(mode, draw));
    // The mode comes first and the draw second, so mode 2 with draw 3 is row 3. The file's lines
    // follow the same order.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// The file: games counted are read back, clearing leaves fresh rows, and a file that is not all
// it should be is passed over (fresh rows) and replaced whole by the next game's count.
TEST(Statistics, TheFileKeepsTheRowsOrNone) {
    kwtest::GameDir dir;
    const fs::path old = fs::current_path();
    // The statistics file is looked for in the current directory, so without this step the calls
    // below would work on a file outside the private copy.
    fs::current_path(dir.path());
    statline rows[statrows];
    // statsread gives 1 when it has read the rows and 0 when it has none to read, while statsadd
    // and statsclear give 0 for success.
    EXPECT_EQ(statsread(rows), 0);
    ASSERT_EQ(statsadd(statsolrow(2, 3), 1, 4100, 161), 0);
    // This loss is quicker than the win before it, 20 seconds against 161, and must leave both the
    // best figure and the shortest time alone.
    ASSERT_EQ(statsadd(statsolrow(2, 3), 0, 300, 20), 0);
    ASSERT_EQ(statsadd(statblackjack, 1, 15, statnone), 0);
    const std::string good = dir.read(statsfile);
    EXPECT_EQ(good, "kwplay statistics 1\n"
                    "solitaire-betting-1 0 0 0 0 - -\n"
                    "solitaire-betting-3 0 0 0 0 - -\n"
                    "solitaire-scoring-1 0 0 0 0 - -\n"
                    "solitaire-scoring-3 1 1 0 1 4100 161\n"
                    "solitaire-noscoring-1 0 0 0 0 - -\n"
                    "solitaire-noscoring-3 0 0 0 0 - -\n"
                    "matching 0 0 0 0 - -\n"
                    "thirtyone 0 0 0 0 - -\n"
                    "blackjack 1 0 1 1 15 -\n");
    ASSERT_EQ(statsread(rows), 1);
    EXPECT_EQ(rows[statsolrow(2, 3)].fastest, 161);
    EXPECT_EQ(rows[statblackjack].best, 15);

    const std::string row4 = "solitaire-scoring-3 1 1 0 1 4100 161\n";
    // Puts `line` in the place of the fourth row and leaves the rest of the good file as it is, so
    // that each case built with it has a single defect. The row must be in `good`, or replace()
    // throws.
    const auto with = [&](const std::string& line) {
        std::string s = good;
        s.replace(s.find(row4), row4.size(), line);
        return s;
    };
    // The streak cases break the order streak <= longest <= won: 3 is above 2 in one, 2 above 1 in
    // the other. The garbage case gives its length, 7, because it begins with a zero byte, at
    // which a plain C string would end.
    const struct {
        const char* what;
        std::string file;
    } damaged[] = {
        {"empty", ""},
        {"another version", "kwplay statistics 2" + good.substr(good.find('\n'))},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a row missing", with("")},
        {"a row too many", good + "blackjack 1 0 1 1 15 -\n"},
        {"rows out of order", with("solitaire-scoring-1 1 1 0 1 4100 161\n")},
        {"a number too big", with("solitaire-scoring-3 1000000000 1 0 1 4100 161\n")},
        {"a negative count", with("solitaire-scoring-3 -1 1 0 1 4100 161\n")},
        {"a plus sign", with("solitaire-scoring-3 +1 1 0 1 4100 161\n")},
        {"a streak longer than the longest", with("solitaire-scoring-3 5 1 3 2 4100 161\n")},
        {"a longest longer than the wins", with("solitaire-scoring-3 1 1 0 2 4100 161\n")},
        {"a word too few", with("solitaire-scoring-3 1 1 0 1 4100\n")},
        {"two blanks", with("solitaire-scoring-3 1  1 0 1 4100 161\n")},
        {"garbage", std::string("\0\xff\n\x1b[2J", 7)},
        {"a carriage return", with("solitaire-scoring-3 1 1 0 1 4100 161\r\n")},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        dir.write(statsfile, d.file);
        EXPECT_EQ(statsread(rows), 0);
        // In the first round `rows` still holds the win read from the good file, so a 0 here shows
        // that a refused file also resets the caller's rows.
        EXPECT_EQ(rows[statsolrow(2, 3)].won, 0);
        ASSERT_EQ(statsadd(statthirtyone, 0, statnone, statnone), 0);
        ASSERT_EQ(statsread(rows), 1);
        EXPECT_EQ(rows[statthirtyone].lost, 1);
        // The Solitaire win that most of the damaged files still contain must not come back:
        // nothing is salvaged from a refused file.
        EXPECT_EQ(rows[statsolrow(2, 3)].won, 0);
    }
    // Clearing leaves a valid file with empty rows, which is why the read after it gives 1 and not
    // 0.
    ASSERT_EQ(statsclear(), 0);
    ASSERT_EQ(statsread(rows), 1);
    for (const statline& s : rows) EXPECT_EQ(statplayed(s), 0);
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow, and before `dir` removes the directory at the end of the scope.
    fs::current_path(old);
}

// A game in play when the program is ended from outside (the window's close) counts as played,
// not won; the web page's hiding (the script's hide), after which the game goes on, counts
// nothing. A Blackjack table left with no bet on it counts its seat as at a Q.
TEST(Statistics, AGameEndedFromOutsideIsLost) {
    const std::string title = "key Space\nwait 3\n";
    const struct {
        const char* game;
        std::string script;
        const char* row; // the row after the close
    } games[] = {
        {"Thirty-one", title + "key 3\nwait 5\n", "thirtyone 0 1 0 0 - -\n"},
        {"Matching", title + "key 4\nwait 3\nkey 1\nwait 5\n", "matching 0 1 0 0 - -\n"},
        {"Blackjack", title + "key 6\nwait 3\nkey 1\nwait 5\n", "blackjack 0 1 0 0 0 -\n"},
    };
    for (const auto& g : games)
        for (const char* way : {"close\n", "hide\nwait 3\n"}) {
            SCOPED_TRACE(std::string(g.game) + ", " + way);
            kwtest::GameDir dir;
            const auto r = kwtest::run(dir, g.script + way, {"--seed=3"});
            // The first letter tells the two ways apart. A close ends the program normally with 0;
            // after a hide the game is still in play when the script is over, and the run is
            // expected to end with 3.
            const bool closed = way[0] == 'c';
            EXPECT_EQ(r.status, closed ? 0 : 3) << r.err;
            // read() gives an empty string for a missing file, so the hide case passes when no
            // statistics file was written.
            const std::string counted = dir.read(statsfile);
            if (closed)
                EXPECT_NE(counted.find(g.row), std::string::npos) << counted;
            else
                EXPECT_EQ(counted, "");
        }
}
