// Thirty-one through the whole program: seeded headless runs with an input script. Whole games by
// keyboard and by mouse to a board entry, a knock and the round's end, and the options and the
// screen saver in mid-round, after which the table must be drawn exactly as it was.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "games/thirtyone/thirtyone.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "support/run.h"
#include "support/shot.h"
#include "table/table.h"

namespace {

using kwtest::Shot;

// From the opening and the title into the game.
const char* intro = "key Space\nwait 3\nkey 3\nwait 3\n";

struct Stuck : std::runtime_error {
    Stuck() : std::runtime_error("the game waits for input the test did not give") {}
};

bool keys_empty() {
    const pc::Machine& m = pc::machine();
    return m.key_head % 16 == m.key_tail % 16;
}

// A player that looks at the table at every input poll and plays as the computer would on its
// own view: it moves the pointer and presses space, or clicks. When its last input changed
// nothing the game waits for something else (a prompt): it presses space or clicks aside. It
// checks at every poll that each card is in one place only.
class Player31 {
  public:
    Player31(bool mouse, std::vector<int>* log) : mouse_(mouse), log_(log) {}
    static int click(int x, int y) { return 0x40000000 | x << 12 | y; }
    void poll() {
        if (++polls_ > 200000) throw Stuck();
        checkcards();
        if (held_ > 0) {
            if (++held_ > 2) {
                pc::set_mouse(hx_, hy_, false);
                held_ = 0;
            }
            return;
        }
        if (!keys_empty()) return;
        std::vector<int> now = snapshot();
        level_ = now == last_ ? level_ + 1 : 0;
        last_ = now;
        if (level_ % 2 == 1) { // a prompt
            if (mouse_)
                press(600, 60);
            else
                press(pc::key::space);
            return;
        }
        int target = choose();
        if (mouse_) {
            if (target == 11)
                press(200, 265);
            else
                press(place[target].xposit + 30, place[target].yposit + 40);
        } else {
            press(move(target));
        }
    }

  private:
    void press(int key) {
        pc::push_key(key);
        log_->push_back(key);
    }
    void press(int x, int y) {
        hx_ = x, hy_ = y, held_ = 1;
        pc::set_mouse(x, y, true);
        log_->push_back(click(x, y));
    }
    // The place to act on: the stock, the discard or the knock; or the card to lay.
    static int choose() {
        view31 v = viewof31(1);
        if (v.mine[3] != 0) {
            int i = complay31(v);
            return i == 3 ? 7 : 4 + i;
        }
        int from = compdraw31(v);
        return from == 0 ? 11 : from;
    }
    static int row(int p) { return p == 7 ? 1 : p >= 4 && p <= 6 ? 2 : 0; }
    static int col(int p) { return p == 11 ? 0 : p == 9 ? 1 : p == 10 ? 2 : p - 4; }
    static int move(int target) {
        int p = pointerplace;
        if (p == target) return pc::key::space;
        if (row(p) != row(target)) return row(p) < row(target) ? pc::key::down : pc::key::up;
        return col(p) < col(target) ? pc::key::right : pc::key::left;
    }
    static std::vector<int> snapshot() {
        std::vector<int> v = {pointerplace, count, top, score[0], score[1], thirtyone::knocker};
        for (int i = 1; i <= 52; i++) v.push_back(pile[i]);
        for (int p = 1; p <= 8; p++) v.push_back(place[p].cardnum);
        return v;
    }
    static void checkcards() {
        int seen[53] = {};
        for (int p = 1; p <= 8; p++) seen[place[p].cardnum]++;
        for (int i = 1; i <= count; i++) seen[pile[i]]++;
        for (int k = 1; k <= 52; k++)
            if (seen[k] > 1 || (seen[k] == 0 && count > 6 && place[1].cardnum != 0))
                throw std::runtime_error("card " + std::to_string(k) + " seen " +
                                         std::to_string(seen[k]) + " times");
    }

    bool mouse_;
    std::vector<int>* log_;
    int polls_ = 0, level_ = 0, held_ = 0, hx_ = 0, hy_ = 0;
    std::vector<int> last_;
};

std::string lowboard() {
    std::string b;
    for (int i = 0; i < 20; i++) b += "X\n10\n";
    return b;
}

// Whole games, by keyboard and by mouse, won and entered on board 4. Each is first played
// in-process from the deal kwplay makes for the seed; its keys and clicks are then given to
// kwplay, which must reach the same end and enter the same score.
TEST(ThirtyOneRun, WholeGamesToTheBoard) {
    // How many random numbers the program draws before the deal: found from the cards shown.
    kwtest::GameDir first;
    kwtest::run(first, std::string(intro) + "shot deal.png\n", {"--seed=3", "--no-mouse"});
    Shot deal(first, "deal.png");
    ASSERT_TRUE(deal.ok());
    std::vector<int> shown = {kwtest::cardat(deal, 335, 193), kwtest::cardat(deal, 225, 386),
                              kwtest::cardat(deal, 300, 386), kwtest::cardat(deal, 375, 386)};
    int before = -1;
    for (int k = 0; k < 20000 && before < 0; k++) {
        pc::seed_random(3);
        for (int i = 0; i < k; i++) pc::next_random();
        int order[52], spare[52];
        count = 52;
        shuffle(order, spare);
        if (std::vector<int>{order[0], order[4], order[5], order[6]} == shown) before = k;
    }
    ASSERT_GE(before, 0) << "the deal shown is not one the shuffle makes";

    for (bool withmouse : {false, true}) {
        SCOPED_TRACE(withmouse ? "mouse" : "keyboard");
        kwtest::GameDir here; // no board file: the in-process game enters nothing
        here.remove("data4.cgs");
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(here.path());
        std::vector<int> log;
        size_t endmark = 0;
        unsigned seed = 0;
        int total = 0;
        for (unsigned s = 1; s <= 30 && seed == 0; s++) {
            log.clear();
            endmark = 0;
            pc::start_for_test();
            pc::open_graphics();
            mouse();
            mouseon = withmouse ? 1 : 0;
            Player31 player(withmouse, &log);
            pc::set_poll_hook([&] {
                if (endmark == 0 && (score[0] == 0 || score[1] == 0) && score[2] > 0)
                    endmark = log.size();
                player.poll();
            });
            pc::seed_random(s);
            for (int i = 0; i < before; i++) pc::next_random();
            for (int& sc : score) sc = 0;
            t31();
            releasebuf();
            pc::set_poll_hook(nullptr);
            if (score[0] == 0) seed = s, total = score[2];
        }
        std::filesystem::current_path(old);
        ASSERT_NE(seed, 0u) << "the test player won no game";
        ASSERT_GT(endmark, 0u);

        // The round's result and the banner, the winner screen stopped by T, which begins the
        // name; the board, the "(Click)" and the title; then quit.
        std::string script = intro + kwtest::script_of({log.begin(), log.begin() + endmark}) +
                             "key Space\nwait 2\nkey Space\nwait 2\nkey Up\nwait 2\ntype TESTER\n"
                             "key Enter\nwait 2\nshot board.png\nkey Space\nwait 2\nkey Space\n"
                             "wait 2\nshot title.png\nkey q\nwait 2\nkey Space\n";
        kwtest::GameDir game;
        game.write("data4.cgs", lowboard());
        std::vector<std::string> args = {"--seed=" + std::to_string(seed)};
        if (!withmouse) args.push_back("--no-mouse");
        auto r = kwtest::run(game, script, args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream board(game.read("data4.cgs"));
        std::string name, points;
        std::getline(board, name);
        std::getline(board, points);
        EXPECT_EQ(name, "TESTER") << "seed " << seed;
        EXPECT_EQ(points, std::to_string(total)) << "seed " << seed;
        Shot shot(game, "board.png");
        ASSERT_TRUE(shot.ok());
        EXPECT_EQ(shot.at(5, 300), 3); // the scoreboard's cyan
        Shot title(game, "title.png");
        ASSERT_TRUE(title.ok());
        EXPECT_EQ(title.at(5, 300), 0);
    }
}

// The player knocks at once: the computer has its last turn, then both hands lie face up with
// the computer's total, and the prompt waits. The saver brings back the same picture.
TEST(ThirtyOneRun, KnockShowsBothHandsAndTheSaverKeepsTheResult) {
    kwtest::GameDir dir;
    std::string script = std::string(intro) +
                         "shot deal.png\nkey k\nwait 3\nshot knock.png\nwait 2500\nkey F1\nwait 3\n"
                         "shot saved.png\nkey Space\nwait 3\nshot next.png\n";
    auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot deal(dir, "deal.png"), knock(dir, "knock.png"), next(dir, "next.png");
    ASSERT_TRUE(deal.ok() && knock.ok() && next.ok());
    for (int x : {225, 300, 375}) {
        EXPECT_LT(deal.count(x, 4, x + 65, 94, 15), 3000) << x;  // backs
        EXPECT_GT(knock.count(x, 4, x + 65, 94, 15), 3000) << x; // faces
        EXPECT_LT(next.count(x, 4, x + 65, 94, 15), 3000) << x;  // a new deal
    }
    EXPECT_EQ(deal.count(445, 20, 639, 70, 1), 0);
    EXPECT_GT(knock.count(445, 20, 639, 70, 1), 100); // "TOTAL" and its number
    EXPECT_GT(knock.count(0, 0, 222, 132, 1), 300);   // the result's three lines
    EXPECT_EQ(dir.read("knock.png"), dir.read("saved.png"));
    EXPECT_FALSE(kwtest::trace_lines(r.trace, "spawn").empty()); // the saver did run
    EXPECT_EQ(next.count(445, 20, 639, 70, 1), 0);
}

// In mid-turn (a card drawn, none laid yet) the options and the saver leave and come back to
// the same table, pointer and prompt included; by keyboard and by mouse.
TEST(ThirtyOneRun, OptionsAndSaverComeBackToTheSameTable) {
    const struct {
        const char* mode;
        const char* draw;
        const char* options;
    } cases[] = {{"--no-mouse", "key Left\nwait 1\nkey Space\nwait 2\n", "key o\nwait 3\n"},
                 {"--seed=3", "click 280 230\nwait 2\n", "click 520 430\nwait 3\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        kwtest::GameDir dir;
        std::string script = std::string(intro) + "shot deal.png\n" + c.draw + "shot mid.png\n" +
                             c.options +
                             "shot options.png\nkey Home\nwait 3\nshot back.png\n"
                             "wait 2500\nkey F1\nwait 3\nshot saved.png\n";
        auto r = kwtest::run(dir, script, {"--seed=3", c.mode});
        EXPECT_EQ(r.status, 3) << r.err;
        Shot mid(dir, "mid.png"), options(dir, "options.png");
        ASSERT_TRUE(mid.ok() && options.ok());
        EXPECT_GT(mid.count(300, 288, 365, 378, 15), 3000); // the drawn card in place 7
        EXPECT_GT(mid.count(0, 0, 222, 132, 1), 200);       // "LAY A CARD ON THE DISCARD"
        EXPECT_NE(dir.read("mid.png"), dir.read("options.png"));
        EXPECT_EQ(dir.read("mid.png"), dir.read("back.png"));
        EXPECT_EQ(dir.read("mid.png"), dir.read("saved.png"));
        EXPECT_FALSE(kwtest::trace_lines(r.trace, "spawn").empty());
    }
}

// The game plays its own piece, settings element 10, once through; with 0 there it is silent.
// The title's piece is off here, so every tone comes from the game.
TEST(ThirtyOneRun, PlaysItsOwnPiece) {
    const struct {
        const char* settings;
        bool heard;
    } cases[] = {{"2,5,3,1,0,1,0,0,0,0,4,0,0,0,", true}, {"2,5,3,1,0,1,0,0,0,0,0,0,0,0,", false}};
    for (const auto& c : cases) {
        kwtest::GameDir dir;
        dir.write("kwcards.ini", c.settings);
        auto r = kwtest::run(dir, std::string(intro) + "wait 40\nkey Left\nwait 20\n",
                             {"--seed=3", "--no-mouse"});
        EXPECT_EQ(r.status, 3) << r.err;
        // "sound N" starts a tone ("nosound" matches too and is left out).
        size_t tones = 0;
        bool first = false; // piece 4 begins on 440 Hz
        for (const std::string& line : kwtest::trace_lines(r.trace, "sound ")) {
            tones++;
            first = first || line.find("sound 440") != std::string::npos;
        }
        EXPECT_EQ(first, c.heard) << c.settings;
        EXPECT_EQ(tones > 10, c.heard) << c.settings;
    }
}

} // namespace
