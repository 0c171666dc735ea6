// A small program for the PC's own tests: it draws a fixed picture, then reports every key and
// mouse press it gets with the tick count, and acts on a few keys (sound, child program, the
// mouse cursor's shape, place and showing, end).
#include <cstdint>
#include <cstdio>

#include "platform/pc.h"
#include "platform/png.h"

static void report(const char* what, int a, int b) {
    std::printf("%s %d %d at %d\n", what, a, b, int(pc::ticks()));
    std::fflush(stdout);
}

// A plus sign with its hot spot at the centre, (7, 7): black outline, white inside. 16 rows of
// screen mask, then 16 of cursor mask.
// clang-format off
static const std::uint16_t plus[32] = {
    0xFFFF, 0xFFFF, 0xFC7F, 0xFC7F, 0xFC7F, 0xFC7F, 0xC007, 0xC007,
    0xC007, 0xFC7F, 0xFC7F, 0xFC7F, 0xFC7F, 0xFFFF, 0xFFFF, 0xFFFF,
    0x0000, 0x0000, 0x0000, 0x0100, 0x0100, 0x0100, 0x0100, 0x1FF0,
    0x0100, 0x0100, 0x0100, 0x0100, 0x0000, 0x0000, 0x0000, 0x0000,
};
// clang-format on

// The mouse driver's shape service with these masks; `inverted`: the top-left pixel turns the
// screen's colour about (screen and cursor mask both set there).
static void shape(bool inverted) {
    std::uint16_t masks[32];
    for (int i = 0; i < 32; i++) masks[i] = plus[i];
    if (inverted) masks[16] |= 0x8000;
    pc::Regs in{}, out{};
    in.x.ax = 9;
    in.x.bx = 7;
    in.x.cx = 7;
    pc::mouse_service(in, out, masks);
}

static void service(int number, int cx = 0, int dx = 0) {
    pc::Regs in{}, out{};
    in.x.ax = std::uint16_t(number);
    in.x.cx = std::uint16_t(cx);
    in.x.dx = std::uint16_t(dx);
    pc::mouse_service(in, out);
}

static void picture() {
    for (int c = 0; c < 16; c++) {
        pc::set_fill_color(c);
        pc::bar(c * 40, 0, c * 40 + 39, 239);
    }
    pc::set_fill_color(15);
    pc::bar(100, 300, 199, 399);
    pc::set_color(4);
    pc::line(0, 479, 639, 250);
}

int main(int argc, char** argv) {
    int rc = pc::start(argc, argv, "iodemo");
    if (rc >= 0) return rc;
    pc::con_print("iodemo ready\n");
    pc::open_graphics();
    picture();
    pc::Regs in{}, out{};
    in.x.ax = 0;
    pc::mouse_service(in, out);
    report("mouse", out.x.ax, 0);
    in.x.ax = 1;
    pc::mouse_service(in, out);
    bool watch_button = false,
         was_down = false; // 'b': report the button's state as a game reads it
    for (;;) {
        if (pc::key_waiting()) {
            int k = pc::read_key();
            report("key", k, 0);
            switch (k & 0xFF) {
            case 's':
                pc::sound(440);
                break;
            case 'S':
                pc::sound(440);
                break; // the same tone again: no new trace line
            case 'n':
                pc::nosound();
                break;
            case 'd':
                pc::delay_ms(1000);
                report("delayed", 0, 0);
                break;
            case 'r':
                report("child", pc::run_program("childdemo"), 0);
                break;
            case 'm':
                report("missing", pc::run_program("nosuchprogram"), 0);
                break;
            case 'p':
                report("saved", pc::save_png("iodemo.png"), 0);
                break;
            case 'g':
                pc::close_graphics();
                pc::con_print("Back on the text screen.\n");
                break;
            case 'G':
                pc::open_graphics();
                picture();
                break;
            case 'b':
                watch_button = true;
                break;
            case 'h':
                shape(false);
                break;
            case 'i':
                shape(true);
                break;
            case 'w':
                service(4, 320, 240); // the cursor to the screen's centre
                break;
            case 'z':
                service(2);
                break;
            case 'Z':
                service(1);
                break;
            case 'c':
                pc::set_palette(4, 0x3E); // the red bar and line turn yellow
                break;
            case 'x':
                pc::exit(0);
            case 'e':
                pc::exit(7);
            default:
                break;
            }
        }
        if (watch_button) {
            // As a game reads it: the button's state only, no press counts.
            in.x.ax = 3;
            pc::mouse_service(in, out);
            bool down = out.x.bx & 1;
            if (down && !was_down) report("down", out.x.cx, out.x.dx);
            was_down = down;
            continue;
        }
        in.x.ax = 5;
        in.x.bx = 0;
        pc::mouse_service(in, out);
        if (out.x.bx) report("press", out.x.cx, out.x.dx);
    }
}
