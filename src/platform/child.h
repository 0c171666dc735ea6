// The PC's program services: run a program file of the current directory, print a file.
// No shell is ever involved.
#pragma once
#include <string>

namespace pc {

// Runs ./name with no arguments, sharing this machine, and waits for it. It runs in a process
// group of its own, which is ended with it: nothing it starts outlives it. Returns its exit
// status, or -1 when it could not be started.
int run_program(const char* name);
// What becomes of a print.
enum {
    print_done = 0,
    print_missing = 1,
    print_failed = 2,
    print_too_long = 3,
    print_stopped = 4,
    print_running = 5,
    print_none = 6
};
// Starts printing a file with the command of KWCARDS_LP (default "lp"), run directly with the
// file as its last argument, in a process group of its own, and returns at once: print_running,
// or print_missing when it could not be started. The game goes on while it runs; every input
// poll looks at it, and one still running after a minute is ended (print_too_long), as it is
// when the game ends. One print at a time: while one runs, no other is started.
int print_start(const char* name);
bool printing(); // the print command still runs
// How the print ended, told once: print_done, print_failed (it ended with a failure),
// print_too_long or print_stopped at the first call after its end, print_none before and after.
int print_result();
void stop_print(); // ends the print command at once (print_stopped)
// The print command's name as the player knows it: "lp", or the program of KWCARDS_LP.
std::string print_command();

} // namespace pc
