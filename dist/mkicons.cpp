// Draws the desktop icon from the game's own cards, the ace of spades over a card back, and
// writes it at the sizes the desktop asks for. Usage: mkicons GAME_DIR OUT_DIR
#include <cstdio>
#include <string>
#include <unistd.h>

#include "settings/settings.h"
#include "platform/pc.h"
#include "table/table.h"

int main(int argc, char** argv) {
    if (argc != 3 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: mkicons GAME_DIR OUT_DIR\n");
        return 2;
    }
    const std::string outdir = argv[2];
    pc::start_for_test();
    pc::open_graphics();
    loadicons(0);
    loadicons(1);
    loadcrds();
    initcards();
    // Colour 13 appears on no card, so it can stand for the transparent background.
    const int clear = 13;
    pc::set_fill_color(clear);
    pc::bar(0, 0, 639, 479);
    carddown2(100, 100);
    cardup2(126, 116, 40);
    for (int size : {48, 128, 256}) {
        std::string path = outdir + "/kwplay-" + std::to_string(size) + ".png";
        if (pc::save_png_icon(path.c_str(), 98, 98, 194, 209, size, clear) != 0) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
