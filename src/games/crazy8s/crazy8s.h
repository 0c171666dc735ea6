// Crazy Eights, one player against the computer.
#pragma once

void crazy8s();
void drawcrazy();
