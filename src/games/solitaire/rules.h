// Solitaire's rules over the shared table state, with no drawing: the legal moves, making and
// taking back a move with its points and money, the hint and the end of the deal.
//
// The table as the rules read it:
//   place 1-133   the tableau, column c and row r at (r - 1) * 7 + c; quality 1 a face-up card,
//                 2 a face-down card, 0 nothing. A column's cards lie from row 1 without a gap.
//   place 134-137 the foundations: cardnum the top card, 0 when empty (quality stays 3).
//   place 138     the stock: quality 2 while it holds cards, 0 when empty.
//   place 139     the waste: cardnum its top card, 0 when empty.
//   pile[1..count] the stock and the waste together: pile[1..top] the waste (pile[top] on top),
//                 pile[top + 1..count] the stock, pile[top + 1] the next card to turn.
//   score[0]      the points (mode 2), never below 0; score[1] the money (mode 1).
//   player        the mode: 1 betting, 2 scoring, 3 no scoring.
#pragma once
#include <vector>

// A move: a card or run from one place to another. Tableau destinations are the place where the
// card lands, the free place below the column's last card. The stock's move is {138, 139}: it
// turns cards onto the waste, or turns the waste over when the stock is empty.
struct solmove {
    int from, to;
};

inline constexpr int soltableaulast = 133, solfirstfoundation = 134, sollastfoundation = 137,
                     solstock = 138, solwaste = 139;
inline bool soltableau(int p) {
    return p >= 1 && p <= soltableaulast;
}
inline bool solfoundation(int p) {
    return p >= solfirstfoundation && p <= sollastfoundation;
}

// The modes of play in `player`, and the two that count.
inline constexpr int solbettingmode = 1, solscoringmode = 2, solnoscoringmode = 3;
int solbetting(); // 1 in betting mode: the money in score[1]
int solscoring(); // 1 in scoring mode: the points in score[0]

// Starts the rules on a fresh deal: draw one or three, the first pass, no moves made.
void solstart(int draw);
int soldraw();   // 1 or 3
int solpasses(); // the passes through the stock so far, the first included
// The passes the mode allows: betting 1 (draw one) or 3 (draw three); otherwise no limit (0).
int solpasslimit();
// The turn-overs of the waste the mode still allows: -1 without a limit.
int solredealsleft();

int solcolumn(int p); // 1-7, of a tableau place
int solrow(int p);    // 1-19
int solplace(int column, int row);
int sollast(int column);    // the row of the column's last card, 0 when the column is empty
int sollanding(int column); // the place below the column's last card (row 1 when empty)

// The legal moves now, up to `max` of them (120 hold every move of any table); returns how many
// were written. With solapply and solundo this is all a search over the moves needs; a search
// plays in no-scoring mode (player 3), where every move can be taken back.
int solmoves(solmove moves[], int max);
int sollegal(solmove m);
// Makes a legal move and remembers it for solundo; the moves undo took back can no longer be
// redone. Illegal moves are refused (result 0).
int solapply(solmove m);
// The same for a move made only to look at the table after it, taken back by solretract: what
// undo took back can still be redone after.
int soltry(solmove m);
// Takes back the last move with its points; in betting mode never a move that put a card on a
// foundation, nor any move before one. 1 when a move was taken back.
int solundo();
int solcanundo();
// Makes again the last move undo took back, with its points; 1 when one was. Each undo adds one
// to redo, each new move (solapply) clears them all.
int solredo();
int solcanredo();
// Takes back the last move whatever the mode, with its points, money and betting lock: for a move
// made only to look at the table after it, never for the player's own undo. 1 when one was.
int solretract();
int solmovesmade(); // moves made in this deal and not taken back
// Those moves, the first one first: made again on the same deal they lay its table as it is.
std::vector<solmove> solmovelist();

// The foundation a card may go to now (134-137), else 0.
int solfoundationfor(int card);
// 1 when the stock move would turn cards or turn the waste over.
int solcanturn();

// The waste's cards the table shows: drawing three, those of the last turn still on it (at
// least its top card), else the top card alone; 0 for an empty waste. Only the top one plays.
int solfanned();

// The useful moves by what the player can see, best first, up to `max` of them; how many.
int solhints(solmove moves[], int max);
// The best of them; 0 when none is left.
int solhint(solmove* m);
// All 52 cards on the foundations.
int solwon();
// No card of the tableau is face down and the finish's moves (solnextfinish, one after another)
// reach the win: the rest can go up by itself, the stock turned as it needs.
int solfinishable();
// The next move of a finish: the lowest card of the tableau and the waste's top that fits a
// foundation; else the stock's move when it can turn. 0 when there is neither.
int solnextfinish(solmove* m);

// The clock of scoring mode: 2 points off for every 10 whole seconds of play, `seconds` counted
// from the deal. Points already taken are not taken again.
void solclock(long seconds);
// The tens of seconds the clock has taken its points for; set again for a deal laid back.
int solcharged();
void solsetcharged(int tens);
// The bonus of a won scoring deal after `seconds` of play: 700000 / seconds after more than 30.
int solbonus(long seconds);
