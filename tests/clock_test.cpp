// The windowed clock's wake-ups: a poll sleeps until the tick the program said it needs after
// reading the clock, the next tick when a reading said nothing, and for input alone when it did
// not read the clock; the idle watch and the music player say theirs, and each game's table left
// alone reads it only to say when it is due. Headless time is as before.
#include <climits>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "support/run.h"

namespace {

struct WindowClock : ::testing::Test {
    std::uint8_t was_headless = 0;
    void SetUp() override {
        pc::start_for_test();
        pc::Machine& m = pc::machine();
        was_headless = m.headless;
        m.headless = 0; // the clock of a window: real time
        pc::rt::clock_forget_reads();
    }
    void TearDown() override {
        pc::rt::clock_forget_reads();
        pc::machine().headless = was_headless;
    }
    // When the tick `t` begins, t being a value of pc::ticks().
    static std::int64_t start_of(std::int32_t t) { return pc::rt::tick_start_ns(t); }
};

TEST_F(WindowClock, APollWakesWhenTheReadingsSayTheyAreDue) {
    using pc::rt::clock_wake_ns;
    EXPECT_EQ(clock_wake_ns(), INT64_MAX) << "no reading: input alone";

    std::int32_t now = pc::ticks();
    pc::due_at(now + 50);
    std::int32_t other = pc::ticks();
    pc::due_at(other + 20);
    EXPECT_EQ(clock_wake_ns(), start_of(other + 20)) << "the earlier of two";

    pc::rt::clock_forget_reads();
    EXPECT_EQ(clock_wake_ns(), INT64_MAX) << "a poll forgets them";

    // A reading that says nothing, before or after one that does, wakes at the next tick.
    for (bool bare_first : {true, false}) {
        pc::rt::clock_forget_reads();
        if (bare_first) pc::ticks();
        pc::due_at(pc::ticks() + 500);
        if (!bare_first) pc::ticks();
        std::int64_t wake = clock_wake_ns();
        EXPECT_LE(wake, start_of(pc::ticks() + 1)) << bare_first;
        EXPECT_LT(wake, start_of(now + 500)) << bare_first;
    }

    pc::rt::clock_forget_reads();
    pc::due_at(pc::ticks() - 3);
    EXPECT_EQ(clock_wake_ns(), 0) << "already due: no sleep";
}

TEST_F(WindowClock, TheIdleWatchAndTheMusicSayWhenTheyAreDue) {
    // The saver is due 2401 ticks after the last restart of the watch, also at a later test.
    scrsaver(0, nullptr);
    std::int32_t restart = pc::ticks();
    pc::rt::clock_forget_reads();
    scrsaver(1, nullptr);
    std::int64_t wake = pc::rt::clock_wake_ns();
    EXPECT_GE(wake, start_of(restart + 2400));
    EXPECT_LE(wake, start_of(restart + 2402));

    // The music's next step once the sounding note has had its full length: piece 1 begins
    // with notes of 2 ticks.
    data[3] = 1;
    tunes(0);
    std::int32_t begun = pc::ticks();
    pc::rt::clock_forget_reads(); // the test's own reading said nothing
    tunes(1);
    wake = pc::rt::clock_wake_ns();
    EXPECT_GE(wake, start_of(begun + 3));
    EXPECT_LE(wake, start_of(begun + 4));
    tunes(0);
}

TEST(HeadlessClock, SayingWhenSomethingIsDueLeavesTheVirtualClockAlone) {
    pc::start_for_test();
    pc::Machine& m = pc::machine();
    ASSERT_TRUE(m.headless);
    std::uint64_t before = m.virtual_cycles;
    pc::due_at(pc::ticks() + 1000);
    scrsaver(1, nullptr);
    EXPECT_EQ(m.virtual_cycles, before);
}

// Each game's table waiting for the player, silent: every reading of the clock says when it is
// due, so a window sleeps until then. Only Solitaire's scoring clock is due within a second (a
// second is 18.2 ticks); the other tables wait for the idle watch's saver, minutes away.
TEST(TablesLeftAlone, ReadTheClockOnlyToSayWhenItIsDue) {
    struct Table {
        const char* name;
        int game, then; // the title's key and the game's first question's answer (0: none)
        bool clock;
    } tables[] = {
        {"52 Pickup", 0x0231, 0x0231, false},  {"Crazy Eights", 0x0332, 0, false},
        {"Thirty-one", 0x0433, 0x0332, false}, {"Matching", 0x0534, 0x0231, false},
        {"Solitaire", 0x0635, 0x316E, false},  {"Solitaire scoring", 0x0635, 0x1F73, true},
        {"Blackjack", 0x0736, 0x0231, false},
    };
    struct Done {};
    for (const Table& t : tables) {
        kwtest::GameDir dir;
        dir.write("kwcards.ini", "2,5,3,0,1,1,1,2,3,4,5,6,7,8,"); // no music
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        pc::start_for_test();
        int n = 0, checked = 0, clocked = 0;
        pc::set_poll_hook([&] {
            n++;
            if (n == 1) pc::push_key(pc::key::space); // ends the opening
            if (n == 200) pc::push_key(t.game);
            if (n == 300 && t.then != 0) pc::push_key(t.then);
            if (n > 600) {
                const pc::rt::ClockReadings r = pc::rt::clock_readings();
                EXPECT_FALSE(r.unsaid) << t.name << " at poll " << n;
                std::int32_t ahead = r.due - pc::ticks();
                if (r.have_due) {
                    EXPECT_GE(ahead, 1) << t.name << " at poll " << n;
                    if (ahead <= 19) clocked++;
                }
                checked++;
            }
            pc::rt::clock_forget_reads(); // headless polls keep them: the next poll's afresh
            if (n == 700 || HasFailure()) throw Done{};
        });
        EXPECT_THROW(kwmain(), Done);
        pc::set_poll_hook(nullptr);
        std::filesystem::current_path(old);
        EXPECT_GT(checked, 0) << t.name;
        // Polls with no reading between them may come (the mouse's): the clock's come too.
        if (t.clock)
            EXPECT_GT(clocked, 0) << t.name;
        else
            EXPECT_EQ(clocked, 0) << t.name;
        if (HasFailure()) break;
    }
}

} // namespace
