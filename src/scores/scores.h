// Score files, the lowest qualifying scores, the scoreboard screen with name entry, the board
// menu and the reset.
#pragma once

// The lowest entry of each board, -1 when its file cannot be read: 0 Solitaire, 1 the Matching
// Game, 2 Thirty-one, 3 52 Pickup, 4 Blackjack.
extern int highscores[5];

void scoreboards(char x, int cs);
void getlowhighs();
void newboards();
void boardhandle();
// The statistics screen (statscreen.cpp), from the board menu.
void statistics();
