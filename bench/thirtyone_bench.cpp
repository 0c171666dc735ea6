// Thirty-one: how strong and how fast the computer is. It plays whole three-life games against a
// greedy player (takes the discard when it raises its hand, knocks at 25 or more) on seeded
// deals, and its single move is timed on a table in mid-round.
#include <benchmark/benchmark.h>

#include "gameimages.h"
#include "games/thirtyone/thirtyone.h"
#include "platform/pc.h"
#include "settings/settings.h"
#include "table/table.h"

static void setup() {
    static const bool ready = [] {
        loadgameimages();
        data[3] = 0;
        mouseon = 0;
        setscreencolor(3);
        initcards();
        begin31();
        return true;
    }();
    (void)ready;
}

// The greedy player on side 1: it sees only its own view too.
static int greedyturn(int side) {
    view31 v = viewof31(side);
    int now = total31(v.mine, 3);
    if (v.knocked == 0 && now >= 25) return knock31(side) == 1 ? 1 : 0;
    int with[3] = {0, 0, 0};
    int best = 0;
    for (int left = 0; left < 3 && v.discard != 0; left++) {
        for (int i = 0, k = 0; i < 3; i++)
            if (i != left) with[k++] = v.mine[i];
        with[2] = v.discard;
        if (total31(with, 3) > best) best = total31(with, 3);
    }
    takecard31(side, best > now ? 10 : 9);
    v = viewof31(side);
    int lay = 3, keep = -1;
    for (int left = 0; left < 4; left++) {
        for (int i = 0, k = 0; i < 4; i++)
            if (i != left) with[k++] = v.mine[i];
        if (total31(with, 3) > keep) keep = total31(with, 3), lay = left;
    }
    laycard31(side, lay == 3 ? drawnplace31(side) : firstplace31(side) + lay);
    return 0;
}

static int turn(int side) {
    return side == 2 ? (compturn31(side) == 0 ? 1 : 0) : greedyturn(side);
}

// One game from seed `seed`; 1 when the computer (side 2) wins it.
static int game(int seed) {
    pc::seed_random(seed);
    score[0] = score[1] = 3;
    score[2] = 0;
    int first = seed % 2 + 1;
    while (score[0] > 0 && score[1] > 0) {
        place[7] = {300, 288, 0, 0};
        place[8] = {300, 98, 0, 0};
        deal31();
        playround31(first, turn);
        int lost[3];
        endround31(lost);
        first = 3 - first;
    }
    return score[1] == 0 ? 1 : 0;
}

static void BM_games31(benchmark::State& state) {
    setup();
    const int games = 10000;
    int wins = 0;
    for (auto _ : state) {
        wins = 0;
        for (int g = 1; g <= games; g++) wins += game(g);
    }
    state.counters["computer_wins_%"] = 100.0 * wins / games;
    state.counters["s_per_game"] =
        benchmark::Counter(games * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_games31)->Iterations(1)->Unit(benchmark::kMillisecond);

// The computer's decisions on a table in mid-round: the draw over every unseen card and the lay.
static void BM_move31(benchmark::State& state) {
    setup();
    pc::seed_random(7);
    deal31();
    startround31();
    for (int i = 0; i < 6; i++) takecard31(1, 9), laycard31(1, 7); // some discards laid
    for (auto _ : state) {
        view31 v = viewof31(2);
        benchmark::DoNotOptimize(compdraw31(v));
        v.mine[3] = v.discard;
        benchmark::DoNotOptimize(complay31(v));
    }
}
BENCHMARK(BM_move31)->Unit(benchmark::kMicrosecond);
