// The idle watch: counts ticks without input and starts the screen saver program.
#pragma once
#include "settings/settings.h"

unsigned scrsaver(unsigned hate, redrawfcn fcn);
