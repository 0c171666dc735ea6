// Where the game's files live on a Linux desktop: the player's game directory, the system-wide
// data directory beside the installed program, and the choice between them at start.
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/paths.h"

namespace pc {
namespace fs = std::filesystem;

std::string install_dir() {
    // A relative directory in either variable is ignored: the game directory must not depend
    // on where the game was started (for XDG_DATA_HOME the base directory rules say so).
    if (const char* dir = std::getenv("KWCARDS_INSTALL_DIR"); dir && *dir == '/') return dir;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return (fs::path(data) / "kwcards").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local/share/kwcards").string();
}

std::string program_file() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string system_data_dir() {
    fs::path exe = program_file();
    if (exe.empty()) return {};
    return (exe.parent_path().parent_path() / "share" / "kwcards").lexically_normal().string();
}

std::string program_path(const char* name) {
    const std::string here = std::string("./") + name;
    std::error_code ec;
    if (fs::is_regular_file(here, ec)) return here;
    fs::path exe = program_file();
    if (!exe.empty()) {
        fs::path lib = exe.parent_path().parent_path() / "lib/games/kwcards" / name;
        if (fs::is_regular_file(lib, ec)) return lib.lexically_normal().string();
    }
    return here;
}

// A directory holds the game when the icons are there: without them the game cannot start.
static bool holds_game(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "source1.dat", ec);
}

void enter_game_dir() {
    if (holds_game(".")) return;
    for (const fs::path& dir : {fs::path(install_dir()), fs::path(system_data_dir())}) {
        if (!dir.empty() && holds_game(dir) && chdir(dir.c_str()) == 0) return;
    }
}

} // namespace pc
