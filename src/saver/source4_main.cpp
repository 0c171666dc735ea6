// The screen saver program's entry (shipped as source4.dat).
#include "platform/pc.h"

int saver_main(); // the saver itself

int main(int argc, char** argv) {
    int rc = pc::start(argc, argv, "source4");
    if (rc >= 0) return rc;
    pc::exit(saver_main());
}
