// Temporary definitions until the shell lands.
#include "shell/shell.h"
int kwmain() { return 0; }
void mainintro() {}
int titlemouse() { return 0; }
int YorN(int) { return 'N'; }
void mainouttro() {}
