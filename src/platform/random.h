// The PC's random numbers: a 15-bit generator of our own, seedable.
#pragma once

namespace pc {

void seed_random(unsigned seed); // --seed=N replaces every seed the program asks for
int next_random();               // 0 ... 32767

} // namespace pc
