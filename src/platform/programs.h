// The PC's program services: run a program file of the current directory, print a file.
// No shell is ever involved.
#pragma once

namespace pc {

// Runs ./name with no arguments, sharing this machine, and waits for it. Returns its exit status,
// or -1 when it could not be started.
int run_program(const char* name);
// Prints a file with the command of KWCARDS_LP (default "lp"), run directly. 0 ok.
int print_file(const char* name);

} // namespace pc
