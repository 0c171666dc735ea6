// 52 Pickup's screen in-process: the keyboard pointer's moves, the mouse on the table and
// beside it, the stack highlight, and what the full redraw and a take leave on the
// screen.
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

#include "games/pickup52/pickup52.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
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

// A click on the table answers for the card drawn under the pointer: on every pixel where a
// free card shows it takes that card, where a covered card shows it does nothing, and so does
// the bare table. Checked for several deals, each also after some free cards were taken, against
// the table painted card by card in deal order with the area cardup is seen to cover.
TEST_F(Screen52, AClickTakesTheFreeCardDrawnUnderThePointer) {
    pc::set_fill_color(screencolor);
    pc::bar(0, 0, 639, 479);
    cardup(100, 100, 1);
    int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (pc::get_pixel(x, y) != screencolor) {
                x1 = std::min(x1, x), y1 = std::min(y1, y);
                x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
    ASSERT_EQ(x1, 100);
    ASSERT_EQ(y1, 100);
    const int w = x2 - x1, h = y2 - y1;

    static int owner[480][640];
    for (unsigned seed : {1u, 2u, 5u, 17u}) {
        initcards();
        pc::seed_random(seed);
        begin52();
        for (int round = 0; round < 3; round++) {
            for (auto& line : owner)
                for (int& o : line) o = 0;
            for (int i = 1; i <= 52; i++) {
                const placerec& q = place[pile[i]];
                if (q.cardnum == 0) continue;
                for (int y = q.yposit; y <= q.yposit + h; y++)
                    for (int x = q.xposit; x <= q.xposit + w; x++) owner[y][x] = pile[i];
            }
            int freeseen = 0, coveredseen = 0;
            for (int y = 115; y <= 355; y++)
                for (int x = 185; x <= 635; x++) {
                    int p = owner[y][x];
                    bool free = p != 0 && place[p].cardnum != 0 && place[p].quality <= 0;
                    pointerplace = 0;
                    int k = click(x, y);
                    freeseen += free;
                    coveredseen += p != 0 && !free;
                    if (k != (free ? 0x3920 : 0) || pointerplace != (free ? p : 0)) {
                        ADD_FAILURE() << "seed " << seed << ", round " << round << ": click at "
                                      << x << "," << y << " on place " << p << " gave " << k
                                      << " for place " << pointerplace;
                        return;
                    }
                }
            EXPECT_GT(freeseen, 3000);
            EXPECT_GT(coveredseen, 10000);
            // Take a few of the free cards for the next round: more free cards, and gaps.
            for (int p = 1, taken = 0; p <= 55 && taken < 6; p++)
                if (place[p].cardnum != 0 && place[p].quality <= 0) {
                    pointerplace = p;
                    recover52();
                    check52(-1);
                    taken++;
                }
        }
    }
}

// What lies beside the table: the stacks, Quit and Options, and nothing elsewhere.
TEST_F(Screen52, MouseRegionsBesideTheTable) {
    for (auto [p, x, want] :
         {std::tuple{1, 50, 0x2E63}, {2, 50, 0x4700}, {2, 130, 0x2E63}, {1, 130, 0x4900}}) {
        pan = p;
        EXPECT_EQ(click(x, 200), want) << p << " " << x;
    }
    for (auto [x, y, want] :
         {std::tuple{550, 20, 0x011B}, {600, 50, 0x186F}, {5, 5, 0}, {300, 400, 0}, {93, 200, 0}}) {
        pointerplace = 0;
        EXPECT_EQ(click(x, y), want) << x << "," << y;
        EXPECT_EQ(pointerplace, 0);
    }
    // A button that is up is no click, even on a free card.
    int p = pile[52];
    pc::set_mouse(place[p].xposit + 20, place[p].yposit + 20, false);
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

// After a take, a scored card, a call (its running value blank until the next score) and a
// call of the empty other stack, a full redraw gives the screen as it was.
TEST_F(Screen52, TheRedrawShowsWhatWasShown) {
    auto redrawdiffers = [] {
        static unsigned char before[640 * 480];
        for (int yy = 0; yy < 480; yy++)
            for (int xx = 0; xx < 640; xx++)
                before[yy * 640 + xx] = (unsigned char)pc::get_pixel(xx, yy);
        drawpickup();
        int diff = 0;
        for (int yy = 0; yy < 480; yy++)
            for (int xx = 0; xx < 640; xx++) diff += before[yy * 640 + xx] != pc::get_pixel(xx, yy);
        return diff;
    };
    auto takeone = [](int p) {
        pointerplace = p;
        EXPECT_EQ(space52(), 1);
        check52(-1);
        EXPECT_EQ(place[p].cardnum, 0);
    };
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        player = players;
        initcards();
        pc::seed_random(11);
        begin52();
        int first = pile[52];
        int firstcard = place[first].cardnum;
        takeone(first);
        EXPECT_EQ(redrawdiffers(), 0) << "after a take";
        // A free card of the same number goes on the same stack and scores.
        if (players == 2) { // back to player 1, as the turn passed
            side52(7);
            showgo52();
        }
        int second = 0;
        for (int p = 1; p <= 55 && !second; p++)
            if (takeable52(p)) second = p;
        ASSERT_NE(second, 0);
        place[second].cardnum = (firstcard + 12) % 52 + 1; // same number, next suit
        takeone(second);
        ASSERT_GT(score[1], 0);
        EXPECT_EQ(redrawdiffers(), 0) << "after a scored card";
        if (players == 2) { // back to player 1, as the turn passed
            side52(7);
            showgo52();
        }
        calltrick52();
        EXPECT_EQ(redrawdiffers(), 0) << "after a call";
        side52(9);
        if (players == 2) showgo52();
        calltrick52();
        EXPECT_EQ(redrawdiffers(), 0) << "after a call of the empty stack";
    }
}

} // namespace
