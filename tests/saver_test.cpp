// The idle watch in kwplay and the saver program source4: when the saver starts, what it shows,
// how it ends, and how kwplay carries on afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "support/run.h"
#include "table/wait.h"

// The saver's own code, compiled in so that its walks can be watched poll by poll.
#include "platform/testing.h"
#include "saver/source4_saver.cpp"

namespace fs = std::filesystem;

namespace {

// An image block in the PC's planar format; colour(x, y) gives each pixel.
template <class F> std::string block(int w, int h, F colour) {
    std::string b;
    auto word = [&](int v) {
        b += char(v & 0xFF);
        b += char(v >> 8);
    };
    word(w - 1);
    word(h - 1);
    int bytes = (w + 7) / 8;
    for (int y = 0; y < h; y++)
        for (int plane = 3; plane >= 0; plane--)
            for (int i = 0; i < bytes; i++) {
                int v = 0;
                for (int bit = 0; bit < 8; bit++) {
                    int x = i * 8 + bit;
                    if (x < w && (colour(x, y) >> plane & 1)) v |= 0x80 >> bit;
                }
                b += char(v);
            }
    word(0);
    return b;
}

// Test figures 71 x 80: a body that the erase bar covers, and below it a 9-row strip that it
// leaves, telling which frame stood where: the left half in the file's colour (1 or 2), the
// right half in colour 8 + the frame's number within its file.
std::string figures(int file, int count = 8) {
    std::string f;
    for (int k = 0; k < count; k++)
        f += block(71, 80, [&](int x, int y) { return y < 71 ? 7 : x < 35 ? file : 8 + k; });
    return f;
}

void writefile(const fs::path& p, const std::string& s) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
}

// One step of a walk as the screen showed it.
struct Step {
    int x, yloc, frame;
    std::int32_t tick;
};

// Finds the strip a step left under its erased figure, notes it and wipes it, so that every
// poll sees at most the newest one.
bool takestep(std::vector<Step>& steps) {
    for (int y = 71; y < 480; y += 8)
        for (int x = 35; x < 640; x++) {
            int c = pc::get_pixel(x, y);
            if (c < 8) continue;
            while (y > 0 && pc::get_pixel(x, y - 1) == c) y--;
            while (x > 0 && pc::get_pixel(x - 1, y) == c) x--;
            int left = x - 35;
            int frame = (c - 8) + (pc::get_pixel(left, y) == 2 ? 8 : 0);
            steps.push_back({left, y - 71, frame, pc::ticks()});
            for (int j = y; j < y + 9; j++)
                for (int i = left; i <= left + 70; i++) pc::put_pixel(i, j, 0);
            return true;
        }
    return false;
}

class SaverProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kwsaver-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        was = fs::current_path();
        fs::current_path(dir);
        writefile("source5.dat", figures(1));
        writefile("source6.dat", figures(2));
        pc::start_for_test();
    }
    void TearDown() override {
        pc::set_poll_hook(nullptr);
        fs::current_path(was);
        fs::remove_all(dir);
    }
    // Runs the saver, stopping it by `stop` once `n` steps were seen.
    int runsaver(size_t n, std::function<void()> stop) {
        pc::set_poll_hook([this, n, stop] {
            if (takestep(steps) && steps.size() == n) stop();
        });
        int rc = saver_main();
        pc::set_poll_hook(nullptr);
        return rc;
    }
    fs::path dir, was;
    std::vector<Step> steps;
};

} // namespace

// The four walks in order, then walk 1 again: animations 0-3, 8-11, 4-7, 12-15, right, right,
// left, left, 17 steps each, walks 2 and 4 at the height of walks 1 and 3.
TEST_F(SaverProgram, WalksInTheirOrderAndEndOnAWaitingKeyLeftUnread) {
    const size_t total = 4 * 17 + 5;
    EXPECT_EQ(runsaver(total, [] { pc::push_key('x'); }), 0);
    // The key stops it after the current frame, and stays for kwplay.
    ASSERT_LE(steps.size(), total + 1);
    ASSERT_GE(steps.size(), total);
    EXPECT_NE(pc::machine().key_head, pc::machine().key_tail);

    const int first[4] = {0, 8, 4, 12};
    for (size_t i = 0; i < total; i++) {
        int walk = int(i / 17) % 4, k = int(i % 17);
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(s.x, walk < 2 ? 35 * k : 565 - 35 * k);
        EXPECT_EQ(s.frame, first[walk] + k % 4);
        EXPECT_GE(s.yloc, 1);
        EXPECT_LE(s.yloc, 400);
        EXPECT_EQ(s.yloc, steps[i - i % 34].yloc); // one height for each pair of walks
    }
    // The first frame of walks 1 and 3 is held four times as long as the others.
    // (A step's tick is taken at the poll after its pauses.)
    auto shown = [&](size_t i) { return steps[i].tick - steps[i - 1].tick; };
    EXPECT_GT(shown(4), 2 * shown(5));   // frame 0 against frame 1
    EXPECT_GT(shown(38), 2 * shown(39)); // frame 4 against frame 5
    EXPECT_EQ(shown(21), shown(22));     // frame 8: short like the rest
}

TEST_F(SaverProgram, AMouseButtonEndsItAfterTheCurrentFrame) {
    EXPECT_EQ(runsaver(10, [] { pc::set_mouse(300, 200, true); }), 0);
    EXPECT_LE(steps.size(), 11u);
    EXPECT_EQ(pc::machine().key_head, pc::machine().key_tail); // no key was made up
}

// As when kwplay starts it: back to kwplay's graphics mode, cleared, standard palette.
TEST_F(SaverProgram, LeavesTheScreenClearedWithTheStandardPalette) {
    pc::open_graphics();
    pc::set_palette(1, 0x3F);
    runsaver(3, [] { pc::push_key(pc::key::space); });
    EXPECT_TRUE(pc::in_graphics());
    int lit = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) lit += pc::get_pixel(x, y) != 0;
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(pc::current_palette()[1], pc::standard_palette()[1]);
}

// Files the saver cannot use: it says so and ends with status 0, and kwplay goes on.
TEST(SaverFiles, FileAndBlockFailures) {
    struct Case {
        const char* what;
        std::string five, six; // "" leaves the file out
        const char* message;
    } cases[] = {
        {"no source5.dat", "", figures(2), "Error in handling file."},
        {"no source6.dat", figures(1), "", "Error in handling file."},
        {"source6.dat with five blocks", figures(1), figures(2, 5), "Error in handling file."},
        {"a truncated block", figures(1), figures(2).substr(0, 3000), "Error in handling file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kwtest::GameDir dir;
        dir.remove("source5.dat");
        dir.remove("source6.dat");
        if (!c.five.empty()) dir.write("source5.dat", c.five);
        if (!c.six.empty()) dir.write("source6.dat", c.six);
        kwtest::RunResult r = kwtest::run(dir, "", {}, "source4.dat", 30);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out << r.err;
    }
}

namespace {
int redraws;
void redraw() {
    redraws++;
}
} // namespace

// More than 2400 idle ticks, not 2400, start the saver; it hides the cursor and silences the
// speaker first, and then a new full period must pass. Here there is no source4.dat to run,
// which the watch treats like a saver that ran: the screen is redrawn and the result is 1.
TEST(IdleWatch, StartsAfterMoreThan2400TicksAndRedraws) {
    pc::start_for_test();
    screencolor = 0;
    redraws = 0;
    scrsaver(0, redraw);
    std::int32_t t0 = pc::ticks();
    while (pc::ticks() - t0 < 2400) pc::key_waiting();
    EXPECT_EQ(scrsaver(1, redraw), 0u);
    EXPECT_EQ(redraws, 0);

    pc::sound(440);
    int level = pc::machine().cursor_level;
    pc::key_waiting();
    EXPECT_EQ(pc::ticks() - t0, 2401);
    EXPECT_EQ(scrsaver(1, redraw), 1u);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(pc::machine().tone_hz, 0);
    EXPECT_EQ(pc::machine().cursor_level, level - 1); // hidden though no mouse was set up

    t0 = pc::ticks();
    while (pc::ticks() - t0 < 2400) pc::key_waiting();
    EXPECT_EQ(scrsaver(1, redraw), 0u);
    pc::key_waiting();
    EXPECT_EQ(scrsaver(1, redraw), 1u);
    EXPECT_EQ(redraws, 2);
}

// The ring touches the right and bottom edges: drawn in |screencolor - 1| while the watch
// counts, in screencolor at a restart.
TEST(IdleWatch, IndicatorColours) {
    pc::start_for_test();
    pc::open_graphics();
    const int table[8][2] = {{0, 1}, {2, 1}, {3, 2}, {5, 4}, {6, 5}, {7, 6}, {9, 8}, {15, 14}};
    for (const auto& row : table) {
        screencolor = row[0];
        pc::set_color(12);
        scrsaver(0, donothing);
        EXPECT_EQ(pc::get_pixel(639, 474), row[0]);
        scrsaver(1, donothing);
        EXPECT_EQ(pc::get_pixel(639, 474), row[1]);
        EXPECT_EQ(pc::get_pixel(634, 479), row[1]);
        EXPECT_EQ(pc::get_pixel(634, 474), 0); // a ring, not a disc
        EXPECT_EQ(pc::get_color(), 12);        // the caller's colour is kept
    }
}

// kwplay's title screen and the saver program together.
namespace {

// A title screen left alone for `idleticks`, then the script's `then`; "q" and the space bar
// end kwplay through its exit screen. before.png is the title screen before the idle time.
kwtest::RunResult idle(kwtest::GameDir& dir, int idleticks, const std::string& then) {
    dir.write("source5.dat", figures(1));
    dir.write("source6.dat", figures(2));
    // The space bar ends the opening and is ignored by the title screen, whose idle time then
    // starts again.
    std::string script = "key Space\nwait 50\nshot before.png\nwait " + std::to_string(idleticks) +
                         "\n" + then + "key q\nkey Space\n";
    return kwtest::run(dir, script, {"--seed=3"}, "kwplay", 120);
}

int tickof(const std::string& line) {
    return std::atoi(line.c_str());
}

// Programs whose current directory is `dir` (a saver left running would be one).
int running_in(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::error_code ec;
        fs::path cwd = fs::read_symlink(e.path() / "cwd", ec);
        if (!ec && cwd == dir) n++;
    }
    return n;
}

} // namespace

TEST(SaverInKwplay, NoSaverBeforeTheLimit) {
    kwtest::GameDir dir;
    auto r = idle(dir, 2200, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(kwtest::trace_lines(r.trace, "spawn").empty()) << r.trace;
}

// The saver walks until the key comes; the key is left for the title screen, where "q" quits.
TEST(SaverInKwplay, TheKeyThatEndsTheSaverActsOnTheTitleScreen) {
    kwtest::GameDir dir;
    auto r = idle(dir, 3000, "");
    ASSERT_EQ(r.status, 0) << r.err << r.trace;
    auto spawn = kwtest::trace_lines(r.trace, "spawn");
    auto child = kwtest::trace_lines(r.trace, "child");
    ASSERT_EQ(spawn.size(), 1u) << r.trace;
    ASSERT_EQ(child.size(), 1u) << r.trace;
    EXPECT_NE(spawn[0].find("source4.dat"), std::string::npos);
    EXPECT_NE(child[0].find("child 0"), std::string::npos);
    // It ran from the limit until the key, not just for a moment.
    EXPECT_GT(tickof(child[0]) - tickof(spawn[0]), 400);
    // "q" quit after the saver, through the exit screen that the space bar ends.
    auto exits = kwtest::trace_lines(r.trace, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_GE(tickof(exits[0]), tickof(child[0]));
}

// Without source4.dat, with a file that is no program, or with a saver that crashes after
// painting the screen red, the title screen comes back and the menu goes on.
TEST(SaverInKwplay, MissingBrokenOrCrashingSaver) {
    for (const char* kind : {"missing", "not a program", "crashing"}) {
        SCOPED_TRACE(kind);
        kwtest::GameDir dir;
        dir.remove("source4.dat");
        if (kind[0] == 'n') dir.write("source4.dat", "just text\n");
        if (kind[0] == 'c') {
            kwtest::add_test_program(dir, "crashsaver");
            fs::rename(dir.file("crashsaver"), dir.file("source4.dat"));
        }
        auto r = idle(dir, 2600, "shot after.png\n");
        ASSERT_EQ(r.status, 0) << r.err << r.trace;
        EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn").size(), 1u) << r.trace;
        EXPECT_TRUE(dir.read("before.png") == dir.read("after.png")) << "title screen not redrawn";
    }
}

// Closing the window while the saver runs ends both programs.
TEST(SaverInKwplay, ClosingTheWindowEndsBoth) {
    kwtest::GameDir dir;
    dir.write("source5.dat", figures(1));
    dir.write("source6.dat", figures(2));
    auto r = kwtest::run(dir, "key Space\nwait 2600\nclose\n", {}, "kwplay", 60);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn").size(), 1u) << r.trace;
    for (int i = 0; i < 100 && running_in(dir.path()) > 0; i++) ::usleep(20000);
    EXPECT_EQ(running_in(dir.path()), 0);
}
