// The screens that close a game: the GAME OVER banner, the winner animation with its fanfare,
// and the six-line message panel.
#pragma once
#include "table/wait.h"

void gameover(redrawfcn fcn);
void winner(int who, int pn, int po, int pt);
void outtro(const char* string1, const char* string2, const char* string3, const char* string4,
            const char* string5, const char* string6);
