// Temporary definitions until the music player lands.
#include "sound/sound.h"
int tunes(int) { return 1; }
const char* const tunetitles[8] = {};
void cardclick() {}
