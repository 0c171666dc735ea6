// How fast the cards and the title screen are drawn: every game redraws whole tables of cards,
// and the title screen is drawn again after every visit to a game.
#include <benchmark/benchmark.h>

#include "gameimages.h"
#include "platform/pc.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "table/table.h"

static void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    loadgameimages();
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
