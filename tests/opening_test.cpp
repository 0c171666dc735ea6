// The opening title card: what it draws, the palette phases pass by pass, how a key or the left
// button ends it, its music, and a missing or damaged picture, in process and as headless runs.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "opening/opening.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "support/run.h"
#include "support/screen_suite.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

const int green = 2;

// The pixels of an image block as put on the screen.
std::vector<int> blockpixels(const unsigned char* block, int& w, int& h) {
    w = (block[0] | block[1] << 8) + 1;
    h = (block[2] | block[3] << 8) + 1;
    pc::set_fill_color(0);
    pc::bar(0, 0, 639, 479);
    pc::put_image(0, 0, block, pc::copy_put);
    std::vector<int> px;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) px.push_back(pc::get_pixel(x, y));
    return px;
}

class Opening : public kwtest::ScreenSuite {
  protected:
    int polls = 0;
    std::vector<std::vector<std::uint8_t>> palettes; // at each poll
    std::vector<int> screen;                         // the screen at the first poll

    void SetUp() override {
        pc::set_poll_hook(nullptr);
        while (pc::key_waiting()) pc::read_key();
        pc::set_mouse(0, 0, false);
        pc::open_graphics();
        pc::seed_random(7);
        mouseon = 0;
        data[3] = 1;
        data[6] = 1;
    }
    void TearDown() override {
        pc::set_poll_hook(nullptr);
        pc::set_mouse(0, 0, false);
    }
    // Mouse mode as the start-up sets it, with the mouse switch on.
    static void mousemode() {
        data[5] = 1;
        mouse();
        ASSERT_EQ(mouseon, 1);
    }
    // Runs the opening; act(poll) at every poll gives the input that should end it.
    template <class F> void run(F act) {
        pc::set_poll_hook([this, act] {
            polls++;
            if (polls > 1000) throw std::runtime_error("the opening did not end");
            const std::uint8_t* p = pc::current_palette();
            palettes.emplace_back(p, p + 16);
            if (polls == 1)
                for (int y = 0; y < 480; y++)
                    for (int x = 0; x < 640; x++) screen.push_back(pc::get_pixel(x, y));
            act(polls);
        });
        EXPECT_NO_THROW(opening());
        pc::set_poll_hook(nullptr);
    }
    int at(int x, int y) const { return screen[y * 640 + x]; }
    int pixels(int x1, int y1, int x2, int y2, int c) const {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += at(x, y) == c;
        return n;
    }
    // Pixels of the block at (x, y) of the screen seen that differ from the block, leaving out
    // those that `skip` names.
    template <class S> int unlike(const unsigned char* block, int x0, int y0, S skip) const {
        int w, h;
        std::vector<int> px = blockpixels(block, w, h);
        int n = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (!skip(x0 + x, y0 + y)) n += px[y * w + x] != at(x0 + x, y0 + y);
        return n;
    }
};

} // namespace

TEST_F(Opening, TheTitleCardAndItsPalettePhasesUntilAKey) {
    // Keyboard mode: a held button means nothing, only the key at pass 9 ends the opening.
    run([](int poll) {
        if (poll == 2) pc::set_mouse(300, 300, true);
        if (poll == 9) pc::push_key(pc::key::space);
    });
    ASSERT_EQ(polls, 9);
    ASSERT_EQ(screen.size(), 640u * 480u);

    // The end: the standard palette, a cleared screen, and the key left for the title screen.
    const std::uint8_t* shown = pc::current_palette();
    EXPECT_EQ(std::vector<std::uint8_t>(shown, shown + 16),
              std::vector<std::uint8_t>(pc::standard_palette(), pc::standard_palette() + 16));
    int lit = 0;
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) lit += pc::get_pixel(x, y) != 0;
    EXPECT_EQ(lit, 0);
    ASSERT_TRUE(pc::key_waiting());
    EXPECT_EQ(pc::read_key(), pc::key::space);

    // Entries 9 to 12 run through the four phases; red and blue change places every two passes.
    const int phases[4][4] = {
        {58, 62, 63, 57}, {62, 63, 57, 58}, {63, 57, 58, 62}, {57, 58, 62, 63}};
    for (int n = 1; n <= 9; n++) {
        const std::vector<std::uint8_t>& p = palettes[n - 1];
        for (int e = 0; e < 4; e++) EXPECT_EQ(p[9 + e], phases[(n - 1) % 4][e]) << "pass " << n;
        bool swapped = n % 4 <= 1;
        EXPECT_EQ(p[1], swapped ? 4 : 1) << "pass " << n;
        EXPECT_EQ(p[4], swapped ? 1 : 4) << "pass " << n;
        EXPECT_EQ(p[15], 2);
        EXPECT_EQ(p[5], 1);
        EXPECT_EQ(p[6], 63);
    }

    // The picture inside the red circle, the circle drawn over it.
    std::FILE* f = std::fopen("source3.dat", "rb");
    ASSERT_NE(f, nullptr);
    unsigned char* pic = nullptr;
    ASSERT_EQ(pc::read_block(f, &pic), pc::block_ok);
    std::fclose(f);
    auto onring = [](int x, int y) {
        int d = (x - 320) * (x - 320) + (y - 245) * (y - 245);
        return d >= 98 * 98 && d <= 102 * 102;
    };
    EXPECT_EQ(unlike(pic, 235, 170, onring), 0);
    std::free(pic);
    for (auto [x, y] : {std::pair{320, 145}, {320, 345}, {220, 245}, {420, 245}})
        EXPECT_EQ(at(x, y), 4);
    EXPECT_EQ(at(320, 150), green);
    EXPECT_EQ(at(150, 300), green);

    // Suit columns: clubs, diamonds, spades, hearts, twice, on both sides.
    const int suits[4] = {0, 1, 3, 2};
    auto none = [](int, int) { return false; };
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(unlike(icons[suits[k % 4]], 1, 10 + 60 * k, none), 0) << k;
        EXPECT_EQ(unlike(icons[suits[k % 4]], 600, 10 + 60 * k, none), 0) << k;
    }

    // Stripes: each line one colour of 0 to 14, green between them, not all the same.
    std::set<int> colours;
    for (int x = 47; x <= 587; x += 10) {
        int upper = at(x, 0), bottom = at(x, 479);
        EXPECT_LE(upper, 14);
        EXPECT_LE(bottom, 14);
        EXPECT_EQ(pixels(x, 0, x, 40, upper), 41) << x;
        EXPECT_EQ(pixels(x, 445, x, 479, bottom), 35) << x;
        EXPECT_EQ(at(x + 5, 20), green);
        colours.insert(upper);
        colours.insert(bottom);
    }
    EXPECT_GT(colours.size(), 5u);

    // The name: letter i in colour 9, 12, 11, 10 by i mod 4, each over a black shadow.
    pc::set_text_style(pc::triplex_font, 9);
    const int cycle[4] = {9, 12, 11, 10};
    const char* const lines[2] = {"Kettlewick", "Card Games"};
    const int ys[2] = {30, 340};
    for (int l = 0; l < 2; l++) {
        int x = 50;
        for (int i = 0; lines[l][i]; i++) {
            char letter[2] = {lines[l][i], 0};
            int w = pc::text_width(letter);
            if (letter[0] != ' ') {
                std::map<int, int> seen;
                for (int c : cycle) seen[c] = pixels(x, ys[l], x + w - 1, ys[l] + 100, c);
                for (int c : cycle) {
                    if (c == cycle[i % 4]) continue;
                    EXPECT_GT(seen[cycle[i % 4]], 3 * seen[c]) << letter;
                }
            }
            x += w;
        }
    }
    EXPECT_GT(pixels(47, 50, 560, 125, 0), 300);

    // The credits line and the prompt; no "OR CLICK MOUSE" without a mouse.
    EXPECT_GT(pixels(60, 130, 540, 137, 0), 200);
    EXPECT_GT(pixels(43, 200, 215, 228, 0), 200);
    EXPECT_EQ(pixels(430, 195, 599, 230, 0), 0);
}

TEST_F(Opening, WithAMouseTheLeftButtonEndsItAndTheClickIsMentioned) {
    mousemode();
    // Two polls a pass: the key test, then the button's release information.
    run([](int poll) {
        if (poll == 9) pc::set_mouse(300, 300, true);
    });
    EXPECT_EQ(polls, 10);
    EXPECT_GT(pixels(430, 195, 599, 230, 0), 200);
    EXPECT_FALSE(pc::key_waiting());
}

namespace {

const std::string toend = "wait 3\nkey q\nwait 2\nkey Space\n";

} // namespace

TEST(OpeningRun, AMissingOrDamagedPictureEndsTheProgram) {
    const struct {
        const char* what;
        const char* contents; // nullptr: no file
        size_t size;
    } cases[] = {
        {"missing", nullptr, 0},
        {"empty", "", 0},
        {"a block cut short", "\xaa\x00\x96\x00\x01\x02\x03", 7},
        {"a block larger than the screen", "\xff\x7f\xff\x7f\x00\x00\x00\x00", 8},
    };
    for (const auto& c : cases) {
        kwtest::GameDir dir;
        if (c.contents)
            dir.write("source3.dat", std::string(c.contents, c.size));
        else
            dir.remove("source3.dat");
        auto r = kwtest::run(dir, "key Space\n");
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_NE(r.out.find("Missing necessary files in opening"), std::string::npos)
            << c.what << r.out;
        EXPECT_TRUE(kwtest::trace_lines(r.trace, "sound").empty()) << c.what;
    }
}

TEST(OpeningRun, TheBeginningMusicPlaysUnlessSwitchedOff) {
    kwtest::GameDir dir;
    auto r = kwtest::run(dir, "wait 20\nshot opening.png\nkey Space\n" + toend);
    EXPECT_EQ(r.status, 0) << r.err;
    auto notes = kwtest::trace_lines(r.trace, "sound");
    ASSERT_GE(notes.size(), 3u);
    // Piece 1, the default for the beginning screens, starts 247, 294, 247, two ticks each.
    EXPECT_EQ(notes[0], "0 sound 247");
    EXPECT_EQ(notes[1], "3 sound 294");
    EXPECT_EQ(notes[2], "6 sound 247");
    kwtest::keep_shot(dir, "opening.png", "opening.png");

    // Silent with the music switched off, or with no piece for the beginning screens; the
    // first of these runs without a mouse, so its picture lacks "OR CLICK MOUSE".
    const char* const silent[2] = {"2\n5\n3\n0\n1\n1\n1\n2\n3\n4\n5\n6\n7\n8\n",
                                   "2\n5\n3\n1\n1\n1\n0\n2\n3\n4\n5\n6\n7\n8\n"};
    for (const char* settings : silent) {
        kwtest::GameDir quiet;
        quiet.write("kwcards.ini", settings);
        bool first = settings == silent[0];
        r = kwtest::run(quiet, "wait 5\nshot opening.png\nkey Space\n" + toend,
                        first ? std::vector<std::string>{"--no-mouse"}
                              : std::vector<std::string>{});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(kwtest::trace_lines(r.trace, "sound").empty()) << settings;
        if (!first) continue;
        EXPECT_NE(quiet.read("opening.png"), dir.read("opening.png"));
        kwtest::keep_shot(quiet, "opening.png", "opening-nomouse.png");
    }
}

TEST(OpeningRun, AKeyThatEndsItActsOnTheTitleScreen) {
    // "2" during the opening starts Crazy Eights just as "2" on the title does.
    kwtest::GameDir during, after, title, twice;
    auto r = kwtest::run(during, "wait 10\nkey 2\nwait 5\nshot game.png\n", {"--seed=3"});
    EXPECT_EQ(r.status, 3) << r.err;
    r = kwtest::run(after, "wait 10\nkey Space\nwait 3\nkey 2\nwait 5\nshot game.png\n",
                    {"--seed=3"});
    EXPECT_EQ(r.status, 3) << r.err;
    ASSERT_FALSE(during.read("game.png").empty());
    EXPECT_EQ(during.read("game.png"), after.read("game.png"));

    // The space bar ends it and the title screen takes it without a word.
    r = kwtest::run(title, "wait 10\nkey Space\nwait 3\nshot title.png\n" + toend, {"--seed=3"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = kwtest::run(twice,
                    "wait 10\nkey Space\nwait 3\nkey Space\nwait 3\nshot title.png\n" + toend,
                    {"--seed=3"});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(title.read("title.png").empty());
    EXPECT_EQ(title.read("title.png"), twice.read("title.png"));
    EXPECT_NE(title.read("title.png"), during.read("game.png"));
}
