// What the browser's C library lacks of the machine's set-up: no shared memory and no parent
// process, so the machine stays in its private block and a program is never a child.
#include <cerrno>

extern "C" int memfd_create(const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}

extern "C" int prctl(int, ...) {
    errno = ENOSYS;
    return -1;
}
