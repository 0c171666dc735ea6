// Temporary definitions until the scoreboards land.
#include "scores/scores.h"
int highscores[4];
void scoreboards(char, int) {}
void getlowhighs() {}
void newboards() {}
void boardhandle() {}
