// A stand-in game end for the tests: a table, the GAME OVER banner, the winner screen with the
// figures of endscreens.txt ("who pn po pt soundswitch mouseswitch"), the closing panel, then
// one key.
#include <cstdio>

#include "platform/pc.h"
#include "settings/settings.h"
#include "table/table.h"

static void drawtable() {
    cleartable();
    cardup(100, 100, 1);
    cardup(300, 200, 52);
}

int main(int argc, char** argv) {
    int rc = pc::start(argc, argv, "endscreens");
    if (rc >= 0) return rc;
    int who = 0, pn = -1, po = -1, pt = -1, soundswitch = 1, mouseswitch = 0;
    if (std::FILE* f = std::fopen("endscreens.txt", "r")) {
        if (std::fscanf(f, "%d %d %d %d %d %d", &who, &pn, &po, &pt, &soundswitch, &mouseswitch) !=
            6)
            return 9;
        std::fclose(f);
    }
    fillarray();
    data[4] = soundswitch;
    data[5] = mouseswitch;
    mouse();
    pc::register_resource(pc::display_driver);
    pc::open_graphics();
    loadicons(0);
    loadicons(1);
    initcards();
    drawtable();
    gameover(drawtable);
    winner(who, pn, po, pt);
    // Where the score line's text (colour 1) lies in the grey strip.
    int first = -1, last = -1;
    for (int x = 0; x < 640; x++)
        for (int y = 455; y <= 476; y++)
            if (pc::get_pixel(x, y) == 1) {
                if (first < 0) first = x;
                last = x;
            }
    std::printf("strip text: %d %d\n", first, last);
    // What the winner screen left for the prompt that follows it.
    int waiting = pc::key_waiting();
    std::printf("left waiting: %d %04x\n", waiting, waiting ? pc::read_key() : 0);
    std::fflush(stdout);
    outtro("Would you like", "to play again?", " ", "(Y)es or (N)o", " ", " ");
    pc::read_key();
    pc::exit(0);
}
