// How fast Solitaire thinks and draws: the hint on every position of the hint's own games from
// 200 seeded deals (the slowest position counts), and the full redraw of a crowded table.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

#include "../tests/solitaire_player.h"
#include "gameimages.h"
#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "settings/settings.h"
#include "table/table.h"

namespace {

void setup() {
    static const bool loaded = (loadgameimages(), data[3] = 0, mouseon = 0, true);
    (void)loaded;
}

// The hint once on every position of 200 deals played by the hint, in scoring mode drawing
// range(0) cards; the counters give the mean and the slowest position's hint.
void BM_solhint(benchmark::State& state) {
    setup();
    double slowest = 0, total = 0;
    long hints = 0;
    for (auto _ : state) {
        for (unsigned seed = 1; seed <= 200; seed++) {
            soltest::dealsol(seed, 2, int(state.range(0)));
            soltest::playbyhint(3000, [&] {
                // The best of three runs, so that a moment when the machine is busy elsewhere
                // does not count as the hint's time.
                double us = 1e9;
                for (int run = 0; run < 3; run++) {
                    solmove m;
                    auto t0 = std::chrono::steady_clock::now();
                    benchmark::DoNotOptimize(solhint(&m));
                    us = std::min(us, std::chrono::duration<double, std::micro>(
                                          std::chrono::steady_clock::now() - t0)
                                          .count());
                }
                slowest = std::max(slowest, us);
                total += us;
                hints++;
            });
        }
    }
    state.counters["hints"] = double(hints);
    state.counters["mean_us"] = total / double(hints);
    state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_solhint)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The fullest table a deal can show: the 24 stock cards laid face up under the dealt columns,
// so that all 52 cards lie on the tableau (21 face down, 31 face up), and the keyboard pointer.
void BM_drawsolitaire(benchmark::State& state) {
    setup();
    soltest::dealsol(7, 2, 1);
    for (int i = 1; i <= 24; i++) {
        int c = (i - 1) % 7 + 1;
        placerec& p = place[sollanding(c)];
        p.cardnum = pile[i];
        p.quality = 1;
    }
    count = top = 0;
    place[138].quality = 0;
    pointerplace = solplace(3, 7);
    reservebuf(pointerplace);
    for (auto _ : state) drawsolitaire();
}
BENCHMARK(BM_drawsolitaire)->Unit(benchmark::kMicrosecond);

} // namespace
