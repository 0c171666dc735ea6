// A screenshot of a headless run read back as palette indices of the standard palette, for
// tests that look at what the program drew.
#pragma once
#include <string>
#include <vector>

#include "support/run.h"

namespace kwtest {

class Shot {
  public:
    // `table` is the colour that count() takes for the bare table (default green).
    Shot(const GameDir& dir, const std::string& name, int table = 2);
    bool ok() const { return !px_.empty(); }
    int at(int x, int y) const { return px_[y * 640 + x]; }
    // Pixels of colour c in the rectangle (both corners included); c < 0 counts those that are
    // not the table.
    int count(int x1, int y1, int x2, int y2, int c) const;
    bool same(const Shot& o, int x1, int y1, int x2, int y2) const;

  private:
    std::vector<int> px_;
    int table_;
};

} // namespace kwtest
