// The idle watch: counts the ticks without input and, after a long idle time, runs the screen
// saver program and has the caller's screen drawn again.
#include "saver/idle.h"

#include <cstdint>
#include <cstdlib>

#include "platform/pc.h"
#include "settings/settings.h"

static std::int32_t start; // tick count of the last restart
static std::int32_t end;   // tick count of the latest test

static const int idlelimit = 2400; // about 132 seconds

// Nothing is due before the saver's time: a window may sleep until then.
static void saver_due() {
    pc::due_at(std::int32_t(std::uint32_t(start) + idlelimit + 1));
}

// The ring in the bottom right corner that touches both edges of the screen.
static void indicator(int colour) {
    // The caller's drawing colour is put back, so that no screen finds its text colour changed
    // by a poll of the watch.
    int was = pc::get_color();
    pc::set_color(colour);
    pc::circle(634, 474, 5);
    pc::set_color(was);
}

unsigned scrsaver(unsigned hate, redrawfcn fcn) {
    if (hate != 1) {
        start = pc::ticks();
        saver_due();
        indicator(screencolor);
        return 0;
    }
    end = pc::ticks();
    saver_due();
    indicator(std::abs(screencolor - 1));
    if (end - start <= idlelimit) return 0;

    // The cursor is hidden whether or not a mouse is in use: the saver has no cursor.
    pc::Regs hide{}, reply{};
    hide.x.ax = 2;
    pc::mouse_service(hide, reply);
    pc::nosound();
    // Neither a failure to start nor the saver's exit status changes what follows: the screen
    // comes back in every case.
    pc::run_program("source4.dat");
    start = pc::ticks();
    saver_due();
    if (fcn) fcn(); // a wait without idle watch may hand none
    return 1;
}
