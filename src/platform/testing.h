// The PC for in-process tests: a headless machine driven by hooks instead of an input script.
#pragma once
#include <functional>

namespace pc {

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

} // namespace pc
