// Blackjack's rules played by the hint's strategy: one seat, a $2 bet a hand, never insured,
// over seeded rounds from the game's own deck and round. Reports the player's expected return
// per unit bet with its standard error, and the hands played a second.
#include <benchmark/benchmark.h>
#include <cmath>

#include "games/blackjack/blackjack.h"
#include "platform/pc.h"
#include "table/table.h"

static int askhint(int what, int pl, int h) {
    if (what == bjaskbet) return 2;
    if (what == bjaskins) return bjinshint(pl) == 'I' ? bjbet[pl] / 2 : 0;
    return bjhint(pl, h);
}

static void BM_house_edge(benchmark::State& state) {
    const long hands = state.range(0);
    initcards();
    player = 1;
    pile[1] = 16;
    for (int p = 1; p <= 40; p++) place[p] = {0, 0, 0, 0};
    double sum = 0, squares = 0;
    for (auto _ : state) {
        pc::seed_random(2026);
        count = 0;
        score[1] = 0;
        sum = squares = 0;
        for (long i = 0; i < hands; i++) {
            int before = score[1];
            bjround(askhint, nullptr);
            double r = (score[1] - before) / 2.0;
            sum += r;
            squares += r * r;
        }
    }
    double mean = sum / hands;
    double err = std::sqrt((squares / hands - mean * mean) / hands);
    state.counters["return_%"] = 100 * mean;
    state.counters["error_%"] = 100 * err;
    state.counters["hands_per_s"] = benchmark::Counter((double)hands, benchmark::Counter::kIsRate);
    state.SetLabel(mean >= -0.0025 && mean <= 0.0005 ? "within -0.25% ... +0.05%" : "OUTSIDE -0.25% ... +0.05%");
}
BENCHMARK(BM_house_edge)->Arg(10000000)->Iterations(1)->Unit(benchmark::kSecond);
