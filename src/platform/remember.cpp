// Choices remembered between runs outside the game's settings file: small "key=value" files in
// the player's configuration directory, each written whole by replacement.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/remember.h"
#include "platform/replace.h"
#include "platform/runtime.h"

namespace pc {
namespace fs = std::filesystem;

// A variable that is set but empty counts as unset, so an empty XDG_CONFIG_HOME falls through to
// HOME.
std::string config_path(const std::string& file) {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    else
        return {};
    return (base / "kwcards" / file).string();
}

// A file that can't be opened gives an empty list, so recall falls back and the first remember
// starts a new file.
static std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int recall(const char* file, const char* key, int lo, int hi, int fallback) {
    const std::string path = config_path(file), prefix = std::string(key) + "=";
    if (path.empty()) return fallback;
    for (const std::string& line : lines_of(path)) {
        long v = 0;
        // The prefix must stand at the line's start and includes the "=", so key "vol" does not
        // match "volume=3". A malformed or out-of-range value is passed over and the search goes
        // on.
        if (line.rfind(prefix, 0) == 0 && rt::parse_number(line.substr(prefix.size()), lo, hi, v))
            return int(v);
    }
    return fallback;
}

int remember(const char* file, const char* key, int value) {
    const std::string path = config_path(file), prefix = std::string(key) + "=";
    // The directory must exist first, because the temporary file is made beside the target.
    if (path.empty() || make_path(fs::path(path).parent_path().string()) != 0) return -1;
    std::vector<std::string> lines;
    // Drops every line of this key, so duplicates shrink to the one appended below.
    for (const std::string& line : lines_of(path))
        if (line.rfind(prefix, 0) != 0) lines.push_back(line);
    lines.push_back(prefix + std::to_string(value));
    std::FILE* f = open_replacement(path.c_str());
    if (!f) return -1;
    for (const std::string& line : lines) std::fprintf(f, "%s\n", line.c_str());
    // Write errors of the unchecked fprintf calls surface here through the stream's error flag,
    // and the old file then stays.
    return finish_replacement(f, path.c_str());
}

} // namespace pc
