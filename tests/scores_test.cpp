// The scoreboards in-process: ranking a new score on both kinds of board, typing the name,
// saving, reading short and damaged files, the lowest qualifying scores, the board menu and the
// reset.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/testing.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "support/run.h"
#include "table/wait.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    int score;
};

class Scores : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::start_for_test();
        old_ = fs::current_path();
        fs::current_path(dir_.path());
        for (const char* f : {"data1.cgs", "data2.cgs", "data4.cgs", "data5.cgs"}) dir_.remove(f);
        mouseon = 0;
        pc::open_graphics();
    }
    void TearDown() override { fs::current_path(old_); }

    void write(const std::string& file, const std::string& text) { dir_.write(file, text); }
    std::string read(const std::string& file) { return dir_.read(file); }
    static std::string board(const std::vector<Entry>& e) {
        std::string s;
        for (const Entry& x : e) s += x.name + "\n" + std::to_string(x.score) + "\n";
        return s;
    }
    // 20 entries named A1...A20 with scores from `first` in steps of `step`.
    static std::vector<Entry> ladder(int first, int step) {
        std::vector<Entry> e;
        for (int k = 0; k < 20; k++) e.push_back({"A" + std::to_string(k + 1), first + step * k});
        return e;
    }
    static void keys(const std::vector<int>& codes) {
        for (int c : codes) pc::push_key(c);
    }
    static void typename_(const std::string& s) {
        for (char c : s) pc::push_key((unsigned char)c);
        pc::push_key(pc::key::enter);
        pc::push_key(pc::key::space); // ends the wait after the board
    }

    kwtest::GameDir dir_;
    fs::path old_;
};

TEST_F(Scores, NewScoreRanksAboveEqualOnesAndPushesTheLastOff) {
    struct Case {
        char x;
        const char* file;
        int first, step, cs, rank; // rank 0 ... 19 where the new entry lands
    } cases[] = {
        {'5', "data5.cgs", 1000, -50, 700, 6},  // equal to A7's 700: above it
        {'5', "data5.cgs", 1000, -50, 51, 19},  // ranks 20th: the old 20th (50) drops off
        {'5', "data5.cgs", 1000, -50, 5000, 0}, // a new best
        {'2', "data2.cgs", 10, 5, 30, 4},       // lower is better: equal to A5's 30
        {'2', "data2.cgs", 10, 5, 1, 0},        {'1', "data1.cgs", 1000, -50, 999, 1},
    };
    for (const Case& c : cases) {
        std::vector<Entry> e = ladder(c.first, c.step);
        write(c.file, board(e));
        typename_("NEW");
        scoreboards(c.x, c.cs);
        e.insert(e.begin() + c.rank, {"NEW", c.cs});
        e.pop_back();
        EXPECT_EQ(read(c.file), board(e)) << c.x << " " << c.cs;
    }
}

TEST_F(Scores, AScoreThatDoesNotRankOrOnlyShowingNeverAsksOrWrites) {
    const std::string five = board(ladder(1000, -50)), two = board(ladder(10, 5));
    write("data5.cgs", five);
    write("data2.cgs", two);
    for (auto [x, cs] : {std::pair{'5', 49}, {'2', 106}, {'5', -1}, {'2', -1}}) {
        // Only the space bar: a name prompt would take it as a character and wait on.
        keys({pc::key::space});
        scoreboards(x, cs);
        EXPECT_FALSE(pc::key_waiting());
    }
    EXPECT_EQ(read("data5.cgs"), five);
    EXPECT_EQ(read("data2.cgs"), two);
}

TEST_F(Scores, NameEntry) {
    const int left = pc::key::left, f1 = 0x3B00, bs = pc::key::backspace, tab = pc::key::tab;
    struct Case {
        std::vector<int> keys;
        const char* name;
    } cases[] = {
        {{}, ""},               // Enter at once
        {{bs, 'A', 'B'}, "AB"}, // Backspace at the start
        {{'A', 'B', 'C', bs, 'D'}, "ABD"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}, "ABCDEFGI"}, // a 9th replaces the 8th
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', bs, 'Z'}, "ABCDEFGZ"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', bs, bs, 'Y'}, "ABCDEFY"},
        {{'A', left, f1, tab, pc::key::esc, 'b', ' ', '~'}, "Ab ~"}, // keys without a character
    };
    for (const Case& c : cases) {
        write("data5.cgs", board(ladder(1000, -50)));
        keys(c.keys);
        keys({pc::key::enter, pc::key::space});
        scoreboards('5', 2000);
        std::string f = read("data5.cgs");
        EXPECT_EQ(f.substr(0, f.find('\n')), c.name);
    }
}

TEST_F(Scores, AFailedSaveKeepsTheOldBoardAndSaysSo) {
    const std::string old = board(ladder(1000, -50));
    write("data5.cgs", old);
    fs::create_directory("data5.cgs.lock"); // no lock, so nothing can be written
    ::testing::internal::CaptureStdout();
    typename_("LOST");
    scoreboards('5', 2000);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error opening score file"), std::string::npos);
    EXPECT_EQ(read("data5.cgs"), old);
}

TEST_F(Scores, ShortAndDamagedFilesReadAsFarAsTheyGo) {
    // Three entries and a name without its score: the rest are fresh entries.
    write("data5.cgs", "ANN\n300\nBEN\n200\nCY\n150\nDOT\n");
    getlowhighs();
    EXPECT_EQ(highscores[3], 100);
    typename_("NEW");
    scoreboards('5', 250);
    std::vector<Entry> e = {{"ANN", 300}, {"NEW", 250}, {"BEN", 200}, {"CY", 150}};
    while (e.size() < 20) e.push_back({"X", 100});
    EXPECT_EQ(read("data5.cgs"), board(e));

    // Long names, control characters, numbers that are not numbers, huge numbers, CR LF ends.
    write("data5.cgs", "LONGERTHANEIGHT\n900\nT\tA\x01"
                       "B\n12abc\r\nC\nzero\n D\n99999999999\n");
    typename_("NEW");
    scoreboards('5', 5);
    // The board keeps file order, so the new 5 lands before the first entry not above it.
    std::vector<Entry> want = {
        {"LONGERTH", 900}, {"TAB", 12}, {"NEW", 5}, {"C", 0}, {" D", 2147483647}};
    while (want.size() < 20) want.push_back({"X", 100});
    EXPECT_EQ(read("data5.cgs"), board(want));

    write("data5.cgs", "");
    getlowhighs();
    EXPECT_EQ(highscores[3], 100);
}

TEST_F(Scores, LowHighsComeFromTheFortiethLine) {
    write("data1.cgs", board(ladder(1000, -50)));
    write("data2.cgs", board(ladder(10, 5)));
    write("data5.cgs", board(ladder(500, -1)));
    getlowhighs(); // no data4.cgs
    EXPECT_EQ(highscores[0], 50);
    EXPECT_EQ(highscores[1], 105);
    EXPECT_EQ(highscores[2], -1);
    EXPECT_EQ(highscores[3], 481);
}

TEST_F(Scores, AMissingBoardShowsNothing) {
    keys({'N', pc::key::enter, pc::key::space});
    scoreboards('5', 5000);
    EXPECT_FALSE(fs::exists("data5.cgs"));
    EXPECT_EQ(pc::read_key() & 0xFF, 'N'); // nothing was read
}

TEST_F(Scores, BoardMenuResetAndShow) {
    const std::string old = board(ladder(1000, -50));
    std::string fresh;
    for (int k = 0; k < 20; k++) fresh += "X\n100\n";

    // Ctrl+W, then keys that are neither 1 nor Esc, then Esc: nothing changes.
    write("data5.cgs", old);
    keys({pc::key::ctrl_w, 'x', '2', pc::key::esc});
    boardhandle();
    EXPECT_EQ(read("data5.cgs"), old);

    // Ctrl+W, then 1: reset at once, and the threshold with it.
    highscores[3] = 50;
    keys({'q', pc::key::ctrl_w, '1'});
    boardhandle();
    EXPECT_EQ(read("data5.cgs"), fresh);
    EXPECT_EQ(highscores[3], 100);

    // 1 shows the board and waits for the space bar; a click on the menu line counts as 1.
    write("data5.cgs", old);
    keys({'1', pc::key::space});
    boardhandle();
    EXPECT_FALSE(pc::key_waiting());
    int polls = 0;
    pc::set_poll_hook([&] {
        if (++polls == 50) pc::push_key(pc::key::space);
    });
    pc::set_mouse(100, 250, true);
    boardhandle();
    pc::set_mouse(100, 250, false);
    pc::set_poll_hook(nullptr);
    EXPECT_GE(polls, 50);
    EXPECT_FALSE(pc::key_waiting());
    EXPECT_EQ(read("data5.cgs"), old);
}

// The board menu's other keys and entries: each shows its game's board (a cyan screen), and
// only that board: with the other files missing nothing would be shown.
TEST_F(Scores, BoardMenuShowsEachGamesBoard) {
    struct row {
        int key;
        int x, y; // a point of the game's entry on the title screen
        const char* file;
    };
    const row rows[] = {{'1', 100, 250, "data5.cgs"},
                        {'3', 300, 250, "data4.cgs"},
                        {'4', 300, 320, "data2.cgs"},
                        {'5', 500, 250, "data1.cgs"}};
    for (const row& r : rows) {
        for (const char* f : {"data1.cgs", "data2.cgs", "data4.cgs", "data5.cgs"}) fs::remove(f);
        write(r.file, board(ladder(1000, -50)));
        pc::clear_device();
        keys({r.key, pc::key::space});
        boardhandle();
        EXPECT_EQ(pc::get_pixel(5, 470), 3) << r.file << " by key";

        pc::clear_device();
        int polls = 0;
        pc::set_poll_hook([&] {
            if (++polls == 50) pc::push_key(pc::key::space);
        });
        pc::set_mouse(r.x, r.y, true);
        boardhandle();
        pc::set_mouse(r.x, r.y, false);
        pc::set_poll_hook(nullptr);
        EXPECT_EQ(pc::get_pixel(5, 470), 3) << r.file << " by click";
    }
}

TEST_F(Scores, AFailedResetKeepsTheOldBoard) {
    const std::string old = board(ladder(1000, -50));
    write("data5.cgs", old);
    fs::create_directory("data5.cgs.lock");
    ::testing::internal::CaptureStdout();
    keys({'1'});
    newboards();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error openg score file"), std::string::npos);
    EXPECT_EQ(read("data5.cgs"), old);
}

} // namespace
