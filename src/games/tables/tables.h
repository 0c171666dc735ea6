// Solitaire, the Matching Game, Thirty-one and Blackjack, up to their dealt tables. The deals and
// full redraws are kept apart so that play can build on them.
#pragma once

// Solitaire: `player` holds the mode (1 betting, 2 scoring, 3 no scoring).
void solitare();
void solbegin();
int optionwmouse();
void drawsol();

// The Matching Game: `disgard` holds the number of players.
void matchgame();
void matchbegin();
int mgoptmouse();
void drawmatch();

// Thirty-one.
void t31();
void begin31();
void deal31();
void draw31(int pos);
void draw4opts(int z);

// Blackjack: `player` holds the number of players.
void blackjack();
void BJbegin();
void BJmoney();
int bjmouseopts();
void drawbj();
