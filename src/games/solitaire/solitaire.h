// Solitaire: the deal, the table and its play.
#pragma once

// `player` holds the mode (1 betting, 2 scoring, 3 no scoring).
void solitare();
void solbegin();
int optionwmouse();
void drawsol();
