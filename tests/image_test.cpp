// Image blocks: the planar format byte for byte, the five put modes on the colour index,
// clipping, capture round trips, and reading blocks from damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace {

using Block = std::vector<unsigned char>;

// The buffer starts as 0xEE rather than zero, so a byte that get_image failed to write shows up
// when a test compares blocks. Both corners are inclusive: 10 to 18 is nine pixels wide.
Block capture(int x1, int y1, int x2, int y2) {
    Block b(pc::image_size(x1, y1, x2, y2), 0xEE);
    pc::get_image(x1, y1, x2, y2, b.data());
    return b;
}

// Paints a w x h pattern of every colour at (x, y).
void pattern(int x, int y, int w, int h) {
    // The colour depends on the offset from (x, y), not on the screen position, so tests can work
    // out what a moved block should show. A step of 3 visits all 16 colours in 16 columns; column
    // 5 of row 3 gives 30 & 15 = 14.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) pc::put_pixel(x + c, y + r, (c * 3 + r * 5) & 15);
}

class Image : public ::testing::Test {
  protected:
    // Several tests call open_graphics again midway to blank the screen, so that what they read
    // afterwards comes from the put alone.
    void SetUp() override { pc::open_graphics(); }
};

TEST_F(Image, SizeIsSixPlusFourPlanesOfWholeBytesPerRow) {
    // block_length takes the width and height less one, as the header stores them. The 6 is four
    // header bytes plus a two-byte trailer. Last columns 0 and 7 both need one byte per plane and
    // row; 8 is a ninth pixel and needs a second.
    EXPECT_EQ(pc::block_length(0, 0), 6u + 4u);
    EXPECT_EQ(pc::block_length(7, 0), 6u + 4u);
    EXPECT_EQ(pc::block_length(8, 0), 6u + 8u);
    EXPECT_EQ(pc::image_size(0, 0, 65, 90), 6u + 4u * 9u * 91u); // the large card
    EXPECT_EQ(pc::image_size(0, 0, 50, 70), 6u + 4u * 7u * 71u); // the small card
    EXPECT_EQ(pc::image_size(20, 10, 0, 0), pc::image_size(0, 0, 20, 10));
    EXPECT_EQ(pc::image_size(0, 0, 639, 479), 6u + 4u * 80u * 480u);
}

TEST_F(Image, CaptureWritesThePlanarLayout) {
    // Row 0: colours 8 (intensity), 4 (red), 2 (green), 1 (blue), 15, then 0s; row 1: colour 3
    // in the ninth pixel, which starts the second byte of each plane.
    const int colours[] = {8, 4, 2, 1, 15};
    // Starting at x = 10 puts the capture off a byte boundary, so the pixels must be shifted to
    // the top bit. Pixels 0 and 4 (colours 8 and 15) have the intensity bit, giving 0x80 | 0x08 =
    // 0x88.
    for (int i = 0; i < 5; ++i) pc::put_pixel(10 + i, 20, colours[i]);
    pc::put_pixel(18, 21, 3);
    Block b = capture(10, 20, 18, 21); // 9 x 2
    ASSERT_EQ(b.size(), 6u + 4u * 2u * 2u);
    const unsigned char expect[] = {
        8,    0,    1,    0,                            // w - 1, h - 1
        0x88, 0x00, 0x48, 0x00, 0x28, 0x00, 0x18, 0x00, // row 0: I, R, G, B
        0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, // row 1
        0,    0};                                       // the trailer, written as zero
    EXPECT_EQ(Block(expect, expect + sizeof expect), b);
}

TEST_F(Image, CopyRoundTripIsByteIdentical) {
    pattern(3, 5, 21, 11);
    Block a = capture(3, 5, 23, 15);
    pc::open_graphics();
    // The source starts at bit 3 of a screen byte (x = 3) and the target at bit 4 (x = 300), so
    // the round trip covers two different shifts.
    pc::put_image(300, 200, a.data(), pc::copy_put);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 21; ++c)
            ASSERT_EQ(pc::get_pixel(300 + c, 200 + r), (c * 3 + r * 5) & 15);
    EXPECT_EQ(pc::get_pixel(321, 200), 0);
    EXPECT_EQ(pc::get_pixel(300, 211), 0);
    EXPECT_EQ(capture(300, 200, 320, 210), a);
}

TEST_F(Image, PaddingBitsInTheBlockAreIgnored) {
    pattern(0, 0, 5, 3);
    Block a = capture(0, 0, 4, 2);
    // The loop leaves out the four header bytes, which would change the size, and the two trailer
    // bytes. Five pixels use the top five bits, so an unmasked put would colour x = 105 to 107.
    for (std::size_t i = 4; i + 2 < a.size(); ++i) a[i] |= 0x07; // set the three padding bits
    pc::open_graphics();
    pc::put_image(100, 100, a.data(), pc::copy_put);
    for (int y = 100; y < 103; ++y) EXPECT_EQ(pc::get_pixel(105, y), 0);
}

TEST_F(Image, ModesActOnTheColourIndex) {
    pc::set_fill_color(6);
    pc::bar(0, 0, 3, 0);
    pc::put_pixel(0, 0, 9);
    pc::put_pixel(1, 0, 15);
    pc::put_pixel(2, 0, 0);
    pc::put_pixel(3, 0, 12);
    Block src = capture(0, 0, 3, 0); // 9, 15, 0, 12
    struct Case {
        int mode;
        int expect[4]; // on a background of 6 (0110)
    } cases[] = {
        {pc::copy_put, {9, 15, 0, 12}}, {pc::xor_put, {15, 9, 6, 10}},
        {pc::or_put, {15, 15, 6, 14}},  {pc::and_put, {0, 6, 0, 4}},
        {pc::not_put, {6, 0, 15, 3}},
    };
    // The background is painted anew for each mode because the previous put changed it. For source
    // 12 (1100) on 6 (0110), xor gives 10, or gives 14 and and gives 4; not_put ignores the
    // background and gives 15 - 12 = 3.
    for (const Case& c : cases) {
        pc::set_fill_color(6);
        pc::bar(100, 50, 103, 50);
        pc::put_image(100, 50, src.data(), c.mode);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pc::get_pixel(100 + i, 50), c.expect[i])
                << "mode " << c.mode << " pixel " << i;
    }
}

TEST_F(Image, XorTwiceRestoresAndAndWithWhiteKeeps) {
    pattern(0, 0, 66, 91);
    Block before = capture(0, 0, 65, 90);
    pc::open_graphics();
    pattern(200, 100, 66, 91); // the screen beneath: same pattern shifted by the put
    pc::set_fill_color(11);
    pc::bar(210, 110, 240, 150);
    Block under = capture(197, 100, 262, 190);
    pc::put_image(197, 100, before.data(), pc::xor_put);
    // Without this check, an xor put that drew nothing would also pass the restore test below.
    EXPECT_NE(capture(197, 100, 262, 190), under);
    pc::put_image(197, 100, before.data(), pc::xor_put);
    EXPECT_EQ(capture(197, 100, 262, 190), under);

    pc::set_fill_color(15);
    pc::bar(0, 300, 65, 390);
    Block white = capture(0, 300, 65, 390);
    pc::put_image(197, 100, white.data(), pc::and_put);
    EXPECT_EQ(capture(197, 100, 262, 190), under);
}

TEST_F(Image, PutClipsAtEveryEdge) {
    pattern(0, 0, 21, 11);
    Block a = capture(0, 0, 20, 10);
    pc::open_graphics();
    pc::put_image(-5, -3, a.data(), pc::copy_put);
    // A put at (-5, -3) must skip five columns and three rows of the block, not move it to the
    // edge, so the corner shows the block's column 5, row 3.
    EXPECT_EQ(pc::get_pixel(0, 0), (5 * 3 + 3 * 5) & 15);
    EXPECT_EQ(pc::get_pixel(15, 7), (20 * 3 + 10 * 5) & 15);
    pc::open_graphics();
    pc::put_image(630, 475, a.data(), pc::copy_put);
    EXPECT_EQ(pc::get_pixel(639, 479), (9 * 3 + 4 * 5) & 15);
    EXPECT_EQ(pc::get_pixel(630, 475), 0);
    pc::put_image(700, 10, a.data(), pc::copy_put); // entirely off: nothing, no fault
    pc::put_image(-100, 10, a.data(), pc::copy_put);
    pc::put_image(10, -100, a.data(), pc::copy_put);
    pc::put_image(10, 500, a.data(), pc::copy_put);
    // A capture reaching off the screen reads colour 0 there.
    pc::set_fill_color(15);
    pc::bar(0, 0, 639, 479);
    Block edge = capture(636, 0, 643, 0);
    // Pixels 636 to 639 are white and 640 to 643 lie off the screen, so the first plane byte has
    // only its upper four bits set.
    EXPECT_EQ(edge[4], 0xF0);
}

class ReadBlock : public ::testing::Test {
  protected:
    // The fixture keeps the stream and TearDown closes it. A test that needs several files must
    // close each one and set f_ to null before the next call. The rewind is also what C requires
    // between writing and reading a stream.
    std::FILE* file(const std::vector<unsigned char>& bytes) {
        f_ = std::tmpfile();
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f_);
        std::rewind(f_);
        return f_;
    }
    void TearDown() override {
        if (f_) std::fclose(f_);
    }
    std::FILE* f_ = nullptr;
};

TEST_F(ReadBlock, ReadsBlocksLaidEndToEndThenEnds) {
    pc::open_graphics();
    pattern(0, 0, 9, 2);
    Block a = capture(0, 0, 8, 1), b = capture(0, 0, 2, 0);
    std::vector<unsigned char> bytes = a;
    bytes.insert(bytes.end(), b.begin(), b.end());
    std::FILE* f = file(bytes);
    unsigned char* got = nullptr;
    ASSERT_EQ(pc::read_block(f, &got), pc::block_ok);
    EXPECT_EQ(Block(got, got + a.size()), a);
    std::free(got);
    ASSERT_EQ(pc::read_block(f, &got), pc::block_ok);
    EXPECT_EQ(Block(got, got + b.size()), b);
    std::free(got);
    // The file stops exactly between blocks, which is a normal end and not damage. The null check
    // matters because got still held the address freed above.
    EXPECT_EQ(pc::read_block(f, &got), pc::block_end);
    EXPECT_EQ(got, nullptr);
}

TEST_F(ReadBlock, RefusesDamagedInput) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int expect;
    } cases[] = {
        {"empty file", {}, pc::block_end},
        {"half a header", {3, 0, 1}, pc::block_bad},
        {"wider than the screen", {0x80, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}, pc::block_bad},
        {"taller than the screen", {0, 0, 0xE0, 0x01, 0, 0, 0, 0, 0, 0}, pc::block_bad},
        {"huge header", {0xFF, 0xFF, 0xFF, 0xFF}, pc::block_bad},
        {"pixels cut short", {7, 0, 1, 0, 1, 2, 3, 4, 5}, pc::block_bad},
        {"trailer cut short", {0, 0, 0, 0, 1, 2, 3, 4, 0}, pc::block_bad},
        {"largest block, truncated", {0x7F, 0x02, 0xDF, 0x01, 0, 0}, pc::block_bad},
    };
    // Headers hold the width and height less one, low byte first: 0x80, 0x02 is 640, one past the
    // last column 639. An 8 x 2 block needs 6 + 8 = 14 bytes, so the nine given cut its pixels
    // short.
    for (const Case& c : cases) {
        std::FILE* f = file(c.bytes);
        // A non-null start value proves that read_block itself clears the pointer on failure.
        unsigned char* got = reinterpret_cast<unsigned char*>(1);
        EXPECT_EQ(pc::read_block(f, &got), c.expect) << c.what;
        EXPECT_EQ(got, nullptr) << c.what;
        std::fclose(f);
        f_ = nullptr;
    }
}

TEST_F(ReadBlock, GarbageNeverReadsPastTheFileOrLeaks) {
    // Files of random bytes: every block read is whole and fits the screen, the reads end with
    // block_end or block_bad, and nothing is left allocated (the sanitizers watch).
    std::uint32_t seed = 12345;
    std::size_t blocks = 0;
    // The fixed seed makes each run read the same files. The upper 16 bits are used because the
    // low bits of such a generator repeat after short cycles.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 200; ++round) {
        std::vector<unsigned char> bytes(next() % 300);
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(next());
        if (bytes.size() > 4 && round % 2) { // a small first header, so whole blocks come too
            bytes[0] &= 7, bytes[2] &= 7;
            bytes[1] = bytes[3] = 0;
        }
        std::FILE* f = file(bytes);
        std::size_t used = 0, whole = 0;
        int r;
        unsigned char* got = nullptr;
        while ((r = pc::read_block(f, &got)) == pc::block_ok) {
            // The length is worked out again from the header of the returned block, so used can be
            // held against the file size independently of the reader.
            const unsigned len = pc::block_length(got[0] | got[1] << 8, got[2] | got[3] << 8);
            used += len;
            ++whole;
            EXPECT_LE(used, bytes.size());
            // Drawing the block reads its pixels, so a buffer shorter than its header claims would
            // show under the sanitizers.
            pc::put_image(0, 0, got, pc::copy_put);
            std::free(got);
        }
        EXPECT_TRUE(r == pc::block_end || r == pc::block_bad) << r;
        EXPECT_EQ(got, nullptr);
        std::fclose(f);
        f_ = nullptr;
        blocks += whole;
    }
    EXPECT_GT(blocks, 50u); // the whole blocks were read, not refused with the rest
}

TEST_F(ReadBlock, AcceptsAFullScreenBlock) {
    // The header bytes are 639 and 479, the largest accepted; the block has 6 + 4 * 80 * 480 =
    // 153606 bytes, more than a 16-bit length could hold.
    Block big(pc::block_length(639, 479), 0);
    big[0] = 0x7F, big[1] = 0x02, big[2] = 0xDF, big[3] = 0x01;
    std::FILE* f = file(big);
    unsigned char* got = nullptr;
    ASSERT_EQ(pc::read_block(f, &got), pc::block_ok);
    std::free(got);
}

} // namespace
