// The web page has no SDL library, only emscripten's copy of SDL's key names; the key table
// uses those names for the keys of the browser's keyboard events too.
#pragma once
#include <SDL/SDL_keycode.h>
