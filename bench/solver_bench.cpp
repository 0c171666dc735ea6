// Solitaire's solver on 1000 seeded deals for each draw count and pass limit: the shares proved
// won, proved lost and undecided, and the mean, median and worst time a deal, on one thread.
// Then the table's "winnable deals": the time to lay a new deal the solver proves winnable,
// through the game's own function, over 200 requests.
// Run: build/bench/solver_bench (a Release build without sanitizers); KW_SOLVER_DEALS=N takes
// seeds 1 to N instead, and --benchmark_filter picks the rules (deals/DRAW/TURNOVERS, e.g.
// '^deals/3/-1/'); bench/solver_vs_kpat.sh sets it beside KPatience's solver.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "games/solitaire/solitaire.h"
#include "games/solitaire/solver.h"
#include "platform/random.h"
#include "support/soldeal.h"
#include "table/table.h"

namespace {

// How many deals (seeds 1 to N): KW_SOLVER_DEALS, 1000 without it, 0 when it is not a number
// from 1 to 1000000.
int dealcount() {
    const char* text = std::getenv("KW_SOLVER_DEALS");
    if (text == nullptr || *text == '\0') return 1000;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    return *end == '\0' && n >= 1 && n <= 1000000 ? int(n) : 0;
}

void deals(benchmark::State& state) {
    const int draw = int(state.range(0));
    const int redeals = int(state.range(1));
    const int n = dealcount();
    if (n == 0) {
        state.SkipWithError("KW_SOLVER_DEALS is not a number from 1 to 1000000");
        return;
    }
    for (auto _ : state) {
        int won = 0, lost = 0, undecided = 0;
        std::vector<double> ms;
        for (int seed = 1; seed <= n; seed++) {
            solposition p = kwtest::seededdeal(unsigned(seed), draw, redeals);
            auto t0 = std::chrono::steady_clock::now();
            solresult r = solve(p);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            if (r.verdict == solresult::won)
                won++;
            else if (r.verdict == solresult::lost)
                lost++;
            else
                undecided++;
        }
        std::sort(ms.begin(), ms.end());
        state.counters["won%"] = 100.0 * won / n;
        state.counters["lost%"] = 100.0 * lost / n;
        state.counters["undecided%"] = 100.0 * undecided / n;
        state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / n;
        state.counters["median_ms"] = ms[n / 2];
        state.counters["worst_ms"] = ms.back();
    }
}

// New deals with "winnable deals" on, drawing range(0), in no-scoring mode (range(1) 3) or
// betting mode (1), as the table lays them after the mode question.
void winnable(benchmark::State& state) {
    const int draw = int(state.range(0));
    const int n = 200;
    for (auto _ : state) {
        std::vector<double> ms;
        for (int seed = 1; seed <= n; seed++) {
            pc::seed_random(unsigned(seed));
            player = int(state.range(1));
            initcards();
            auto t0 = std::chrono::steady_clock::now();
            laynewdeal(draw, 1);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[n / 2];
        state.counters["worst_ms"] = ms.back();
        state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / n;
    }
}

} // namespace

// Draw one and draw three without a limit on turn-overs (no scoring, scoring); the betting
// mode's limits: one pass in draw one (no turn-over), three passes in draw three.
BENCHMARK(deals)->Args({1, -1})->Args({3, -1})->Args({1, 0})->Args({3, 2})->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(winnable)->Args({1, 3})->Args({3, 3})->Args({1, 1})->Args({3, 1})->Iterations(1)->Unit(
    benchmark::kMillisecond);
