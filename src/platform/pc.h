// Everything the games may call on the PC; a game includes this header and no other of the PC.
#pragma once
#include <cstdio>

#include "child.h"
#include "clock.h"
#include "console.h"
#include "datafile.h"
#include "disk.h"
#include "image.h"
#include "keyboard.h"
#include "memory.h"
#include "mouse.h"
#include "paths.h"
#include "program.h"
#include "random.h"
#include "remember.h"
#include "replace.h"
#include "screen.h"
#include "speaker.h"
#include "text.h"

namespace pc {

// The stream that open_data_file and open_replacement give, by the name the games hold it by
// (the C library's own name for it is the PC's alone): read and written with the C library's
// functions, closed with std::fclose or finish_replacement.
using file = std::FILE;

} // namespace pc
