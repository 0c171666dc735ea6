// Temporary definitions until the instructions land.
#include "instructions/instructions.h"
void instructions() {}
