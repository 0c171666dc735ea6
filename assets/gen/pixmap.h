// Text pixel maps: the art's editable source. A map file holds images, each a name, a colour key
// and rows of characters; dress lines give the colours that change with the suit.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace art {

struct PixMap {
    std::string name;
    std::vector<std::string> rows;
    std::map<char, int> key; // character -> palette index
    int w() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int h() const { return static_cast<int>(rows.size()); }
};

struct MapFile {
    std::map<std::string, PixMap> images;
    // dress[suit][character] -> palette index, suits 1 clubs ... 4 spades
    std::map<int, std::map<char, int>> dress;
    const PixMap& at(const std::string& name) const;
};

// Reads a map file; a malformed file ends the generator with the file and line at fault.
MapFile load_maps(const std::string& path);

// Paints a map; characters of `dress` take their colours from it before the map's own key.
Canvas paint(const PixMap& m, const std::map<char, int>* dress = nullptr);

} // namespace art
