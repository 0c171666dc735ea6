// kwplay's entry: the PC's command line and frontend, then the game's own start-up.
#include "platform/pc.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    // Started from the menu or a terminal elsewhere, the game plays from where its files are.
    int rc = pc::start(argc, argv, "kwplay", true);
    if (rc >= 0) return rc;
    kwmain();
    pc::exit(0);
}
