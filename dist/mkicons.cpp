// Draws the desktop icon from the game's own cards, the ace of spades over a card back, and
// writes it at the sizes the desktop and the web page's manifest ask for, and as the source of
// the window's own icon.
// Usage: mkicons GAME_DIR OUT_DIR
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/pc.h"
#include "platform/png.h"
#include "platform/testing.h"
#include "settings/settings.h"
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
    for (int size : {48, 128, 192, 256, 512}) {
        std::string path = outdir + "/kwplay-" + std::to_string(size) + ".png";
        if (pc::save_png_icon(path.c_str(), 98, 98, 194, 209, size, clear) != 0) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // The window's icon, compiled into kwplay; it sets itself before main runs.
    const int side = 48;
    std::vector<std::uint32_t> px = pc::icon_pixels(98, 98, 194, 209, side, clear);
    std::ofstream src(outdir + "/window_icon.cpp", std::ios::trunc);
    src << "// Made by mkicons from the game's cards: the window's icon.\n"
           "#include \"platform/program.h\"\n\nnamespace {\n\nconst std::uint32_t pixels["
        << px.size() << "] = {";
    for (size_t i = 0; i < px.size(); i++)
        src << (i % 8 ? " " : "\n    ") << "0x" << std::hex << px[i] << std::dec << "u,";
    src << "\n};\n\nconst bool set = (pc::set_window_icon(pixels, " << side
        << "), true);\n\n} // namespace\n";
    if (px.empty() || !src) {
        std::fprintf(stderr, "mkicons: cannot write %s/window_icon.cpp\n", outdir.c_str());
        return 1;
    }
    return 0;
}
