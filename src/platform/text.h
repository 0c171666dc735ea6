// The PC's text output on the graphics screen: the 8 x 8 bitmap font and the triplex and
// sans-serif stroke fonts, placed by the top-left corner of the first character cell.
#pragma once

namespace pc {

enum Font { bitmap_font = 0, triplex_font = 1, sansserif_font = 2 };

// Bitmap font: size 0 and 1 are 8 x 8, size n is 8n x 8n (the VGA 8 x 8 font, code page 437).
// Stroke fonts: sizes 1-10 (0 means 4), 4 is the design size, the others magnified by 3/5, 2/3,
// 3/4, 1, 4/3, 5/3, 2, 5/2, 3, 4. At size 4 a capital is 21 pixels high and starts 10 pixels
// below y; the baseline is 31 pixels below y and descenders reach 38. Strokes are one pixel
// wide, two from size 6 and three from size 8. Other fonts draw as the bitmap font.
void set_text_style(int font, int size);
// Draws in the current colour; leading blanks shift the text to the right.
void out_text_xy(int x, int y, const char* text);
// The sum of the characters' advances, each rounded to whole pixels on its own, so a text
// drawn letter by letter, each at the previous x + text_width, looks like the text drawn whole.
int text_width(const char* text);
int text_height(const char* text); // the cell: 8 x size, or 38 pixels at stroke size 4

} // namespace pc
