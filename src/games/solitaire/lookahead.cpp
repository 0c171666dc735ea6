// Solitaire's look ahead: the hint on a winnable deal tries the hint's own moves on the table, one
// at a time, and keeps the best one after which a way to win is still known.
#include "games/solitaire/lookahead.h"

#include <set>
#include <string>

#include "table/table.h"

namespace {

bool known = false;
std::vector<solvmove> line; // from the table as it stands, while known
solposition next;           // the table after the line's next move
// The tables the deal has shown since it was dealt (or the draw changed), each as `tablekey`
// gives it: the hint never leads back to one of them.
std::set<std::string> shown;

// 1 when the line plays through the table's own rules to the win; the table is given back.
bool wins(const std::vector<solvmove>& l) {
    int made = 0;
    while (made < (int)l.size() && soltry(solgamemove(l[std::size_t(made)]))) made++;
    bool won = made == (int)l.size() && solwon();
    while (made-- > 0) solretract();
    return won;
}

solposition table() {
    return soltable(soldraw(), solredealsleft());
}

// The table as it stands, exactly.
std::string tablekey() {
    return solkey(table());
}

// The line becomes the one known, from the table as it stands.
void know(const std::vector<solvmove>& l) {
    known = !l.empty();
    line = l;
    if (!known) return;
    soltry(solgamemove(line[0]));
    next = table();
    solretract();
}

} // namespace

solresult sollook() {
    return solve(table(), solbudget);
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

solresult::verdict_t solwatch() {
    shown.insert(tablekey());
    if (solwon()) {
        known = false;
        return solresult::won;
    }
    // The change was the known line's next move: the rest of it wins from here, and keeping to
    // it, not to a new look's line, is what brings the deal to its end (a new line may begin by
    // taking back the move just made, where the search sends a card home without a choice).
    if (known && line.size() > 1 && solkey(table()) == solkey(next)) {
        know(std::vector<solvmove>(line.begin() + 1, line.end()));
        return solresult::won;
    }
    solresult look = sollook();
    if (look.verdict == solresult::won && wins(look.line))
        know(look.line);
    else
        known = false;
    return look.verdict;
}

int solknown() {
    return known ? 1 : 0;
}

const std::vector<solvmove>& solknownline() {
    return line;
}

void solforget() {
    known = false;
    line.clear();
    shown.clear();
}

int solwinhint(solmove* m) {
    if (!known) return solhint(m);
    solmove best[120];
    int n = solhints(best, 120);
    solmove onward = solgamemove(line[0]);
    for (int i = 0; i < n; i++) {
        bool safe = best[i].from == onward.from && best[i].to == onward.to;
        if (!safe) {
            // The move is made and taken back whatever the mode: the table, the points, the
            // money, the passes and what undo and redo can take back and make again are as they
            // were. Never one back to a table the deal has shown: the line's moves lead on to the
            // win, and a hint that left them only for tables not seen before cannot go round in
            // circles (a card sent home that the line had brought back for a use, the stock turned
            // round again).
            soltry(best[i]);
            if (shown.count(tablekey()) == 0) {
                solresult look = sollook();
                safe = look.verdict == solresult::won && wins(look.line);
            }
            solretract();
        }
        if (safe) {
            *m = best[i];
            return 1;
        }
    }
    *m = onward;
    return 1;
}
