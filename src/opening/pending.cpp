// Temporary definitions until the opening lands.
#include "opening/opening.h"
void opening() {}
