// Writing a file by whole replacement: a temporary file beside it, renamed over it at the end.
#include <string>

#include "platform/disk.h"

namespace pc {

static std::string temporary_for(const char* name) { return std::string(name) + ".tmp"; }

std::FILE* open_replacement(const char* name, const char* mode) {
    if (!name || !*name) return nullptr;
    return std::fopen(temporary_for(name).c_str(), mode);
}

int finish_replacement(std::FILE* f, const char* name, int failed) {
    if (!f) return -1;
    const std::string tmp = temporary_for(name);
    if (std::fflush(f) != 0 || std::ferror(f)) failed = 1;
    if (std::fclose(f) != 0) failed = 1;
    if (failed || std::rename(tmp.c_str(), name) != 0) {
        std::remove(tmp.c_str());
        return -1;
    }
    return 0;
}

} // namespace pc
