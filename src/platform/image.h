// The PC's image blocks: capture a screen area, put it back in one of five modes, and read
// blocks from image data files. A block is the planar 16-colour format: word w-1, word h-1
// (little-endian), then per row four bit planes of ceil(w/8) bytes (intensity, red, green,
// blue), two trailing bytes; its length is 6 + 4 * ceil(w/8) * h.
#pragma once
#include <cstdio>

namespace pc {

enum PutMode { copy_put = 0, xor_put = 1, or_put = 2, and_put = 3, not_put = 4 };

unsigned image_size(int x1, int y1, int x2, int y2); // bytes of a block for that area
unsigned block_length(unsigned w_minus_1, unsigned h_minus_1);
// Pixels off the screen are captured as colour 0; the trailer is written as zero.
void get_image(int x1, int y1, int x2, int y2, unsigned char* block);
void put_image(int x, int y, const unsigned char* block, int mode); // clipped to the screen

// Put modes act on the 4-bit colour index: copy d = s, XOR d ^= s, OR d |= s, AND d &= s,
// NOT d = ~s & 15.
// Reads the next block of an open image data file into a new std::malloc allocation (free it
// with std::free). Refuses, without reading past the file, a block whose header claims more
// than the screen or that runs past the end of the file (block_bad, *block nullptr). block_end
// at a clean end of the file, between blocks.
enum BlockResult { block_ok = 0, block_end = -1, block_bad = -2, block_no_memory = -3 };
int read_block(std::FILE* f, unsigned char** block);

} // namespace pc
