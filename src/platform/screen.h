// The PC's screen services: graphics mode, palette, drawing colours and the filled and outlined
// shapes the games draw with, on one 640 x 480 framebuffer of palette indices 0-15.
#pragma once
#include <cstdint>

namespace pc {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

// Resources the game makes available before graphics mode; register_resource answers < 0 when
// one is refused.
enum Resource { display_driver = 0, triplex_font_resource = 1, sansserif_font_resource = 2 };
int register_resource(Resource r);

// Enter 640 x 480 x 16 graphics mode: screen cleared to 0, standard palette, drawing state reset
// (colour 15, fill colour 15, background 0, bitmap font size 0). Returns 0.
int open_graphics();
// Back to the text console. The framebuffer is cleared and the standard palette restored.
void close_graphics();
bool in_graphics();

// Fills the whole screen with the background colour.
void clear_device();
void set_bk_color(int c);
int get_bk_color();

// Palette entries hold 6-bit EGA colour values (rgbRGB bits: 0x01 blue, 0x02 green, 0x04 red,
// 0x08 low blue, 0x10 low green, 0x20 low red).
void set_palette(int index, int ega_value);
void set_all_palette(const std::uint8_t ega_values[16]);
const std::uint8_t* standard_palette(); // 16 entries: 0,1,2,3,4,5,20,7,56,57,...,63
const std::uint8_t* current_palette();

void set_color(int c); // outline and text colour
int get_color();
void set_fill_color(int c); // fills are always solid
int get_fill_color();

// All shapes clip to the screen. Rectangles include both corners, and either corner may come
// first. Colours are taken modulo 16. Every call that changes a pixel or a palette entry bumps
// Machine::changes once (a call that changes nothing does not), so the frontends present only
// on change. The drawing state (colours, background, font) belongs to the process: a child
// program sharing the machine has its own.
void put_pixel(int x, int y, int c);
int get_pixel(int x, int y);                    // 0 outside the screen
void bar(int x1, int y1, int x2, int y2);       // filled with the fill colour, no outline
void rectangle(int x1, int y1, int x2, int y2); // outline in the current colour
void line(int x1, int y1, int x2, int y2);      // Bresenham, both end points included
// Outline, round on the 640 x 480 screen (square pixels): the midpoint circle, 8-connected,
// through (x +- radius, y) and (x, y +- radius).
void circle(int x, int y, int radius);
// Outline in the current colour and filled with the fill colour. Angles in degrees,
// counter-clockwise from 3 o'clock, from start_angle to end_angle (end below start wraps
// through 3 o'clock; 0 to 360 is the whole disc). The slice is every pixel within radius + 1/2
// of the centre inside the angles, plus both radii; its outline is the slice's pixels next to
// a pixel outside it, a closed border that a flood fill from inside cannot leave.
void pie_slice(int x, int y, int start_angle, int end_angle, int radius);
// n points as x0, y0, x1, y1, ...; outlined in the current colour, filled with the fill colour.
// The last point joins the first. Filled by the even-odd rule through the pixel centres.
void fill_poly(int n, const int* points);
// Fills with the fill colour from (x, y) outwards up to pixels of the border colour: every
// pixel reachable by steps left, right, up and down without touching the border colour
// (4-connected, so a diagonal line seals, a one-pixel gap in a row does not). A seed on the
// border colour or off the screen fills nothing.
void flood_fill(int x, int y, int border);

} // namespace pc
