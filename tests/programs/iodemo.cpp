// A small program for the PC's own tests: it draws a fixed picture, then reports every key and
// mouse press it gets with the tick count, and acts on a few keys (sound, child program, end).
#include <cstdio>

#include "platform/pc.h"
#include "platform/png.h"

static void report(const char* what, int a, int b) {
    std::printf("%s %d %d at %d\n", what, a, b, int(pc::ticks()));
    std::fflush(stdout);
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
