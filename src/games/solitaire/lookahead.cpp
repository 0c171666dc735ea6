// Solitaire's look ahead: the hint on a winnable deal tries the hint's own moves on the table, one
// at a time, and keeps the best one after which the solver still wins.
#include "games/solitaire/lookahead.h"

#include "table/table.h"

solresult sollook() {
    return solve(soltable(soldraw(), solredealsleft()), solbudget);
}

solmove solgamemove(const solvmove& m) {
    auto last = [](int c) { return solplace(c + 1, sollast(c + 1)); };
    switch (m.kind) {
    case solvmove::turn:
    case solvmove::redeal:
        return {solstock, solwaste};
    case solvmove::waste_to_home:
        return {solwaste, solfoundationfor(place[solwaste].cardnum)};
    case solvmove::waste_to_column:
        return {solwaste, sollanding(m.to + 1)};
    case solvmove::column_to_home:
        return {last(m.from), solfoundationfor(place[last(m.from)].cardnum)};
    case solvmove::column_to_column:
        return {solplace(m.from + 1, sollast(m.from + 1) - m.cards + 1), sollanding(m.to + 1)};
    case solvmove::home_to_column:
        for (int f = solfirstfoundation; f < solfirstfoundation + 4; f++)
            if (place[f].cardnum != 0 && cards[place[f].cardnum].suit == m.from + 1)
                return {f, sollanding(m.to + 1)};
    }
    return {0, 0};
}

int solwinhint(solmove* m) {
    solmove best[120];
    int n = solhints(best, 120);
    for (int i = 0; i < n; i++) {
        // The move is made and taken back whatever the mode: the table, the points, the money,
        // the passes and what undo can take back are as they were.
        solapply(best[i]);
        bool won = sollook().verdict == solresult::won;
        solretract();
        if (won) {
            *m = best[i];
            return 1;
        }
    }
    solresult r = sollook();
    if (r.verdict != solresult::won || r.line.empty()) return solhint(m);
    *m = solgamemove(r.line[0]);
    return 1;
}
