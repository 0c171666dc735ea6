// Score files, the lowest qualifying scores, the scoreboard screen with name entry, the board
// menu and the reset.
#pragma once

extern int highscores[4];

void scoreboards(char x, int cs);
void getlowhighs();
void newboards();
void boardhandle();
