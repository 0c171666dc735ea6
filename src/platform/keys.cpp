// The PC's key table: for each key its scan code and characters, its window key and its script
// name, so the window and the input script give the same codes.
#include "platform/keys.h"

#include <SDL2/SDL_keycode.h>
#include <cctype>
#include <cstdlib>
#include <string>

namespace pc::keys {
namespace {

// Turns keys into 16-bit codes, scan code in the high byte and character in the low byte, from one
// read-only table. The window's path looks a row up by SDL keycode, the script's path by character
// or name, and both let code_of apply Shift, Ctrl and Caps Lock, so they agree on the result.
// Lookups take the first row that matches, which makes the row order part of the behaviour.
// Failure differs by path: the window's lookup answers 0, the script's lookups -1.
struct Key {
    const char* name; // script name; nullptr where the key is named by its character
    int sdl;          // SDL keycode
    int scan;
    int plain, shifted; // characters; 0 for none
    int shift_code;     // whole code with Shift when it has no shifted character, 0: plain
    int ctrl_code;      // whole code with Ctrl, 0: derived (letters) or plain (named keys)
};

// Main rows first, so a digit or a sign typed in a script is the main row's key.
constexpr Key table[] = {
    {nullptr, 'a', 0x1E, 'a', 'A', 0, 0},
    {nullptr, 'b', 0x30, 'b', 'B', 0, 0},
    {nullptr, 'c', 0x2E, 'c', 'C', 0, 0},
    {nullptr, 'd', 0x20, 'd', 'D', 0, 0},
    {nullptr, 'e', 0x12, 'e', 'E', 0, 0},
    {nullptr, 'f', 0x21, 'f', 'F', 0, 0},
    {nullptr, 'g', 0x22, 'g', 'G', 0, 0},
    {nullptr, 'h', 0x23, 'h', 'H', 0, 0},
    {nullptr, 'i', 0x17, 'i', 'I', 0, 0},
    {nullptr, 'j', 0x24, 'j', 'J', 0, 0},
    {nullptr, 'k', 0x25, 'k', 'K', 0, 0},
    {nullptr, 'l', 0x26, 'l', 'L', 0, 0},
    {nullptr, 'm', 0x32, 'm', 'M', 0, 0},
    {nullptr, 'n', 0x31, 'n', 'N', 0, 0},
    {nullptr, 'o', 0x18, 'o', 'O', 0, 0},
    {nullptr, 'p', 0x19, 'p', 'P', 0, 0},
    {nullptr, 'q', 0x10, 'q', 'Q', 0, 0},
    {nullptr, 'r', 0x13, 'r', 'R', 0, 0},
    {nullptr, 's', 0x1F, 's', 'S', 0, 0},
    {nullptr, 't', 0x14, 't', 'T', 0, 0},
    {nullptr, 'u', 0x16, 'u', 'U', 0, 0},
    {nullptr, 'v', 0x2F, 'v', 'V', 0, 0},
    {nullptr, 'w', 0x11, 'w', 'W', 0, 0},
    {nullptr, 'x', 0x2D, 'x', 'X', 0, 0},
    {nullptr, 'y', 0x15, 'y', 'Y', 0, 0},
    {nullptr, 'z', 0x2C, 'z', 'Z', 0, 0},
    {nullptr, '1', 0x02, '1', '!', 0, 0},
    {nullptr, '2', 0x03, '2', '@', 0, 0x0300},
    {nullptr, '3', 0x04, '3', '#', 0, 0},
    {nullptr, '4', 0x05, '4', '$', 0, 0},
    {nullptr, '5', 0x06, '5', '%', 0, 0},
    {nullptr, '6', 0x07, '6', '^', 0, 0x071E},
    {nullptr, '7', 0x08, '7', '&', 0, 0},
    {nullptr, '8', 0x09, '8', '*', 0, 0},
    {nullptr, '9', 0x0A, '9', '(', 0, 0},
    {nullptr, '0', 0x0B, '0', ')', 0, 0},
    {nullptr, '-', 0x0C, '-', '_', 0, 0x0C1F},
    {nullptr, '=', 0x0D, '=', '+', 0, 0},
    {nullptr, '[', 0x1A, '[', '{', 0, 0x1A1B},
    {nullptr, ']', 0x1B, ']', '}', 0, 0x1B1D},
    {nullptr, ';', 0x27, ';', ':', 0, 0},
    {nullptr, '\'', 0x28, '\'', '"', 0, 0},
    {nullptr, '`', 0x29, '`', '~', 0, 0},
    {nullptr, '\\', 0x2B, '\\', '|', 0, 0x2B1C},
    {nullptr, ',', 0x33, ',', '<', 0, 0},
    {nullptr, '.', 0x34, '.', '>', 0, 0},
    {nullptr, '/', 0x35, '/', '?', 0, 0},
    {"Space", SDLK_SPACE, 0x39, ' ', ' ', 0, 0x3920},
    {"Esc", SDLK_ESCAPE, 0x01, 0x1B, 0x1B, 0, 0x011B},
    {"Enter", SDLK_RETURN, 0x1C, 0x0D, 0x0D, 0, 0x1C0A},
    {"Backspace", SDLK_BACKSPACE, 0x0E, 0x08, 0x08, 0, 0x0E7F},
    {"Tab", SDLK_TAB, 0x0F, 0x09, 0, 0x0F00, 0x9400},
    {"Up", SDLK_UP, 0x48, 0, 0, 0, 0},
    {"Down", SDLK_DOWN, 0x50, 0, 0, 0, 0},
    {"Left", SDLK_LEFT, 0x4B, 0, 0, 0, 0},
    {"Right", SDLK_RIGHT, 0x4D, 0, 0, 0, 0},
    {"Home", SDLK_HOME, 0x47, 0, 0, 0, 0},
    {"End", SDLK_END, 0x4F, 0, 0, 0, 0},
    {"PgUp", SDLK_PAGEUP, 0x49, 0, 0, 0, 0},
    {"PgDn", SDLK_PAGEDOWN, 0x51, 0, 0, 0, 0},
    {"Ins", SDLK_INSERT, 0x52, 0, 0, 0, 0},
    {"Del", SDLK_DELETE, 0x53, 0, 0, 0, 0},
    {"F1", SDLK_F1, 0x3B, 0, 0, 0x5400, 0x5E00},
    {"F2", SDLK_F2, 0x3C, 0, 0, 0x5500, 0x5F00},
    {"F3", SDLK_F3, 0x3D, 0, 0, 0x5600, 0x6000},
    {"F4", SDLK_F4, 0x3E, 0, 0, 0x5700, 0x6100},
    {"F5", SDLK_F5, 0x3F, 0, 0, 0x5800, 0x6200},
    {"F6", SDLK_F6, 0x40, 0, 0, 0x5900, 0x6300},
    {"F7", SDLK_F7, 0x41, 0, 0, 0x5A00, 0x6400},
    {"F8", SDLK_F8, 0x42, 0, 0, 0x5B00, 0x6500},
    {"F9", SDLK_F9, 0x43, 0, 0, 0x5C00, 0x6600},
    {"F10", SDLK_F10, 0x44, 0, 0, 0x5D00, 0x6700},
    {"F11", SDLK_F11, 0x85, 0, 0, 0x8700, 0x8900},
    {"F12", SDLK_F12, 0x86, 0, 0, 0x8800, 0x8A00},
    // The number pad as with Num Lock on: digits with the pad's own scan codes.
    {"KP0", SDLK_KP_0, 0x52, '0', '0', 0, 0},
    {"KP1", SDLK_KP_1, 0x4F, '1', '1', 0, 0},
    {"KP2", SDLK_KP_2, 0x50, '2', '2', 0, 0},
    {"KP3", SDLK_KP_3, 0x51, '3', '3', 0, 0},
    {"KP4", SDLK_KP_4, 0x4B, '4', '4', 0, 0},
    {"KP5", SDLK_KP_5, 0x4C, '5', '5', 0, 0},
    {"KP6", SDLK_KP_6, 0x4D, '6', '6', 0, 0},
    {"KP7", SDLK_KP_7, 0x47, '7', '7', 0, 0},
    {"KP8", SDLK_KP_8, 0x48, '8', '8', 0, 0},
    {"KP9", SDLK_KP_9, 0x49, '9', '9', 0, 0},
    {"KP.", SDLK_KP_PERIOD, 0x53, '.', '.', 0, 0},
    {"KP/", SDLK_KP_DIVIDE, 0xE0, '/', '/', 0, 0},
    {"KP*", SDLK_KP_MULTIPLY, 0x37, '*', '*', 0, 0},
    {"KP-", SDLK_KP_MINUS, 0x4A, '-', '-', 0, 0},
    {"KP+", SDLK_KP_PLUS, 0x4E, '+', '+', 0, 0},
    {"KPEnter", SDLK_KP_ENTER, 0xE0, 0x0D, 0x0D, 0, 0xE00A},
};

// Ctrl is decided first and overrides Shift and Caps Lock, so Ctrl+Shift+F1 gives 0x5E00, the same
// as Ctrl+F1. A result of 0 means the combination gives no key.
int code_of(const Key& k, Mods mods) {
    bool letter = k.plain >= 'a' && k.plain <= 'z';
    if (mods.ctrl) {
        // The low five bits of a letter are its control character: w is 0x77, 0x77 & 0x1F is 0x17,
        // and with scan code 0x11 the code is 0x1117.
        if (letter) return k.scan << 8 | (k.plain & 0x1F);
        if (k.ctrl_code) return k.ctrl_code;
        // Keys without a character keep their plain code, so Ctrl+Up stays 0x4800, while Ctrl+1
        // gives 0.
        return k.plain ? 0 : k.scan << 8; // Ctrl with a sign gives no key on the PC
    }
    // Caps Lock touches letters only, and Shift cancels it: both together type a lower case
    // letter, while 1 with Caps Lock alone stays 1.
    bool upper = letter ? mods.shift != mods.caps : mods.shift;
    if (upper) {
        // The order matters for keys such as Tab, which has no shifted character and takes its
        // whole code 0x0F00. A key with neither, such as Up, falls through to its plain code.
        if (k.shifted) return k.scan << 8 | k.shifted;
        if (k.shift_code) return k.shift_code;
    }
    return k.scan << 8 | k.plain;
}

// Compares without regard to case. The whole length must agree, so "F1" does not match "F10".
bool same_name(std::string_view a, const char* b) {
    std::string_view bv(b);
    if (a.size() != bv.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)bv[i])) return false;
    return true;
}

} // namespace

int from_window(int sdl_keycode, Mods mods) {
    // The keycode only picks the row; Shift and Caps Lock reach the code through mods alone.
    for (const Key& k : table)
        if (k.sdl == sdl_keycode) return code_of(k, mods);
    return 0;
}

int from_char(char c) {
    for (const Key& k : table) {
        if (k.name && k.name[0] == 'K' && k.name[1] == 'P') continue; // the main row types
        // Space is tested before the range check below, which would reject it.
        if (c == ' ' && k.plain == ' ') return code_of(k, {});
        // Keeps control characters out: without it 0x1B would match Esc by its character, and 0
        // would match the keys that have none.
        if (c < 0x21 || c > 0x7E) continue;
        if (k.plain == c) return code_of(k, {});
        // A sign on a shifted key brings its own Shift: '!' is found in the row of '1' and gives
        // 0x0221.
        if (k.shifted == c) return code_of(k, {.shift = true});
    }
    return -1;
}

// The views point at the table's string literals, so they stay valid for the whole run.
std::vector<std::string_view> names() {
    std::vector<std::string_view> all;
    for (const Key& k : table)
        if (k.name) all.push_back(k.name);
    return all;
}

int from_name(std::string_view name) {
    if (name.empty()) return -1;
    // A lone character keeps its case here: "c" gives 0x2E63 and "C" gives 0x2E43.
    if (name.size() == 1) return from_char(name[0]);
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        std::string digits(name.substr(2));
        // Four hex digits at most keep the value within the 16 bits of a buffer slot.
        if (digits.empty() || digits.size() > 4) return -1;
        char* end = nullptr;
        long v = std::strtol(digits.c_str(), &end, 16);
        // Trailing text that is not hex is refused, and so is 0, which kb_pop takes for an empty
        // buffer.
        if (*end || v <= 0) return -1;
        return int(v);
    }
    Mods mods;
    // Prefixes may come in either order. The size checks leave at least one character after a
    // prefix, so a bare "Ctrl+" stays whole and matches no key.
    for (;;) {
        if (name.size() > 5 && same_name(name.substr(0, 5), "ctrl+")) {
            mods.ctrl = true;
            name.remove_prefix(5);
        } else if (name.size() > 6 && same_name(name.substr(0, 6), "shift+")) {
            mods.shift = true;
            name.remove_prefix(6);
        } else {
            break;
        }
    }
    for (const Key& k : table) {
        // Rows without a name can match only after a prefix was removed, since lone characters
        // have already gone to from_char. Letters match in either case.
        bool match =
            k.name ? same_name(name, k.name)
                   : name.size() == 1 &&
                         (name[0] == k.plain || (k.plain >= 'a' && k.plain <= 'z' &&
                                                 std::tolower((unsigned char)name[0]) == k.plain));
        if (!match) continue;
        // A capital letter after a prefix implies Shift. "Ctrl+W" still gives 0x1117, because
        // code_of looks at Ctrl first.
        if (!k.name && name[0] == k.shifted && name[0] != k.plain) mods.shift = true;
        int code = code_of(k, mods);
        // A known key whose combination gives no code, such as "Ctrl+1", is reported like an
        // unknown name.
        return code ? code : -1;
    }
    return -1;
}

} // namespace pc::keys
