// Solitaire: the deal, the table and its play.
#pragma once

// `player` holds the mode (1 betting, 2 scoring, 3 no scoring).
void solitare();
void solbegin();
int optionwmouse();
void drawsol();

// The play of one deal, from the table just dealt to its end (play.cpp), and the full redraw of
// the table as the player last saw it: marks, labels, question and pointer.
void solplay();
void drawsolitaire();
