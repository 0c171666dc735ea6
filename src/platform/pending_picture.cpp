// Temporary definitions until the PC's screen, text and image services land.
#include <cstdio>
#include <cstdlib>

#include "platform/pc.h"

namespace pc {
void set_text_style(int, int) {}
void out_text_xy(int, int, const char*) {}
int text_width(const char*) { return 0; }
int text_height(const char*) { return 0; }
} // namespace pc
