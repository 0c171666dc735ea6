// The player's settings: the 14-element record, the table colour derived from it, and the
// settings file.
#pragma once

extern int data[14];
extern int screencolor;

void fillarray();
void savechanges();
// screencolor for colour choice 1-8; other values leave it as it is.
void setscreencolor(int choice);
