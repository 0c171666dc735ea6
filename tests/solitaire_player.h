// A seeded Solitaire deal made by the game's own deal, and simple players that follow the hint to
// the end of the deal: shared by the play and look-ahead tests and the hint's benchmarks.
#pragma once
#include <functional>

#include "games/solitaire/lookahead.h"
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

// Follows the hint as the table gives it: after every move the solver looks at the table (at the
// deal too) and the hint keeps to the winning line it knows; without `ahead`, the plain hint all
// the way. `after` sees each look's verdict. Ends won (1), when a look proves the deal lost (-1),
// or when no hint is left or `limit` moves are made (0); `moves` says how many were made.
inline int playbywinhint(int limit, bool ahead, int& moves,
                         const std::function<void(solresult::verdict_t)>& after = {}) {
    moves = 0;
    solforget();
    if (ahead) solwatch();
    solmove m;
    while (!solwon()) {
        if (moves == limit || !solwinhint(&m)) return 0;
        solapply(m);
        moves++;
        solresult::verdict_t look = ahead ? solwatch() : sollook().verdict;
        if (after) after(look);
        if (look == solresult::lost) return -1;
    }
    return 1;
}

} // namespace soltest
