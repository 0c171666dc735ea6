// Card images and drawing: the image table and its loaders, both card sizes face up and face
// down, empty places and the keyboard pointer.
#include <cstdio>
#include <cstdlib>

#include "platform/pc.h"
#include "settings/settings.h"
#include "table/table.h"

unsigned char* icons[45];
unsigned char* buf;

static const char openfail[] = "Unable to open files. Program terminating.";

// The loaders' way out: the file is closed first, then graphics mode is left and the message
// printed on the text screen.
static void loadfail(pc::file* f, const char* message, int clear) {
    if (f) std::fclose(f);
    pc::close_graphics();
    if (clear) pc::con_clear();
    pc::con_print(message);
    pc::exit(0);
}

// One block of an open image file. A file that ends early or holds a damaged block is as
// useless as a missing one and ends the program the same way.
static unsigned char* loadblock(pc::file* f, const char* nomemory, int clear) {
    unsigned char* block = nullptr;
    int r = pc::read_block(f, &block);
    if (r == pc::block_no_memory) loadfail(f, nomemory, clear);
    if (r != pc::block_ok) loadfail(f, openfail, 0);
    return block;
}

void loadicons(unsigned w) {
    const char* name = w == 0 ? "source1.dat" : "source2.dat";
    int blocks = w == 0 ? 19 : 24;
    int first = w == 0 ? 0 : 19;
    pc::file* f = pc::open_data_file(name);
    if (!f) loadfail(nullptr, openfail, 0);
    for (int i = 0; i < blocks; i++) {
        unsigned char* block = loadblock(f, "Memory Error.", 1);
        std::free(icons[first + i]);
        icons[first + i] = block;
    }
    std::fclose(f);
}

void loadcrds() {
    // A hand-edited settings file may name a back that does not exist; the default backs are
    // taken then, instead of reading past the six backs of each size.
    int large = data[0] >= 1 && data[0] <= 6 ? data[0] : 2;
    int small = data[1] >= 1 && data[1] <= 6 ? data[1] : 5;
    pc::file* f = pc::open_data_file("source0.dat");
    if (!f) loadfail(nullptr, openfail, 0);
    for (int i = 1; i <= 6 + small; i++) {
        unsigned char* block = loadblock(f, "Memory error!", 0);
        int entry = i == large ? 43 : i == 6 + small ? 44 : -1;
        if (entry < 0) {
            std::free(block);
        } else {
            std::free(icons[entry]);
            icons[entry] = block;
        }
    }
    std::fclose(f);
}

// The middle of a card: pip images at their (dx, dy) offsets from the card's corner.
struct pipspot {
    int dx, dy;
};

static void pips(int x, int y, const unsigned char* p, const pipspot* at, int n, int mode) {
    for (int i = 0; i < n; i++) pc::put_image(x + at[i].dx, y + at[i].dy, p, mode);
}

// The pips of both sizes by number (2 to 10), in the order they are put down.
static const pipspot smallpips[11][10] = {
    {},
    {},
    {{21, 9}, {21, 49}},
    {{21, 9}, {21, 49}, {21, 29}},
    {{10, 9}, {30, 9}, {10, 49}, {30, 49}},
    {{10, 9}, {30, 9}, {10, 49}, {30, 49}, {20, 29}},
    {{10, 9}, {30, 9}, {10, 30}, {30, 30}, {10, 51}, {30, 51}},
    {{10, 9}, {30, 9}, {10, 30}, {30, 30}, {10, 51}, {30, 51}, {20, 21}},
    {{10, 9}, {30, 9}, {10, 30}, {30, 30}, {10, 51}, {30, 51}, {20, 21}, {20, 42}},
    {{20, 32}, {10, 11}, {30, 11}, {10, 24}, {30, 24}, {10, 37}, {30, 37}, {10, 50}, {30, 50}},
    {{20, 18},
     {20, 43},
     {10, 11},
     {30, 11},
     {10, 24},
     {30, 24},
     {10, 37},
     {30, 37},
     {10, 50},
     {30, 50}},
};
static const pipspot largepips[11][10] = {
    {},
    {},
    {{25, 9}, {25, 64}},
    {{25, 9}, {25, 64}, {25, 36}},
    {{14, 9}, {39, 9}, {14, 66}, {39, 66}},
    {{14, 9}, {39, 9}, {14, 66}, {39, 66}, {25, 39}},
    {{13, 9}, {37, 9}, {13, 35}, {37, 35}, {13, 61}, {37, 61}},
    {{25, 21}, {13, 9}, {37, 9}, {13, 35}, {37, 35}, {13, 61}, {37, 61}},
    {{25, 21}, {26, 47}, {13, 9}, {37, 9}, {13, 35}, {37, 35}, {13, 61}, {37, 61}},
    {{25, 40}, {15, 10}, {35, 10}, {15, 30}, {35, 30}, {15, 50}, {35, 50}, {15, 70}, {35, 70}},
    {{25, 20},
     {25, 60},
     {15, 10},
     {35, 10},
     {15, 30},
     {35, 30},
     {15, 50},
     {35, 50},
     {15, 70},
     {35, 70}},
};

static const char* const letters[14] = {"", "A", "", "", "", "", "", "", "", "", "", "J", "Q", "K"};
static const char* const smallbottom[14] = {"", "    A", "", "", "",      "",      "",
                                            "", "",      "", "", "    J", "    Q", "    K"};
static const char* const largebottom[14] = {"", "      A", "", "", "",        "",        "",
                                            "", "",        "", "", "      J", "      Q", "      K"};
static const char* const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// The white card with its red edge.
static void blankcard(int x, int y, int w, int h) {
    pc::set_fill_color(15);
    pc::bar(x, y, x + w, y + h);
    pc::set_color(4);
    pc::rectangle(x, y, x + w, y + h);
}

static void suitcolor(int s) {
    pc::set_color(s == clubs || s == spades ? 0 : 4);
}

void cardup(int cardleft, int cardtop, int cardnum) {
    int x = cardleft, y = cardtop;
    int s = cards[cardnum].suit, n = cards[cardnum].number;
    blankcard(x, y, 50, 70);
    if (n >= jack) {
        pc::put_image(x + 11, y + 13, icons[30 + s + 4 * (king - n)], pc::copy_put);
    } else if (n == ace) {
        if (s == spades)
            pc::put_image(x + 11, y + 15, icons[3], pc::copy_put);
        else
            pc::put_image(x + 20, y + 28, icons[s + 3], pc::copy_put);
    } else {
        pips(x, y, icons[s + 7], smallpips[n], n, n >= 9 ? pc::and_put : pc::copy_put);
    }
    pc::put_image(x + 4, y + 12, icons[s + 11], pc::copy_put);
    pc::put_image(x + 43, y + 52, icons[s + 11], pc::copy_put);
    suitcolor(s);
    pc::set_text_style(pc::bitmap_font, 0);
    if (n == ace || n >= jack) {
        pc::out_text_xy(x + 3, y + 3, letters[n]);
        pc::out_text_xy(x + 8, y + 60, smallbottom[n]);
    } else if (n == 10) {
        pc::out_text_xy(x + 1, y + 2, "10");
        pc::out_text_xy(x + 10, y + 62, "   10");
    } else {
        pc::out_text_xy(x + 3, y + 3, digits[n]);
        pc::out_text_xy(x + 42, y + 60, digits[n]);
    }
}

void cardup2(int cardleft, int cardtop, int cardnum) {
    int x = cardleft, y = cardtop;
    int s = cards[cardnum].suit, n = cards[cardnum].number;
    blankcard(x, y, 65, 90);
    if (n >= jack) {
        pc::set_color(0);
        pc::rectangle(x + 13, y + 13, x + 52, y + 77);
        pc::put_image(x + 14, y + 14, icons[18 + s + 4 * (king - n)], pc::copy_put);
    } else if (n == ace) {
        if (s == spades)
            pc::put_image(x + 18, y + 23, icons[3], pc::copy_put);
        else
            pc::put_image(x + 24, y + 38, icons[s + 3], pc::copy_put);
    } else {
        pips(x, y, icons[s + 3], largepips[n], n, n >= 6 ? pc::and_put : pc::copy_put);
    }
    static const int rightdx[5] = {0, 53, 55, 54, 54};
    pc::put_image(x + (s == clubs ? 1 : 2), y + 19, icons[s + 7], pc::copy_put);
    pc::put_image(x + rightdx[s], y + 61, icons[s + 7], pc::copy_put);
    suitcolor(s);
    pc::set_text_style(pc::sansserif_font, 1);
    if (n == ace || n >= jack) {
        pc::out_text_xy(x + 2, y - 4, letters[n]);
        pc::out_text_xy(n == king ? x : x - 1, y + 69, largebottom[n]);
    } else if (n == 10) {
        pc::out_text_xy(x, y - 5, "1");
        pc::out_text_xy(x + 8, y - 5, "0");
        pc::out_text_xy(x + 12, y + 69, "    1");
        pc::out_text_xy(x + 19, y + 69, "    0");
    } else {
        pc::out_text_xy(x + 2, y - 4, digits[n]);
        pc::out_text_xy(x + 55, y + 69, digits[n]);
    }
}

void carddown(int cardleft, int cardtop) {
    pc::put_image(cardleft, cardtop, icons[44], pc::copy_put);
}

void carddown2(int cardleft, int cardtop) {
    pc::put_image(cardleft, cardtop, icons[43], pc::copy_put);
}

static void emptyplace(int x, int y, int w, int h) {
    pc::set_fill_color(screencolor);
    pc::bar(x, y, x + w, y + h);
    pc::set_color(4);
    pc::rectangle(x, y, x + w, y + h);
}

void drawempty(int horicorner, int vertcorner) {
    emptyplace(horicorner, vertcorner, 50, 70);
}

void drawempty2(int horicorner, int vertcorner) {
    emptyplace(horicorner, vertcorner, 65, 90);
}

void releasebuf() {
    std::free(buf);
    buf = nullptr;
}

void reservebuf(int p) {
    int x = place[p].xposit, y = place[p].yposit;
    releasebuf();
    buf = (unsigned char*)std::malloc(pc::image_size(x - 7, y + 3, x + 13, y + 13));
    if (buf) pc::get_image(x - 7, y + 3, x + 13, y + 13, buf);
}

void erasepointer(int p) {
    if (buf) pc::put_image(place[p].xposit - 7, place[p].yposit + 3, buf, pc::copy_put);
}

void hidepointer() {
    if (mouseon == 1)
        mousehide();
    else
        erasepointer(pointerplace);
}

void drawpointer() {
    if (mouseon == 1) return;
    int x = place[pointerplace].xposit, y = place[pointerplace].yposit;
    reservebuf(pointerplace);
    // The wedge is filled in the pointer's colour from the start; the flood fill then gives
    // exactly the same inside whichever fill colour was current before.
    pc::set_color(1);
    pc::set_fill_color(mark == 0 ? 9 : 11);
    pc::pie_slice(x + 13, y + 3, 180, 210, 20);
    pc::flood_fill(x - 5, y + 4, 1);
}
