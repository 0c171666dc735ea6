// Card images and drawing: the image table, the loaders, both card sizes face up and face down,
// empty places and the keyboard pointer.
#pragma once

extern unsigned char* icons[45];
extern unsigned char* buf; // the screen area under the keyboard pointer

void loadicons(unsigned w);
void loadcrds();
void cardup(int cardleft, int cardtop, int cardnum);
void cardup2(int cardleft, int cardtop, int cardnum);
void carddown(int cardleft, int cardtop);
void carddown2(int cardleft, int cardtop);
void drawempty(int horicorner, int vertcorner);
void drawempty2(int horicorner, int vertcorner);
void drawpointer();
// Reserves buf and saves the 21 x 11 area under the pointer at place p (games do this before
// their first drawpointer); releasebuf leaves buf empty and does nothing when it is empty.
void reservebuf(int p);
void releasebuf();
// Draws buf back where the pointer at place p stood.
void erasepointer(int p);
// Takes the mouse cursor (in mouse mode) or the keyboard pointer off the table.
void hidepointer();
// Clears the device and fills the whole screen with screencolor: how every game table starts.
void cleartable();
