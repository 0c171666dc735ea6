// Mouse set-up, the click poll, the wait for the button to come up, the options round-trip and
// the common wait for the space bar or a click, run in-process on a test machine whose hook plays
// the player poll by poll.
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/table.h"

namespace {

int polls;
int redraws;
void redraw() {
    redraws++;
}

class Wait : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::start_for_test();
        polls = 0;
        redraws = 0;
        data[3] = 1; // music on
        data[5] = 1; // mouse switch on
        mouse();
        ASSERT_EQ(mouseon, 1);
    }
    void TearDown() override {
        pc::set_poll_hook(nullptr);
        tunes(0);
    }
    // Runs the hook with the number of the poll (from 1) at every input poll.
    void every(std::function<void(int)> f) {
        pc::set_poll_hook([f] { f(++polls); });
    }
    bool keywaiting() { return pc::machine().key_head != pc::machine().key_tail; }
};

} // namespace

TEST_F(Wait, MouseSetUpShapesTheCursorAndKeepsItOffTheEdges) {
    EXPECT_EQ(0, std::memcmp(pc::machine().cursor_masks, arrow1, sizeof arrow1));
    pc::set_mouse(639, 479, false);
    mousecall(3);
    EXPECT_EQ(out.x.cx, 620);
    EXPECT_EQ(out.x.dx, 460);
}

TEST_F(Wait, KeyboardModeWhenTheSwitchIsOffOrNoDriverAnswers) {
    data[5] = 0;
    mouse();
    EXPECT_EQ(mouseon, 0);
    data[5] = 2; // only exactly 1 counts as on
    mouse();
    EXPECT_EQ(mouseon, 0);
    data[5] = 1;
    pc::machine().mouse_present = 0;
    mouse();
    EXPECT_EQ(mouseon, 0);
}

TEST_F(Wait, CenterCursorShowsACursorHiddenTwice) {
    mousecall(1); // after the reset the cursor is hidden; a screen shows it
    mousecall(2);
    mousecall(2);
    pc::set_mouse(10, 10, false);
    centercursor();
    EXPECT_EQ(pc::machine().cursor_level, 0);
    mousecall(3);
    EXPECT_EQ(out.x.cx, 315);
    EXPECT_EQ(out.x.dx, 235);
}

// A button still down from an earlier click has to be let go and pressed again.
TEST_F(Wait, AHeldButtonMustBeReleasedFirst) {
    pc::set_mouse(200, 200, true);
    int ended = 0;
    every([&](int n) {
        if (n == 30) pc::set_mouse(200, 200, false);
        if (n == 60) pc::set_mouse(200, 200, true);
        ended = n;
    });
    wait4click(1, 0, nullptr, 0);
    EXPECT_GE(ended, 60);
}

// Enter, letters and Esc are read and thrown away; only the space bar ends the wait, with or
// without the mouse.
TEST_F(Wait, OnlyTheSpaceBarEndsItAmongTheKeys) {
    for (int withmouse : {1, 0}) {
        SCOPED_TRACE(withmouse ? "mouse mode" : "keyboard mode");
        mouseon = withmouse;
        polls = 0;
        int ended = 0;
        every([&](int n) {
            if (n == 5)
                for (int k : {pc::key::enter, 0x1E61, 0x1E41, pc::key::esc, 0x1071})
                    pc::push_key(k);
            if (n == 50) pc::push_key(pc::key::space);
            ended = n;
        });
        EXPECT_EQ(wait4click(1, 0, nullptr, 0), 1u);
        EXPECT_GE(ended, 50);
        EXPECT_FALSE(keywaiting());
    }
}

TEST_F(Wait, AClickEndsIt) {
    every([&](int n) {
        if (n == 10) pc::set_mouse(100, 120, true);
    });
    wait4click(1, 0, nullptr, 0);
    EXPECT_LE(polls, 12); // the next button query sees it, then the key test of that pass
}

// The music flag: 1 means no music at all; 0 steps the piece, and the result says whether it
// has ended. The wait never silences a note itself.
TEST_F(Wait, MusicFlagPassesThrough) {
    struct Case {
        unsigned temp;
        int after_ticks; // when the space bar comes
        unsigned result;
        bool sounding_after;
    } cases[] = {
        {1, 300, 1, false}, // never calls tunes
        {0, 20, 0, true},   // piece 4 still playing: its note goes on sounding
        {0, 300, 1, false}, // piece 4 (134 ticks) ended during the wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after_ticks);
        tunes(0);
        std::int32_t t0 = pc::ticks();
        bool sounded = false, pressed = false;
        every([&](int) {
            sounded = sounded || pc::machine().tone_hz != 0;
            if (!pressed && pc::ticks() - t0 == c.after_ticks) {
                pc::push_key(pc::key::space);
                pressed = true;
            }
        });
        EXPECT_EQ(wait4click(c.temp, 4, nullptr, 0), c.result);
        EXPECT_EQ(sounded, c.temp == 0);
        EXPECT_EQ(pc::machine().tone_hz != 0, c.sounding_after);
    }
}

// With the idle watch on, a long idle time runs the saver (here there is no source4.dat, which
// counts the same), redraws and waits on; with it off the saver never comes.
TEST_F(Wait, IdleWatchOnlyWhenAskedFor) {
    for (unsigned callfcn : {1u, 0u}) {
        SCOPED_TRACE(callfcn);
        redraws = 0;
        std::int32_t t0 = pc::ticks();
        bool pressed = false;
        every([&](int) {
            if (!pressed && pc::ticks() - t0 == 5000) {
                pc::push_key(pc::key::space);
                pressed = true;
            }
        });
        wait4click(1, 0, redraw, callfcn);
        EXPECT_EQ(redraws, callfcn == 1 ? 2 : 0);
    }
}

// The wait for the button to come up asks about the button alone, steps the music after every
// look and ends at the first look that finds the button up; a key waiting meanwhile stays.
TEST_F(Wait, ButtonUpLooksAtTheButtonUntilItIsUp) {
    for (int upat : {1, 25}) {
        SCOPED_TRACE(upat);
        polls = 0;
        pc::set_mouse(50, 60, true);
        pc::push_key(pc::key::space);
        every([&](int n) {
            if (n == upat) pc::set_mouse(50, 60, false);
        });
        int steps = 0;
        buttonup([&] { steps++; });
        EXPECT_EQ(polls, upat);
        EXPECT_EQ(steps, upat);
        EXPECT_EQ(pc::machine().buttons & 1, 0u);
        EXPECT_TRUE(keywaiting());
        pc::read_key();
    }
}

// The click poll shows the cursor and, while the button is down, answers where it went down
// (not where the cursor is now); the idle watch starts again without a redraw.
TEST_F(Wait, ClickPollAnswersWhereTheButtonWentDown) {
    int x = -1, y = -1;
    EXPECT_EQ(clickpoll(redraw, x, y), 0);
    EXPECT_EQ(pc::machine().cursor_level, 0);
    EXPECT_EQ(x, -1);
    pc::set_mouse(100, 120, true);
    pc::set_mouse(300, 310, true);
    EXPECT_EQ(clickpoll(redraw, x, y), 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 120);
    pc::set_mouse(300, 310, false);
    EXPECT_EQ(clickpoll(redraw, x, y), 0);
    EXPECT_EQ(redraws, 0);
}

// The options from a table: the music is off and the cursor hidden while the pages run, and the
// backs chosen there are loaded before the table is drawn again.
TEST_F(Wait, TableOptionsLoadTheChosenBacksBeforeTheRedraw) {
    static std::vector<unsigned char> before;
    static int pagesran, cursorinpages, toneinpages;
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(KW_GAME_DIR);
    data[0] = 2;
    loadcrds();
    // The whole block: width - 1 and height - 1, then four planes of each row.
    const unsigned char* b = icons[43];
    const int w = (b[0] | b[1] << 8) + 1, h = (b[2] | b[3] << 8) + 1;
    before.assign(b, b + 4 + 4 * ((w + 7) / 8) * h);
    pagesran = 0;
    mouseshow();
    tunes(4);
    ASSERT_NE(pc::machine().tone_hz, 0);
    tableoptions(
        [] {
            pagesran = 1;
            cursorinpages = pc::machine().cursor_level;
            toneinpages = pc::machine().tone_hz;
            data[0] = 6; // another large back
        },
        [] {
            redraws++;
            EXPECT_EQ(pagesran, 1);
            EXPECT_NE(std::memcmp(icons[43], before.data(), before.size()), 0);
        });
    EXPECT_EQ(redraws, 1);
    EXPECT_LT(cursorinpages, 0);
    EXPECT_EQ(toneinpages, 0);
    data[0] = 2;
    loadcrds();
    std::filesystem::current_path(old);
}
