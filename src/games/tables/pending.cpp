// Temporary definitions until the four table games land.
#include "games/tables/tables.h"
void solitare() {}
void matchgame() {}
void t31() {}
void blackjack() {}
