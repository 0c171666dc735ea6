// 52 Pickup's screen in-process: the keyboard pointer's moves, every mouse region and overlap
// band on a known table, the stack highlight, and what the full redraw and a take leave on the
// screen.
#include <gtest/gtest.h>

#include "games/pickup52/pickup52.h"
#include "settings/settings.h"
#include "platform/pc.h"
#include "table/table.h"

namespace {

class Screen52 : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::start_for_test();
        pc::open_graphics();
        mouseon = 0;
        data[3] = 0;
        player = 1;
        setscreencolor(4); // cyan
        initcards();
        pc::seed_random(11);
        begin52();
    }
    // Every table place holds a covered card except those in `open`.
    static void table(std::initializer_list<int> open) {
        for (int p = 1; p <= 55; p++) {
            place[p].cardnum = (p - 1) % 52 + 1;
            place[p].quality = 1;
        }
        for (int p : open) place[p].quality = 0;
        pointerplace = 0;
    }
    static int click(int x, int y) {
        pc::set_mouse(x, y, true);
        int k = pickmouse();
        pc::set_mouse(x, y, false);
        return k;
    }
};

TEST_F(Screen52, PointerMoves) {
    using namespace pc::key;
    struct {
        int p, key, want;
    } cases[] = {
        // The examples of the rules.
        {15, up, 2},
        {24, up, 15},
        {36, up, 23},
        {45, up, 36},
        {3, down, 16},
        {15, down, 23},
        {24, down, 36},
        {36, down, 44},
        // Two rows at the ends of the 8-place rows, none past the edges.
        {35, up, 14},
        {42, up, 21},
        {14, down, 35},
        {21, down, 42},
        {14, up, 1},
        {21, up, 13},
        {1, down, 14},
        {13, down, 21},
        {35, down, 43},
        {42, down, 55},
        {5, up, 5},
        {50, down, 50},
        {1, left, 1},
        {2, left, 1},
        {55, right, 55},
        {54, right, 55},
        {22, up, 14},
        {34, up, 20},
        {43, up, 35},
        {55, up, 41},
        {22, down, 35},
        {34, down, 41},
        {20, down, 33},
        {20, up, 12},
    };
    for (auto& c : cases) EXPECT_EQ(movepointer52(c.p, c.key), c.want) << c.p << " " << c.key;
    // Every move stays on the table.
    for (int p = 1; p <= 55; p++)
        for (int k : {up, down, left, right}) {
            int q = movepointer52(p, k);
            EXPECT_GE(q, 1);
            EXPECT_LE(q, 55);
        }
}

TEST_F(Screen52, EveryMouseRegionAndBand) {
    struct {
        std::initializer_list<int> open;
        int x, y;
        int want;  // the key code
        int place; // pointerplace for a take
    } cases[] = {
        // Region 1: row 1, the first takeable place that spans x.
        {{1, 2}, 250, 140, 0x3920, 1},
        {{2}, 250, 140, 0x3920, 2},
        {{}, 250, 140, 0, 0},
        // Region 2: row 2 and the row-1 cards that reach over it.
        {{15}, 250, 170, 0x3920, 15},
        {{2}, 250, 170, 0x3920, 2},
        {{1}, 250, 170, 0x3920, 1},
        {{3}, 250, 170, 0, 0}, // right of 15 only past xposit + 25
        {{3}, 280, 170, 0x3920, 3},
        {{3}, 297, 170, 0x3920, 3}, // the gap after 15
        {{1}, 230, 170, 0x3920, 1}, // 14 offers 1 right of xposit + 25
        {{1}, 210, 170, 0, 0},
        {{13}, 580, 170, 0x3920, 13}, // 21 offers 13
        {{14}, 580, 170, 0, 0},
        // Region 3: row 2's lower edge, row 2 only.
        {{15}, 250, 198, 0x3920, 15},
        {{2}, 250, 198, 0, 0},
        // Region 4: row 3 and the row-2 cards over it.
        {{22}, 220, 215, 0x3920, 22},
        {{14}, 220, 215, 0x3920, 14}, // even place, left of xposit + 25
        {{15}, 250, 215, 0x3920, 15}, // even place 22, right of xposit + 29
        {{15}, 266, 215, 0x3920, 15}, // odd place 23, same x
        {{16}, 290, 215, 0, 0},
        // Region 5.
        {{23}, 250, 233, 0x3920, 23},
        {{15}, 250, 233, 0, 0},
        // Region 6: row 4 and the row-3 cards over it.
        {{36}, 250, 250, 0x3920, 36},
        {{23}, 250, 250, 0x3920, 23},
        {{22}, 250, 250, 0x3920, 22},
        {{24}, 280, 250, 0x3920, 24},
        {{24}, 297, 250, 0x3920, 24}, // the gap after 36
        {{22}, 230, 250, 0x3920, 22}, // 35 offers 22
        {{34}, 580, 250, 0x3920, 34}, // 42 offers 34
        // Region 7.
        {{36}, 250, 273, 0x3920, 36},
        // Region 8: row 5 and the row-4 cards over it.
        {{43}, 220, 290, 0x3920, 43},
        {{35}, 220, 290, 0x3920, 35}, // odd place 43, left of xposit + 25
        {{36}, 250, 290, 0x3920, 36}, // even place 44, left of xposit + 10
        {{36}, 260, 290, 0, 0},
        {{37}, 280, 290, 0x3920, 37}, // even place 44, right of xposit + 29
        // Region 9.
        {{50}, 415, 320, 0x3920, 50},
        {{39}, 415, 320, 0, 0},
        // Region 10: 14 and 35 without a test.
        {{}, 200, 215, 0x3920, 14},
        {{}, 200, 290, 0x3920, 35},
        // Region 11: 21 and 42 when takeable.
        {{21}, 600, 215, 0x3920, 21},
        {{}, 600, 215, 0, 0},
        {{42}, 600, 290, 0x3920, 42},
        // Region 13 and 14: Quit and Options; outside everything.
        {{}, 550, 20, 0x011B, 0},
        {{}, 600, 50, 0x186F, 0},
        {{}, 5, 5, 0, 0},
        {{}, 300, 400, 0, 0},
    };
    for (auto& c : cases) {
        table(c.open);
        EXPECT_EQ(click(c.x, c.y), c.want) << c.x << "," << c.y;
        EXPECT_EQ(pointerplace, c.place) << c.x << "," << c.y;
    }
    // Region 12: the active stack calls, the other one switches to it.
    table({});
    for (auto [p, x, want] :
         {std::tuple{1, 50, 0x2E63}, {2, 50, 0x4700}, {2, 130, 0x2E63}, {1, 130, 0x4900}}) {
        pan = p;
        EXPECT_EQ(click(x, 200), want) << p << " " << x;
    }
    // A button that is up is no click.
    table({15});
    pc::set_mouse(250, 170, false);
    EXPECT_EQ(pickmouse(), 0);
}

TEST_F(Screen52, PlayersQuestionByMouse) {
    for (auto [x, y, want] :
         {std::tuple{200, 400, 0x0231}, {320, 400, 0x0332}, {260, 400, 0}, {200, 430, 0}}) {
        pc::set_mouse(x, y, true);
        EXPECT_EQ(mouseopts52(), want) << x << "," << y;
        pc::set_mouse(x, y, false);
    }
    EXPECT_EQ(mouseopts52(), 0);
}

TEST_F(Screen52, TheHighlightFollowsTheActiveStack) {
    for (int players : {1, 2}) {
        player = players;
        for (int c : {7, 9, 7}) {
            side52(c);
            EXPECT_EQ(pan, c == 7 ? 1 : 2);
            EXPECT_EQ(pc::get_pixel(12, 200), c == 7 ? 15 : 3);
            EXPECT_EQ(pc::get_pixel(178, 200), c == 9 ? 15 : 3);
            EXPECT_EQ(pc::get_pixel(300, 23), players == 2 && c == 7 ? 15 : 3);
            EXPECT_EQ(pc::get_pixel(300, 105), players == 2 && c == 9 ? 15 : 3);
        }
        side52(5);
        EXPECT_EQ(pan, 1);
    }
    setscreencolor(8); // a white table: the highlight is red
    side52(9);
    EXPECT_EQ(pc::get_pixel(178, 200), 4);
}

TEST_F(Screen52, TheRedrawShowsTheStateAlone) {
    // A take redraws what lay under the card: the screen is then what a full redraw gives.
    int p = pile[52];
    pointerplace = p;
    ASSERT_EQ(space52(), 1);
    check52(-1);
    EXPECT_EQ(place[p].cardnum, 0);
    // Capture the screen as the take left it and compare it with a full redraw.
    static unsigned char before[640 * 480];
    for (int yy = 0; yy < 480; yy++)
        for (int xx = 0; xx < 640; xx++)
            before[yy * 640 + xx] = (unsigned char)pc::get_pixel(xx, yy);
    drawpickup();
    int diff = 0;
    for (int yy = 0; yy < 480; yy++)
        for (int xx = 0; xx < 640; xx++)
            if (before[yy * 640 + xx] != pc::get_pixel(xx, yy) && !(xx > 620 && yy > 460)) diff++;
    EXPECT_EQ(diff, 0);
}

} // namespace
