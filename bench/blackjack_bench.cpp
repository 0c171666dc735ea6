// Blackjack's rules played by the hint's strategy: one seat, a $2 bet a hand, insured only when
// the hint says so, over seeded rounds from the game's own deck and round. Reports the player's
// expected return per unit bet with its standard error and the hands played a second; beside it
// the return of one hand from a full deck worked out by the hint's expected values (exact but for
// a split, whose two hands are each worked out alone).
// With a fresh deck for every hand (second argument 1) the simulation must meet that figure;
// with the game's deck, shuffled below 15 cards, it shows what the deck's depletion costs.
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

// The first hand from a full deck: every two cards against every up card, the dealer's look,
// and the best of the plays the hint weighs (a pair of ten-cards is never worth splitting).
static double exactreturn() {
    int n[11] = {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 16};
    double ev = 0;
    for (int a = 1; a <= 10; a++)
        for (int b = 1; b <= 10; b++)
            for (int up = 1; up <= 10; up++) {
                double p = n[a] / 52.0;
                n[a]--;
                p *= n[b] / 51.0;
                n[b]--;
                p *= n[up] / 50.0;
                n[up]--;
                double bj = up == 1 ? n[10] / 49.0 : up == 10 ? n[1] / 49.0 : 0;
                n[a]++, n[b]++, n[up]++;
                if (p == 0) continue;
                int r[2] = {a, b};
                if ((a == 1 && b == 10) || (a == 10 && b == 1)) {
                    ev += p * (1 - bj) * 1.5;
                    continue;
                }
                double best = bjevstand(r, 2, up, 0);
                best = std::fmax(best, bjevhit(r, 2, up, 0));
                best = std::fmax(best, bjevdouble(r, 2, up));
                if (a == b && a != 10) best = std::fmax(best, bjevsplit(a, up));
                ev += p * (bj * -1 + (1 - bj) * best);
            }
    return ev;
}

static void BM_house_edge(benchmark::State& state) {
    const long hands = state.range(0);
    const bool fresh = state.range(1) == 1;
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
            if (fresh) count = 0;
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
    state.counters["exact_%"] = 100 * exactreturn();
    state.counters["hands_per_s"] = benchmark::Counter((double)hands, benchmark::Counter::kIsRate);
    state.SetLabel(mean >= -0.0025 && mean <= 0.0005 ? "within -0.25% ... +0.05%"
                                                     : "OUTSIDE -0.25% ... +0.05%");
}
BENCHMARK(BM_house_edge)
    ->Args({100000000, 0})
    ->Args({100000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
