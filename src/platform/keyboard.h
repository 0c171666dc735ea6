// The PC's BIOS keyboard: a buffer of 15 key codes, scan code in the high byte and character in
// the low byte. Both calls are input polls: they present the picture and run the input script.
#pragma once

namespace pc {

int key_waiting(); // not 0 when a key is waiting; does not take it
int read_key();    // takes the next key, waiting for one

namespace key {
inline constexpr int esc = 0x011B, space = 0x3920, enter = 0x1C0D, backspace = 0x0E08, tab = 0x0F09,
                     up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00, home = 0x4700,
                     end = 0x4F00, pgup = 0x4900, pgdn = 0x5100, ins = 0x5200, del = 0x5300,
                     ctrl_w = 0x1117;
// The digits and letters the menus and games answer to, lower case unless named shift_.
inline constexpr int one = 0x0231, two = 0x0332, three = 0x0433, four = 0x0534, five = 0x0635,
                     six = 0x0736, seven = 0x0837, eight = 0x0938;
inline constexpr int a = 0x1E61, b = 0x3062, c = 0x2E63, shift_c = 0x2E43, d = 0x2064, f = 0x2166,
                     g = 0x2267, h = 0x2368, i = 0x1769, k = 0x256B, n = 0x316E, o = 0x186F,
                     p = 0x1970, q = 0x1071, shift_q = 0x1051, s = 0x1F73, u = 0x1675, v = 0x2F76,
                     r = 0x1372, w = 0x1177, x = 0x2D78, y = 0x1579;
} // namespace key

} // namespace pc
