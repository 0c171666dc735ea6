// The life of a program on the PC: the command line, the frontend, the input script and trace,
// the end of the program, and the hooks that in-process tests use.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace pc {

// Parses the command line and starts the frontend. Returns -1 when the program is to go on,
// otherwise the exit status to end with at once (0 --help/--version, 1 no window, 2 bad command
// line). `name` is the program's name for messages ("kwplay", "source4").
int start(int argc, char** argv, const char* name);
// The window's icon, side x side pixels of 0xAARRGGBB; set before start (the data must stay).
void set_window_icon(const std::uint32_t* argb, int side);
// Ends the program: writes "T exit STATUS" to the trace, closes the window, exits.
[[noreturn]] void exit(int status);
bool headless();

// Headless time. The virtual clock moves only here:
// - an input poll is a key test (key_waiting), a key read (read_key, con_getch, one poll for each
//   time round its wait) or mouse service 3, 5 or 6;
// - at every poll the input script's commands run in order as far as they can: `key` stops while
//   the buffer is full, `wait N` stops until N ticks have passed since it was reached;
// - a key test or key read that finds the buffer empty, while a `wait` is pending, moves the clock
//   to the start of the next tick (exactly one tick) and then goes on with the script when the
//   wait is over; mouse polls never move the clock;
// - delay_ms(ms) moves the clock by ms milliseconds (in timer cycles, exact);
// - when the script is used up and a key test or read finds the buffer empty, the run ends:
//   "NAME: input script ended" on standard error, status 3. A final `close` ends with 0.
// So `key q` then `wait 1` then `shot F` shows the screen after the program took the key and came
// back to its next empty key test. A scripted `click X Y` presses the button; it is released at
// the first poll after a mouse service 3, 5 or 6 has answered while it was down.
//
// For in-process tests: a headless machine with no script; the hook runs at every input poll
// and may push keys and mouse events; the exit handler replaces the process exit.
// Call start_for_test first: it resets the machine and forgets an earlier hook and handler.
// Without a script every key test or read that finds the buffer empty is one tick, whatever the
// hook does, so game loops go on; after a million such ticks in a row the run ends with status 3.
// The exit handler must not return (throw from it); if it does, the process ends.
// The test's machine is shared: a program it starts with run_program attaches headless, and the
// hook also runs at each of that child's polls.
void start_for_test();
void set_poll_hook(std::function<void()> hook);
void set_exit_handler(std::function<void(int)> handler);
void push_key(int code); // into the keyboard buffer (dropped when it is full)
void set_mouse(int x, int y, bool left_down);

// The picture as shown (palette applied, no cursor) as a 640 x 480 PNG. 0 ok.
int save_png(const char* path);
// A square picture of the area (x1, y1)-(x2, y2), centred and scaled to size x size pixels, with
// the pixels of palette index `clear` transparent: how the desktop icons are made. 0 ok.
int save_png_icon(const char* path, int x1, int y1, int x2, int y2, int size, int clear);
// The same picture as size x size pixels of 0xAARRGGBB (empty when the area is not one).
std::vector<std::uint32_t> icon_pixels(int x1, int y1, int x2, int y2, int size, int clear);

} // namespace pc
