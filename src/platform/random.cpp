// The PC's random numbers: a linear congruential generator whose 15 high-order bits are the
// values, so the low bits' short cycles never show.
#include "platform/random.h"

#include <cstdint>

#include "platform/machine.h"
#include "platform/runtime.h"

namespace pc {
namespace {

std::uint32_t state = 1;

} // namespace

void seed_random(unsigned seed) {
    const Machine& m = machine();
    state = m.has_seed ? m.seed : seed;
}

namespace rt {
std::uint32_t random_state() {
    return state;
}
void set_random_state(std::uint32_t s) {
    state = s;
}
} // namespace rt

int next_random() {
    state = state * 1103515245u + 12345u;
    return int((state >> 16) & 0x7FFF);
}

} // namespace pc
