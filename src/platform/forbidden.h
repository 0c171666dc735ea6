// What only the PC may touch. The build puts this header in front of every source file of the
// games (all of src/ but src/platform), so that a file, clock, random-number, environment,
// process or signal call there fails to compile; the games reach these through the PC's own
// functions (pc::open_data_file, pc::ticks, pc::next_random, pc::run_program, pc::exit ...).
//
// The standard headers that declare these names come first, and then the PC's own headers, so
// that their declarations stay intact; after that, any use of a name below is an error that
// names this file. The functions are declared again as deprecated, and deprecation is an
// error here: a call, taking the address and naming the function at all fail alike, with or
// without std::, while the PC's own functions of the same name (pc::exit) and a game's own
// names in other scopes (a member `open`, the algorithm std::remove) are other functions and
// stay allowed. Classes and namespaces are macros.
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

#include "pc.h"

#pragma GCC diagnostic error "-Wdeprecated-declarations"
#define KW_FORBIDDEN [[deprecated("see_src_platform_forbidden_h")]]
#define KW_FORBIDDEN_OUTSIDE_THE_PC see_src_platform_forbidden_h !

extern "C" {

// Files: the games read through pc::open_data_file and write through pc::open_replacement, and
// hold what these give as a pc::file.
KW_FORBIDDEN FILE* fopen(const char*, const char*);
KW_FORBIDDEN FILE* freopen(const char*, const char*, FILE*);
KW_FORBIDDEN FILE* fdopen(int, const char*) noexcept;
KW_FORBIDDEN FILE* tmpfile();
KW_FORBIDDEN int remove(const char*) noexcept;
KW_FORBIDDEN int rename(const char*, const char*) noexcept;
KW_FORBIDDEN int open(const char*, int, ...);
KW_FORBIDDEN int openat(int, const char*, int, ...);
KW_FORBIDDEN DIR* opendir(const char*);
KW_FORBIDDEN int unlink(const char*) noexcept;
KW_FORBIDDEN int mkdir(const char*, mode_t) noexcept;
KW_FORBIDDEN int rmdir(const char*) noexcept;
typedef struct _IO_FILE FILE KW_FORBIDDEN;

// Clocks, the calendar and sleeping: pc::ticks, pc::seconds, pc::delay_ms.
KW_FORBIDDEN time_t time(time_t*) noexcept;
KW_FORBIDDEN clock_t clock() noexcept;
KW_FORBIDDEN int gettimeofday(timeval*, void*) noexcept;
KW_FORBIDDEN int clock_gettime(clockid_t, timespec*) noexcept;
KW_FORBIDDEN tm* localtime(const time_t*) noexcept;
KW_FORBIDDEN tm* gmtime(const time_t*) noexcept;
KW_FORBIDDEN tm* localtime_r(const time_t*, tm*) noexcept;
KW_FORBIDDEN tm* gmtime_r(const time_t*, tm*) noexcept;
KW_FORBIDDEN unsigned sleep(unsigned);
KW_FORBIDDEN int usleep(useconds_t);
KW_FORBIDDEN int nanosleep(const timespec*, timespec*);

// Randomness: pc::next_random and pc::seed_random, so that --seed repeats every deal.
KW_FORBIDDEN int rand() noexcept;
KW_FORBIDDEN void srand(unsigned) noexcept;
KW_FORBIDDEN int rand_r(unsigned*) noexcept;
KW_FORBIDDEN long random() noexcept;
KW_FORBIDDEN void srandom(unsigned) noexcept;

// The environment, processes, signals and the end of the program: pc::run_program,
// pc::print_start, pc::exit.
KW_FORBIDDEN char* getenv(const char*) noexcept;
KW_FORBIDDEN int setenv(const char*, const char*, int) noexcept;
KW_FORBIDDEN int system(const char*);
KW_FORBIDDEN FILE* popen(const char*, const char*);
KW_FORBIDDEN pid_t fork() noexcept;
KW_FORBIDDEN pid_t vfork() noexcept;
KW_FORBIDDEN int execl(const char*, const char*, ...) noexcept;
KW_FORBIDDEN int execlp(const char*, const char*, ...) noexcept;
KW_FORBIDDEN int execle(const char*, const char*, ...) noexcept;
KW_FORBIDDEN int execv(const char*, char* const[]) noexcept;
KW_FORBIDDEN int execvp(const char*, char* const[]) noexcept;
KW_FORBIDDEN int execve(const char*, char* const[], char* const[]) noexcept;
KW_FORBIDDEN int posix_spawn(pid_t*, const char*, const posix_spawn_file_actions_t*,
                             const posix_spawnattr_t*, char* const[], char* const[]);
KW_FORBIDDEN int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                              const posix_spawnattr_t*, char* const[], char* const[]);
KW_FORBIDDEN sighandler_t signal(int, sighandler_t) noexcept;
KW_FORBIDDEN int kill(pid_t, int) noexcept;
KW_FORBIDDEN void exit(int) noexcept;
KW_FORBIDDEN void _Exit(int) noexcept;
KW_FORBIDDEN void quick_exit(int) noexcept;
KW_FORBIDDEN void abort() noexcept;

} // extern "C"

// Files and clocks of the C++ library.
#define ifstream KW_FORBIDDEN_OUTSIDE_THE_PC
#define ofstream KW_FORBIDDEN_OUTSIDE_THE_PC
#define fstream KW_FORBIDDEN_OUTSIDE_THE_PC
#define filesystem KW_FORBIDDEN_OUTSIDE_THE_PC
#define chrono KW_FORBIDDEN_OUTSIDE_THE_PC
#define sleep_for KW_FORBIDDEN_OUTSIDE_THE_PC
#define thread KW_FORBIDDEN_OUTSIDE_THE_PC

// The random engines of the C++ library, each engine and each template of one.
#define random_device KW_FORBIDDEN_OUTSIDE_THE_PC
#define mt19937 KW_FORBIDDEN_OUTSIDE_THE_PC
#define mt19937_64 KW_FORBIDDEN_OUTSIDE_THE_PC
#define minstd_rand0 KW_FORBIDDEN_OUTSIDE_THE_PC
#define minstd_rand KW_FORBIDDEN_OUTSIDE_THE_PC
#define ranlux24_base KW_FORBIDDEN_OUTSIDE_THE_PC
#define ranlux48_base KW_FORBIDDEN_OUTSIDE_THE_PC
#define ranlux24 KW_FORBIDDEN_OUTSIDE_THE_PC
#define ranlux48 KW_FORBIDDEN_OUTSIDE_THE_PC
#define knuth_b KW_FORBIDDEN_OUTSIDE_THE_PC
#define default_random_engine KW_FORBIDDEN_OUTSIDE_THE_PC
#define linear_congruential_engine KW_FORBIDDEN_OUTSIDE_THE_PC
#define mersenne_twister_engine KW_FORBIDDEN_OUTSIDE_THE_PC
#define subtract_with_carry_engine KW_FORBIDDEN_OUTSIDE_THE_PC
#define discard_block_engine KW_FORBIDDEN_OUTSIDE_THE_PC
#define independent_bits_engine KW_FORBIDDEN_OUTSIDE_THE_PC
#define shuffle_order_engine KW_FORBIDDEN_OUTSIDE_THE_PC

// Signal handlers: the struct and the function of one name.
#define sigaction KW_FORBIDDEN_OUTSIDE_THE_PC
