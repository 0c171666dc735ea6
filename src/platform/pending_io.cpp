// Temporary definitions until the PC's input, clock, sound, disk and program services land.
#include <cstdio>
#include <cstdlib>

#include "platform/machine.h"
#include "platform/pc.h"

namespace pc {
// Gives input, clock, console, disk and program calls fixed answers: no key waits, time stays at 0
// and operations such as copy_file return -1. Only machine() holds state, and the other functions
// do not touch it, so push_key and set_mouse leave its keys and mouse as they were.
int key_waiting() { return 0; }
int read_key() { return key::esc; }
std::int32_t ticks() { return 0; }
long seconds() { return 0; }
void delay_ms(int) {}
void sound(int) {}
void nosound() {}
void mouse_service(const Regs&, Regs& out, const std::uint16_t*) { out = {}; }
void con_clear() {}
void con_print(const char* t) { std::fputs(t, stdout); }
int con_printf(const char*, ...) { return 0; }
int con_getch() { return 27; }
int current_drive() { return 2; }
double free_bytes(const std::string&) { return -1; }
std::string current_dir() { return "."; }
int change_dir(const std::string&) { return -1; }
int make_dir(const std::string&) { return -1; }
int count_matches(const std::string&, const std::string&) { return 0; }
bool file_exists(const std::string&) { return false; }
bool dir_exists(const std::string&) { return false; }
int copy_file(const std::string&, const std::string&) { return -1; }
int run_program(const char*) { return -1; }
int print_file(const char*) { return -1; }
void seed_random(unsigned) {}
int next_random() { return 0; }
// As in program.cpp, -1 lets the caller carry on, while 0 or more is a status to end with.
int start(int, char**, const char*) { return -1; }
void exit(int status) { std::exit(status); }
bool headless() { return true; }
void start_for_test() {}
void set_poll_hook(std::function<void()>) {}
void set_exit_handler(std::function<void(int)>) {}
void push_key(int) {}
void set_mouse(int, int, bool) {}
} // namespace pc

namespace pc {
Machine& machine() {
    // Static storage starts zeroed and is set up once, so each caller shares one block, whose
    // magic stays 0 until a caller sets it.
    static Machine m;
    return m;
}
} // namespace pc
