// The idle watch: counts ticks without input and starts the screen saver program.
#pragma once
#include "table/wait.h"

unsigned scrsaver(unsigned hate, redrawfcn fcn);
