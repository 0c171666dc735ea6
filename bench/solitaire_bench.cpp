// How fast Solitaire thinks and draws: the hint on every position of the hint's own games from
// 200 seeded deals (the slowest position counts), a player who always takes the hint on deals
// proved winnable, and the full redraw of a crowded table.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../tests/solitaire_player.h"
#include "gameimages.h"
#include "games/solitaire/lookahead.h"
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

// A player who always takes the hint, on the first 1000 seeds' deals that "winnable deals" proves
// winnable (laynewdeal in no-scoring mode, drawing range(0) cards), to the win, to no hint left or
// to 1500 moves (a hint may go round in circles). Counted: won, lost (the solver proves the deal
// lost after a hinted move: never, if the hint keeps its word; a "lost" while the table knows a
// line that plays through the rules to the win is the solver's fault, counted apart) and
// stopped; and the time of the hint with a line known, a key press's wait.
// The deals of the hint player: KW_HINT_DEALS, 1000 when not set.
const int hintdeals = [] {
    const char* n = std::getenv("KW_HINT_DEALS");
    return n ? std::atoi(n) : 1000;
}();

void BM_hintplayer(benchmark::State& state) {
    setup();
    const int draw = int(state.range(0));
    int deals = 0, won = 0, lost = 0, falselost = 0, stopped = 0;
    long hints = 0;
    double total = 0, slowest = 0;
    for (auto _ : state) {
        for (unsigned seed = 1; deals < hintdeals; seed++) {
            pc::seed_random(seed);
            player = 3;
            score[0] = score[1] = 0;
            initcards();
            if (!laynewdeal(draw, 1)) continue;
            solstart(draw);
            deals++;
            // The hint the player gets next, timed once more on each table from which a winning
            // line is known (the hint of the deal's first table is left out).
            int moves = 0;
            int end = soltest::playbywinhint(1500, true, moves, [&](solresult::verdict_t look) {
                if (look == solresult::lost && solknown()) falselost++;
                if (!solknown() || solwon()) return;
                solmove m;
                auto t0 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(solwinhint(&m));
                double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                total += ms;
                slowest = std::max(slowest, ms);
                hints++;
            });
            (end == 1 ? won : end == -1 ? lost : stopped)++;
        }
    }
    std::printf("draw %d: %d deals proved winnable, hint player won %d, lost %d (%d of them with "
                "a line known that still wins), stopped %d; hint with a line known mean %.2f ms, "
                "slowest %.1f ms (%ld hints)\n",
                draw, deals, won, lost, falselost, stopped, total / double(hints), slowest, hints);
    state.counters["won"] = won;
    state.counters["lost"] = lost;
    state.counters["lost_with_line"] = falselost;
    state.counters["stopped"] = stopped;
    state.counters["hint_mean_ms"] = total / double(hints);
    state.counters["hint_slowest_ms"] = slowest;
}
BENCHMARK(BM_hintplayer)->Arg(1)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1);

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
