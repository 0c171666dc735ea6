// Small numbers kept between runs apart from the settings: the Solitaire draw, the window's size.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pc {

// A small number remembered between runs in the file `file` of the game's folder, beside
// kwcards.ini, one "key=value" a line. recall gives `fallback` when the file, the key or a value
// from lo to hi is missing; a file that is no regular file of its own (a link, a FIFO, a device)
// or longer than such a file can be counts as missing. remember replaces the file whole under
// its lock, keeping its other keys (and dropping what is no "key=number" line). 0 when written.
int recall(const char* file, const char* key, int lo, int hi, int fallback);
int remember(const char* file, const char* key, int value);
int remember(const char* file, std::initializer_list<std::pair<const char*, int>> values);

// A number as the game's own files write it: all of `text` a whole decimal number, a minus sign
// at most in front, from lo to hi. False for anything else (blanks, a plus sign, too many digits).
bool file_number(const std::string& text, long lo, long hi, long& v);
// The lines of `text` as the game's own files write them, each ended by a newline. False when
// the last one is cut short.
bool file_lines(const std::string& text, std::vector<std::string>& lines);

} // namespace pc
