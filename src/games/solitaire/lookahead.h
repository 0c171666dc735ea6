// Solitaire's look ahead with the solver, drawing nothing: the solver's look at the table as it
// stands, its moves as the table's moves, and the hint on a deal known to be winnable.
#pragma once
#include "games/solitaire/rules.h"
#include "games/solitaire/solver.h"

// The solver's look at the table as it stands, in the draw and the turn-overs the mode has left,
// within the budget of play.
solresult sollook();
// A move of the solver's line as the table's own move, on the table as it stands.
solmove solgamemove(const solvmove& m);
// The hint on a deal known to be winnable (the solver's last look at this table won): of the
// hint's moves, best first, the first after which the solver still finds a way to win; when none
// does within its budget, the first move of the solver's winning line from here. Either keeps
// the deal winnable. Should the solver find no line now, the plain hint answers.
int solwinhint(solmove* m);
