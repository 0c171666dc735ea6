// Temporary definitions until the settings and options pages land.
#include "options/options.h"
#include "options/settings.h"
int data[14] = {2, 5, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
int screencolor;
void fillarray() {}
void savechanges() {}
void setscreencolor(int) {}
void optinterface() {}
