// 52 Pickup for one or two players.
#pragma once

void pickup52();
void drawpickup();

// The game's parts, for the play loop and the tests.
void begin52();
void main52();
int test52();
int space52();
void scorecalc52();
void calltrick52();
void check52(int a);
int takeable52(int p);
void keepmusic52(); // one step of the game's piece while it has not ended
void side52(int cond);
void recover52();
int movepointer52(int p, int key); // the place the pointer at p moves to for an arrow key
int mouseopts52();
int pickmouse();
// Pieces of the screen that the rules redraw: a number in the score style, the active stack's
// running value, shown or left blank, and whose turn it is in the two-player game.
void shownumber52(int x, int y, int v);
void showrunning52();
void blankrunning52();
// Whether each stack's running value shows (1 left, 2 right): blank from the call of its trick
// until its next card is scored, so that a full redraw shows what was shown.
extern int runningshown52[3];
void showgo52();
