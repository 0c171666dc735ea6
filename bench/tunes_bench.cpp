// How long a music step takes when no note is due: every waiting loop and every drawing step
// calls tunes, so this is the music's cost to the whole program.
#include <benchmark/benchmark.h>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "sound/sound.h"

// The headless clock: the virtual tick count stands still, so the first note never ends.
static void BM_TunesNoNoteDueHeadless(benchmark::State& state) {
    pc::start_for_test();
    data[3] = 1;
    tunes(0);
    tunes(3);
    for (auto _ : state) benchmark::DoNotOptimize(tunes(3));
    tunes(0);
}
BENCHMARK(BM_TunesNoNoteDueHeadless);

// The windowed clock reads the monotonic clock at every call, as the player's game does. A note
// lasts at least one tick (55 ms), so nearly every call finds none due.
static void BM_TunesNoNoteDueRealClock(benchmark::State& state) {
    pc::start_for_test();
    pc::machine().headless = 0;
    data[3] = 1;
    tunes(0);
    tunes(3);
    for (auto _ : state) benchmark::DoNotOptimize(tunes(3));
    tunes(0);
    pc::machine().headless = 1;
}
BENCHMARK(BM_TunesNoNoteDueRealClock);
