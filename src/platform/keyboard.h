// The PC's BIOS keyboard: a buffer of 15 key codes, scan code in the high byte and character in
// the low byte. Both calls are input polls: they present the picture and run the input script.
#pragma once

namespace pc {

int key_waiting(); // not 0 when a key is waiting; does not take it
int read_key();    // takes the next key, waiting for one

namespace key {
inline constexpr int esc = 0x011B, space = 0x3920, enter = 0x1C0D, backspace = 0x0E08,
                     tab = 0x0F09, up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00,
                     home = 0x4700, end = 0x4F00, pgup = 0x4900, pgdn = 0x5100, ins = 0x5200,
                     del = 0x5300, ctrl_w = 0x1117;
}

} // namespace pc
