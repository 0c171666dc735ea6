// Mouse set-up at start-up, the one mouse poll every screen uses, and the common wait for the
// space bar or a click.
#include "table/wait.h"

#include "platform/pc.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "sound/sound.h"

int mouseon;
pc::Regs in, out;
pc::SegRegs seg;

// The arrow cursor, hot spot at its tip in the top-left corner: 16 rows of screen mask, then
// 16 rows of cursor mask.
// clang-format off
const std::uint16_t arrow1[32] = {
    0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F,
    0x001F, 0x003F, 0x01FF, 0x01FF, 0xE0FF, 0xF0FF, 0xF8FF, 0xF8FF,
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x4C00, 0x0600, 0x0600, 0x0300, 0x0300, 0x0000,
};
// clang-format on

void mousecall(unsigned service) {
    in.x.ax = service;
    in.x.bx = 0;
    pc::mouse_service(in, out);
}

void mouse() {
    mouseon = 0;
    if (data[5] != 1) return;
    mousecall(0);
    if (out.x.ax != 0xFFFF) return;
    mouseon = 1;

    // The cursor shape, hot spot (0, 0); this driver takes the masks' address directly, so
    // es:dx stay unused.
    in.x.ax = 9;
    in.x.bx = 0;
    in.x.cx = 0;
    pc::mouse_service(in, out, arrow1);

    in.x.cx = 0;
    in.x.dx = 620;
    mousecall(7);
    in.x.cx = 0;
    in.x.dx = 460;
    mousecall(8);
}

void centercursor() {
    if (mouseon != 1) return;
    // Two shows, because a screen may have hidden the cursor twice before.
    mousecall(1);
    mousecall(1);
    in.x.cx = 315;
    in.x.dx = 235;
    mousecall(4);
}

unsigned wait4click(unsigned temp, int t, redrawfcn fcn, unsigned callfcn) {
    unsigned m = temp;
    if (mouseon == 1) {
        // A button still held from the last click must not count as this one.
        do {
            mousecall(3);
            if (m == 0) m = tunes(t);
        } while (out.x.bx & 1);
        scrsaver(0, fcn);
        for (;;) {
            if (m == 0) m = tunes(t);
            if (callfcn == 1) scrsaver(1, fcn);
            mousecall(5);
            unsigned down = out.x.ax & 1;
            if (pc::key_waiting() && pc::read_key() == pc::key::space) break;
            if (down) break;
        }
    } else {
        for (;;) {
            if (m == 0) m = tunes(t);
            if (callfcn == 1) scrsaver(1, fcn);
            if (pc::key_waiting() && pc::read_key() == pc::key::space) break;
        }
    }
    scrsaver(0, fcn);
    return m;
}

void donothing() {}

int keychar(int code) {
    int c = code & 0xFF;
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    return c;
}
