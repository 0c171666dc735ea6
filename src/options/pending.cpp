// Temporary definitions until the options pages land.
#include "options/options.h"
void optinterface() {}
