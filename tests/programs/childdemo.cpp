// A child program for the sharing tests: it joins its parent's machine, draws a red square,
// waits until a key is waiting without reading it and ends; the parent then reads that key.
// With childdemo.ignore present it never ends, as a hung program would.
#include <cstdio>

#include "platform/pc.h"

int main(int argc, char** argv) {
    int rc = pc::start(argc, argv, "childdemo");
    if (rc >= 0) return rc;
    bool ignore = pc::file_exists("childdemo.ignore");
    pc::set_fill_color(4);
    pc::bar(300, 300, 339, 339);
    pc::sound(880);
    std::printf("child drew at %d\n", int(pc::ticks()));
    std::fflush(stdout);
    while (!pc::key_waiting() || ignore) {
    }
    std::printf("child saw a key at %d\n", int(pc::ticks()));
    std::fflush(stdout);
    pc::nosound();
    pc::exit(0);
}
