// Temporary definitions until 52 Pickup lands.
#include "games/pickup52/pickup52.h"
void pickup52() {}
void drawpickup() {}
