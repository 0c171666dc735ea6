// Temporary definitions until mouse set-up and waiting land.
#include "table/table.h"

int mouseon;
pc::Regs in, out;
pc::SegRegs seg;
const std::uint16_t arrow1[32] = {};
void mouse() {}
void centercursor() {}
unsigned wait4click(unsigned temp, int, redrawfcn, unsigned) { return temp; }
void donothing() {}
void mousecall(unsigned) {}
