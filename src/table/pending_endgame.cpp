// Temporary definitions until the end-of-game screens land.
#include "table/table.h"

void gameover(redrawfcn) {}
void winner(int, int, int, int) {}
void outtro(const char*, const char*, const char*, const char*, const char*, const char*) {}
