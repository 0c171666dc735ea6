/*
 * Opens regular files as stdio streams that end at a byte limit. open_data_file hands the checked
 * descriptor and the count of bytes left to a stream whose reads and close go through bounded_read
 * and bounded_close. read_data_file drains such a stream into a string and tells a file that fits
 * from one that is too long.
 */
#include "platform/datafile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pc {

namespace {

// A regular file opened without waiting, or -1 (errno ENOENT for what is no regular file).
int open_regular(const char* name, links rule) {
    const int nofollow = rule == links::refuse ? O_NOFOLLOW : 0;
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | nofollow);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself.
        errno = ENOENT;
        return -1;
    }
    return fd;
}

struct bounded {
    int fd;
    std::size_t left;
};

ssize_t bounded_read(void* cookie, char* buf, std::size_t size) {
    auto* b = static_cast<bounded*>(cookie);
    if (size > b->left) size = b->left;
    // With nothing left this returns 0, which stdio takes as the end of the file.
    if (size == 0) return 0;
    ssize_t n;
    do {
        n = ::read(b->fd, buf, size);
    } while (n < 0 && errno == EINTR);
    if (n > 0) b->left -= std::size_t(n);
    return n;
}

int bounded_close(void* cookie) {
    auto* b = static_cast<bounded*>(cookie);
    int rc = ::close(b->fd);
    delete b;
    return rc;
}

} // namespace

std::FILE* open_data_file(const char* name, std::size_t limit, links rule) {
    int fd = open_regular(name, rule);
    if (fd < 0) return nullptr;
    cookie_io_functions_t io = {bounded_read, nullptr, nullptr, bounded_close};
    auto* b = new bounded{fd, limit};
    std::FILE* f = fopencookie(b, "r", io);
    // No stream took ownership, so the descriptor and the cookie are released here.
    if (!f) bounded_close(b);
    return f;
}

read_status read_data_file(const std::string& name, std::size_t limit, std::string& text,
                           links rule) {
    text.clear();
    // One byte past the limit shows whether the file goes on: with a limit of 100, 101 bytes read
    // mean too_long. whole_file plus one would wrap to 0.
    std::FILE* f = open_data_file(name.c_str(), limit == whole_file ? limit : limit + 1, rule);
    if (!f) return read_status::missing;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return read_status::missing;
    if (text.size() > limit) {
        text.resize(limit);
        return read_status::too_long;
    }
    return read_status::ok;
}

} // namespace pc
