// Choices remembered between runs apart from the game's settings file: small "key=value" files
// in the game's folder, read through the data-file opener and written whole under their lock.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/datafile.h"
#include "platform/remember.h"
#include "platform/replace.h"
#include "platform/runtime.h"

namespace pc {

namespace {

// A remembered file holds a few short lines; anything longer is not one of ours.
constexpr std::size_t remembered_limit = 512;

struct Entry {
    std::string key;
    long value;
};

// The "key=number" lines of `file`; none when it is missing, no regular file of its own or too
// long (a link to a private file is never read, so never copied into the new file).
std::vector<Entry> entries_of(const char* file) {
    std::string text;
    if (read_data_file(file, remembered_limit, text, links::refuse) != read_status::ok) return {};
    std::vector<Entry> entries;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t eq = line.find('=');
        long v = 0;
        if (eq != 0 && eq != std::string::npos &&
            rt::parse_number(line.substr(eq + 1), -2147483647L, 2147483647L, v))
            entries.push_back({line.substr(0, eq), v});
    }
    return entries;
}

} // namespace

bool file_number(const std::string& text, long lo, long hi, long& v) {
    // Stricter than the command line's numbers: no blank or plus sign before it.
    if (text.empty() || text.size() > 11) return false;
    if (!std::isdigit((unsigned char)text[0]) && text[0] != '-') return false;
    return rt::parse_number(text, lo, hi, v);
}

bool file_lines(const std::string& text, std::vector<std::string>& lines) {
    lines.clear();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return false; // cut short
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

int recall(const char* file, const char* key, int lo, int hi, int fallback) {
    for (const Entry& e : entries_of(file))
        if (e.key == key && e.value >= lo && e.value <= hi) return int(e.value);
    return fallback;
}

int remember(const char* file, std::initializer_list<std::pair<const char*, int>> values) {
    // Under the lock, so that two copies changing different keys at once both keep theirs.
    const int lock = lock_beside(file);
    if (lock < 0) return -1;
    std::vector<Entry> entries;
    for (const Entry& e : entries_of(file)) {
        bool replaced = false;
        for (const auto& [key, value] : values) replaced = replaced || e.key == key;
        if (!replaced) entries.push_back(e);
    }
    for (const auto& [key, value] : values) entries.push_back({key, value});
    int r = -1;
    if (std::FILE* f = open_replacement(file)) {
        int bad = 0;
        for (const Entry& e : entries)
            if (std::fprintf(f, "%s=%ld\n", e.key.c_str(), e.value) < 0) bad = 1;
        r = finish_replacement(f, file, bad);
    }
    unlock_beside(file, lock);
    return r;
}

int remember(const char* file, const char* key, int value) {
    return remember(file, {{key, value}});
}

} // namespace pc
