// Solitaire's look ahead with the solver, drawing nothing: the solver's look at the table as it
// stands, its moves as the table's moves, the winning line the table knows, and the hint that
// keeps a deal known to be winnable winnable.
#pragma once
#include "games/solitaire/rules.h"
#include "games/solitaire/solver.h"

// The solver's look at the table as it stands, in the draw and the turn-overs the mode has left,
// within the budget of play.
solresult sollook();
// A move of the solver's line as the table's own move, on the table as it stands.
solmove solgamemove(const solvmove& m);

// The look after each change to the table, kept. When the change was the known line's next
// move, the rest of that line stays known (it still wins from here) and no look is needed: won.
// Otherwise a won look's line is known when it plays through the table's own rules to the win,
// and nothing is known when the look does not win. The look's verdict.
solresult::verdict_t solwatch();
// 1 while a winning line from the table as it stands is known.
int solknown();
// The line known (solknown), from the table as it stands.
const std::vector<solvmove>& solknownline();
// Nothing is known: a new deal, or another draw.
void solforget();

// The hint. With a winning line known: of the hint's moves, best first, the first that is the
// line's next move, or that leads to a table the deal has not shown yet after which the solver
// still finds a way to win; when none is, the line's next move. Either keeps the deal winnable.
// With none known it is the plain hint (solhint).
int solwinhint(solmove* m);
