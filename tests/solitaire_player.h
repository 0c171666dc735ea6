// A seeded Solitaire deal made by the game's own deal, and a simple player that follows the hint
// to the end of the deal: shared by the play test and the hint's benchmark.
#pragma once
#include <functional>

#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "platform/pc.h"
#include "table/table.h"

namespace soltest {

// Deals deal `seed` in `mode` (1 betting, 2 scoring, 3 no scoring), drawing one or three. The
// graphics must be open and the images loaded: the deal draws its table.
inline void dealsol(unsigned seed, int mode, int draw) {
    pc::seed_random(seed);
    player = mode;
    score[0] = 0;
    score[1] = 0;
    initcards();
    solbegin();
    solstart(draw);
}

// Follows the hint until the deal is won or no hint is left, calling `each` before every move.
// Returns the moves made; stops after `limit` moves.
inline int playbyhint(int limit, const std::function<void()>& each = {}) {
    int moves = 0;
    solmove m;
    while (moves < limit && !solwon() && solhint(&m)) {
        if (each) each();
        solapply(m);
        moves++;
    }
    return moves;
}

} // namespace soltest
