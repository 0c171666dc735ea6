// The program shell: the start-up, the title screen and its menu keys and mouse boxes, the
// end-of-game prompt and the exit screen, in process and as whole headless runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/png.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "support/run.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

// How many pixels of colour c lie in the rectangle (both corners included).
int pixels(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) n += pc::get_pixel(x, y) == c;
    return n;
}

// Input scheduled by poll number: each step runs at the poll it names.
struct Step {
    int poll;
    std::function<void()> act;
};
int polls;
void schedule(std::vector<Step> steps) {
    polls = 0;
    pc::set_poll_hook([steps] {
        polls++;
        for (const Step& s : steps)
            if (s.poll == polls) s.act();
    });
}
std::function<void()> key(int code) {
    return [code] { pc::push_key(code); };
}
std::function<void()> mouse(int x, int y, bool down) {
    return [x, y, down] { pc::set_mouse(x, y, down); };
}

class Shell : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { pc::start_for_test(); }
    void SetUp() override {
        pc::open_graphics();
        pc::set_mouse(0, 0, false);
        while (pc::key_waiting()) pc::read_key();
        schedule({});
        mouseon = 0;
        screencolor = 3;
    }
    void TearDown() override {
        pc::set_poll_hook([] {});
    }
};

} // namespace

// The picture itself is a golden one; here: each game's name lies inside its own mouse box.
TEST_F(Shell, TheTitleScreenNamesTheGamesInTheirMouseBoxes) {
    mainintro();
    for (auto b : {std::vector<int>{10, 230, 200, 275},
                   {10, 280, 200, 325},
                   {220, 230, 410, 275},
                   {220, 280, 410, 355},
                   {430, 230, 639, 275},
                   {430, 280, 639, 325}})
        EXPECT_GT(pixels(b[0], b[1], b[2], b[3], 15), 100) << b[0] << "," << b[1];
}

TEST_F(Shell, TheTitleRedrawsOnBlackAndCentresTheCursor) {
    pc::set_bk_color(3);
    pc::clear_device();
    mouseon = 1;
    mainintro();
    EXPECT_EQ(pc::get_pixel(5, 5), 0);
    EXPECT_EQ(pc::get_pixel(639, 479), 0);
    pc::Regs r{}, o{};
    r.x.ax = 3;
    pc::mouse_service(r, o);
    EXPECT_EQ(o.x.cx, 315);
    EXPECT_EQ(o.x.dx, 235);
}

TEST_F(Shell, TitleMouseBoxesHaveExclusiveBounds) {
    mouseon = 1;
    struct {
        int x, y, key;
    } cases[] = {
        {400, 400, 0x186F}, {301, 381, 0x186F}, {589, 421, 0x186F}, {300, 400, 0},
        {590, 400, 0},      {400, 380, 0},      {400, 422, 0},      {200, 400, 0x1071},
        {120, 400, 0},      {121, 400, 0x1071}, {270, 400, 0},      {285, 400, 0},
        {300, 200, 0x1769}, {9, 200, 0},        {10, 200, 0x1769},  {599, 224, 0x1769},
        {300, 178, 0},      {300, 225, 0},      {300, 431, 0x1F73}, {300, 430, 0},
        {150, 450, 0},      {579, 460, 0x1F73}, {100, 250, 0x0231}, {10, 250, 0},
        {11, 231, 0x0231},  {200, 250, 0},      {100, 300, 0x0332}, {100, 325, 0},
        {100, 277, 0},      {300, 250, 0x0433}, {220, 250, 0},      {300, 300, 0x0534},
        {300, 354, 0x0534}, {300, 355, 0},      {500, 250, 0x0635}, {430, 250, 0},
        {500, 300, 0x0736}, {620, 324, 0x0736}, {500, 325, 0},      {100, 100, 0},
    };
    for (auto c : cases) {
        pc::set_mouse(c.x, c.y, true);
        EXPECT_EQ(titlemouse(), c.key) << c.x << "," << c.y;
        pc::set_mouse(c.x, c.y, false);
        pc::set_mouse(0, 0, false);
    }
    // The last press was on "1)", but the button is up now: no choice.
    pc::set_mouse(100, 250, true);
    pc::set_mouse(100, 250, false);
    EXPECT_EQ(titlemouse(), 0);
}

TEST_F(Shell, YesOrNoAnswersKeysAndClicksInItsBoxes) {
    struct Case {
        const char* what;
        int mouse;
        std::vector<Step> steps;
        int answer;
        int at_least; // polls before the answer came
    };
    const Case cases[] = {
        {"y", 0, {{1, key(0x1579)}}, 'Y', 1},
        {"N", 0, {{1, key(0x314E)}}, 'N', 1},
        {"other keys first", 0, {{1, key(0x2D78)}, {3, key(0x1C0D)}, {6, key(0x1579)}}, 'Y', 6},
        {"a click on Yes", 1, {{2, mouse(250, 320, true)}}, 'Y', 2},
        {"a click on No", 1, {{2, mouse(400, 340, true)}}, 'N', 2},
        {"a click between the boxes, then n",
         1,
         {{2, mouse(320, 320, true)}, {8, mouse(320, 320, false)}, {12, key(0x316E)}},
         'N',
         12},
        {"a click on a bound",
         1,
         {{2, mouse(194, 320, true)}, {8, mouse(194, 320, false)}, {12, key(0x316E)}},
         'N',
         12},
        {"the click wins over a key in the same poll",
         1,
         {{1,
           [] {
               pc::push_key(0x1579);
               pc::set_mouse(400, 320, true);
           }}},
         'N',
         1},
        {"no mouse mode ignores clicks",
         0,
         {{2, mouse(250, 320, true)}, {8, mouse(250, 320, false)}, {12, key(0x316E)}},
         'N',
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::set_fill_color(15);
        pc::bar(0, 0, 639, 479);
        mouseon = c.mouse;
        schedule(c.steps);
        EXPECT_EQ(YorN(1), c.answer);
        EXPECT_GE(polls, c.at_least);
        pc::set_mouse(0, 0, false);
        while (pc::key_waiting()) pc::read_key();
    }
    EXPECT_GT(pixels(195, 300, 450, 350, 0), 200); // "(Y)es or (N)o" in black
}

TEST_F(Shell, ClickWaitsForTheSpaceBarOnly) {
    pc::set_fill_color(15);
    pc::bar(0, 0, 639, 479);
    schedule({{1, key(0x1C0D)}, {3, key(0x1E61)}, {6, key(pc::key::space)}});
    EXPECT_EQ(YorN(2), 'N');
    EXPECT_GE(polls, 6);
    EXPECT_FALSE(pc::key_waiting());
    EXPECT_GT(pixels(270, 300, 420, 350, 0), 100); // "(Click)" in black
}

TEST_F(Shell, TheExitScreen) {
    screencolor = 6;
    schedule({{2, key(pc::key::space)}});
    mainouttro();
    EXPECT_EQ(screencolor, 0);
    ASSERT_EQ(pc::save_png((kwtest::shot_dir() / "exit.png").c_str()), 0);
    EXPECT_GT(pixels(50, 50, 600, 100, 14), 300); // THANK YOU FOR PLAYING
    for (auto at : {std::vector<int>{50, 110}, {50, 150}, {200, 175}, {200, 200}, {200, 225}})
        EXPECT_GT(pixels(at[0], at[1], 639, at[1] + 24, 14), 50) << at[1];
}

// Whole runs of kwplay: the keys of the menu, read through the input script.
TEST(ShellRun, StartUpPrintsBeforeTheTitleAndQuitsCleanly) {
    kwtest::GameDir dir;
    // The space bar ends the opening and chooses nothing on the title screen.
    auto r = kwtest::run(dir, "key Space\nwait 1\nshot title.png\nkey q\nwait 1\nshot bye.png\n"
                              "key Space\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Printed on the text screen before graphics mode, and nothing else is.
    EXPECT_EQ(r.out, "Loading data.  One moment please...");
    EXPECT_TRUE(fs::exists(dir.file("title.png")));
    EXPECT_TRUE(fs::exists(dir.file("bye.png")));
    EXPECT_FALSE(fs::exists(dir.file("kwcards.ini"))); // only the options write it
}

// What the PC says after "Loading data.  One moment please..." (which ends without a line break)
// begins on the next line: a screenshot that cannot be written, the script's end.
TEST(ShellRun, MessagesAfterTheLoadingLineBeginOnTheirOwnLine) {
    kwtest::GameDir dir;
    auto r = kwtest::run(dir, "key Space\nwait 1\nshot no-such-folder/title.png\n");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out, "Loading data.  One moment please...\n");
    EXPECT_EQ(r.err,
              "kwplay: cannot write the screenshot no-such-folder/title.png (script line 3)\n"
              "kwplay: input script ended\n");
}

TEST(ShellRun, MenuKeys) {
    struct Case {
        const char* what;
        const char* script;
        int status; // 3: the script ran out while the game still waited
        std::vector<std::string> args = {};
    };
    const Case cases[] = {
        {"Esc quits", "key Esc\nkey Space\n", 0},
        {"q quits", "key q\nkey Space\n", 0},
        {"Q quits", "key Q\nkey Space\n", 0},
        {"the exit screen waits for the space bar", "key q\nkey Enter\nkey x\n", 3},
        {"an arrow chooses nothing", "key Up\nkey Space\n", 3},
        {"an arrow, then q", "key Up\nkey F1\nkey q\nkey Space\n", 0},
        // Thirty-one is played until q gives it up: "GAME OVER" and then "(Click)" wait for
        // the space bar.
        {"3 runs Thirty-one", "key 3\nkey q\nkey Space\n", 3},
        {"3, give up, click, quit", "key 3\nkey q\nkey Space\nkey Space\nkey q\nkey Space\n", 0},
        {"the number pad's 3", "key KP3\nkey q\nkey Space\nkey Space\nkey q\nkey Space\n", 0},
        {"the number pad's 3 waits too", "key KP3\nkey q\nkey Space\n", 3},
        // The scoreboard question waits for "1" or Ctrl+W and takes q as nothing.
        {"s asks which scoreboard", "key s\nkey q\nkey Space\n", 3},
        {"S asks which scoreboard", "key S\nkey q\nkey Space\n", 3},
        // The instructions' question waits for P or V.
        {"i asks print or view", "key i\nkey q\nkey Space\n", 3},
        {"without a mouse", "key Up\nkey Esc\nkey Space\n", 0, {"--no-mouse"}},
        {"a click on 'Q' to quit", "key Space\nwait 2\nclick 200 400\nwait 2\nkey Space\n", 0},
        {"a click beside the boxes", "key Space\nwait 2\nclick 620 100\nwait 2\nkey Space\n", 3},
        {"clicks do nothing without a mouse",
         "key Space\nwait 2\nclick 200 400\nwait 2\nkey Space\n",
         3,
         {"--no-mouse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kwtest::GameDir dir;
        auto r = kwtest::run(dir, c.script, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
    }
}

TEST(ShellRun, AMissingImageFileEndsWithItsMessage) {
    kwtest::GameDir dir;
    dir.remove("source2.dat");
    auto r = kwtest::run(dir, "key q\nkey Space\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Loading data.  One moment please..."), std::string::npos);
    EXPECT_NE(r.out.find("Unable to open files. Program terminating."), std::string::npos) << r.out;
}

// The title piece as the speaker plays it: its first notes, each two ticks long, change at the
// first step after two whole ticks, and the piece stops when the player quits.
TEST(ShellRun, TheTitleMusic) {
    kwtest::GameDir dir;
    auto r = kwtest::run(dir, "key Space\nwait 40\nkey q\nwait 1\nkey Space\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::pair<int, int>> notes; // tick, Hz
    for (const std::string& line : kwtest::trace_lines(r.trace, "sound")) {
        int tick = 0, hz = 0;
        if (std::sscanf(line.c_str(), "%d sound %d", &tick, &hz) == 2) notes.push_back({tick, hz});
    }
    const int first[8] = {247, 294, 247, 294, 247, 294, 622, 587};
    // The opening plays the same piece before; the title's own start is the last one.
    int at = -1;
    for (int i = 0; i + 8 <= (int)notes.size(); i++) {
        bool same = true;
        for (int j = 0; j < 8; j++) same = same && notes[i + j].second == first[j];
        if (same) at = i;
    }
    ASSERT_GE(at, 0) << r.trace;
    for (int j = 1; j < 8; j++) EXPECT_EQ(notes[at + j].first - notes[at + j - 1].first, 3) << j;
    // Quitting silences the speaker before the program ends.
    auto quiet = kwtest::trace_lines(r.trace, "nosound");
    ASSERT_FALSE(quiet.empty());
    EXPECT_GT(std::atoi(quiet.back().c_str()), notes.back().first);
}

// Every key read on the title screen restarts the idle time, even one that chooses nothing.
TEST(ShellRun, TitleKeysRestartTheIdleTime) {
    struct {
        const char* script;
        size_t spawns;
    } cases[] = {
        {"key Space\nwait 1500\nkey Up\nwait 1500\nkey q\nkey Space\n", 0},
        {"key Space\nwait 2500\nkey q\nkey Space\n", 1},
    };
    for (auto c : cases) {
        kwtest::GameDir dir;
        auto r = kwtest::run(dir, c.script);
        EXPECT_EQ(r.status, 0) << c.script << r.err;
        EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn").size(), c.spawns) << c.script << r.trace;
    }
}

// The whole start-up and menu in process: after "O" the title comes back with the backs that
// the settings name now, whatever the options pages did.
TEST(ShellMain, OptionsReloadTheCardBacks) {
    kwtest::GameDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    pc::start_for_test();
    int n = 0;
    pc::set_poll_hook([&n] {
        n++;
        if (n == 1) pc::push_key(pc::key::space); // ends the opening; the title ignores it
        if (n == 200) {
            data[0] = 6, data[1] = 1;
            pc::push_key(0x186F); // o
        }
        if (n == 300) pc::push_key(pc::key::esc); // leaves the options (or quits without them)
        if (n == 400) pc::push_key(0x1051);       // Q
        if (n == 600) pc::push_key(pc::key::space);
    });
    EXPECT_EQ(kwmain(), 0);
    EXPECT_GE(n, 600);
    EXPECT_FALSE(pc::in_graphics());
    FILE* f = std::fopen("source0.dat", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<std::vector<unsigned char>> backs;
    unsigned char* b = nullptr;
    while (pc::read_block(f, &b) == pc::block_ok) {
        backs.emplace_back(b, b + pc::block_length(b[0] | b[1] << 8, b[2] | b[3] << 8));
        std::free(b);
    }
    std::fclose(f);
    ASSERT_EQ(backs.size(), 12u);
    EXPECT_EQ(std::memcmp(icons[43], backs[5].data(), backs[5].size()), 0);
    EXPECT_EQ(std::memcmp(icons[44], backs[6].data(), backs[6].size()), 0);
    fs::current_path(old);
}
