// The PC speaker: a square-wave tone at a frequency, or silence.
#pragma once

namespace pc {

void sound(int hz); // frequencies below 20 Hz or above 20 kHz are silent
void nosound();

} // namespace pc
