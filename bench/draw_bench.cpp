// How fast the cards and the title screen are drawn: every game redraws whole tables of cards,
// and the title screen is drawn again after every visit to a game.
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "options/settings.h"
#include "platform/pc.h"
#include "shell/shell.h"
#include "table/table.h"

// Icons of the sizes the image files hold, cut from a patterned screen, so the drawing does the
// same work without the files.
static void makeicons() {
    static const int sizes[45][2] = {
        {31, 28}, {27, 35}, {31, 31}, {29, 36}, {15, 17}, {15, 17}, {15, 17}, {15, 17}, {11, 12},
        {10, 12}, {11, 12}, {11, 12}, {5, 7},   {5, 7},   {5, 7},   {5, 7},   {40, 30}, {40, 30},
        {40, 30}, {38, 63}, {38, 63}, {38, 63}, {38, 63}, {38, 63}, {38, 63}, {38, 63}, {38, 63},
        {38, 63}, {38, 63}, {38, 63}, {38, 63}, {29, 45}, {29, 45}, {29, 45}, {29, 45}, {29, 45},
        {29, 45}, {29, 45}, {29, 45}, {29, 45}, {29, 45}, {29, 45}, {29, 45}, {66, 91}, {51, 71}};
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 200; x++) pc::put_pixel(x, y, (x * 7 + y * 3) % 16);
    for (int i = 0; i < 45; i++) {
        int w = sizes[i][0], h = sizes[i][1];
        icons[i] = (unsigned char*)std::malloc(pc::image_size(0, 0, w - 1, h - 1));
        pc::get_image(i, i, i + w - 1, i + h - 1, icons[i]);
    }
}

static void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    pc::start_for_test();
    pc::open_graphics();
    makeicons();
    initcards();
}

static void BM_cardup(benchmark::State& state) {
    setup();
    int k = 0;
    for (auto _ : state) {
        cardup(100, 100, k % 52 + 1);
        k++;
    }
}
BENCHMARK(BM_cardup);

static void BM_cardup2(benchmark::State& state) {
    setup();
    int k = 0;
    for (auto _ : state) {
        cardup2(100, 100, k % 52 + 1);
        k++;
    }
}
BENCHMARK(BM_cardup2);

static void BM_mainintro(benchmark::State& state) {
    setup();
    for (auto _ : state) mainintro();
}
BENCHMARK(BM_mainintro);
