// Reads the art's text pixel maps and paints them.
#include "pixmap.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace art {

// Turns a text file into named pixel maps, and a map into a Canvas. load_maps gathers one image at
// a time in cur, and close_image checks it and moves it into the MapFile when a blank line, the
// next image line or the end of the file is reached. paint then looks up each character's colour.
// Errors from all stages end in fail, which exits the program, so callers have no failure result
// to handle.
[[noreturn]] static void fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

const PixMap& MapFile::at(const std::string& name) const {
    // The reference points into the map, so it is good only while this MapFile lives.
    auto i = images.find(name);
    if (i == images.end()) fail(name, "no such image in the art");
    return i->second;
}

static int colour_number(const std::string& where, const std::string& s) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // strtol must have used the whole word, so "7x" is refused; an empty word needs its own test
    // because it would parse as 0 with nothing left over.
    if (s.empty() || *end || v < 0 || v > 15) fail(where, "colour must be 0 to 15: " + s);
    return static_cast<int>(v);
}

static int suit_number(const std::string& where, const std::string& s) {
    static const char* names[] = {"clubs", "diamonds", "hearts", "spades"};
    for (int i = 0; i < 4; i++)
        if (s == names[i]) return i + 1;
    fail(where, "unknown suit " + s);
}

// An image is finished when its rows are all there: check that they are whole and keyed.
static void close_image(const std::string& where, MapFile& file, PixMap& m) {
    // With no image open there is nothing to close, so repeated blank lines do no harm.
    if (m.name.empty()) return;
    if (m.rows.empty()) fail(where, m.name + " has no rows");
    for (const auto& r : m.rows) {
        if (r.size() != m.rows[0].size()) fail(where, m.name + ": rows of different lengths");
        for (char c : r) {
            // A dress colour from any suit is enough here, and only dress lines already read
            // count, so they must come before the images that use them.
            bool dressed = false;
            for (const auto& [suit, colours] : file.dress) dressed = dressed || colours.count(c);
            if (!m.key.count(c) && !dressed)
                fail(where, m.name + ": character '" + std::string(1, c) + "' has no colour");
        }
    }
    if (file.images.count(m.name)) fail(where, m.name + " defined twice");
    file.images[m.name] = m;
    // Emptying m clears its name and key, so the next image starts without this one's colours.
    m = PixMap{};
}

MapFile load_maps(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot be read");
    MapFile file;
    PixMap cur;
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
        // Faults found on closing an image carry the number of the line that closed it, not of the
        // bad row.
        const std::string where = path + ":" + std::to_string(n);
        // Files with CR LF line ends would otherwise gain an extra character in each row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment is "#" alone or "# ..."; rows may start with '#' (black) otherwise.
        if (line == "#" || line.rfind("# ", 0) == 0) continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first.empty()) {
            close_image(where, file, cur);
        } else if (first == "image") {
            close_image(where, file, cur);
            words >> cur.name;
            if (cur.name.empty()) fail(where, "image without a name");
        } else if (first == "key" && cur.rows.empty()) {
            std::string ch, col;
            words >> ch >> col;
            if (ch.size() != 1) fail(where, "a key names one character");
            cur.key[ch[0]] = colour_number(where, col);
        } else if (first == "dress" && cur.name.empty()) {
            std::string suit, ch, col;
            words >> suit;
            int s = suit_number(where, suit);
            // Several pairs may share a line; a later one for the same suit and character replaces
            // the earlier.
            while (words >> ch >> col) {
                if (ch.size() != 1) fail(where, "a dress colour names one character");
                file.dress[s][ch[0]] = colour_number(where, col);
            }
        } else if (!cur.name.empty() && line.find(' ') == std::string::npos) {
            // A row is stored as it stands and cannot hold a space, which is how a misspelt
            // command is told from a row.
            cur.rows.push_back(line);
        } else {
            fail(where, "cannot read this line");
        }
    }
    // The last image may have no blank line after it.
    close_image(path + ":end", file, cur);
    return file;
}

Canvas paint(const PixMap& m, const std::map<char, int>* dress) {
    Canvas c(m.w(), m.h(), 15);
    for (int y = 0; y < m.h(); y++)
        for (int x = 0; x < m.w(); x++) {
            // Width comes from the first row, so this index relies on the equal row lengths
            // checked by close_image.
            char ch = m.rows[y][x];
            int colour = 15;
            if (dress && dress->count(ch))
                colour = dress->at(ch);
            else if (m.key.count(ch))
                colour = m.key.at(ch);
            else
                fail(m.name, "character '" + std::string(1, ch) + "' has no colour here");
            c.set(x, y, colour);
        }
    return c;
}

} // namespace art
