// Solitaire's rules: building down in alternating colours on the tableau and up by suit on the
// foundations, the stock and its passes, the points of scoring mode and the money of betting
// mode, the take-back of moves, the hint and the finish.
#include "games/solitaire/rules.h"

#include <vector>

#include "table/table.h"

namespace {

// What a move did, enough to take it back exactly.
struct solrecord {
    solmove m;
    int n;      // cards moved, or cards turned by the stock
    int turned; // 1 when the move turned a tableau card face up
    int points; // points the move added to score[0], after the floor
    int money;  // money it added to score[1]
    int cycled; // cycled before the move
    int locked; // the betting lock before the move
};

int drawcount = 1;
int passes = 1;
// Turn-overs of the waste since the last move that was not the stock's: after one whole pass
// more with nothing else to do, the stock can show nothing new.
int cycled = 0;
int charged = 0; // tens of seconds already charged by the clock
std::vector<solrecord> history;
std::vector<solmove> redos; // the moves undo took back, the last one taken back on top
int locked = 0;             // in betting mode, moves before this one can no longer be taken back

bool red(int card) {
    return cards[card].suit == 2 || cards[card].suit == 3;
}

// The card on top of a source place, 0 when there is none to take.
int cardat(int p) {
    if (soltableau(p)) return place[p].quality == 1 ? place[p].cardnum : 0;
    if (solfoundation(p)) return place[p].cardnum;
    if (p == solwaste) return top > 0 ? pile[top] : 0;
    return 0;
}

// The cards from a source place: a tableau run down to the column's last card, else one card.
int runlength(int p) {
    if (!soltableau(p)) return 1;
    return sollast(solcolumn(p)) - solrow(p) + 1;
}

bool fitsfoundation(int card, int f) {
    int t = place[f].cardnum;
    if (t == 0) return cards[card].number == 1;
    return cards[t].suit == cards[card].suit && cards[t].number + 1 == cards[card].number;
}

bool fitstableau(int card, int column) {
    int last = sollast(column);
    if (last == 0) return cards[card].number == 13;
    int t = place[solplace(column, last)].cardnum;
    return red(t) != red(card) && cards[t].number == cards[card].number + 1;
}

// Adds points in scoring mode and money in betting mode, and notes in the record what was added.
void earn(int points, int money, solrecord& r) {
    r.points = 0;
    r.money = 0;
    if (solscoring()) {
        int now = score[0] + points < 0 ? 0 : score[0] + points;
        r.points = now - score[0];
        score[0] = now;
    } else if (solbetting()) {
        score[1] += money;
        r.money = money;
    }
}

void syncstock() {
    place[solstock].quality = count > top ? 2 : 0;
    place[solwaste].cardnum = top > 0 ? pile[top] : 0;
}

// Takes the waste's top card out of the pile.
int takewaste() {
    int c = pile[top];
    for (int i = top; i < count; i++) pile[i] = pile[i + 1];
    pile[count] = 0;
    count--;
    top--;
    return c;
}

void putwaste(int c) {
    for (int i = count; i > top; i--) pile[i + 1] = pile[i];
    count++;
    top++;
    pile[top] = c;
}

// Moves n tableau cards from the run at place `from` to the places from `to` down.
void moverun(int from, int to, int n) {
    for (int i = 0; i < n; i++) {
        place[to + 7 * i].cardnum = place[from + 7 * i].cardnum;
        place[to + 7 * i].quality = 1;
        place[from + 7 * i].cardnum = 0;
        place[from + 7 * i].quality = 0;
    }
}

// Takes one card off a source place (tableau last card, waste or foundation top).
int takecard(int p) {
    int c = cardat(p);
    if (soltableau(p)) {
        place[p].cardnum = 0;
        place[p].quality = 0;
    } else if (solfoundation(p)) {
        place[p].cardnum = cards[c].number == 1 ? 0 : c - 1;
    } else {
        takewaste();
    }
    return c;
}

void putcard(int p, int c) {
    if (soltableau(p)) {
        place[p].cardnum = c;
        place[p].quality = 1;
    } else if (solfoundation(p)) {
        place[p].cardnum = c;
    } else {
        putwaste(c);
    }
}

bool stockmove(solmove m) {
    return m.from == solstock && m.to == solwaste;
}

bool stuck() {
    if (count == 0) return true;
    if (top < count) return false;
    if (solpasslimit() != 0 && passes >= solpasslimit()) return true;
    return cycled >= 1;
}

} // namespace

int solbetting() {
    return player == solbettingmode ? 1 : 0;
}

int solscoring() {
    return player == solscoringmode ? 1 : 0;
}

void solstart(int draw) {
    drawcount = draw == 3 ? 3 : 1;
    passes = 1;
    cycled = 0;
    charged = 0;
    locked = 0;
    history.clear();
    redos.clear();
    top = 0;
    syncstock();
}

int soldraw() {
    return drawcount;
}
int solpasses() {
    return passes;
}

int solpasslimit() {
    if (!solbetting()) return 0;
    return drawcount == 3 ? 3 : 1;
}

int solredealsleft() {
    int limit = solpasslimit();
    return limit == 0 ? -1 : limit - passes;
}

int solcolumn(int p) {
    return (p - 1) % 7 + 1;
}
int solrow(int p) {
    return (p - 1) / 7 + 1;
}
int solplace(int column, int row) {
    return (row - 1) * 7 + column;
}

int sollast(int column) {
    int row = 0;
    while (row < 19 && place[solplace(column, row + 1)].quality != 0) row++;
    return row;
}

int sollanding(int column) {
    int last = sollast(column);
    return last < 19 ? solplace(column, last + 1) : 0;
}

int solcanturn() {
    if (count > top) return 1;
    if (top == 0) return 0;
    int limit = solpasslimit();
    return limit == 0 || passes < limit ? 1 : 0;
}

int solfoundationfor(int card) {
    if (card == 0) return 0;
    for (int f = solfirstfoundation; f < solfirstfoundation + 4; f++)
        if (fitsfoundation(card, f)) return f;
    return 0;
}

int sollegal(solmove m) {
    if (stockmove(m)) return solcanturn();
    int c = cardat(m.from);
    if (c == 0 || m.from == m.to) return 0;
    if (solfoundation(m.to)) {
        if (solfoundation(m.from) || runlength(m.from) != 1) return 0;
        return fitsfoundation(c, m.to) ? 1 : 0;
    }
    if (!soltableau(m.to)) return 0;
    int column = solcolumn(m.to);
    if (soltableau(m.from) && solcolumn(m.from) == column) return 0;
    if (m.to != sollanding(column)) return 0;
    if (solrow(m.to) + runlength(m.from) - 1 > 19) return 0;
    return fitstableau(c, column) ? 1 : 0;
}

int solmoves(solmove moves[], int max) {
    int n = 0;
    auto offer = [&](solmove m) {
        if (n < max && sollegal(m)) moves[n++] = m;
    };
    int sources[140], n_sources = 0, landing[8];
    for (int p = 1; p <= soltableaulast; p++)
        if (place[p].quality == 1) sources[n_sources++] = p;
    sources[n_sources++] = solwaste;
    for (int f = solfirstfoundation; f < solfirstfoundation + 4; f++) sources[n_sources++] = f;
    for (int column = 1; column <= 7; column++) landing[column] = sollanding(column);
    for (int i = 0; i < n_sources; i++) {
        int from = sources[i];
        if (cardat(from) == 0) continue;
        for (int f = solfirstfoundation; f < solfirstfoundation + 4; f++) offer({from, f});
        for (int column = 1; column <= 7; column++)
            if (landing[column] != 0) offer({from, landing[column]});
    }
    offer({solstock, solwaste});
    return n;
}

int solapply(solmove m) {
    if (!soltry(m)) return 0;
    redos.clear(); // a new move: what undo took back can no longer be made again
    return 1;
}

int soltry(solmove m) {
    if (!sollegal(m)) return 0;
    solrecord r{m, 1, 0, 0, 0, cycled, locked};
    if (stockmove(m)) {
        if (count > top) {
            r.n = count - top < drawcount ? count - top : drawcount;
            top += r.n;
            earn(0, 0, r);
        } else {
            // The waste turned over is the stock again, in the order it was first dealt.
            r.n = 0;
            top = 0;
            passes++;
            cycled++;
            int cost = drawcount == 1 ? -100 : passes >= 4 ? -20 : 0;
            earn(cost, 0, r);
        }
    } else {
        cycled = 0;
        int points = 0, money = 0;
        if (solfoundation(m.to)) {
            points = 10;
            money = 5;
        } else if (solfoundation(m.from)) {
            points = -15;
            money = -5;
        } else if (m.from == solwaste) {
            points = 5;
        }
        if (soltableau(m.from) && soltableau(m.to)) {
            r.n = runlength(m.from);
            moverun(m.from, m.to, r.n);
        } else {
            putcard(m.to, takecard(m.from));
        }
        if (soltableau(m.from) && solrow(m.from) > 1 && place[m.from - 7].quality == 2) {
            place[m.from - 7].quality = 1;
            r.turned = 1;
            points += 5;
        }
        earn(points, money, r);
    }
    syncstock();
    history.push_back(r);
    if (solbetting() && solfoundation(m.to)) locked = (int)history.size();
    return 1;
}

int solcanundo() {
    return (int)history.size() > (solbetting() ? locked : 0) ? 1 : 0;
}

int solmovesmade() {
    return (int)history.size();
}

std::vector<solmove> solmovelist() {
    std::vector<solmove> moves;
    for (const solrecord& r : history) moves.push_back(r.m);
    return moves;
}

int solundo() {
    if (!solcanundo()) return 0;
    redos.push_back(history.back().m);
    return solretract();
}

int solcanredo() {
    return redos.empty() ? 0 : 1;
}

int solredo() {
    if (redos.empty()) return 0;
    // The table is again the one the move was made on, so it is legal again.
    if (!soltry(redos.back())) {
        redos.clear();
        return 0;
    }
    redos.pop_back();
    return 1;
}

int solretract() {
    if (history.empty()) return 0;
    solrecord r = history.back();
    history.pop_back();
    solmove m = r.m;
    if (stockmove(m)) {
        if (r.n > 0) {
            top -= r.n;
        } else {
            top = count;
            passes--;
        }
    } else {
        if (r.turned) place[m.from - 7].quality = 2;
        if (soltableau(m.from) && soltableau(m.to))
            moverun(m.to, m.from, r.n);
        else
            putcard(m.from, takecard(m.to));
    }
    cycled = r.cycled;
    locked = r.locked;
    int now = score[0] - r.points;
    score[0] = now < 0 ? 0 : now;
    score[1] -= r.money;
    syncstock();
    return 1;
}

int solfanned() {
    if (top == 0) return 0;
    if (drawcount == 1) return 1;
    // The cards the last turn put on the waste, less those taken off it since.
    int left = 0;
    for (auto r = history.rbegin(); r != history.rend(); ++r) {
        if (stockmove(r->m)) {
            left += r->n;
            break;
        }
        if (r->m.from == solwaste) left--;
    }
    return left < 1 ? 1 : left > top ? top : left;
}

int solwon() {
    int up = 0;
    for (int f = solfirstfoundation; f < solfirstfoundation + 4; f++)
        if (place[f].cardnum != 0) up += cards[place[f].cardnum].number;
    return up == 52 ? 1 : 0;
}

int solfinishable() {
    if (solwon()) return 0;
    for (int p = 1; p <= soltableaulast; p++)
        if (place[p].quality == 2) return 0;
    // Every card is known: the finish is offered when its own moves reach the win. Drawing three,
    // or with the passes of betting mode used, the stock may hold a card it can never reach.
    int made = 0, turns = 0;
    solmove m;
    while (turns <= count + 1 && solnextfinish(&m) && soltry(m)) {
        made++;
        turns = m.from == solstock ? turns + 1 : 0;
    }
    int won = solwon();
    while (made-- > 0) solretract();
    return won;
}

int solnextfinish(solmove* m) {
    int best = 0, bestcard = 0;
    for (int column = 1; column <= 7; column++) {
        int last = sollast(column);
        if (last == 0) continue;
        int p = solplace(column, last), card = place[p].cardnum;
        if (solfoundationfor(card) != 0 &&
            (best == 0 || cards[card].number < cards[bestcard].number)) {
            best = p;
            bestcard = card;
        }
    }
    if (top > 0 && solfoundationfor(pile[top]) != 0 &&
        (best == 0 || cards[pile[top]].number < cards[bestcard].number)) {
        best = solwaste;
        bestcard = pile[top];
    }
    if (best != 0) {
        *m = {best, solfoundationfor(bestcard)};
        return 1;
    }
    if (!solcanturn()) return 0;
    *m = {solstock, solwaste}; // the card wanted next is in the stock or under the waste's top
    return 1;
}

// --- The hint: only face-up cards, the waste's top card and the foundations are looked at. ---

namespace {

// The highest card of a suit on the foundations (0 for none).
int foundationtop(int s) {
    for (int f = solfirstfoundation; f < solfirstfoundation + 4; f++) {
        int c = place[f].cardnum;
        if (c != 0 && cards[c].suit == s) return cards[c].number;
    }
    return 0;
}

// A card may go up safely when no card of the other colour could still want to lie on it.
bool safeup(int card) {
    int n = cards[card].number;
    if (n <= 2) return true;
    int other1 = red(card) ? 1 : 2, other2 = red(card) ? 4 : 3;
    return foundationtop(other1) >= n - 1 && foundationtop(other2) >= n - 1;
}

int facedownabove(int p) {
    int n = 0;
    for (int q = p - 7; q >= 1; q -= 7)
        if (place[q].quality == 2) n++;
    return n;
}

// How much a move is worth to the hint; 0 for a move that gains nothing.
int worth(solmove m) {
    if (m.from == solstock) return 1;
    if (solfoundation(m.from)) return 0;
    int card = cardat(m.from);
    bool up = soltableau(m.from) && solrow(m.from) > 1;
    bool uncovers = up && place[m.from - 7].quality == 2;
    if (solfoundation(m.to)) {
        if (safeup(card)) return 1000;
        return uncovers ? 500 + facedownabove(m.from) : 200;
    }
    if (uncovers) return 600 + facedownabove(m.from); // a King to an empty column among them
    if (m.from == solwaste) return 400;
    if (soltableau(m.from) && !up) {
        // Emptying a column is worth it when a King waits for it elsewhere.
        if (cards[card].number == 13) return 0;
        for (int column = 1; column <= 7; column++)
            if (sollast(column) == 0) return 0; // a King has a place already
        for (int column = 1; column <= 7; column++) {
            for (int row = 2; row <= 19; row++) {
                int p = solplace(column, row);
                if (place[p].quality == 1 && cards[place[p].cardnum].number == 13 &&
                    place[p - 7].quality == 2)
                    return 300;
            }
        }
        if (top > 0 && cards[pile[top]].number == 13) return 300;
        return 0;
    }
    // A run moved off a face-up card: useful when that card can then go up. It ranks below every
    // move to a foundation, so the card goes up before the run could move back.
    if (up && solfoundationfor(place[m.from - 7].cardnum) != 0) return 150;
    return 0;
}

} // namespace

int solhints(solmove moves[], int max) {
    solmove all[120];
    int worths[120], n = 0;
    int legal = solmoves(all, 120);
    for (int i = 0; i < legal; i++) {
        if (stockmove(all[i]) && stuck()) continue;
        solmove m = all[i];
        int w = worth(m);
        if (w == 0) continue;
        // Best first; of two moves worth the same, the one solmoves offers first. The list is
        // sorted in the front of `all`, which holds no move not yet looked at.
        int at = n;
        while (at > 0 && worths[at - 1] < w) {
            all[at] = all[at - 1];
            worths[at] = worths[at - 1];
            at--;
        }
        all[at] = m;
        worths[at] = w;
        n++;
    }
    if (n > max) n = max;
    for (int i = 0; i < n; i++) moves[i] = all[i];
    return n;
}

int solhint(solmove* m) {
    return solhints(m, 1);
}

void solclock(long seconds) {
    if (!solscoring()) return;
    while (seconds / 10 > charged) {
        charged++;
        score[0] = score[0] >= 2 ? score[0] - 2 : 0;
    }
}

int solcharged() {
    return charged;
}
void solsetcharged(int tens) {
    charged = tens;
}

int solbonus(long seconds) {
    return seconds > 30 ? (int)(700000 / seconds) : 0;
}
