// The PC's clock: the BIOS tick count (1193182/65536 ticks a second), seconds for seeding, and
// delays. Real in a window, virtual in headless runs.
#pragma once
#include <cstdint>

namespace pc {

inline constexpr double ticks_per_second = 1193182.0 / 65536.0;

std::int32_t ticks();
// Says that what the program just read the clock for is not due before `tick`: in a window, a
// poll that finds no input may then sleep until that tick instead of the next one. A reading
// that says nothing wakes the next poll at the next tick. Headless time is not touched.
void due_at(std::int32_t tick);
long seconds();        // time of day in seconds; fixed by --seed
void delay_ms(int ms); // presents the picture and keeps the window alive while it waits

} // namespace pc
