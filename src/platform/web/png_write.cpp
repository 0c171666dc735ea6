// The web page's PNG writer behind include/png.h: rows collected, then signature, header, the
// image data as stored zlib blocks, and the end chunk, each chunk with its CRC.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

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
    if (!table[1])
        for (std::uint32_t i = 0; i < 256; i++) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    for (std::size_t i = 0; i < n; i++) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

void chunk(std::FILE* f, const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    put32(out, std::uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = ~crc_update(0xFFFFFFFFu, out.data() + 4, out.size() - 4);
    put32(out, crc);
    std::fwrite(out.data(), 1, out.size(), f);
}

// A zlib stream of stored blocks: no compression, so no code to get wrong.
std::vector<std::uint8_t> zlib_stored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t at = 0;
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);
    return z;
}

} // namespace

png_structp png_create_write_struct(const char*, void*, void*, void*) {
    return new png_struct_def;
}
png_infop png_create_info_struct(png_structp) {
    return new png_info_def;
}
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
    png->channels = color == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
}
void png_write_info(png_structp png, png_infop) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(signature, 1, sizeof signature, png->file);
    std::vector<std::uint8_t> h;
    put32(h, png->width);
    put32(h, png->height);
    h.push_back(8);
    h.push_back(png->channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    h.insert(h.end(), {0, 0, 0});
    chunk(png->file, "IHDR", h);
}
void png_write_row(png_structp png, const png_byte* row) {
    png->raw.push_back(0);
    png->raw.insert(png->raw.end(), row, row + std::size_t(png->width) * png->channels);
}
void png_write_end(png_structp png, png_infop) {
    chunk(png->file, "IDAT", zlib_stored(png->raw));
    chunk(png->file, "IEND", {});
}
