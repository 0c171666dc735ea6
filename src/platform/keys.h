// The one table of the PC's keys: window keys to BIOS key codes (with Shift, Ctrl and Caps
// Lock) and the names the input script uses for them. Platform-internal.
#pragma once
#include <string_view>
#include <vector>

namespace pc::keys {

struct Mods {
    bool shift = false, ctrl = false, caps = false;
};

// The BIOS code of a window key (an SDL keycode), 0 when the key gives none.
int from_window(int sdl_keycode, Mods mods);
// The code of a script key: one printable character, a name ("Esc", "KP7", "F1"), "Ctrl+W" or
// "Shift+Tab" style, or a code "0x011B". -1 when the text names no key.
int from_name(std::string_view name);
// The code that types the printable character `c`; -1 for none.
int from_char(char c);
// Every name from_name knows beside the characters, in the table's order ("Space", ..., "KPEnter").
std::vector<std::string_view> names();

} // namespace pc::keys
