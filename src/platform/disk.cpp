// The PC's disk services on the Linux filesystem: drive letters for where the game was started,
// free space, directories, DOS-pattern file search and copying.
#include "platform/disk.h"
#include "platform/paths.h"
#include "platform/replace.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace pc {
namespace fs = std::filesystem;

namespace {

bool under(const std::string& path, const std::string& root) {
    return path == root || path.rfind(root + "/", 0) == 0;
}

// A DOS pattern: '*' any run of characters, '?' one character, letters in either case.
bool dos_match(const char* pat, const char* name) {
    for (; *pat; pat++, name++) {
        if (*pat == '*') {
            for (const char* rest = name;; rest++) {
                if (dos_match(pat + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name) return false;
        if (*pat != '?' && std::tolower((unsigned char)*pat) != std::tolower((unsigned char)*name))
            return false;
    }
    return *name == 0;
}

} // namespace

int current_drive() {
    std::string dir = current_dir();
    // Removable media, or a place the player cannot write to, is the floppy the game came on.
    if (under(dir, "/media") || under(dir, "/run/media")) return 0;
    // So is the system-wide install beside the program, whoever may write there.
    if (const std::string shared = system_data_dir(); !shared.empty() && dir == shared) return 0;
    if (access(dir.c_str(), W_OK) != 0) return 0;
    // Root may write anywhere; a directory without any write permission still counts as
    // read-only media for it.
    std::error_code ec;
    if ((fs::status(dir, ec).permissions() & fs::perms::all &
         (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
        fs::perms::none)
        return 0;
    return 2;
}

double free_bytes(const std::string& path) {
    // Tests set the free space through this variable; it is never set for players.
    if (const char* fake = std::getenv("KWCARDS_FREE_BYTES")) {
        char* end = nullptr;
        double v = std::strtod(fake, &end);
        if (end != fake && *end == 0) return v;
    }
    std::error_code ec;
    fs::path p = path.empty() ? fs::path(".") : fs::path(path);
    p = fs::absolute(p, ec);
    // The directory may not exist yet (the installer asks before making it): ask its parent.
    while (!p.empty() && !fs::exists(p, ec) && p != p.root_path()) p = p.parent_path();
    struct statvfs st {};
    if (statvfs(p.c_str(), &st) != 0) return -1;
    return double(st.f_bavail) * double(st.f_frsize);
}

std::string current_dir() {
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string(".") : p.string();
}

int change_dir(const std::string& path) {
    return chdir(path.c_str()) == 0 ? 0 : -1;
}

int make_dir(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return 0;
    return fs::create_directory(path, ec) ? 0 : -1;
}

int make_path(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return 0;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec) ? 0 : -1;
}

int count_matches(const std::string& dir, const std::string& pattern) {
    std::error_code ec;
    int n = 0;
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (dos_match(pattern.c_str(), it->path().filename().c_str())) n++;
    }
    return n;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool dir_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

int copy_file(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::path target =
        fs::is_directory(to, ec) ? fs::path(to) / fs::path(from).filename() : fs::path(to);
    int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return -1;
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return -1;
    }
    // Copied to a new file of its own beside the target, its size compared with the original's,
    // then renamed over the target: a full disk or a planted link never leaves half a file or
    // writes anywhere else.
    std::string tmp;
    int out = create_temporary_beside(target.string(), tmp);
    if (out < 0) {
        ::close(in);
        return -1;
    }
    bool ok = true;
    off_t copied = 0;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                done += w;
        }
        if (!ok) break;
        copied += n;
    }
    ::close(in);
    struct stat written {};
    if (ok && (fstat(out, &written) != 0 || written.st_size != st.st_size || copied != st.st_size))
        ok = false;
    // The copy is what the original is: a program stays a program.
    if (ok && fchmod(out, st.st_mode & 07777) != 0) ok = false;
    if (ok && fsync(out) != 0 && errno != EINVAL) ok = false;
    if (::close(out) != 0) ok = false;
    if (!ok || std::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return -1;
    }
    return 0;
}

} // namespace pc
