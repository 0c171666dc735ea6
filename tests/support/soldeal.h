// A seeded deal for Solitaire's solver, shuffled with the standard generator: the same deals for
// the solver's tests and its benchmark, whatever the game's own deal numbers do.
#pragma once
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "games/solitaire/solver.h"

namespace kwtest {

inline solposition seededdeal(unsigned seed, int draw, int redeals) {
    std::vector<solcard> deck(52);
    std::iota(deck.begin(), deck.end(), solcard(0));
    std::mt19937 rng(seed);
    std::shuffle(deck.begin(), deck.end(), rng);
    return soldeal(deck.data(), draw, redeals);
}

} // namespace kwtest
