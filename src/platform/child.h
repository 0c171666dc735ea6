// The PC's program services: run a program file of the current directory, print a file.
// No shell is ever involved.
#pragma once
#include <string>

namespace pc {

// Runs ./name with no arguments, sharing this machine, and waits for it. It runs in a process
// group of its own, which is ended with it: nothing it starts outlives it. Returns its exit
// status, or -1 when it could not be started.
int run_program(const char* name);
// What became of a print.
enum { print_done = 0, print_missing = 1, print_failed = 2, print_too_long = 3, print_stopped = 4 };
// Prints a file with the command of KWCARDS_LP (default "lp"), run directly with the file as its
// last argument, in a process group of its own. The game's window and script go on meanwhile;
// a command still running after a minute is ended (print_too_long), and so is one when Esc comes
// (print_stopped; other keys wait in the buffer for the game). print_missing: it could not be
// started; print_failed: it ended with a failure.
int print_file(const char* name);
// The print command's name as the player knows it: "lp", or the program of KWCARDS_LP.
std::string print_command();

} // namespace pc
