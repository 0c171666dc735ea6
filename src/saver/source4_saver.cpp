// The screen saver program (shipped as source4.dat): figures from source5.dat and source6.dat
// walk across a blank screen until a key is waiting or a mouse button is down.
#include <cstdio>
#include <cstdlib>

#include "platform/pc.h"

int saver_main();

static unsigned char* movers[16];

// The two pauses of a step. The short one is how long each frame shows; the long one, four times
// as long, holds the first frame of the walks 1 and 3 so that those figures stride.
static const int shortpause_ms = 60;
static const int longpause_ms = 4 * shortpause_ms;

// The display mode the saver found: kwplay's graphics screen, or the text console when it was
// started by hand.
static bool foundgraphics;

// Leaving graphics mode sets the display back to the mode the saver found, cleared and with the
// standard palette, so that kwplay can draw its screen again at once.
static void leavegraphics() {
    pc::close_graphics();
    if (foundgraphics) pc::open_graphics();
}

static int leave(const char* message) {
    leavegraphics();
    pc::con_print(message);
    pc::con_print("\n"); // so that a shell prompt after a hand start begins on its own line
    return 0;
}

// Reads the first eight blocks of one file into movers[first] to movers[first + 7].
// 0 ok, -1 file error, -2 no memory. A file that ends before its eighth block, or holds a
// damaged block, counts as a file error: there would be no figure to show.
static int loadmovers(const char* name, int first) {
    pc::file* f = pc::open_data_file(name);
    if (!f) return -1;
    int rc = 0;
    for (int i = 0; i < 8 && rc == 0; i++) {
        int r = pc::read_block(f, &movers[first + i]);
        if (r == pc::block_no_memory)
            rc = -2;
        else if (r != pc::block_ok)
            rc = -1;
    }
    std::fclose(f);
    return rc;
}

static void freemovers() {
    for (auto& m : movers) {
        std::free(m);
        m = nullptr;
    }
}

static int buttondown() {
    pc::Regs ask = {}, answer = {};
    ask.x.ax = 3;
    pc::mouse_service(ask, answer);
    return answer.x.bx != 0; // any button, not only the left one
}

// One walk across the screen with the animation whose first frame is w. 1 when it was ended by
// a key or a button.
static int walk(int w, int startx, int step, int yloc) {
    int y = w;
    for (int x = startx; x >= 0 && x <= 565; x += step) {
        pc::put_image(x, yloc, movers[y], pc::copy_put);
        pc::delay_ms(shortpause_ms);
        y++;
        if (y > w + 3) y = w;
        if (y == 1 || y == 5) pc::delay_ms(longpause_ms);
        pc::bar(x, yloc, x + 70, yloc + 70);
        if (pc::key_waiting() || buttondown()) return 1;
    }
    return 0;
}

static void animate() {
    pc::set_fill_color(0);
    int w = 12, startx = 565, step = -35, yloc = 1;
    for (;;) {
        startx = std::abs(startx - 565);
        step = -step;
        for (int pair = 0; pair < 2; pair++) {
            if (w == 12 || w == 8) yloc = pc::next_random() * 400 / 32768 + 1;
            w = w == 12 ? 0 : w == 0 ? 8 : w == 8 ? 4 : 12; // the animations' order
            if (walk(w, startx, step, yloc)) return;
        }
        // The key is only tested for, never read: it is the main program's input.
        if (pc::key_waiting()) return;
    }
}

int saver_main() {
    if (pc::register_resource(pc::display_driver) < 0) return 1;
    foundgraphics = pc::in_graphics();
    pc::open_graphics();
    pc::nosound();
    pc::seed_random(pc::seconds());

    const char* files[2] = {"source5.dat", "source6.dat"};
    for (int i = 0; i < 2; i++) {
        int rc = loadmovers(files[i], 8 * i);
        if (rc != 0) {
            freemovers();
            return leave(rc == -2 ? "Memory handling error." : "Error in handling file.");
        }
    }
    animate();
    freemovers();
    leavegraphics();
    return 0;
}
