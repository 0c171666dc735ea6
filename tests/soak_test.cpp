// Long runs in-process under the sanitizers: Crazy Eights and 52 Pickup played game after game,
// and the whole program (every screen, the saver included) under random keys and clicks.
// Each runs for KW_SOAK_MINUTES minutes of game time (default 180); by hand e.g.
// KW_SOAK_MINUTES=1200.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "games/crazy8s/crazy8s.h"
#include "games/pickup52/pickup52.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "scores/scorefile.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "support/run.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

struct TimeUp {};
struct ProgramEnd {
    int status;
};

long soak_ticks() {
    const char* m = std::getenv("KW_SOAK_MINUTES");
    double minutes = m && *m ? std::atof(m) : 180.0;
    return long(minutes * 60 * 18.2065);
}

bool keyboard_empty() {
    const pc::Machine& m = pc::machine();
    return m.key_head % 16 == m.key_tail % 16;
}

// A player at the input polls: random keys from the screen's own set and random clicks, with now
// and then a quiet spell long enough for the saver. `plan` may choose a move of a game's player
// instead (0 for none). Ends the run with TimeUp when the time is over.
class Monkey {
  public:
    Monkey(unsigned seed, std::vector<int> keyset, std::function<int()> plan = nullptr)
        : random_(seed), keys_(std::move(keyset)), plan_(std::move(plan)), end_(soak_ticks()) {
        start_ = pc::ticks();
        pc::set_poll_hook([this] { poll(); });
    }
    ~Monkey() { pc::set_poll_hook(nullptr); }
    long keys = 0, clicks = 0, quiet_spells = 0, savers = 0;

  private:
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    void poll() {
        long now = long(pc::ticks()) - start_;
        // Not while the saver runs: it ends with the program's next key.
        const bool saver = pc::machine().child_running != 0;
        if (saver && !in_saver_) savers++;
        in_saver_ = saver;
        if (now > end_ && !saver) throw TimeUp{};
        if (held_ > 0) {
            if (--held_ == 0) pc::set_mouse(hx_, hy_, false);
            return;
        }
        if (now < quiet_until_ || !keyboard_empty()) return;
        if (roll(4000) == 0) {
            quiet_until_ = now + 2500; // past the idle watch's 2400 ticks
            quiet_spells++;
            return;
        }
        int k = plan_ && roll(10) < 7 ? plan_() : 0;
        if (k == 0 && roll(4) == 0) {
            hx_ = roll(640), hy_ = roll(480);
            pc::set_mouse(hx_, hy_, true);
            held_ = 2;
            clicks++;
            return;
        }
        if (k == 0) k = keys_[roll(int(keys_.size()))];
        pc::push_key(k);
        keys++;
    }
    std::mt19937 random_;
    std::vector<int> keys_;
    std::function<int()> plan_;
    long start_ = 0, end_, quiet_until_ = 0;
    int held_ = 0, hx_ = 0, hy_ = 0;
    bool in_saver_ = false;
};

using namespace pc::key;
const int space_key = 0x3920, enter_key = 0x1C0D;

class Soak : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::start_for_test();
        pc::set_exit_handler([](int status) { throw ProgramEnd{status}; });
        setenv("KWCARDS_LP", "true", 1); // the instructions' printing prints nothing
        old_ = fs::current_path();
        fs::current_path(dir_.path());
    }
    void TearDown() override { fs::current_path(old_); }
    // The game's own start: settings, mouse, images, as kwmain does before its menu.
    static void table() {
        fillarray();
        mouse();
        pc::open_graphics();
        loadicons(0);
        loadicons(1);
        loadcrds();
    }
    kwtest::GameDir dir_;
    fs::path old_;
};

// Every card is in one place only: the player's places, the computer's hand or the pile.
void check_crazy8s_cards() {
    int seen[53] = {};
    for (int p = 1; p <= 48; p++)
        if (place[p].quality == 1) seen[place[p].cardnum]++;
    for (int i = 1; i <= 52 && hand[i] != 0; i++) seen[hand[i]]++;
    for (int i = 1; i <= count && i <= 52; i++) seen[pile[i]]++;
    for (int k = 1; k <= 52; k++) ASSERT_EQ(seen[k], 1) << "card " << k;
}

// The Crazy Eights player: the first card that fits, else the stock, reached with the arrows.
int crazy8s_move() {
    check_crazy8s_cards();
    int target = 49;
    for (int p = 1; p <= 32; p++) {
        int c = place[p].cardnum;
        if (place[p].quality == 1 && c > 0 && c <= 52 &&
            (cards[c].suit == suit || cards[c].number == cards[pile[top]].number ||
             cards[c].number == 8)) {
            target = p;
            break;
        }
    }
    int p = pointerplace;
    if (p == target) return space_key;
    if (target == 49) return up;
    if (p == 49) return down;
    int row = (p - 1) / 8, trow = (target - 1) / 8;
    if (row != trow) return row > trow ? up : down;
    return p > target ? left : right;
}

} // namespace

TEST_F(Soak, CrazyEightsGameAfterGame) {
    table();
    Monkey monkey(8,
                  {up, down, left, right, space_key, enter_key, 'c', 'd', 'h', 's', 'o', esc, 'q'},
                  crazy8s_move);
    int games = 0;
    try {
        for (;;) {
            crazy8s();
            releasebuf();
            games++;
        }
    } catch (const TimeUp&) {
    }
    std::printf("Crazy Eights: %d games, %ld keys, %ld clicks, %ld quiet spells\n", games,
                monkey.keys, monkey.clicks, monkey.quiet_spells);
    EXPECT_GT(games, 0);
}

TEST_F(Soak, Pickup52GameAfterGame) {
    table();
    Monkey monkey(52, {up,  down, left, right, up,  down, left,      right, space_key, space_key,
                       'c', home, pgup, pgdn,  '1', '2',  enter_key, 'o',   esc,       'q'});
    int games = 0;
    try {
        for (;;) {
            player = 0;
            pickup52();
            releasebuf();
            games++;
        }
    } catch (const TimeUp&) {
    }
    std::printf("52 Pickup: %d games, %ld keys, %ld clicks, %ld quiet spells\n", games, monkey.keys,
                monkey.clicks, monkey.quiet_spells);
    EXPECT_GT(games, 0);
}

// The whole program from its start, every menu choice and screen, the saver in the quiet
// spells; Q ends it and it starts again. With the mouse and, with the setting off, without.
class SoakProgram : public Soak, public ::testing::WithParamInterface<int> {};

TEST_P(SoakProgram, EveryScreen) {
    if (GetParam() == 0) dir_.write("kwcards.ini", "2,5,3,1,1,0,1,2,3,4,5,6,7,8,");
    Monkey monkey(100 + GetParam(),
                  {'1',  '2',    '3',   '4',       '5',       '6',       'i', 'o',  's',
                   'v',  'p',    'y',   'n',       'c',       '1',       '2', '3',  up,
                   down, left,   right, space_key, space_key, enter_key, esc, home, pgup,
                   pgdn, 0x1117, 'a',   'z',       0x0E08,    'q'});
    int runs = 0;
    try {
        for (;;) {
            kwmain();
            runs++;
        }
    } catch (const TimeUp&) {
    }
    std::printf("whole program: %d ends by Q, %ld keys, %ld clicks, %ld quiet spells, %ld savers\n",
                runs, monkey.keys, monkey.clicks, monkey.quiet_spells, monkey.savers);
    EXPECT_GT(runs, 0); // it came to its normal end
    EXPECT_GT(monkey.savers, 0);
    // The files the program writes are whole afterwards.
    scoreentry board[20];
    EXPECT_EQ(readscorefile("data5.cgs", board), 0);
}

INSTANTIATE_TEST_SUITE_P(MouseAndKeyboard, SoakProgram, ::testing::Values(1, 0));
