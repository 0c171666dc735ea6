// Solitaire's solver: knows every card, face down or not, and searches for a way to put all 52 on
// the foundations under the table's own rules. It decides deals for "winnable deals" and tells a
// player when the deal can no longer be won. The hint asks it only on a deal it has already found
// winnable, to keep it so (lookahead.cpp); on any other deal the hint sees only what the player
// sees.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A card as the solver keeps it: suit * 13 + rank - 1, suits 0 clubs, 1 diamonds, 2 hearts,
// 3 spades (the deck's suits less one), ranks 1 (Ace) to 13 (King).
typedef std::uint8_t solcard;
inline solcard solcardof(int suit, int number) {
    return solcard((suit - 1) * 13 + number - 1);
}
inline int solsuit(solcard c) {
    return c / 13;
} // 0 to 3
inline int solrank(solcard c) {
    return c % 13 + 1;
} // 1 to 13
inline int solred(solcard c) {
    return solsuit(c) == 1 || solsuit(c) == 2;
}

// A position with every card known.
struct solposition {
    std::vector<solcard> down[7]; // each column's face-down cards, bottom first
    std::vector<solcard> up[7];   // each column's face-up cards, bottom first
    int home[4] = {0, 0, 0, 0};   // cards on each suit's foundation (its top rank)
    std::vector<solcard> stock;   // face down, the next card to turn first
    std::vector<solcard> waste;   // face up, bottom first (the playable card last)
    int draw = 1;                 // cards turned at a time: 1 or 3
    int redeals = -1;             // times the waste may still be turned over; -1 without limit
};

// The deal of a deck in the order the table lays it: column c gets c + 1 cards, the last face
// up, and the 24 left go to the stock, the next to turn first.
solposition soldeal(const solcard deck[52], int draw, int redeals);

// One move of a winning line, as a player would make it.
struct solvmove {
    enum kind_t {
        turn,
        redeal,
        waste_to_home,
        waste_to_column,
        column_to_home,
        column_to_column,
        home_to_column
    } kind;
    int from = 0;  // a column 0-6, or a suit 0-3 for home_to_column
    int to = 0;    // a column 0-6 (to_column moves)
    int cards = 1; // how many face-up cards move (column_to_column)
};

struct solresult {
    enum verdict_t { won, lost, undecided } verdict = undecided;
    std::vector<solvmove> line; // a winning line from the position when won
    long nodes = 0;             // positions searched
};

// Searches at most `budget` positions. `won` with its line, `lost` when every line was tried
// (proved), `undecided` when the budget ran out first.
solresult solve(const solposition& start, long budget = 1000000);

// The game's table (places 1-139 and the stock and waste in `pile`) as the solver sees it, every
// card known, for a draw of `draw` cards and `redeals` turn-overs still allowed (-1: no limit).
solposition soltable(int draw, int redeals);
// The positions a search may take on the table: a few tens of milliseconds at most.
const long solbudget = 20000;

// The position as one string, exactly: every card where it lies, face up or down, and the
// turn-overs left; two positions are the same when their keys are.
std::string solkey(const solposition& p);
