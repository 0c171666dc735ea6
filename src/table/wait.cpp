// Mouse set-up at start-up, the driver's services by name, the click poll, the wait for the
// button to come up and the options round-trip every game uses, and the common wait for the
// space bar or a click.
#include "table/wait.h"

#include "platform/pc.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/draw.h"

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

// The services of the mouse driver the game uses, by their numbers.
enum mouseservice : unsigned {
    resetservice = 0,
    showservice = 1,
    hideservice = 2,
    stateservice = 3,
    moveservice = 4,
    pressservice = 5,
    releaseservice = 6,
    xrangeservice = 7,
    yrangeservice = 8,
    shapeservice = 9,
};
// What the driver's reset answers when it is there.
const unsigned driverpresent = 0xFFFF;

void mousecall(unsigned service) {
    in.x.ax = service;
    in.x.bx = 0;
    pc::mouse_service(in, out);
}

void mouseshow() {
    mousecall(showservice);
}

void mousehide() {
    mousecall(hideservice);
}

int mousestate() {
    mousecall(stateservice);
    return out.x.bx & 1;
}

void mouseto(int x, int y) {
    in.x.cx = x;
    in.x.dx = y;
    mousecall(moveservice);
}

int mousepress() {
    mousecall(pressservice);
    return out.x.ax & 1;
}

int mouserelease() {
    mousecall(releaseservice);
    return out.x.ax & 1;
}

void mouserange(int x1, int y1, int x2, int y2) {
    in.x.cx = x1;
    in.x.dx = x2;
    mousecall(xrangeservice);
    in.x.cx = y1;
    in.x.dx = y2;
    mousecall(yrangeservice);
}

void showcursor() {
    if (mouseon == 1) mouseshow();
}

void hidecursor() {
    if (mouseon == 1) mousehide();
}

void mouse() {
    mouseon = 0;
    if (data[5] != 1) return;
    mousecall(resetservice);
    if (out.x.ax != driverpresent) return;
    mouseon = 1;

    // The cursor shape, hot spot (0, 0); this driver takes the masks' address directly, so
    // es:dx stay unused.
    in.x.ax = shapeservice;
    in.x.bx = 0;
    in.x.cx = 0;
    pc::mouse_service(in, out, arrow1);

    mouserange(0, 0, 620, 460);
}

void centercursor() {
    if (mouseon != 1) return;
    // Two shows, because a screen may have hidden the cursor twice before.
    mouseshow();
    mouseshow();
    mouseto(315, 235);
}

unsigned wait4click(unsigned temp, int t, redrawfcn fcn, unsigned callfcn) {
    unsigned m = temp;
    if (mouseon == 1) {
        // A button still held from the last click must not count as this one.
        buttonup([&m, t] {
            if (m == 0) m = tunes(t);
        });
        scrsaver(0, fcn);
        for (;;) {
            if (m == 0) m = tunes(t);
            if (callfcn == 1) scrsaver(1, fcn);
            unsigned down = mousepress();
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

int clickpoll(redrawfcn fcn, int& x, int& y) {
    mouseshow();
    if (!mousepress()) return 0;
    scrsaver(0, fcn);
    x = out.x.cx;
    y = out.x.dx;
    return 1;
}

void tableoptions(void (*pages)(), redrawfcn redraw) {
    tunes(0);
    hidepointer();
    pages();
    loadcrds();
    redraw();
}

void donothing() {}

int keychar(int code) {
    int c = code & 0xFF;
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    return c;
}
