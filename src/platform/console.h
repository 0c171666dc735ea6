// The PC's text console, before and after graphics mode: an 80 x 25 text screen shown in the
// window and copied to standard output.
#pragma once

namespace pc {

void con_clear();
void con_print(const char* text); // \n, \t as on a text screen
int con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int con_getch(); // reads a key without echo; returns its character (0 for keys without one)

} // namespace pc
