// Temporary definitions until card drawing lands.
#include "table/table.h"

// Empty drawing calls satisfy the linker; link them in place of the real ones, since each symbol
// allows one definition.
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
