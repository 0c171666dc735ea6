// The windowed clock's wake-ups: a poll sleeps until the tick the program said it needs after
// reading the clock, the next tick when a reading said nothing, and for input alone when it did
// not read the clock; the idle watch and the music player say theirs. Headless time is as before.
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "sound/sound.h"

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

} // namespace
