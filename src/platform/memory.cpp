// Large blocks on large pages: on Linux the block is aligned to the 2 MB page and the system is
// asked to back it with such pages; elsewhere it is an ordinary block.
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace pc {

void* large_block(std::size_t bytes) {
    const std::size_t page = std::size_t(2) << 20;
    std::size_t size = (bytes + page - 1) / page * page;
    if (size == 0) size = page;
    void* block = std::aligned_alloc(page, size);
    if (block == nullptr) return nullptr;
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    madvise(block, size, MADV_HUGEPAGE); // only advice: ordinary pages serve as well
#endif
    std::memset(block, 0, size);
    return block;
}

void free_large_block(void* block) {
    std::free(block);
}

} // namespace pc
