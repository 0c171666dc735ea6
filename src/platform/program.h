// The life of a program on the PC: the command line, the frontend, the input script and trace,
// the end of the program, and the hooks that in-process tests use.
#pragma once
#include <functional>

namespace pc {

// Parses the command line and starts the frontend. Returns -1 when the program is to go on,
// otherwise the exit status to end with at once (0 --help/--version, 1 no window, 2 bad command
// line). `name` is the program's name for messages ("kwplay", "source4").
int start(int argc, char** argv, const char* name);
// Ends the program: writes "T exit STATUS" to the trace, closes the window, exits.
[[noreturn]] void exit(int status);
bool headless();

// For in-process tests: a headless machine with no script; the hook runs at every input poll
// and may push keys and mouse events; the exit handler replaces the process exit.
void start_for_test();
void set_poll_hook(std::function<void()> hook);
void set_exit_handler(std::function<void(int)> handler);
void push_key(int code); // into the keyboard buffer (dropped when it is full)
void set_mouse(int x, int y, bool left_down);

// The picture as shown (palette applied, no cursor) as a 640 x 480 PNG. 0 ok.
int save_png(const char* path);

} // namespace pc
