// The music player: eight pieces stepped one note at a time by every waiting loop, and the card
// click.
#pragma once
#include <cstdint>

int tunes(int piece);

extern const std::int16_t notes1[], notes2[], notes3[], notes4[], notes5[], notes6[], notes7[],
    notes8[];
extern const std::int16_t lengths1[], lengths2[], lengths3[], lengths4[], lengths5[], lengths6[],
    lengths7[], lengths8[];
extern const char* const tunetitles[8]; // "1) ..." to "8) ...", composer and work

// The 523 Hz click of a played card, when the sound-effects switch is on.
void cardclick();
