// The PC's keyboard: the key table shared by the window and the input script, the BIOS buffer,
// and the in-process test hooks with their rules of time.
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/keys.h"
#include "platform/pc.h"
#include "platform/testing.h"

using pc::keys::Mods;

// Checks how key presses become 16-bit BIOS codes and how those codes wait in a buffer to be read.
// The table tests need no running PC and compare look-ups by window key, script name and
// character. The Keyboard tests start the in-process PC first, then push codes, read them back and
// compare tick counts, since a look at an empty buffer moves the clock. The last two replace the
// exit handler with one that throws, so that the exit status can be caught.
TEST(KeyTable, WindowKeysGiveBiosCodes) {
    // The high byte is the key's scan code and the low byte its character: 0x1E61 is key 0x1E
    // typing 0x61, "a". Ctrl turns a letter into its place in the alphabet, so Ctrl+W ends in
    // 0x17, which is 23.
    const struct {
        int sdl;
        Mods mods;
        int code;
    } cases[] = {
        {'a', {}, 0x1E61},
        {'a', {.shift = true}, 0x1E41},
        {'a', {.caps = true}, 0x1E41},
        {'a', {.shift = true, .caps = true}, 0x1E61},
        {'a', {.ctrl = true}, 0x1E01},
        {'w', {.ctrl = true}, 0x1117},
        {'q', {}, 0x1071},
        {'1', {}, 0x0231},
        {'1', {.shift = true}, 0x0221}, // "!"
        {'1', {.caps = true}, 0x0231},  // Caps Lock leaves digits alone
        {'/', {.shift = true}, 0x353F}, // "?"
        {'1', {.ctrl = true}, 0},       // no code on the PC
        {SDLK_KP_7, {}, 0x4737},        // number pad as with Num Lock on
        {SDLK_KP_0, {}, 0x5230},
        {SDLK_RETURN, {}, 0x1C0D},
        {SDLK_BACKSPACE, {}, 0x0E08},
        {SDLK_TAB, {}, 0x0F09},
        {SDLK_TAB, {.shift = true}, 0x0F00},
        {SDLK_ESCAPE, {}, 0x011B},
        {SDLK_SPACE, {}, 0x3920},
        {SDLK_UP, {}, 0x4800},
        {SDLK_DOWN, {}, 0x5000},
        {SDLK_LEFT, {}, 0x4B00},
        {SDLK_RIGHT, {}, 0x4D00},
        {SDLK_HOME, {}, 0x4700},
        {SDLK_END, {}, 0x4F00},
        {SDLK_PAGEUP, {}, 0x4900},
        {SDLK_PAGEDOWN, {}, 0x5100},
        {SDLK_INSERT, {}, 0x5200},
        {SDLK_DELETE, {}, 0x5300},
        {SDLK_F1, {}, 0x3B00},
        {SDLK_F10, {}, 0x4400},
        {SDLK_F1, {.shift = true}, 0x5400},
        {SDLK_CAPSLOCK, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pc::keys::from_window(c.sdl, c.mods), c.code) << "key " << c.sdl;
}

// A name that cannot be read gives -1, where a window key without a code gives 0. Case matters for
// a single character but not for "esc" or "ctrl+", and a hex code must fit in 16 bits.
TEST(KeyTable, ScriptNamesUseTheSameTable) {
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"q", 0x1071},         {"Q", 0x1051},      {"2", 0x0332},      {"@", 0x0340},
        {" ", 0x3920},         {"Space", 0x3920},  {"esc", 0x011B},    {"Enter", 0x1C0D},
        {"Backspace", 0x0E08}, {"PgUp", 0x4900},   {"PgDn", 0x5100},   {"Home", 0x4700},
        {"F12", 0x8600},       {"KP3", 0x5133},    {"Ctrl+W", 0x1117}, {"ctrl+a", 0x1E01},
        {"Shift+Tab", 0x0F00}, {"0x011B", 0x011B}, {"0x4d00", 0x4D00}, {"", -1},
        {"Foo", -1},           {"0x", -1},         {"0x10000", -1},    {"0xZZ", -1},
        {"Ctrl+1", -1},        {"Ctrl+", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(pc::keys::from_name(c.name), c.code) << c.name;
    for (char c = 0x20; c < 0x7F; c++) {
        int code = pc::keys::from_char(c);
        ASSERT_GT(code, 0) << c;
        EXPECT_EQ(code & 0xFF, c) << c; // every printable character types itself
    }
    EXPECT_EQ(pc::keys::from_char('\n'), -1);
}

struct Keyboard : ::testing::Test {
    void SetUp() override { pc::start_for_test(); }
};

TEST_F(Keyboard, TheBufferHoldsFifteenKeysAndDropsTheSixteenth) {
    // The codes 0x1E61 to 0x1E70 all differ, so the reads show the order and that the newest key
    // is the one lost.
    for (int i = 0; i < 16; i++) pc::push_key(0x1E61 + i);
    EXPECT_TRUE(pc::key_waiting());
    EXPECT_TRUE(pc::key_waiting()); // testing takes nothing
    for (int i = 0; i < 15; i++) EXPECT_EQ(pc::read_key(), 0x1E61 + i);
    EXPECT_FALSE(pc::key_waiting());
    pc::push_key(pc::key::esc); // the ring goes round
    EXPECT_EQ(pc::read_key(), pc::key::esc);
}

TEST_F(Keyboard, EveryEmptyKeyTestIsOneTickAndMousePollsAreNone) {
    int t0 = pc::ticks();
    for (int i = 0; i < 10; i++) pc::key_waiting();
    EXPECT_EQ(pc::ticks(), t0 + 10);
    pc::push_key(pc::key::space);
    pc::key_waiting(); // a key is there: no time passes
    EXPECT_EQ(pc::ticks(), t0 + 10);
    pc::read_key();
    pc::Regs in{}, out{};
    in.x.ax = 3;
    for (int i = 0; i < 10; i++) pc::mouse_service(in, out);
    EXPECT_EQ(pc::ticks(), t0 + 10);
    // The part of a tick is dropped: 10 + 18 = 28.
    pc::delay_ms(1000); // 18.2 ticks
    EXPECT_EQ(pc::ticks(), t0 + 28);
}

TEST_F(Keyboard, ThePollHookFeedsAWaitingRead) {
    int polls = 0;
    // The hook runs before the buffer is looked at, so the fifth poll finds the key it has just
    // pushed and costs no tick.
    pc::set_poll_hook([&] {
        if (++polls == 5) pc::push_key(pc::key::enter);
    });
    int t0 = pc::ticks();
    EXPECT_EQ(pc::read_key(), pc::key::enter);
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(pc::ticks(), t0 + 4); // four polls found nothing
    pc::push_key(pc::key::up);
    pc::push_key(0x1071);
    // One call uses up the whole key: the arrow gives its low byte 0, and its scan code does not
    // follow as a second result.
    EXPECT_EQ(pc::con_getch(), 0); // no character
    EXPECT_EQ(pc::con_getch(), 'q');
}

TEST_F(Keyboard, TheExitHandlerReplacesTheProcessExit) {
    pc::set_exit_handler([](int status) { throw std::runtime_error(std::to_string(status)); });
    try {
        pc::exit(5);
        FAIL() << "exit returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "5");
    }
}

// With no key pushed and no hook set here, the read leaves through the exit handler with status 3
// instead of hanging.
TEST_F(Keyboard, AReadThatNeverGetsAKeyEndsTheTest) {
    pc::set_exit_handler([](int status) { throw std::runtime_error(std::to_string(status)); });
    try {
        pc::read_key();
        FAIL() << "read_key returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "3");
    }
}
