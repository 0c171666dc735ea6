// The opening title card: the name in running colours, the picture in the red circle, suit
// columns and stripes, animated through the palette while the beginning music plays.
#include "opening/opening.h"

#include <cstdio>
#include <cstdlib>

#include "platform/pc.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/table.h"

// The name's two lines; the trailing blank of the second is never drawn.
static const char string[2][12] = {"Kettlewick", "Card Games "};

// Palette values of entries 9 to 12 at each phase: one colour run that moves along the letters.
static const int phases[4][4] = {
    {58, 62, 63, 57},
    {62, 63, 57, 58},
    {63, 57, 58, 62},
    {57, 58, 62, 63},
};
// Letter i of a line is drawn in lettercolour[i % 4].
static const int lettercolour[4] = {9, 12, 11, 10};

static void openingfail(const char* message) {
    pc::close_graphics();
    pc::con_clear();
    pc::con_print(message);
    pc::exit(0);
}

// The picture, the first block of "source3.dat". A file that is empty or holds a damaged block
// shows nothing more than a missing one, and is treated as missing.
static unsigned char* loadpic() {
    pc::file* f = pc::open_data_file("source3.dat");
    if (!f) openingfail("Missing necessary files in opening");
    unsigned char* pic = nullptr;
    int r = pc::read_block(f, &pic);
    std::fclose(f);
    if (r == pc::block_no_memory) openingfail("Memory Error.\n");
    if (r != pc::block_ok) openingfail("Missing necessary files in opening");
    return pic;
}

static void drawname(int line, int y) {
    int x = 50;
    for (int i = 0; string[line][i]; i++) {
        if (line == 1 && i == 10) break; // the trailing blank
        char letter[2] = {string[line][i], 0};
        if (letter[0] != ' ') {
            pc::set_color(lettercolour[i % 4]);
            pc::out_text_xy(x, y, letter);
        }
        x += pc::text_width(letter);
    }
}

static void drawopening() {
    pc::set_palette(15, 2);
    pc::set_palette(12, 63);
    pc::set_palette(11, 62);
    pc::set_palette(5, 1);
    pc::set_palette(6, 63);
    pc::set_fill_color(2);
    pc::bar(0, 0, 639, 479);
    unsigned char* pic = loadpic();

    pc::set_text_style(pc::triplex_font, 9);
    pc::set_color(0);
    pc::out_text_xy(47, 28, "Kettlewick");
    pc::out_text_xy(47, 342, "Card Games");
    drawname(0, 30);
    drawname(1, 340);

    static const int suitorder[4] = {0, 1, 3, 2}; // clubs, diamonds, spades, hearts
    for (int k = 0; k < 8; k++) {
        int y = 10 + 60 * k;
        pc::put_image(1, y, icons[suitorder[k % 4]], pc::copy_put);
        pc::put_image(600, y, icons[suitorder[k % 4]], pc::copy_put);
    }
    for (int x = 47; x <= 587; x += 10) {
        pc::set_color(pc::next_random() * 15 / 32768);
        pc::line(x, 0, x, 40);
        pc::set_color(pc::next_random() * 15 / 32768);
        pc::line(x, 445, x, 479);
    }

    pc::put_image(235, 170, pic, pc::copy_put);
    std::free(pic);
    pc::set_color(4);
    pc::circle(320, 245, 100);

    pc::set_text_style(pc::bitmap_font, 0);
    pc::set_color(0);
    pc::out_text_xy(60, 130, "Six card games for the family - (c) 2026 Kettlewick Software");
    pc::set_text_style(pc::triplex_font, 2);
    pc::out_text_xy(43, 200, "PRESS SPACE BAR");
    if (mouseon == 1) pc::out_text_xy(430, 200, "OR CLICK MOUSE");
}

void opening() {
    drawopening();
    int p = 0;
    for (;;) {
        pc::set_palette(9, phases[p][0]);
        pc::set_palette(10, phases[p][1]);
        tunes(data[6]); // one music step among the four settings: three a pass
        pc::set_palette(11, phases[p][2]);
        pc::set_palette(12, phases[p][3]);
        p = (p + 1) % 4;
        tunes(data[6]);
        // The circle and everything in colour 1 turn between red and blue every two passes.
        if (p <= 1) {
            pc::set_palette(1, 4);
            pc::set_palette(4, 1);
        } else {
            pc::set_palette(1, 1);
            pc::set_palette(4, 4);
        }
        tunes(data[6]);
        // The key is left waiting: the title screen takes it as its first input.
        if (pc::key_waiting()) break;
        if (mouseon == 1) {
            if (mouserelease()) break;
        }
    }
    tunes(0);
    hidecursor();
    pc::clear_device();
    pc::set_all_palette(pc::standard_palette());
}
