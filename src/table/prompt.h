// The mode and player-count questions the four table games ask on the title screen.
#pragma once

// A rectangle of the screen, bounds inclusive, and the key code a click in it stands for.
struct hitbox {
    int x1, x2, y1, y2, code;
};

// The key code of the box that holds the last left press when the left button is down now
// (mouse service 5 already asked), else 0.
int hitbox_code(const hitbox* boxes, int n);
// The poll of a question's words: the driver asked about presses, then hitbox_code.
int clickedbox(const hitbox* boxes, int n);

// Writes a menu entry of the title screen again in `color`, in the title's sans-serif 4.
void highlight(int color, int x, int y, const char* entry);
// Blanks the lower screen from (blankleft, 380) to (600, 479) in black and writes `question` at
// (qx, 380) in `color`.
void askon(int color, int blankleft, int qx, const char* question);

// Polls until a key or a hit gives one of `choices` (upper-cased); then hides the cursor in mouse
// mode. Returns the character.
int askchoice(const char* choices, int (*hittest)());
