// Temporary definitions until the kit's drawing, waiting and end-of-game screens land.
#include "table/table.h"

// Empty bodies let code that calls the table kit link and run with nothing drawn and no waiting.
// mouseon starts at zero, which means keyboard mode.
unsigned char* icons[45];
unsigned char* buf;
void loadicons(unsigned) {}
void loadcrds() {}
void cardup(int, int, int) {}
void cardup2(int, int, int) {}
void carddown(int, int) {}
void carddown2(int, int) {}
void drawempty(int, int) {}
void drawempty2(int, int) {}
void drawpointer() {}
void reservebuf(int) {}
void releasebuf() {}
void erasepointer(int) {}
int mouseon;
pc::Regs in, out;
pc::SegRegs seg;
const std::uint16_t arrow1[32] = {};
void mouse() {}
void centercursor() {}
// Returns at once with the caller's value, so no tune starts and no key is read.
unsigned wait4click(unsigned temp, int, redrawfcn, unsigned) { return temp; }
void donothing() {}
void mousecall(unsigned) {}
void gameover(redrawfcn) {}
void winner(int, int, int, int) {}
void outtro(const char*, const char*, const char*, const char*, const char*, const char*) {}
