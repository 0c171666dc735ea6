// A saver that crashes: it joins kwplay's machine, scribbles on the screen, looks at the
// keyboard once and aborts, as a broken source4.dat might.
#include <cstdlib>

#include "platform/pc.h"

int main(int argc, char** argv) {
    int rc = pc::start(argc, argv, "crashsaver");
    if (rc >= 0) return rc;
    pc::set_fill_color(4);
    pc::bar(0, 0, 639, 479);
    pc::key_waiting();
    std::abort();
}
