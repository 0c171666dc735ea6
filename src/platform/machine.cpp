// The machine's one block of state: a private block by default, a memfd block that a child can
// share (kwplay), or the parent's block (a child started with KWCARDS_MACHINE_FD).
#include "platform/machine.h"

#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/runtime.h"

namespace pc {
namespace {

Machine* current = nullptr;
int shared_fd = -1;

Machine& private_block() {
    static Machine* m = new Machine{};
    return *m;
}

} // namespace

Machine& machine() {
    if (!current) {
        current = &private_block();
        rt::machine_reset();
    }
    return *current;
}

namespace rt {

void machine_reset() {
    Machine& m = current ? *current : private_block();
    current = &m;
    bool was_shared = m.magic == machine_magic && shared_fd >= 0;
    if (was_shared) {
        sem_destroy(&m.poll_request);
        sem_destroy(&m.poll_reply);
        sem_destroy(&m.child_signal);
    }
    std::memset(static_cast<void*>(&m), 0, sizeof m);
    m.magic = machine_magic;
    m.version = sizeof(Machine);
    static const std::uint8_t standard[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                              56, 57, 58, 59, 60, 61, 62, 63};
    std::memcpy(m.palette, standard, sizeof standard);
    for (auto& row : m.console) std::memset(row, ' ', sizeof row);
    m.mouse_present = 1;
    m.mouse_x = 320;
    m.mouse_y = 240;
    m.cursor_level = -1;
    m.max_x = 639;
    m.max_y = 479;
    m.volume = 30;
    m.trace_fd = -1;
    m.epoch_ns = monotonic_ns();
    sem_init(&m.poll_request, 1, 0);
    sem_init(&m.poll_reply, 1, 0);
    sem_init(&m.child_signal, 1, 0);
}

bool machine_make_shared() {
    if (shared_fd >= 0) return true;
    // Not close-on-exec: the child inherits the descriptor named in KWCARDS_MACHINE_FD.
    int fd = memfd_create("kwcards-machine", 0);
    if (fd < 0) return false;
    if (ftruncate(fd, sizeof(Machine)) != 0) {
        close(fd);
        return false;
    }
    void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        close(fd);
        return false;
    }
    Machine& old = machine();
    auto* m = static_cast<Machine*>(p);
    std::memcpy(static_cast<void*>(m), &old, sizeof(Machine));
    current = m;
    shared_fd = fd;
    // Semaphores are not copied bytewise; start them afresh in the shared block.
    sem_init(&m->poll_request, 1, 0);
    sem_init(&m->poll_reply, 1, 0);
    sem_init(&m->child_signal, 1, 0);
    return true;
}

int machine_fd() {
    return shared_fd;
}

bool machine_attach(int fd) {
    void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return false;
    auto* m = static_cast<Machine*>(p);
    if (m->magic != machine_magic || m->version != sizeof(Machine)) {
        munmap(p, sizeof(Machine));
        return false;
    }
    current = m;
    return true;
}

} // namespace rt
} // namespace pc
