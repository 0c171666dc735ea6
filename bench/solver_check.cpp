// Solitaire's solver beside the plain search of the tests (tests/support/solreference.h): on
// seeds 1 to N (KW_CHECK_DEALS, 2000 without it; from KW_CHECK_FROM on instead of 1) for each
// draw count and limit on turn-overs,
// the solver's verdict, then the check of it by a second way. A won deal's line is played move
// by move under the plain search's own rules to the win; a deal the solver calls lost or leaves
// undecided is searched by the plain search (KW_CHECK_BUDGET positions, 2000000 without it). A
// contradiction is a won line that does not win, or a deal the solver calls lost that the plain
// search wins (or the other way round); the goal is none. Printed beside the solver's shares and
// times. The deals run on KW_CHECK_THREADS threads (the machine's cores without it), each deal
// on one; KW_CHECK_RULES takes only the rule sets whose name holds it ("pass": the two of the
// betting mode).
// Run: build-rel/bench/solver_check (a Release build without sanitizers).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "support/soldeal.h"
#include "support/solreference.h"

namespace {

long setting(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return otherwise;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    return *end == '\0' && n >= 1 ? n : otherwise;
}

// The line played under the plain search's rules from the start: 1 when every move is legal
// and the deal ends won.
bool lineWins(const solposition& start, const std::vector<solvmove>& line) {
    kwtest::ref::pos p = kwtest::ref::packed(start);
    for (const solvmove& m : line)
        if (!kwtest::ref::play(p, m)) return false;
    return kwtest::ref::won(p);
}

struct outcome {
    solresult::verdict_t fast = solresult::undecided, plain = solresult::undecided;
    bool contradiction = false;
    double ms = 0;
};

outcome check(unsigned seed, int draw, int redeals, long budget) {
    outcome o;
    const solposition p = kwtest::seededdeal(seed, draw, redeals);
    const auto t0 = std::chrono::steady_clock::now();
    const solresult r = solve(p);
    o.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    o.fast = r.verdict;
    if (r.verdict == solresult::won) {
        o.plain = solresult::won;
        o.contradiction = !lineWins(p, r.line);
        return o;
    }
    const kwtest::refresult plain = kwtest::refsolve(p, budget);
    o.plain = plain.verdict;
    o.contradiction = (r.verdict == solresult::lost && plain.verdict == solresult::won) ||
                      (plain.verdict == solresult::lost && r.verdict == solresult::won);
    if (o.contradiction) std::printf("  contradiction: seed %u\n", seed);
    return o;
}

} // namespace

int main() {
    const int n = int(setting("KW_CHECK_DEALS", 2000));
    const int from = int(setting("KW_CHECK_FROM", 1));
    const long budget = setting("KW_CHECK_BUDGET", 2000000);
    const int threads = int(setting("KW_CHECK_THREADS", long(std::thread::hardware_concurrency())));
    struct rules {
        int draw, redeals;
        const char* name;
    };
    const rules all[] = {{1, -1, "draw one, no limit"},
                         {3, -1, "draw three, no limit"},
                         {1, 0, "draw one, one pass"},
                         {3, 2, "draw three, three passes"}};
    std::printf("%d deals a rule set, the plain search %ld positions at most, %d threads\n", n,
                budget, threads);
    const char* only = std::getenv("KW_CHECK_RULES");
    for (const rules& r : all) {
        if (only != nullptr && std::strstr(r.name, only) == nullptr) continue;
        std::vector<outcome> out(std::size_t(n) + 1);
        std::atomic<int> nextseed{1};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; t++)
            pool.emplace_back([&] {
                for (int s; (s = nextseed++) <= n;)
                    out[std::size_t(s)] = check(unsigned(from - 1 + s), r.draw, r.redeals, budget);
            });
        for (auto& t : pool) t.join();
        int won = 0, lost = 0, undecided = 0, contradictions = 0, plainlost = 0, plainwon = 0;
        std::vector<double> ms;
        for (int s = 1; s <= n; s++) {
            const outcome& o = out[std::size_t(s)];
            won += o.fast == solresult::won;
            lost += o.fast == solresult::lost;
            undecided += o.fast == solresult::undecided;
            contradictions += o.contradiction;
            if (o.fast != solresult::won) {
                plainlost += o.plain == solresult::lost;
                plainwon += o.plain == solresult::won;
            }
            ms.push_back(o.ms);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-26s contradictions %d; solver %.1f %% won, %.1f %% lost, %.1f %% undecided, "
                    "mean %.1f ms, median %.2f ms, worst %.0f ms; of the %d not won, the plain "
                    "search proved %d lost and won %d\n",
                    r.name, contradictions, 100.0 * won / n, 100.0 * lost / n,
                    100.0 * undecided / n, std::accumulate(ms.begin(), ms.end(), 0.0) / n,
                    ms[std::size_t(n / 2)], ms.back(), lost + undecided, plainlost, plainwon);
        std::fflush(stdout);
    }
}
