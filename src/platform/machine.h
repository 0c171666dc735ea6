// The machine's state in one plain block: what the games' programs share (screen, palette,
// keyboard buffer, mouse, speaker, clock, console). kwplay creates it in shared memory and a
// child program attaches to it. Platform-internal: game code never includes this.
#pragma once
#include <cstdint>
#include <semaphore.h>

namespace pc {

struct Machine {
    std::uint32_t magic;   // machine_magic once set up
    std::uint32_t version; // layout version, so a child refuses a block it does not know

    // Screen: one palette index (0-15) a pixel, 6-bit EGA values in the palette.
    std::uint8_t frame[480][640];
    std::uint8_t palette[16];
    std::uint8_t graphics; // 1 in graphics mode, 0 on the text console
    std::uint32_t changes; // bumped by every change of a pixel or the palette

    // Console: the 80 x 25 text screen.
    char console[25][80];
    std::int32_t con_row, con_col;
    std::uint8_t con_line_open; // the console's copy on standard output ends inside a line

    // BIOS keyboard: 15 codes in a ring of 16.
    std::uint16_t keys[16];
    std::uint32_t key_head, key_tail;

    // Mouse driver.
    std::uint8_t mouse_present;
    std::int32_t mouse_x, mouse_y;
    std::uint32_t buttons; // bit 0 left, bit 1 right, bit 2 middle
    std::int32_t press_x, press_y, press_count, release_count;
    std::int32_t cursor_level; // 0 visible, below 0 hidden
    std::int32_t min_x, max_x, min_y, max_y;
    std::int32_t hot_x, hot_y;
    std::uint16_t cursor_masks[32];

    // Speaker.
    std::int32_t tone_hz; // 0 silent

    // Clock.
    std::int32_t tick_count;

    // Between the two programs.
    std::uint8_t child_running;
    std::uint8_t close_requested; // the window was closed: every program ends

    // Added by the PC's runtime (input, clock, programs).
    std::uint8_t headless; // the frontend of the program that made the block
    std::uint8_t has_seed; // --seed given: every seeding uses `seed`
    std::uint32_t seed;
    std::uint64_t virtual_cycles; // headless clock in timer cycles (1193182 a second)
    std::int64_t epoch_ns;        // CLOCK_MONOTONIC at tick 0 (windowed clock)
    std::int32_t release_x, release_y;
    std::uint8_t asked_while_down; // a driver query saw the button down (ends a scripted click)
    std::uint8_t click_held;       // the scripted click still holds the button
    std::uint8_t muted;
    std::int32_t volume;        // 0-100
    std::uint32_t input_serial; // bumped by every key or press the frontend delivers
    // A headless child's input polls are served by the parent, one at a time.
    sem_t poll_request, poll_reply;
    std::int32_t poll_kind;
    std::int32_t trace_fd; // the parent's trace file, inherited (-1 none)
    // The framebuffer's changed columns of each row since the window last showed it: the first
    // column in the low 16 bits, one past the last in the high 16 bits, 0 when the row is as
    // shown. Drawing (either program) widens them, the window takes them; see draw_state.h.
    std::uint32_t dirty_rows[480];
    // A windowed child posts this when it changed the picture or ends, so its parent sleeps.
    sem_t child_signal;
};

inline constexpr std::uint32_t machine_magic = 0x4B574350; // "KWCP"

Machine& machine();

} // namespace pc
