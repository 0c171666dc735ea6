// Writing a file by whole replacement: a temporary file of its own beside it, renamed over it at
// the end; and the lock that lets two copies of the game change one file in turn.
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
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

// The directory of a file's name ("." for none) and the name within it.
std::pair<std::string, std::string> split_path(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {".", name};
    return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

// Every copy of the game that writes a file it locks holds the lock while its temporary file
// exists: once we hold it, a temporary file of that name is what a copy killed in the middle of
// a save left behind.
void remove_stale_temporaries(const std::string& name) {
    const auto [dir, base] = split_path(name);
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

// The web page's files are in memory, written out to the browser's storage by the page after
// each rename: there fsync would write them all out as well and give the page its turn in the
// middle of the save, which a save as the page is left (from the page's own handler, the program
// asleep) cannot have.
#ifdef __EMSCRIPTEN__
constexpr bool files_in_memory = true;
#else
constexpr bool files_in_memory = false;
#endif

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
    // whole file or the other (not in the web page: see files_in_memory).
    if (!files_in_memory && !failed && fsync(fileno(f)) != 0 && errno != EINVAL) failed = 1;
    if (std::fclose(f) != 0) failed = 1;
    if (tmp.empty()) return -1;
    if (failed || std::rename(tmp.c_str(), name) != 0) {
        ::unlink(tmp.c_str());
        return -1;
    }
    return 0;
}

namespace {

using lock_clock = std::chrono::steady_clock;
enum class taken { yes, busy, unsupported };

// Takes the lock of `fd`, trying until `deadline`: a copy stopped while it holds the lock must
// not keep every other copy waiting with it.
taken take_lock(int fd, lock_clock::time_point deadline) {
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return taken::yes;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return taken::unsupported;
        if (lock_clock::now() >= deadline) return taken::busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

// A link that somebody planted at the lock's name is taken away (its target is never touched).
// The directory's own lock keeps two copies from doing it at once: the second would take away
// the lock file the first had made in the link's place. Only a holder removes a lock file that
// is no link. yes when the name may be tried again.
taken remove_planted_link(const std::string& lock, lock_clock::time_point deadline) {
    const auto [dir, base] = split_path(lock);
    int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return taken::unsupported;
    if (take_lock(d, deadline) == taken::busy) {
        ::close(d);
        return taken::busy;
    }
    struct stat st {};
    bool gone = !(fstatat(d, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
                  unlinkat(d, base.c_str(), 0) != 0);
    ::close(d);
    return gone ? taken::yes : taken::unsupported;
}

} // namespace

int lock_beside(const char* name, int wait_ms) {
    if (!name || !*name) return -1;
    const std::string lock = std::string(name) + ".lock";
    const auto deadline = lock_clock::now() + std::chrono::milliseconds(wait_ms);
    for (int attempt = 0; attempt < 100; attempt++) {
        int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Mended: a link planted at the lock's name stopped every save of the file.
            if (errno != ELOOP) return -1;
            taken t = remove_planted_link(lock, deadline);
            if (t == taken::busy) return lock_busy;
            if (t == taken::unsupported) return -1;
            continue;
        }
        struct stat held {};
        if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return -1;
        }
        const taken t = take_lock(fd, deadline);
        if (t == taken::busy) {
            ::close(fd);
            return lock_busy;
        }
        // A file system without locks still gets the whole-file replacement.
        if (t == taken::unsupported) return fd;
        // The holder before us removes the lock file as it lets go: the lock counts only when
        // the file we hold is still the one of that name.
        struct stat now {};
        if (lstat(lock.c_str(), &now) == 0 && same_file(now, held)) {
            remove_stale_temporaries(name);
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

void unlock_beside(const char* name, int lock) {
    if (lock < 0) return;
    // Removed while still held, so that no game directory keeps a stray lock file; only when the
    // name is still our lock file, never a link put there since.
    const std::string path = std::string(name) + ".lock";
    struct stat held {
    }, now{};
    if (fstat(lock, &held) == 0 && lstat(path.c_str(), &now) == 0 && same_file(held, now))
        ::unlink(path.c_str());
    ::close(lock);
}

} // namespace pc
