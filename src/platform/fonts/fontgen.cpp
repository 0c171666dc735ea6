// Build-time font converter: turns the Debian console fonts (PSF, gzip-compressed) and Hershey
// stroke fonts (.jhf) into C++ data compiled into the PC, so no font file is read at run time.
//
// Usage (run by src/platform/CMakeLists.txt):
//   kwfontgen psf FONT.psf.gz OUT.cpp NAME HEIGHT   256 glyphs of 8 x HEIGHT in code page 437
//                                                  order: NAME[256][HEIGHT], one byte a row,
//                                                  leftmost pixel in the top bit
//   kwfontgen jhf FONT.jhf OUT.cpp NAME             the 96 glyphs for ASCII 32-127 as a
//                                                  StrokeFont (see fonts.h)
// The build makes two bitmap fonts this way: vga8x8 (the graphics screen's 8 x 8 font) and
// vga8x16 (for the 80 x 25 text console); both are declared in platform/fonts/fonts.h.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Unicode of each code page 437 character, the order the PC's text services index glyphs by.
const std::uint32_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "kwfontgen: %s\n", why.c_str());
    std::exit(1);
}

std::vector<unsigned char> read_gz(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) fail("cannot open " + path);
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    gzclose(f);
    if (n < 0) fail("cannot read " + path);
    return data;
}

std::uint32_t le32(const std::vector<unsigned char>& d, std::size_t at) {
    if (at + 4 > d.size()) fail("PSF header cut short");
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | std::uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 character at d[p], advancing p; 0xFFFFFFFF when malformed.
std::uint32_t utf8(const std::vector<unsigned char>& d, std::size_t& p, std::size_t end) {
    unsigned c = d[p++];
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t u = more == 3 ? c & 7 : more == 2 ? c & 15 : more == 1 ? c & 31 : c;
    while (more-- > 0) {
        if (p >= end) return 0xFFFFFFFF;
        u = u << 6 | (d[p++] & 63);
    }
    return u;
}

int psf(const std::string& in, const std::string& out, const std::string& name, int height) {
    std::vector<unsigned char> d = read_gz(in);
    std::size_t glyphs_at, bytes_per_glyph, count, rows, table_at;
    bool has_table, v2;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) { // PSF 1
        v2 = false;
        count = (d[2] & 1) ? 512 : 256;
        has_table = (d[2] & 6) != 0;
        rows = bytes_per_glyph = d[3];
        glyphs_at = 4;
    } else if (le32(d, 0) == 0x864AB572u) { // PSF 2
        v2 = true;
        glyphs_at = le32(d, 8);
        has_table = le32(d, 12) & 1;
        count = le32(d, 16);
        bytes_per_glyph = le32(d, 20);
        rows = le32(d, 24);
        if (le32(d, 28) != 8) fail(in + ": only 8-pixel-wide fonts are supported");
    } else {
        fail(in + ": not a PSF font");
    }
    if (static_cast<int>(rows) != height)
        fail(in + ": glyphs are not " + std::to_string(height) + " rows high");
    table_at = glyphs_at + count * bytes_per_glyph;
    if (table_at > d.size()) fail(in + ": glyph data cut short");

    // Unicode -> glyph index, first mention wins (the table lists the glyph's own character
    // before its look-alikes).
    std::map<std::uint32_t, std::size_t> index;
    if (has_table) {
        std::size_t p = table_at;
        for (std::size_t g = 0; g < count && p < d.size(); ++g) {
            bool in_sequence = false;
            for (;;) {
                if (v2) {
                    if (p >= d.size()) break;
                    unsigned c = d[p];
                    if (c == 0xFF) {
                        ++p;
                        break;
                    }
                    if (c == 0xFE) {
                        ++p;
                        in_sequence = true;
                        continue;
                    }
                    std::uint32_t u = utf8(d, p, d.size());
                    if (!in_sequence) index.emplace(u, g);
                } else {
                    if (p + 2 > d.size()) break;
                    unsigned u = d[p] | d[p + 1] << 8;
                    p += 2;
                    if (u == 0xFFFF) break;
                    if (u == 0xFFFE) {
                        in_sequence = true;
                        continue;
                    }
                    if (!in_sequence) index.emplace(u, g);
                }
            }
        }
    }

    std::ofstream o(out);
    o << "// Generated by kwfontgen from " << in << "; do not edit.\n";
    o << "#include \"platform/fonts/fonts.h\"\n\nnamespace pc::fonts {\n";
    o << "const std::uint8_t " << name << "[256][" << height << "] = {\n";
    for (int c = 0; c < 256; ++c) {
        std::size_t g = c; // without a table, the font is taken to be in code page 437 order
        bool have = true;
        if (has_table) {
            auto it = index.find(cp437[c]);
            have = it != index.end();
            if (have) g = it->second;
        }
        if (c == 0 || g >= count) have = false;
        o << "    {";
        for (int r = 0; r < height; ++r) {
            unsigned v = have ? d[glyphs_at + g * bytes_per_glyph + r] : 0;
            o << (r ? ", " : "") << "0x" << std::hex << v << std::dec;
        }
        o << "},\n";
    }
    o << "};\n} // namespace pc::fonts\n";
    return o ? 0 : 1;
}

int jhf(const std::string& in, const std::string& out, const std::string& name) {
    std::ifstream f(in);
    if (!f) fail("cannot open " + in);
    struct Glyph {
        int left, right;
        std::vector<std::pair<int, int>> points; // x == -128: pen up
    };
    std::vector<Glyph> glyphs;
    std::string line, record;
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        record += line;
        if (record.size() < 8) {
            if (record.find_first_not_of(' ') == std::string::npos) record.clear();
            continue;
        }
        // A record is "NNNNN" "VVV" and V coordinate pairs; long ones continue on the next line.
        int pairs = std::atoi(record.substr(5, 3).c_str());
        if (record.size() < 8 + 2 * static_cast<std::size_t>(pairs)) continue;
        Glyph g;
        g.left = record[8] - 'R';
        g.right = record[9] - 'R';
        for (int i = 1; i < pairs; ++i) {
            char a = record[8 + 2 * i], b = record[9 + 2 * i];
            if (a == ' ' && b == 'R')
                g.points.push_back({-128, 0});
            else
                g.points.push_back({a - 'R', b - 'R'});
        }
        // The triplex "J" of the Hershey data has no width at all (its bearings are equal),
        // so letters after it are drawn over it. A glyph with strokes but no advance gets its
        // strokes' extent and the two units of side space the other capitals have.
        if (g.left == g.right) {
            int lo = 127, hi = -127;
            for (auto [x, y] : g.points)
                if (x != -128) lo = std::min(lo, x), hi = std::max(hi, x);
            if (lo <= hi) g.left = lo - 2, g.right = hi + 2;
        }
        glyphs.push_back(g);
        record.clear();
    }
    if (glyphs.size() < 96) fail(in + ": fewer than 96 glyphs");

    std::ofstream o(out);
    o << "// Generated by kwfontgen from " << in << "; do not edit.\n";
    o << "#include \"platform/fonts/fonts.h\"\n\nnamespace pc::fonts {\nnamespace {\n";
    o << "const std::int8_t " << name << "_points[] = {\n";
    std::vector<int> first;
    int at = 0;
    for (int c = 0; c < 96; ++c) {
        first.push_back(at);
        o << "    ";
        for (auto [x, y] : glyphs[c].points) o << x << ", " << y << ", ";
        o << "// '" << char(32 + c) << "'\n";
        at += static_cast<int>(glyphs[c].points.size());
    }
    o << "    0};\nconst StrokeGlyph " << name << "_glyphs[96] = {\n";
    for (int c = 0; c < 96; ++c)
        o << "    {" << glyphs[c].left << ", " << glyphs[c].right << ", " << first[c] << ", "
          << glyphs[c].points.size() << "},\n";
    o << "};\n} // namespace\n\nconst StrokeFont " << name << " = {" << name << "_glyphs, " << name
      << "_points};\n} // namespace pc::fonts\n";
    return o ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 5 && a[0] == "psf") return psf(a[1], a[2], a[3], std::atoi(a[4].c_str()));
    if (a.size() == 4 && a[0] == "jhf") return jhf(a[1], a[2], a[3]);
    std::fprintf(stderr, "usage: kwfontgen psf FONT.psf.gz OUT.cpp NAME HEIGHT\n"
                         "       kwfontgen jhf FONT.jhf OUT.cpp NAME\n");
    return 2;
}
