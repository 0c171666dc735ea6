// Crazy Eights tests: a player that plays whole games in-process through the keyboard or the
// mouse, reading the table at every input poll, and checks that no card is lost or doubled.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "games/crazy8s/crazy8s.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "support/hand.h"
#include "table/table.h"

namespace crazy8test {

struct Stuck : std::runtime_error {
    Stuck() : std::runtime_error("the game waits for input the test did not give") {}
};

using kwtest::keys_empty;

// A test player that looks at the table at every input poll. It heads for the first playable
// card, or the stock when nothing fits or a demand is open, and presses space or clicks there.
// When its last move changed nothing the game is waiting for something else: it tries the space
// bar (a prompt), then the suit chooser's clubs, and round again.
class TestPlayer {
  public:
    // With `log`, every key it presses is written down too, and every click as click(x, y).
    explicit TestPlayer(bool mouse, std::vector<int>* log = nullptr) : mouse_(mouse), log_(log) {}
    static int click(int x, int y) { return 0x40000000 | x << 12 | y; }
    void poll() {
        if (++polls_ > 100000) throw Stuck();
        checkcards();
        if (hand_.holding()) return;
        if (!keys_empty()) return;
        std::vector<int> now = snapshot();
        level_ = now == last_ ? level_ + 1 : 0;
        last_ = now;
        int target = choose();
        if (target == 0) {
            press(0x1071); // q: a stuck table: nothing fits and nothing can be drawn
            quit_ = true;
            return;
        }
        int step = level_ % 3;
        if (mouse_) {
            if (step == 0 && target == 49)
                press(270, 150);
            else if (step == 0)
                press(place[target].xposit + 30, place[target].yposit + 20);
            else if (step == 1)
                press(600, 20);
            else
                press(70, 140);
        } else {
            if (step == 0)
                press(move(target));
            else if (step == 1)
                press(pc::key::space);
            else
                press(0x2E63); // c
        }
    }
    int polls() const { return polls_; }
    bool quit() const { return quit_; } // it has pressed q to end the game

  private:
    void press(int key) {
        pc::push_key(key);
        if (log_) log_->push_back(key);
    }
    void press(int x, int y) {
        hand_.click(x, y);
        if (log_) log_->push_back(click(x, y));
    }
    static int fits(int c) {
        return c != 0 && (cards[c].suit == suit || cards[c].number == cards[pile[top]].number ||
                          cards[c].number == 8);
    }
    // The place to act on: a card that fits, else the stock; 0 when neither is any use.
    static int choose() {
        if (player == 0)
            for (int p = 1; p <= 32; p++)
                if (place[p].quality == 1 && fits(place[p].cardnum)) return p;
        if (count == 1) return 0;
        if (player == 0 && playerwins8() == 1) {
            int held = 0;
            for (int p = 1; p <= 32; p++) held += place[p].quality == 1;
            if (held == 32) return 0; // a full hand cannot take more
        }
        return 49;
    }
    static int move(int target) {
        int p = pointerplace;
        if (p == target) return pc::key::space;
        if (target == 49) return pc::key::up;
        if (p == 49) return pc::key::down;
        int row = (p - 1) / 8, trow = (target - 1) / 8;
        if (row > trow) return pc::key::up;
        if (row < trow) return pc::key::down;
        return p > target ? pc::key::left : pc::key::right;
    }
    static std::vector<int> snapshot() {
        std::vector<int> v = {pointerplace, count, top, suit, player, pan, pile[top]};
        for (int i = 1; i <= 52; i++) v.push_back(hand[i]);
        for (int p = 1; p <= 48; p++) v.push_back(place[p].quality * 100 + place[p].cardnum);
        return v;
    }
    // Every card is somewhere, once: in the player's places, the computer's hand or the pile.
    static void checkcards() {
        int seen[53] = {};
        for (int p = 1; p <= 48; p++)
            if (place[p].quality == 1) seen[place[p].cardnum]++;
        for (int i = 1; hand[i] != 0; i++) seen[hand[i]]++;
        for (int i = 1; i <= count; i++) seen[pile[i]]++;
        for (int k = 1; k <= 52; k++)
            if (seen[k] != 1)
                throw std::runtime_error("card " + std::to_string(k) + " seen " +
                                         std::to_string(seen[k]) + " times");
        if (seen[0] != 0) throw std::runtime_error("an empty card in play");
    }

    bool mouse_;
    std::vector<int>* log_;
    kwtest::Hand hand_;
    int polls_ = 0, level_ = 0;
    bool quit_ = false;
    std::vector<int> last_;
};

} // namespace crazy8test
