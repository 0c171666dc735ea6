// Everything the games may call on the PC.
#pragma once
#include "clock.h"
#include "console.h"
#include "disk.h"
#include "image.h"
#include "keyboard.h"
#include "mouse.h"
#include "program.h"
#include "programs.h"
#include "random.h"
#include "screen.h"
#include "speaker.h"
#include "text.h"
