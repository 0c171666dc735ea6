// Temporary definitions until Crazy Eights lands.
#include "games/crazy8s/crazy8s.h"
void crazy8s() {}
void drawcrazy() {}
