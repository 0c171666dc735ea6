// Screenshots of headless runs read back as palette indices of the standard palette, and the
// card that lies at a spot of one, found by drawing every card there and comparing.
#pragma once
#include <string>
#include <vector>

#include "support/run.h"

namespace kwtest {

class Shot {
  public:
    static const int table = 2; // the default table colour, green
    // `tablecolour`: the colour that count() with c < 0 leaves out.
    Shot(const GameDir& dir, const std::string& name, int tablecolour = table);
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

// The large card face up at (x, y) of the shot, or 0; columns left of x + 14, where a keyboard
// pointer may stand, are not compared. Draws on the test's own headless screen.
int cardat(const Shot& shot, int x, int y);

} // namespace kwtest
