// Files written whole: a temporary file of its own beside the file, renamed over it, and the
// lock that two copies of the game take in turn.
#pragma once
#include <cstdio>
#include <string>

namespace pc {

// Every file the game writes is replaced whole, so a crash or a full disk never leaves half a
// file: open_replacement opens a new temporary file of its own beside `name` (made exclusively,
// never through a link) for writing as text; finish_replacement closes it and renames it over
// `name` when all was written (`failed` 0 and no stream error), else removes it and leaves the
// old file as it was. 0 when `name` now holds the new contents, with the mode the old file had.
std::FILE* open_replacement(const char* name, const char* mode = "w");
int finish_replacement(std::FILE* f, const char* name, int failed = 0);
// The descriptor of a new file "NAME.XXXXXX.tmp" beside `name`, its name in `temporary`, with
// the mode of the regular file `name` when there is one; -1 when none can be made.
int create_temporary_beside(const std::string& name, std::string& temporary);

// An exclusive lock that two copies of the game take in turn to change `name`: the lock file
// "NAME.lock" beside it. Returns its descriptor; lock_busy when another copy held it for the
// whole of `wait_ms` (one stopped while saving holds it for as long as it stays stopped); -1
// when no lock file can be made there (a directory that cannot be written). A link planted at
// the lock's name is taken away, never followed. unlock_beside lets it go. Holding it, the
// temporary files that a copy killed while saving `name` left beside it are removed.
constexpr int lock_busy = -2;
int lock_beside(const char* name, int wait_ms = 2000);
void unlock_beside(const char* name, int lock);

} // namespace pc
