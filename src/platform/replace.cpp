// Writing a file by whole replacement: a temporary file of its own beside it, renamed over it at
// the end; and the lock that lets two copies of the game change one file in turn.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/replace.h"

namespace pc {

namespace {

// The open replacements and their temporary files.
std::mutex open_mutex;
std::vector<std::pair<std::FILE*, std::string>> open_files;

// Six letters or digits that no other process is likely to pick at the same moment.
std::string unique_suffix() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::uint64_t counter = 0;
    std::uint64_t bits = 0;
#ifdef __EMSCRIPTEN__
    // The page's library has no getrandom; the page is the only writer of its files anyway.
    if (true) {
#else
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
#endif
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        bits = std::uint64_t(ts.tv_nsec) * 6364136223846793005ULL ^ std::uint64_t(getpid()) << 32;
    }
    bits += counter++ * 0x9E3779B97F4A7C15ULL;
    std::string s;
    for (int i = 0; i < 6; i++, bits /= 62) s += letters[bits % 62];
    return s;
}

// Every copy of the game that writes a file it locks holds the lock while its temporary file
// exists: once we hold it, a temporary file of that name is what a copy killed in the middle of
// a save left behind.
void remove_stale_temporaries(const std::string& name) {
    const size_t slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        const std::string f = e->d_name;
        if (f.size() != base.size() + 11 || f.compare(0, base.size(), base) != 0 ||
            f[base.size()] != '.' || f.compare(f.size() - 4, 4, ".tmp") != 0)
            continue;
        bool letters = true;
        for (size_t i = base.size() + 1; i < base.size() + 7; i++)
            letters = letters && std::isalnum((unsigned char)f[i]);
        if (letters) unlinkat(dirfd(d), f.c_str(), 0);
    }
    closedir(d);
}

} // namespace

int create_temporary_beside(const std::string& name, std::string& temporary) {
    if (name.empty()) return -1;
    // A lasting mode that the file already has stays; a new file gets what the umask allows.
    struct stat old {};
    const bool keep_mode = lstat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; attempt++) {
        temporary = name + "." + unique_suffix() + ".tmp";
        // New and exclusive: whatever another process or a planted link holds under this name,
        // nothing is opened but a file made here and now.
        int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (keep_mode) {
                int r = fchmod(fd, old.st_mode & 07777);
                (void)r; // a mode that cannot be kept still leaves the contents saved
            }
            return fd;
        }
        if (errno != EEXIST) break;
    }
    temporary.clear();
    return -1;
}

std::FILE* open_replacement(const char* name, const char* mode) {
    if (!name || !*name) return nullptr;
    std::string tmp;
    int fd = create_temporary_beside(name, tmp);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, mode);
    if (!f) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(open_mutex);
    open_files.emplace_back(f, tmp);
    return f;
}

int finish_replacement(std::FILE* f, const char* name, int failed) {
    if (!f) return -1;
    std::string tmp;
    {
        std::lock_guard<std::mutex> hold(open_mutex);
        for (auto it = open_files.begin(); it != open_files.end(); ++it)
            if (it->first == f) {
                tmp = it->second;
                open_files.erase(it);
                break;
            }
    }
    if (std::fflush(f) != 0 || std::ferror(f)) failed = 1;
    // On the disk before it takes the old file's place, so that even a lost power leaves one
    // whole file or the other.
    if (!failed && fsync(fileno(f)) != 0 && errno != EINVAL) failed = 1;
    if (std::fclose(f) != 0) failed = 1;
    if (tmp.empty()) return -1;
    if (failed || std::rename(tmp.c_str(), name) != 0) {
        ::unlink(tmp.c_str());
        return -1;
    }
    return 0;
}

int lock_beside(const char* name) {
    if (!name || !*name) return -1;
    const std::string lock = std::string(name) + ".lock";
    for (int attempt = 0; attempt < 100; attempt++) {
        int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return -1;
        struct stat held {};
        if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return -1;
        }
        int r;
        while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // A file system without locks still gets the whole-file replacement.
        if (r != 0) return fd;
        // The holder before us removes the lock file as it lets go: the lock counts only when
        // the file we hold is still the one of that name.
        struct stat now {};
        if (stat(lock.c_str(), &now) == 0 && now.st_ino == held.st_ino &&
            now.st_dev == held.st_dev) {
            remove_stale_temporaries(name);
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

void unlock_beside(const char* name, int lock) {
    if (lock < 0) return;
    // Removed while still held, so that no game directory keeps a stray lock file.
    ::unlink((std::string(name) + ".lock").c_str());
    ::close(lock);
}

} // namespace pc
