// The web page's PNG writer behind include/png.h: rows collected, then signature, header, the
// image data in one deflate block of fixed codes, and the end chunk, each chunk with its CRC.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The state between calls: png_set_IHDR fixes the size and channels, png_write_row appends to raw,
// and png_write_end compresses it all at once, so the whole uncompressed image stays in memory
// until then.
struct png_struct_def {
    std::jmp_buf jump;
    std::FILE* file = nullptr;
    unsigned width = 0, height = 0;
    int channels = 3;
    std::vector<std::uint8_t> raw; // each row: filter byte 0, then the pixels
};
struct png_info_def {};

namespace {

std::uint32_t crc_update(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    static std::uint32_t table[256];
    // Entry 0 of the table is 0 even when filled, so entry 1 tells whether it has been built.
    if (!table[1])
        for (std::uint32_t i = 0; i < 256; i++) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    for (std::size_t i = 0; i < n; i++) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Highest byte first, the order PNG lengths and CRCs and the zlib checksum all need.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// The length counts the data alone, while the CRC covers type and data, hence the skip of 4 bytes.
// Empty data still gives a complete chunk of 12 bytes.
void chunk(std::FILE* f, const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    put32(out, std::uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = ~crc_update(0xFFFFFFFFu, out.data() + 4, out.size() - 4);
    put32(out, crc);
    std::fwrite(out.data(), 1, out.size(), f);
}

// Deflate's bits, first bit lowest; Huffman codes go highest bit first.
struct Bits {
    std::vector<std::uint8_t>& out;
    std::uint32_t acc = 0;
    int n = 0;
    // Fewer than 8 bits wait in acc between calls. v must have no bits set above count, or they
    // would mix into the next value.
    void put(std::uint32_t v, int count) {
        acc |= v << n;
        n += count;
        while (n >= 8) {
            out.push_back(std::uint8_t(acc));
            acc >>= 8;
            n -= 8;
        }
    }
    // Reverses the code before put, which sends the lowest bit first: the 7-bit code 0000001 goes
    // in as 1000000.
    void code(std::uint32_t c, int count) {
        std::uint32_t r = 0;
        for (int i = 0; i < count; i++) r |= ((c >> i) & 1) << (count - 1 - i);
        put(r, count);
    }
    void flush() {
        if (n > 0) out.push_back(std::uint8_t(acc));
        acc = 0;
        n = 0;
    }
};

// The fixed literal/length code of deflate.
void symbol(Bits& b, int v) {
    if (v < 144)
        b.code(0x30 + v, 8);
    else if (v < 256)
        b.code(0x190 + v - 144, 9);
    else if (v < 280)
        b.code(v - 256, 7);
    else
        b.code(0xC0 + v - 280, 8);
}

// Takes lengths 3 to 258 and distances 1 to 32768; smaller values would run the searches off the
// tables. Length 20 finds base 19, so symbol 269 and the remainder 1 in 2 bits. Distance 1921
// finds entry 21, base 1537, and the remainder 384 in 9 bits.
void match(Bits& b, int length, int distance) {
    static const int len_base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int len_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int dist_base[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    int l = 28;
    while (len_base[l] > length) l--;
    symbol(b, 257 + l);
    b.put(std::uint32_t(length - len_base[l]), len_extra[l]);
    int d = 29;
    while (dist_base[d] > distance) d--;
    b.code(std::uint32_t(d), 5);
    b.put(std::uint32_t(distance - dist_base[d]), d < 4 ? 0 : d / 2 - 1);
}

// A zlib stream of one fixed-code deflate block. The only matches sought are the repeats of the
// pixel before and of the row above, which is what a screen of flat colours is made of.
std::vector<std::uint8_t> zlib_compress(const std::vector<std::uint8_t>& raw, int pixel, int row) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    Bits b{z};
    b.put(1, 1); // the last block
    b.put(1, 2); // fixed codes
    const std::size_t size = raw.size();
    for (std::size_t i = 0; i < size;) {
        int best = 0, best_d = 0;
        for (int d : {pixel, row}) {
            // A distance may not reach before the start of the data, so the first row has no row
            // above to copy, nor past deflate's window of 32768 bytes.
            if (std::size_t(d) > i || d > 32768) continue;
            int n = 0;
            while (n < 258 && i + n < size && raw[i + n] == raw[i + n - d]) n++;
            // On a tie the pixel distance, tried first, wins; it never needs more extra bits than
            // the longer one.
            if (n > best) {
                best = n;
                best_d = d;
            }
        }
        // Deflate has no match shorter than 3 bytes.
        if (best >= 3) {
            match(b, best, best_d);
            i += std::size_t(best);
        } else {
            symbol(b, raw[i++]);
        }
    }
    symbol(b, 256);
    // The checksum starts on a whole byte, so the last partial byte must go out first.
    b.flush();
    // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums below 65536, so
    // they fit the two halves of one word.
    std::uint32_t a = 1, s2 = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        s2 = (s2 + a) % 65521;
    }
    put32(z, s2 << 16 | a);
    return z;
}

} // namespace

png_structp png_create_write_struct(const char*, void*, void*, void*) {
    return new png_struct_def;
}
png_infop png_create_info_struct(png_structp) {
    return new png_info_def;
}
// Frees the structs only; the FILE stays open for the caller to close.
void png_destroy_write_struct(png_structp* png, png_infop* info) {
    if (png) delete *png;
    if (info) delete *info;
}
std::jmp_buf& png_jmpbuf_of(png_structp png) {
    return png->jump;
}
void png_init_io(png_structp png, std::FILE* f) {
    png->file = f;
}
void png_set_IHDR(png_structp png, png_infop, unsigned w, unsigned h, int, int color, int, int,
                  int) {
    png->width = w;
    png->height = h;
    // Any colour type but RGBA counts as three bytes a pixel.
    png->channels = color == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
}
// Needs png_init_io and png_set_IHDR first, as it writes the signature and header straight to the
// file.
void png_write_info(png_structp png, png_infop) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(signature, 1, sizeof signature, png->file);
    std::vector<std::uint8_t> h;
    put32(h, png->width);
    put32(h, png->height);
    h.push_back(8);
    h.push_back(png->channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    // Compression, filter method and interlace, all 0 whatever png_set_IHDR was given.
    h.insert(h.end(), {0, 0, 0});
    chunk(png->file, "IHDR", h);
}
// Copies the row, so the caller may reuse its buffer. Filter byte 0 means the pixels are stored as
// they are.
void png_write_row(png_structp png, const png_byte* row) {
    png->raw.push_back(0);
    png->raw.insert(png->raw.end(), row, row + std::size_t(png->width) * png->channels);
}
void png_write_end(png_structp png, png_infop) {
    // Must equal what png_write_row appends, filter byte included: 640 RGB pixels make 1921.
    // Otherwise the row matches would compare shifted pixels.
    const int row = 1 + int(png->width) * png->channels;
    chunk(png->file, "IDAT", zlib_compress(png->raw, png->channels, row));
    chunk(png->file, "IEND", {});
}
