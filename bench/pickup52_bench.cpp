// How fast 52 Pickup draws: the full redraw of a dealt table, and a take, which redraws every
// card left on the table in deal order.
#include <benchmark/benchmark.h>
#include <cstring>

#include "gameimages.h"
#include "games/pickup52/pickup52.h"
#include "platform/pc.h"
#include "settings/settings.h"
#include "table/table.h"

// The real card images, from the game directory built beside this program, and a dealt table.
static void deal() {
    loadgameimages();
    data[3] = 0;
    mouseon = 0;
    player = 1;
    setscreencolor(3);
    initcards();
    pc::seed_random(1);
    begin52();
}

static void setup() {
    static const bool dealt = (deal(), true);
    (void)dealt;
}

static void BM_drawpickup(benchmark::State& state) {
    setup();
    // 52 cards on the table, a few on the stacks and in the Tricks row as well.
    for (int i = 56; i < 60; i++) place[i].cardnum = i - 55, place[i].quality = 1;
    for (int i = 82; i < 90; i++) place[i].cardnum = i - 70, place[i].quality = 1;
    source = 90;
    for (auto _ : state) drawpickup();
    for (int i = 56; i < 60; i++) place[i].cardnum = place[i].quality = 0;
    source = 82;
}
BENCHMARK(BM_drawpickup)->Unit(benchmark::kMicrosecond);

// Takes the last card dealt, which lies on top, from the full table: the 51 others are drawn
// again.
static void BM_take(benchmark::State& state) {
    setup();
    static placerec saved[140];
    std::memcpy(saved, place, sizeof saved);
    int savedtop = top;
    drawpickup();
    for (auto _ : state) {
        pointerplace = pile[52];
        if (space52() == 1) check52(-1);
        state.PauseTiming();
        std::memcpy(place, saved, sizeof saved);
        top = savedtop;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_take)->Unit(benchmark::kMicrosecond);
