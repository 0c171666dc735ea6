// Temporary definitions until the PC's screen, text and image services land.
#include <cstdio>
#include <cstdlib>

#include "platform/pc.h"

namespace pc {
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
int read_block(std::FILE*, unsigned char**) { return block_end; }
int save_png(const char*) { return -1; }
} // namespace pc
