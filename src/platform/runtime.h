// Inside the PC: what its modules share about the running program (the frontend, the input
// polls, the script, the trace, the keyboard buffer). Platform-internal: game code never
// includes this.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/script.h"

namespace pc::rt {

// The kinds of input poll. Every poll presents the picture (in a window), runs the test hook
// and feeds the input script.
enum class Poll { key_test = 0, key_read = 1, mouse = 2 };

// Runs one input poll. `key_empty` says whether the keyboard buffer was empty when the program
// looked (a key test or read that found nothing), which is what lets headless time pass.
void input_poll(Poll kind, bool key_empty);

// The program's name for messages, the in-process test hook and whether a test runs us.
extern const char* program_name;
extern std::function<void()> poll_hook;
extern bool test_mode;

// The input script (input.cpp). `headless_end`: the script's end ends the run.
void set_script(std::vector<script::Command> cmds, bool headless_end);
void reset_input_state();
// A headless child's input poll, served by the parent; false when none came within wait_ms.
// The script's and the clock's part of one poll (input.cpp); the parent runs it by itself for a
// headless child that has stopped polling, so that the keys meant to end it still come.
void serve_poll(Poll kind, bool key_empty);
bool serve_child_poll(int wait_ms);
// The parent's window while its child runs: events, frames, the script.
void window_beside_child();

// What kind of program this is.
bool is_child();       // attached to a parent's machine through KWCARDS_MACHINE_FD
bool has_window();     // this process owns an SDL window
bool script_running(); // an input script still has commands (the player waits in a window)

// The command line checked alone, starting nothing (the fuzzer's way in): "" when it is fine,
// else the complaint; `done` becomes 0 when --help or --version printed their text.
std::string check_command_line(int argc, char** argv, int& done);

// A whole decimal number within lo..hi (command line, script, environment).
bool parse_number(const std::string& s, long lo, long hi, long& v);
// The same for numbers beyond a 32-bit long (the seed on a machine whose long is 32 bits).
bool parse_number(const std::string& s, long long lo, long long hi, long long& v);

// One of the program's own messages (a screenshot's name, an error) on `to` (stdout or stderr),
// begun on a line of its own: after console text that ended inside a line ("Loading data.  One
// moment please...") a line break goes to standard output first (console.cpp).
void message(std::FILE* to, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The trace file: "TICKS text". Does nothing without --trace.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The keyboard buffer itself (15 codes in a ring of 16).
bool kb_push(int code); // false when full (the key is dropped)
bool kb_full();
bool kb_empty();
int kb_pop();  // 0 when empty
int kb_peek(); // the next code without taking it, 0 when empty

// The mouse driver's state changes that the frontend, the script and the test hooks make.
void mouse_move(int x, int y); // kept inside the driver's range
void mouse_button(bool left_down);

// Machine block set-up (machine.cpp).
void machine_reset();        // fresh defaults in the current block
bool machine_make_shared();  // moves the machine into a memfd block
int machine_fd();            // the memfd, -1 when the block is not shared
bool machine_attach(int fd); // a child: use the parent's block

// The clock (clock.cpp).
void advance_to_next_tick(); // headless: virtual time to the start of the next tick
std::int64_t monotonic_ns();
std::int64_t tick_start_ns(std::int64_t tick); // windowed clock: when that tick begins
// When the program's readings of the clock since its last poll want it to run again (monotonic
// ns): at the next tick when a reading said nothing of when it is due, at the earliest tick
// given to pc::due_at when each one did; INT64_MAX when it did not look at the clock, since then
// it waits for input alone. clock_forget_reads starts the count afresh at a poll.
std::int64_t clock_wake_ns();
void clock_forget_reads();
// The same readings as they were told: whether one said nothing of when it is due, and the
// earliest tick given to pc::due_at (have_due false: none was given).
struct ClockReadings {
    bool unsaid = false;
    bool have_due = false;
    std::int32_t due = 0;
};
ClockReadings clock_readings();
std::int64_t next_tick_ns(); // when the next tick of the windowed clock begins

// The window (window.cpp). All do nothing without a window.
bool window_open(int scale, bool fullscreen, std::string& error);
void window_close();
// The window at the program's end, just before it ends.
void window_end();
// Handles window events, waiting at most `wait_ms` for the first one (0: do not wait).
void window_pump(int wait_ms);
void window_wake(); // ends a wait of window_pump from another thread (after an SDL_PushEvent)
// Presents the picture when it changed; returns true when it presented.
bool window_present();
bool window_changed();                 // the picture differs from the last frame shown
std::int64_t window_next_frame_ns();   // when the next frame may be shown
void window_set_player_input(bool on); // off while an input script runs
// Gives the program the player's next mouse button change once it has seen the one before (a
// quick click's press reaches at least one mouse query before its release). `mouse_poll`: this
// poll answers a mouse query.
void window_deliver_buttons(bool mouse_poll);
bool window_buttons_waiting();

// The speaker's audio device (speaker.cpp).
void audio_open();
void audio_close();
// The next n samples (48 kHz, mono) of the speaker's tone; the audio thread calls it.
void speaker_render(float* out, int n);
// The audio thread's way: n samples standing for the times from first_ns on, each tone change
// queued by speaker_note_change sounding at its own sample.
void speaker_render_at(float* out, int n, std::int64_t first_ns);
void speaker_note_change(std::int64_t at_ns); // queues the machine's tone if it changed
// Follows the machine's tone (a child's too): the device plays while there is a tone and is
// paused a moment after it stops. Returns when it wants to be called again (INT64_MAX: at the
// next change only).
std::int64_t audio_update();

// Keeps the frontend alive while the child `pid` runs (a headless child's polls are served
// here) and gives its exit status.
void run_beside_child(int pid, int& status);

// The random generator's state (random.cpp), kept across a program run in the same process.
std::uint32_t random_state();
void set_random_state(std::uint32_t state);

// Ends the running child programs (the saver, the print command) at once (child.cpp).
void kill_child();
// Looks at the print command: its end, or the end of its minute (child.cpp). Every input poll
// of kwplay calls it, and the wait beside the saver.
void watch_print();
bool print_running();

// Ends the program without the exit handler's say (window closed, script ended).
[[noreturn]] void end_now(int status);
// Ends the program from outside (the window closed, SIGTERM, SIGHUP): the game's at_end
// function first, then end_now(status).
[[noreturn]] void end_closed(int status = 0);
// SIGTERM's and SIGHUP's handler while the program runs: it only notes the signal, which ends the
// program at the next input poll (or pass of the loop beside a child), in the main loop, where the
// game's at_end may write its file.
void note_ending(int sig);
// The game's at_end function, kept for later: the web page's tab hidden or left, after which the
// page may be ended with no other word, or come back.
void call_at_end();
// Ends the program when the window was closed (end_closed(0)) or an ending signal came (SIGTERM,
// SIGHUP: its handler only notes it; end_closed(128 + the signal)); else returns.
void end_if_asked();

} // namespace pc::rt
