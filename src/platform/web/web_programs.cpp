// The web page's program services: a browser has no processes, so the screen saver's figures run
// in the page itself, on the same machine, and printing offers the file as a download.
#include <cstring>

#include "platform/child.h"
#include "platform/draw_state.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "platform/web/web.h"

int saver_main(); // the saver program's own start (src/saver), linked into the page

namespace pc {
namespace rt {

// The page's "print" is over when it is offered: its result waits for the game.
int print_outcome = print_none;

void kill_child() {
    print_outcome = print_none;
}

void watch_print() {}

bool print_running() {
    return false;
}

void run_beside_child(int, int& status) {
    status = -1;
}

} // namespace rt

int run_program(const char* name) {
    rt::trace("spawn %s", name);
    if (std::strcmp(name, "source4.dat") != 0) {
        rt::trace("child -1");
        return -1;
    }
    // The saver was a program of its own: its colours, font and random numbers are its own, so
    // the game's come back as they were when it ends.
    Machine& m = machine();
    const DrawState drawing = draw_state();
    const std::uint32_t random = rt::random_state();
    m.child_running = 1;
    int status = saver_main();
    m.child_running = 0;
    draw_state() = drawing;
    rt::set_random_state(random);
    rt::trace("child %d", status);
    return status;
}

// The page "prints" by offering the file as a download, through the browser.
std::string print_command() {
    return "your browser";
}

int print_start(const char* name) {
    rt::trace("print %s", name);
    rt::print_outcome = kw_download(name, name, "text/plain") ? print_done : print_failed;
    rt::trace("print end %d", rt::print_outcome);
    return print_running;
}

bool printing() {
    return false;
}

int print_result() {
    const int r = rt::print_outcome;
    rt::print_outcome = print_none;
    return r;
}

void stop_print() {}

} // namespace pc
