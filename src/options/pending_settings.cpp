// Temporary definitions until the settings file lands.
#include "options/settings.h"
int data[14] = {2, 5, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
int screencolor;
void fillarray() {}
void savechanges() {}
void setscreencolor(int) {}
