// The life of a program on the PC: the command line, the frontend, the input script and trace,
// and the end of the program. The hooks of in-process tests are in testing.h, screenshots in
// png.h.
#pragma once
#include <cstdint>

namespace pc {

// Parses the command line and starts the frontend. Returns -1 when the program is to go on,
// otherwise the exit status to end with at once (0 --help/--version, 1 no window, 2 bad command
// line). `name` is the program's name for messages ("kwplay", "source4"). With `game_dir` the
// program goes on in the game's folder (paths.h, enter_game_dir) once the script and the trace
// are open, so that the window's remembered size is the folder's, as every other file is.
int start(int argc, char** argv, const char* name, bool game_dir = false);
// The window's icon, side x side pixels of 0xAARRGGBB; set before start (the data must stay).
void set_window_icon(const std::uint32_t* argb, int side);
// Ends the program: writes "T exit STATUS" to the trace, closes the window, exits.
[[noreturn]] void exit(int status);
// A function of the game's called once, in the main loop, when the program is ended from outside
// while it runs: the window's close button, the script's close, SIGTERM or SIGHUP (seen at the
// next input poll), with `ending` true. In the web page also whenever the page is hidden or left,
// with `ending` false: the page may come back and go on (and the function be called again), or be
// ended with no other word. Never for the game's own end nor at the end of an input script. One
// at a time: a new one replaces the last; nullptr takes it away.
void at_end(void (*fn)(bool ending));
bool headless();

} // namespace pc
