// The PC's disk services: drives, free space, directories, file search and copy.
#pragma once
#include <string>

namespace pc {

// 0 for A:, 1 for B:, 2 for C: ... A start from a directory the player cannot write to, or from
// removable media, counts as a floppy drive (0).
int current_drive();
// Free bytes of the filesystem that holds (or will hold) `path`; < 0 when it cannot be asked.
double free_bytes(const std::string& path);
std::string current_dir();
int change_dir(const std::string& path); // 0 ok
int make_dir(const std::string& path);   // 0 ok or already there
int make_path(const std::string& path);  // the same, making missing parents too
// Number of files in `dir` whose names match a DOS pattern such as "source*.dat".
int count_matches(const std::string& dir, const std::string& pattern);
bool file_exists(const std::string& path);
bool dir_exists(const std::string& path);
// Copies a regular file (its mode too), replacing `to` whole or not at all; 0 ok.
int copy_file(const std::string& from, const std::string& to);

} // namespace pc

namespace pc {

// The player's own game directory, where the installer copies the game: $KWCARDS_INSTALL_DIR
// or else $XDG_DATA_HOME/kwcards (each only when absolute), else ~/.local/share/kwcards.
std::string install_dir();
// The game's files as installed with the program: <program's directory>/../share/kwcards.
std::string system_data_dir();
// The running program's own file.
std::string program_file();
// Where a program file of the game (the saver) is started from: the current directory's, else the
// system-wide one, installed apart from the data as <program's directory>/../lib/games/kwcards.
// "./NAME" when neither is there, so that the failure is the current directory's.
std::string program_path(const char* name);
// Called once at start: when the current directory holds no game files, changes to the player's
// game directory if the game is installed there, else to the system data directory.
void enter_game_dir();

} // namespace pc

#include <cstdio>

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
// "NAME.lock" beside it. Returns its descriptor, or -1 when no lock file can be made there (a
// directory that cannot be written, a link in its place). unlock_beside lets it go. Holding
// it, the temporary files that a copy killed while saving `name` left beside it are removed.
int lock_beside(const char* name);
void unlock_beside(const char* name, int lock);

} // namespace pc

namespace pc {

// A file of the player's own configuration, beside the window's remembered size:
// $XDG_CONFIG_HOME/kwcards/FILE, else ~/.config/kwcards/FILE; "" when neither can be found.
std::string config_path(const std::string& file);
// A small number remembered between runs in the configuration file `file`, one "key=value" a
// line. recall gives `fallback` when the file, the key or a value from lo to hi is missing;
// remember replaces the file whole, keeping its other keys. 0 when it was written.
int recall(const char* file, const char* key, int lo, int hi, int fallback);
int remember(const char* file, const char* key, int value);

} // namespace pc
