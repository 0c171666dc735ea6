// The options pages in process: every key and click of both pages, boxes, arrows and icons, page
// turns, the idle watch, scoreboard and instructions, failure exits, and the next game.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "options/options.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "support/run.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

const int defaults[14] = {2, 5, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};

// Key codes as the keyboard gives them.
int digit(int d) {
    return (d == 0 ? 0x0B00 : (d + 1) << 8) | ('0' + d);
}
const int up = pc::key::up, down = pc::key::down, left = pc::key::left, right = pc::key::right,
          esc = pc::key::esc, home = pc::key::home, pgup = pc::key::pgup, pgdn = pc::key::pgdn;

struct Exited {
    int status;
};
struct Done {};

// What the screen shows of the pages' boxes and switches.
int largebox(int b) {
    return pc::get_pixel(80 * b + 112, 1);
}
int smallbox(int b) {
    return pc::get_pixel(65 * b + 209, 110);
}
int colourbox(int n) {
    int m = (n + 1) / 2;
    return pc::get_pixel(87 + 115 * m, n % 2 ? 205 : 285);
}
int rowbox(int r) {
    return r <= 3 ? pc::get_pixel(145, 35 * r - 9) : pc::get_pixel(445, 25 * r + 142);
}
int onarrow(int r) {
    return pc::get_pixel(163, 35 * r - 10);
}
int offarrow(int r) {
    return pc::get_pixel(307, 35 * r - 10);
}

std::vector<int> area(int x1, int y1, int x2, int y2) {
    std::vector<int> v;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) v.push_back(pc::get_pixel(x, y));
    return v;
}
int count(int x1, int y1, int x2, int y2, int c) {
    std::vector<int> v = area(x1, y1, x2, y2);
    return (int)std::count(v.begin(), v.end(), c);
}

// Page 1 as it should show row `row` selected with these choices: the chosen backs boxed
// (yellow on the selected row, grey on the other), the chosen colour boxed in grey, no other box.
void expectpage1(int row, const char* what) {
    for (int b = 1; b <= 6; b++) {
        EXPECT_EQ(largebox(b), b == data[0] ? (row == 1 ? 14 : 7) : 0) << what << " large " << b;
        EXPECT_EQ(smallbox(b), b == data[1] ? (row == 2 ? 14 : 7) : 0) << what << " small " << b;
    }
    for (int n = 1; n <= 8; n++)
        EXPECT_EQ(colourbox(n), n == data[2] ? 7 : 0) << what << " colour " << n;
}

// Page 2 with row `row` boxed in white and the switches as data holds them.
void expectpage2(int row, const char* what) {
    for (int r = 1; r <= 11; r++) EXPECT_EQ(rowbox(r), r == row ? 15 : 0) << what << " row " << r;
    for (int r = 1; r <= 3; r++) {
        EXPECT_EQ(onarrow(r), data[r + 2] ? 15 : 8) << what << " ON of " << r;
        EXPECT_EQ(offarrow(r), data[r + 2] ? 8 : 15) << what << " OFF of " << r;
    }
}

// Each music row shows its piece number in light green, on a black patch, at x 420.
void expectnumbers(const char* what) {
    std::vector<std::vector<int>> shown;
    for (int k = 6; k <= 13; k++) shown.push_back(area(410, 25 * k + 80, 440, 25 * k + 100));
    for (int k = 6; k <= 13; k++) {
        int y0 = 25 * (k - 6) + 230;
        pc::set_fill_color(0);
        pc::bar(410, y0, 440, y0 + 20);
        pc::set_text_style(pc::triplex_font, 1);
        pc::set_color(10);
        pc::out_text_xy(420, y0, std::to_string(data[k]).c_str());
        EXPECT_TRUE(area(410, y0, 440, y0 + 20) == shown[k - 6]) << what << " number of " << k;
    }
}

// Runs the pages with a queue of steps, one a poll: keys, mouse states and checks of the screen.
class Options : public ::testing::Test {
  protected:
    struct Step {
        int key = 0;
        int x = -1, y = -1;
        bool down = false;
        std::function<void()> check = nullptr;
    };
    kwtest::GameDir dir;
    fs::path old;
    std::deque<Step> steps;
    long polls = 0;

    void SetUp() override {
        old = fs::current_path();
        fs::current_path(dir.path());
        pc::start_for_test();
        pc::open_graphics();
        loadicons(0);
        loadicons(1);
        std::copy(defaults, defaults + 14, data);
        screencolor = 2;
        mouseon = 0;
        pc::set_exit_handler([](int status) { throw Exited{status}; });
        pc::set_poll_hook([this] {
            if (++polls > 400000) throw std::runtime_error("the options kept waiting");
            if (steps.empty()) return;
            Step s = steps.front();
            steps.pop_front();
            if (s.check) s.check();
            if (s.x >= 0) pc::set_mouse(s.x, s.y, s.down);
            if (s.key) pc::push_key(s.key);
        });
    }
    void TearDown() override {
        pc::set_poll_hook(nullptr);
        fs::current_path(old);
    }
    int pending = 0; // keys queued since the last check
    void keys(std::initializer_list<int> codes) {
        for (int k : codes) steps.push_back({k});
        pending += (int)codes.size();
    }
    void repeat(int code, int n) {
        for (int i = 0; i < n; i++) steps.push_back({code});
    }
    void idle(int n) {
        for (int i = 0; i < n; i++) steps.push_back({});
    }
    // Holds the left button at (x, y) for a few polls, then lets go.
    void click(int x, int y, int held = 3) {
        for (int i = 0; i < held; i++) steps.push_back({0, x, y, true});
        steps.push_back({0, x, y, false});
    }
    // Runs `fn` once the keys before it have been taken and acted on: the keys pile up in the
    // buffer, and each takes a pass of up to three polls.
    void check(std::function<void()> fn) {
        idle(3 * pending + 3);
        pending = 0;
        steps.push_back({0, -1, -1, false, fn});
    }
    void mousemode() {
        mouse();
        ASSERT_EQ(mouseon, 1);
    }
    // A visit to the options that must take every key and check given; what is left of the
    // last click is dropped and the button let go.
    void visit() {
        optinterface();
        for (const Step& s : steps) EXPECT_TRUE(s.key == 0 && !s.check) << "a key or check left";
        steps.clear();
        pc::set_mouse(0, 0, false);
    }
};

TEST_F(Options, PageOneKeys) {
    const struct {
        const char* what;
        std::vector<int> keys; // the last one leaves
        int large, small, colour, table, row;
    } cases[] = {
        {"nothing", {esc}, 2, 5, 3, 2, 1},
        {"Up on the first row", {up, esc}, 2, 5, 3, 2, 1},
        {"Right twice", {right, right, home}, 4, 5, 3, 2, 1},
        {"Left stops at 1", {left, left, left, esc}, 1, 5, 3, 2, 1},
        {"Right stops at 6", {right, right, right, right, right, right, esc}, 6, 5, 3, 2, 1},
        {"Down, Right", {down, right, esc}, 2, 6, 3, 2, 2},
        {"Down on the second row", {down, down, left, left, left, left, left, esc}, 2, 1, 3, 2, 2},
        {"back up", {down, up, left, esc}, 1, 5, 3, 2, 1},
        {"white", {digit(8), esc}, 2, 5, 8, 15, 1},
        {"grey, then the same again", {digit(6), digit(6), esc}, 2, 5, 6, 7, 1},
        {"black", {digit(1), esc}, 2, 5, 1, 0, 1},
        {"9 and 0 are no colours", {digit(9), digit(0), esc}, 2, 5, 3, 2, 1},
        {"pink on row 2", {down, digit(2), right, esc}, 2, 6, 2, 5, 2},
        {"letters and Enter do nothing", {0x1071, pc::key::enter, 0x2064, esc}, 2, 5, 3, 2, 1},
    };
    for (const auto& c : cases) {
        std::copy(defaults, defaults + 14, data);
        screencolor = 2;
        for (int k : c.keys) steps.push_back({k});
        visit();
        EXPECT_EQ(data[0], c.large) << c.what;
        EXPECT_EQ(data[1], c.small) << c.what;
        EXPECT_EQ(data[2], c.colour) << c.what;
        EXPECT_EQ(screencolor, c.table) << c.what;
        expectpage1(c.row, c.what);
        EXPECT_TRUE(std::equal(data + 3, data + 14, defaults + 3)) << c.what;
    }
}

TEST_F(Options, TheSameColourAgainLeavesTheScreenAsItWas) {
    std::vector<int> once, twice;
    keys({digit(5)});
    check([&] { once = area(0, 0, 639, 479); });
    keys({digit(5)});
    check([&] { twice = area(0, 0, 639, 479); });
    keys({esc});
    visit();
    EXPECT_FALSE(once.empty());
    EXPECT_TRUE(once == twice);
    EXPECT_EQ(screencolor, 6);
}

TEST_F(Options, PageOneClicks) {
    const struct {
        const char* what;
        int x, y;
        int large, small, colour, row;
    } cases[] = {
        {"large back 4", 410, 50, 4, 5, 3, 1},
        {"the right edge of large back 3", 384, 95, 3, 5, 3, 1},
        {"between large backs 3 and 4", 385, 50, 2, 5, 3, 1},
        {"below the large backs", 410, 100, 2, 5, 3, 1},
        {"small back 6 selects row 2", 595, 150, 2, 6, 3, 2},
        {"small back 5 selects row 2", 530, 205, 2, 5, 3, 2},
        {"between small backs 1 and 2", 300, 150, 2, 5, 3, 1},
        {"left of the small backs", 249, 150, 2, 5, 3, 1},
        {"1) BLACK", 263, 210, 2, 5, 1, 1},
        {"4) CYAN's top left corner", 264, 250, 2, 5, 4, 1},
        {"7) BLUE", 608, 225, 2, 5, 7, 1},
        {"right of the colour labels", 612, 225, 2, 5, 3, 1},
        {"2) PINK", 150, 280, 2, 5, 2, 1},
        {"8) WHITE", 500, 250, 2, 5, 8, 1},
        {"between the colour lines", 300, 245, 2, 5, 3, 1},
    };
    mousemode();
    for (const auto& c : cases) {
        std::copy(defaults, defaults + 14, data);
        click(c.x, c.y);
        click(30, 460); // the exit icon
        visit();
        EXPECT_EQ(data[0], c.large) << c.what;
        EXPECT_EQ(data[1], c.small) << c.what;
        EXPECT_EQ(data[2], c.colour) << c.what;
        expectpage1(c.row, c.what);
    }
}

TEST_F(Options, ABackClickOnTheOtherRowMovesBothBoxes) {
    mousemode();
    keys({down});
    click(250, 150); // small back 1
    check([] { expectpage1(2, "small back 1"); });
    click(160, 5); // large back 1, from row 2
    check([] { expectpage1(1, "large back 1"); });
    keys({right}); // the keys go on from the clicked row
    keys({esc});
    visit();
    EXPECT_EQ(data[0], 2);
    EXPECT_EQ(data[1], 1);
    expectpage1(1, "after Right");
}

TEST_F(Options, PageTwoKeys) {
    const struct {
        const char* what;
        std::vector<int> keys;    // after Page Up; the last one leaves
        std::vector<int> changed; // data[3] to data[13]
        int row;
    } cases[] = {
        {"nothing", {esc}, {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 1},
        {"Up on row 1", {up, esc}, {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 1},
        {"music off", {right, esc}, {0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 1},
        {"sound off and on again", {down, right, left, esc}, {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 2},
        {"mouse off", {down, down, right, home}, {1, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 3},
        {"Left and Right on a music row",
         {down, down, down, left, right, esc},
         {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8},
         4},
        {"a digit on a switch row",
         {digit(3), down, digit(0), esc},
         {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8},
         2},
        {"piece 5 for the beginning",
         {down, down, down, digit(5), esc},
         {1, 1, 1, 5, 2, 3, 4, 5, 6, 7, 8},
         4},
        {"9 is no piece", {down, down, down, digit(9), esc}, {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 4},
        {"Down stops at 11, 0 there",
         {down, down, down, down, down, down, down, down, down, down, down, down, digit(0), esc},
         {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 0},
         11},
        {"Crazy 8's gets 8, then Solitaire 1",
         {down, down, down, down, down, down, digit(8), up, up, digit(1), esc},
         {1, 1, 1, 1, 1, 3, 8, 5, 6, 7, 8},
         5},
    };
    for (const auto& c : cases) {
        std::copy(defaults, defaults + 14, data);
        steps.push_back({pgup});
        for (int k : c.keys) steps.push_back({k});
        visit();
        EXPECT_TRUE(std::vector<int>(data + 3, data + 14) == c.changed) << c.what;
        EXPECT_TRUE(std::equal(data, data + 3, defaults)) << c.what;
        expectpage2(c.row, c.what);
        expectnumbers(c.what);
    }
}

TEST_F(Options, PageTwoClicks) {
    const struct {
        const char* what;
        int x, y;
        std::vector<int> before, after; // data[3] to data[5]
        int row;
    } cases[] = {
        {"OFF of Music", 240, 6, {1, 1, 1}, {0, 1, 1}, 1},
        {"ON of Music", 223, 34, {0, 1, 1}, {1, 1, 1}, 1},
        {"OFF of Sound", 320, 55, {1, 1, 1}, {1, 0, 1}, 2},
        {"OFF of Mouse", 280, 104, {1, 1, 1}, {1, 1, 0}, 3},
        {"ON of Mouse", 180, 76, {1, 1, 0}, {1, 1, 1}, 3},
        {"between ON and OFF", 230, 55, {1, 1, 1}, {1, 1, 1}, 1},
        {"between Music and Sound", 200, 37, {0, 0, 1}, {0, 0, 1}, 1},
        {"the part Beginning screens", 450, 230, {1, 1, 1}, {1, 1, 1}, 4},
        {"the part Game end", 620, 424, {1, 1, 1}, {1, 1, 1}, 11},
        {"the part Crazy 8's", 500, 324, {1, 1, 1}, {1, 1, 1}, 7},
        {"the gap after Crazy 8's", 500, 329, {1, 1, 1}, {1, 1, 1}, 1},
        {"left of the parts", 449, 300, {1, 1, 1}, {1, 1, 1}, 1},
    };
    mousemode();
    for (const auto& c : cases) {
        std::copy(defaults, defaults + 14, data);
        std::copy(c.before.begin(), c.before.end(), data + 3);
        steps.push_back({pgup});
        idle(3);
        click(c.x, c.y);
        steps.push_back({esc});
        visit();
        EXPECT_TRUE(std::vector<int>(data + 3, data + 6) == c.after) << c.what;
        expectpage2(c.row, c.what);
    }
}

TEST_F(Options, TheIconsTurnThePagesAndLeave) {
    mousemode();
    click(600, 460, 12); // the right arrow, held a while: page 2's exit icon lies under it
    check([] { expectpage2(1, "page 2 after the arrow"); });
    click(500, 260); // Solitaire
    click(30, 460);  // the left arrow
    check([] { expectpage1(1, "page 1 after the arrow"); });
    click(600, 460);
    check([] { expectpage2(1, "page 2 starts on row 1 again"); });
    click(600, 460); // the exit icon
    visit();
}

// The icons stand inverted at the bottom corners: page 1 the exit icon on the left and the right
// arrow on the right, page 2 the left arrow on the left and the exit icon on the right.
TEST_F(Options, TheFrameShowsTheIconsInverted) {
    auto inverted = [](int x, int y, int icon, const char* what) {
        const unsigned char* b = icons[icon];
        // Left of the idle ring in the bottom right corner.
        int x2 = std::min(x + (b[0] | b[1] << 8), 627), y2 = y + (b[2] | b[3] << 8);
        std::vector<int> shown = area(x, y, x2, y2);
        pc::put_image(x, y, b, pc::copy_put);
        std::vector<int> plain = area(x, y, x2, y2);
        for (int& c : plain) c = 15 - c;
        EXPECT_TRUE(shown == plain) << what;
    };
    check([&] {
        inverted(10, 445, 18, "page 1 exit");
        inverted(591, 445, 17, "page 1 right arrow");
    });
    keys({pgup});
    check([&] {
        inverted(10, 445, 16, "page 2 left arrow");
        inverted(591, 445, 18, "page 2 exit");
    });
    keys({esc});
    visit();
}

TEST_F(Options, PageTurnsKeepPageOnesRowAndResetPageTwos) {
    keys({down, pgup, down, down});
    check([] { expectpage2(3, "page 2, row 3"); });
    keys({pgdn});
    check([] { expectpage1(2, "page 1 keeps row 2"); });
    keys({pgup});
    check([] { expectpage2(1, "page 2 is back on row 1"); });
    keys({pgdn, right, esc});
    visit();
    EXPECT_EQ(data[1], 6);
}

TEST_F(Options, APageWaitsWithTheTableColourAtZeroAndComesBackAfterTheSaver) {
    dir.remove("source4.dat"); // the saver cannot start: the page is drawn again all the same
    keys({down, digit(5)});
    check([this] {
        EXPECT_EQ(screencolor, 0);             // while the page waits
        EXPECT_EQ(pc::get_pixel(639, 474), 1); // the idle ring in blue
        pc::set_fill_color(4);
        pc::bar(0, 0, 639, 300); // scribbled over; only a redraw clears it
        polls = 0;
    });
    idle(2500);
    check([] {
        EXPECT_EQ(pc::get_pixel(5, 5), 0);
        expectpage1(2, "after the saver");
    });
    keys({right, esc});
    visit();
    EXPECT_EQ(screencolor, 6);
    EXPECT_EQ(data[1], 6); // row 2 was still selected
}

TEST_F(Options, TheScoreboardAndTheInstructionsComeBackToPageOne) {
    mousemode();
    auto scoreboard = [] { EXPECT_EQ(pc::get_pixel(5, 5), 3) << "the scoreboard"; };
    auto pager = [] { EXPECT_EQ(pc::get_pixel(5, 5), 15) << "the instructions"; };
    auto prompt = [] { EXPECT_GT(count(70, 380, 369, 420, 15), 100) << "1) 52 Pickup"; };
    auto page1 = [] { expectpage1(2, "page 1 again"); };

    keys({down, 0x1F73}); // s
    check(prompt);
    keys({digit(2), 0x1071, esc}); // only 1 chooses
    check(prompt);
    keys({digit(1)});
    check(scoreboard);
    keys({pc::key::space});
    check(page1);
    keys({0x1769}); // i
    idle(3);
    keys({0x2F76}); // v
    check(pager);
    keys({esc});
    check(page1);
    click(500, 350); // (S)coreBoards
    check(prompt);
    click(60, 300); // left of the prompt's line
    check(prompt);
    click(369, 200);
    check(scoreboard);
    click(300, 300);
    check(page1);
    click(100, 340); // (I)nstructions
    idle(3);
    click(400, 400); // (V)iew?
    check(pager);
    click(300, 420); // the pager's exit icon
    check(page1);
    keys({esc});
    visit();
}

TEST_F(Options, AMissingCardFileEndsTheProgramWithItsMessage) {
    dir.remove("source0.dat");
    testing::internal::CaptureStdout();
    int status = -1;
    try {
        optinterface();
    } catch (const Exited& e) {
        status = e.status;
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "Missing vital files. Terminating");
    EXPECT_FALSE(pc::in_graphics());
    EXPECT_FALSE(fs::exists("kwcards.ini"));
}

// The twelve backs of the card file as stored, each without the two trailing bytes that are
// never read.
std::vector<std::string> backblocks() {
    std::vector<std::string> blocks;
    std::FILE* f = std::fopen("source0.dat", "rb");
    unsigned char* b = nullptr;
    while (f && pc::read_block(f, &b) == pc::block_ok) {
        blocks.emplace_back((const char*)b,
                            pc::block_length(b[0] | b[1] << 8, b[2] | b[3] << 8) - 2);
        std::free(b);
    }
    if (f) std::fclose(f);
    return blocks;
}

TEST_F(Options, AShortCardFileShowsTheBacksItHas) {
    std::vector<std::string> backs = backblocks();
    ASSERT_EQ(backs.size(), 12u);
    // Three whole backs and the start of a fourth.
    const std::string trailer(2, '\0');
    dir.write("source0.dat", backs[0] + trailer + backs[1] + trailer + backs[2] + trailer + "A");
    keys({esc});
    visit();
    std::string three(backs[2].size() + 2, '\0');
    pc::get_image(320, 5, 385, 95, (unsigned char*)three.data());
    EXPECT_EQ(three.substr(0, backs[2].size()), backs[2]);
    EXPECT_EQ(count(400, 5, 465, 95, 0), 66 * 91); // no back 4
    EXPECT_EQ(count(250, 115, 300, 185, 0), 51 * 71);
    EXPECT_EQ(dir.read("kwcards.ini"), "2,5,3,1,1,1,1,2,3,4,5,6,7,8,");
}

// The whole program: the title, "O", new backs and a blue table, then Crazy Eights shows them.
TEST_F(Options, TheNextGameShowsTheNewBacksAndTable) {
    pc::close_graphics();
    std::vector<std::string> backs = backblocks();
    ASSERT_EQ(backs.size(), 12u);
    const std::string& large = backs[3];
    const std::string& small = backs[9];
    keys({pc::key::space}); // the opening
    idle(20);
    keys({0x186F}); // o
    keys({right, right, down, left, digit(7), esc});
    idle(20);
    keys({digit(2)}); // Crazy Eights
    idle(400);
    steps.push_back({0, -1, -1, false, [&] {
                         std::string stock(large.size() + 2, '\0');
                         pc::get_image(245, 108, 310, 198, (unsigned char*)stock.data());
                         stock.resize(large.size());
                         EXPECT_TRUE(stock == large) << "the stock shows large back 4";
                         EXPECT_EQ(pc::get_pixel(630, 250), 9) << "the blue table";
                         throw Done{};
                     }});
    EXPECT_THROW(kwmain(), Done);
    EXPECT_EQ(dir.read("kwcards.ini"), "4,4,7,1,1,1,1,2,3,4,5,6,7,8,");
    EXPECT_TRUE(std::memcmp(icons[44], small.data(), small.size()) == 0) << "small back 4";
}

} // namespace
