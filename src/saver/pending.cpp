// Temporary definitions until the idle watch lands.
#include "saver/idle.h"
unsigned scrsaver(unsigned, redrawfcn) { return 0; }
