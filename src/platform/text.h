// The PC's text output on the graphics screen: the 8 x 8 bitmap font and the triplex and
// sans-serif stroke fonts, placed by the top-left corner of the first character cell.
#pragma once

namespace pc {

enum Font { bitmap_font = 0, triplex_font = 1, sansserif_font = 2 };

// Bitmap font: size 0 and 1 are 8 x 8, size n is 8n x 8n. Stroke fonts: sizes 1-10, 4 is the
// design size.
void set_text_style(int font, int size);
// Draws in the current colour; leading blanks shift the text to the right.
void out_text_xy(int x, int y, const char* text);
int text_width(const char* text);
int text_height(const char* text);

} // namespace pc
