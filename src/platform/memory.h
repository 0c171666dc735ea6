// Large blocks of memory for tables that are looked up at random, such as a search's table of
// positions.
#pragma once
#include <cstddef>

namespace pc {

// A zeroed block of at least `bytes`, laid on large pages where the system offers them, so
// that look-ups scattered over it miss the processor's address cache less. nullptr when there
// is no memory for it. Given back by free_large_block.
void* large_block(std::size_t bytes);
void free_large_block(void* block);

} // namespace pc
