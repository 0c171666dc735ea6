// Temporary definitions until the PC's services land.
#include <cstdio>
#include <cstdlib>

#include "platform/pc.h"

namespace pc {
// Gives the PC interface fixed answers: drawing, sound and settings calls do nothing, queries
// return constants, and operations such as copy_file and run_program answer -1. No state is kept,
// so a setter never changes what its getter returns. Only con_print and exit reach outside the
// caller. pending_io.cpp defines many of the same non-inline functions, so linking both files into
// one program fails on duplicate symbols.
static const std::uint8_t std_pal[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
int register_resource(Resource) { return 0; }
int open_graphics() { return 0; }
void close_graphics() {}
bool in_graphics() { return false; }
void clear_device() {}
void set_bk_color(int) {}
int get_bk_color() { return 0; }
void set_palette(int, int) {}
void set_all_palette(const std::uint8_t*) {}
const std::uint8_t* standard_palette() { return std_pal; }
// The same table as standard_palette, since set_palette stores nothing. Entry 6 is 20 (0x14),
// which ega_to_rgb32 turns into 0xFFAA5500.
const std::uint8_t* current_palette() { return std_pal; }
void set_color(int) {}
int get_color() { return 15; }
void set_fill_color(int) {}
int get_fill_color() { return 15; }
void put_pixel(int, int, int) {}
int get_pixel(int, int) { return 0; }
void bar(int, int, int, int) {}
void rectangle(int, int, int, int) {}
void line(int, int, int, int) {}
void circle(int, int, int) {}
void pie_slice(int, int, int, int, int) {}
void fill_poly(int, const int*) {}
void flood_fill(int, int, int) {}
void set_text_style(int, int) {}
void out_text_xy(int, int, const char*) {}
int text_width(const char*) { return 0; }
int text_height(const char*) { return 0; }
unsigned image_size(int, int, int, int) { return 6; }
unsigned block_length(unsigned, unsigned) { return 6; }
void get_image(int, int, int, int, unsigned char*) {}
void put_image(int, int, const unsigned char*, int) {}
// Reports the end at once, with nothing read from the file and the caller's pointer left as it
// was.
int read_block(std::FILE*, unsigned char**) { return block_end; }
int key_waiting() { return 0; }
int read_key() { return key::esc; }
// Time stands still here, so a loop that waits for this count to rise does not end.
std::int32_t ticks() { return 0; }
long seconds() { return 0; }
void delay_ms(int) {}
void sound(int) {}
void nosound() {}
// The zeroed reply has ax 0, which is also what a reset answers when no driver is present.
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
int start(int, char**, const char*) { return -1; }
// The std:: is needed: inside pc a bare exit would call this function again without end.
void exit(int status) { std::exit(status); }
bool headless() { return true; }
void start_for_test() {}
void set_poll_hook(std::function<void()>) {}
void set_exit_handler(std::function<void(int)>) {}
void push_key(int) {}
void set_mouse(int, int, bool) {}
int save_png(const char*) { return -1; }
} // namespace pc
