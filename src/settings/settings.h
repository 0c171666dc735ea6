// The player's settings: the 14-element record, the table colour derived from it, and the
// settings file.
#pragma once

extern int data[14];
extern int screencolor;

// The full redraw of a waiting screen, handed to the idle watch and the end-of-game screens so
// that the screen comes back as it was after the saver.
typedef void (*redrawfcn)();

void fillarray();
void savechanges();
// screencolor for colour choice 1-8; other values leave it as it is.
void setscreencolor(int choice);
