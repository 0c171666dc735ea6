// What only the PC may touch. The build puts this header in front of every source file of the
// games (all of src/ but src/platform), so that a file, clock, random-number, environment,
// process or signal call there fails to compile; the games reach these through the PC's own
// functions (pc::open_data_file, pc::ticks, pc::next_random, pc::run_program ...).
//
// The standard headers that declare these names come first, so that their own declarations
// stay intact; after that, any use of a name below is an error that names this file.
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>

#define KW_FORBIDDEN_OUTSIDE_THE_PC see_src_platform_forbidden_h !

// Files: the games read through pc::open_data_file and write through pc::open_replacement.
#define fopen(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define freopen(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define ifstream KW_FORBIDDEN_OUTSIDE_THE_PC
#define ofstream KW_FORBIDDEN_OUTSIDE_THE_PC
#define fstream KW_FORBIDDEN_OUTSIDE_THE_PC
#define filesystem KW_FORBIDDEN_OUTSIDE_THE_PC

// Clocks and sleeping: pc::ticks, pc::seconds, pc::delay_ms.
#define chrono KW_FORBIDDEN_OUTSIDE_THE_PC
#define time(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define clock(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define gettimeofday(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define clock_gettime(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define sleep(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define usleep(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define nanosleep(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define sleep_for KW_FORBIDDEN_OUTSIDE_THE_PC
#define thread KW_FORBIDDEN_OUTSIDE_THE_PC

// Randomness: pc::next_random and pc::seed_random, so that --seed repeats every deal.
#define rand(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define srand(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define random_device KW_FORBIDDEN_OUTSIDE_THE_PC
#define mt19937 KW_FORBIDDEN_OUTSIDE_THE_PC
#define mt19937_64 KW_FORBIDDEN_OUTSIDE_THE_PC
#define default_random_engine KW_FORBIDDEN_OUTSIDE_THE_PC
#define minstd_rand KW_FORBIDDEN_OUTSIDE_THE_PC

// The environment, processes and signals: pc::run_program, pc::print_start.
#define getenv(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define setenv(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define system(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define popen(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define fork(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define vfork(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define execl(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define execlp(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define execle(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define execv(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define execvp(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define execve(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define posix_spawn(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define posix_spawnp(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define signal(...) KW_FORBIDDEN_OUTSIDE_THE_PC
#define sigaction KW_FORBIDDEN_OUTSIDE_THE_PC
