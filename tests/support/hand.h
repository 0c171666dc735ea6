// The test players' hand at the input polls: whether the keyboard buffer is empty, and a click
// that holds the left button until the game has asked the driver about it.
#pragma once
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/testing.h"

namespace kwtest {

inline bool keys_empty() {
    const pc::Machine& m = pc::machine();
    return m.key_head % 16 == m.key_tail % 16;
}

class Hand {
  public:
    void click(int x, int y) {
        x_ = x;
        y_ = y;
        held_ = 1;
        pc::set_mouse(x, y, true);
    }
    // Called at every poll: true while the last click is still held, letting go once the game
    // has asked the driver while it was down.
    bool holding() {
        if (held_ == 0) return false;
        if (++held_ > 2) {
            pc::set_mouse(x_, y_, false);
            held_ = 0;
        }
        return true;
    }

  private:
    int held_ = 0, x_ = 0, y_ = 0;
};

} // namespace kwtest
