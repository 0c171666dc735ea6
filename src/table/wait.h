// Mouse set-up and the conventions of every screen that reads it (the click poll, the wait for the
// button to come up, the options round-trip of the tables), and the common wait for the space bar
// or a click.
#pragma once
#include <cstdint>

#include "platform/pc.h"
#include "settings/settings.h"

extern int mouseon; // 1 mouse mode, 0 keyboard mode; fixed at start-up
extern pc::Regs in, out;
extern pc::SegRegs seg;
extern const std::uint16_t arrow1[32];

void mouse();
void centercursor();
unsigned wait4click(unsigned temp, int t, redrawfcn fcn, unsigned callfcn);
void donothing();
// One mouse service with in.x.bx = 0 (the left button); the reply is in out.
void mousecall(unsigned service);

// The driver's services by name, each one call of the driver whatever the mode; the reply stays
// in out. Asking about the button (state, presses, releases) is an input poll.
void mouseshow();           // the cursor one step nearer shown (never above shown)
void mousehide();           // the cursor one step further hidden
int mousestate();           // not 0 while the left button is down; out.x.cx, dx the cursor
void mouseto(int x, int y); // the cursor moved to (x, y)
int mousepress();           // not 0 while the left button is down; out.x.bx the presses
                            // since the last ask, out.x.cx, dx where the last one was
int mouserelease();         // the same for the releases
void mouserange(int x1, int y1, int x2, int y2); // the cursor kept inside this rectangle
// The cursor of mouse mode shown and hidden; in keyboard mode nothing.
void showcursor();
void hidecursor();

// What every screen that answers the mouse repeats, in one place each:
// One look at the mouse: the cursor shown, the driver asked about presses. Not 0 while the left
// button is down; the idle watch then starts again (`fcn` its redraw) and x, y are where the
// button was pressed (out.x.bx still holds the presses since the last ask).
int clickpoll(redrawfcn fcn, int& x, int& y);
// Waits for the left button to come up, calling `during()` (the music going on) after every look,
// so that a click acts once however long the button is held. Nothing but the button is asked
// meanwhile: the PC counts such a run of looks as idle, so a script that holds the button lets
// headless time pass here.
template <class F> void buttonup(F during) {
    do {
        mousestate();
        during();
    } while (out.x.bx & 1);
}
// The options pages opened from a game's table: the music stops, the cursor or the keyboard
// pointer goes, `pages` runs (the options, which lie above the kit), the card backs chosen there
// are loaded and `redraw` draws the whole table again with its pointer.
void tableoptions(void (*pages)(), redrawfcn redraw);
// The character of a key code, upper-cased: what the menus and questions compare, so both cases
// of a letter and the number-pad digits work and keys without a character give 0.
int keychar(int code);
