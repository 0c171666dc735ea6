// Matching Game tests: a player with a perfect memory that plays whole games in-process through
// the keyboard or the mouse, remembering every card it has seen face up and nothing else.
#pragma once
#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

#include "games/matching/matching.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "support/hand.h"
#include "table/table.h"

namespace matchtest {

// What the player did, for a script that does it again through the program: a key, a click, or
// a pause that lets two shown cards turn by themselves.
struct Act {
    enum { key, click, pause } what;
    int a = 0, b = 0; // the key code, or the click's x and y
};

class Player {
  public:
    // `dismiss`: end the showing of two cards with a key (the keyboard's next move) instead of
    // letting the pause run out.
    Player(bool mouse, bool dismiss = false) : mouse_(mouse), dismiss_(dismiss) {}

    // The keys for the screens after the last pair: GAME OVER, the winner screen (a key that
    // types nothing: the key that stops it is taken), the name, its end, the scoreboard.
    std::deque<int> ending = {pc::key::space, pc::key::up, 'T', pc::key::enter, pc::key::space};

    void poll() {
        if (++polls_ > 400000)
            throw std::runtime_error("the game waits for what the player did not give");
        int up = 0;
        for (int p = 1; p <= 52; p++) {
            if (place[p].quality == 1) {
                seen_[p] = cards[place[p].cardnum].number;
                up++;
            } else if (place[p].quality == 3) {
                seen_.erase(p);
            }
        }
        if (up == 2 && lastup_ < 2) turns_++;
        lastup_ = up;
        if (hand_.holding() || !kwtest::keys_empty()) return;
        if (pairsleftmatch() == 0) {
            if (!ending.empty() && ended_++ > 3) {
                press(ending.front());
                ending.pop_front();
                ended_ = 0;
            }
            return;
        }
        if (up == 2) {
            if (!paused_) {
                paused_ = true;
                if (dismiss_)
                    press(mouse_ ? 'x' : pc::key::right);
                else
                    log.push_back({Act::pause});
            }
            return;
        }
        paused_ = false;
        int target = choose(up);
        if (mouse_) {
            click(place[target].xposit + 25, place[target].yposit + 35);
        } else {
            press(pointerplace == target ? pc::key::space : step(target));
        }
    }

    int turns() const { return turns_; }
    std::vector<Act> log;

  private:
    void press(int key) {
        pc::push_key(key);
        log.push_back({Act::key, key});
    }
    void click(int x, int y) {
        hand_.click(x, y);
        log.push_back({Act::click, x, y});
    }
    // A known pair, else for the second card the known mate of the first, else the first card
    // never seen.
    int choose(int up) const {
        int first = 0;
        for (int p = 1; p <= 52; p++)
            if (place[p].quality == 1) first = p;
        for (auto [p, n] : seen_) {
            if (place[p].quality != 2) continue;
            for (auto [q, m] : seen_)
                if (q != p && m == n && place[q].quality != 3) {
                    if (up == 0 && place[q].quality == 2) return p;
                    if (up == 1 && q == first) return p;
                }
        }
        for (int p = 1; p <= 52; p++)
            if (place[p].quality == 2 && !seen_.count(p)) return p;
        for (int p = 1; p <= 52; p++)
            if (place[p].quality == 2) return p;
        throw std::runtime_error("no card to choose");
    }
    // The first arrow key on a shortest way of the pointer to the target.
    static int step(int target) {
        const int arrows[4] = {pc::key::left, pc::key::right, pc::key::up, pc::key::down};
        std::map<int, int> first = {{pointerplace, 0}};
        std::deque<int> todo = {pointerplace};
        while (!todo.empty()) {
            int p = todo.front();
            todo.pop_front();
            for (int k : arrows) {
                int q = movematch(p, k);
                if (first.count(q)) continue;
                first[q] = first[p] ? first[p] : k;
                if (q == target) return first[q];
                todo.push_back(q);
            }
        }
        throw std::runtime_error("the pointer cannot reach the card");
    }

    bool mouse_, dismiss_, paused_ = false;
    std::map<int, int> seen_; // place -> the number of the card seen there
    kwtest::Hand hand_;
    int polls_ = 0, lastup_ = 0, turns_ = 0, ended_ = 0;
};

} // namespace matchtest
