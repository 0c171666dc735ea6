// Mouse set-up and the conventions of every screen that reads it, and the common wait for the
// space bar or a click.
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
// The character of a key code, upper-cased: what the menus and questions compare, so both cases
// of a letter and the number-pad digits work and keys without a character give 0.
int keychar(int code);
