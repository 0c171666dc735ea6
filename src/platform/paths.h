// Where the game's files live on a Linux desktop: the player's game directory, the system-wide
// data and program directories beside the installed program, and the choice between them.
#pragma once
#include <string>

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
