// How fast Crazy Eights draws and thinks: the full redraw of a crowded table, and the computer's
// turn when it has to draw before it can play (a turn without an eight or a flip never waits).
#include <benchmark/benchmark.h>
#include <cstring>

#include "gameimages.h"
#include "games/crazy8s/crazy8s.h"
#include "platform/pc.h"
#include "settings/settings.h"
#include "table/table.h"

// The real card images and a dealt game.
static void deal() {
    loadgameimages();
    data[3] = 0;
    mouseon = 0;
    setscreencolor(3);
    initcards();
    pc::seed_random(1);
    crazybegin();
}

static void setup() {
    static const bool dealt = (deal(), true);
    (void)dealt;
}

// All 32 of the player's places and 19 cards in the computer's hand, an eight on top with its
// suit mark and an open demand.
static void BM_drawcrazy(benchmark::State& state) {
    setup();
    for (int p = 1; p <= 32; p++) place[p].cardnum = p, place[p].quality = 1;
    for (int i = 1; i <= 19; i++) hand[i] = 32 + i;
    hand[20] = 0;
    pile[1] = 8; // the 8 of clubs
    top = count = 1;
    suit = 3;
    player = 4;
    for (auto _ : state) drawcrazy();
    player = 0;
}
BENCHMARK(BM_drawcrazy)->Unit(benchmark::kMicrosecond);

// The computer's ten cards: diamonds and hearts that do not fit the 6 of clubs, and one that
// does at the end when range(0) is 1. Without it the computer draws three cards before the
// 9 of clubs lets it play.
static void BM_compgo8(benchmark::State& state) {
    setup();
    int mine[] = {14, 16, 17, 18, 22, 23, 29, 30, 31, 33}; // diamonds and hearts
    if (state.range(0) == 1) mine[9] = 5;                  // the 5 of clubs
    static const int stock[] = {35, 36, 9, 37, 38};
    int savedpile[53], savedhand[53];
    std::memset(savedpile, 0, sizeof savedpile);
    std::memset(savedhand, 0, sizeof savedhand);
    savedpile[1] = 6;
    for (int i = 0; i < 5; i++) savedpile[2 + i] = stock[i];
    for (int i = 0; i < 10; i++) savedhand[1 + i] = mine[i];
    for (auto _ : state) {
        std::memcpy(pile, savedpile, sizeof pile);
        std::memcpy(hand, savedhand, sizeof hand);
        top = 1;
        count = 6;
        suit = 1;
        pan = 0;
        compgo8();
        benchmark::DoNotOptimize(pile[top]);
    }
}
BENCHMARK(BM_compgo8)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
