// Whole games of 52 Pickup in-process, played through the keyboard and the mouse by a test
// player: it takes a takeable card that fits a stack, calls when none fits, and quits when the
// table is empty. Checks the totals, the result panels and the high-score entry.
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "games/pickup52/pickup52.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "support/run.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

struct Stuck {}; // the poll bound was reached: the game did not end as planned

bool keyboard_empty() {
    const pc::Machine& m = pc::machine();
    return m.key_head % 16 == m.key_tail % 16;
}

int fits(int c, int stacktop) {
    if (stacktop == 0) return 1;
    int n = cards[c].number, t = cards[stacktop].number;
    return n == t || n == t - 1 || (n == 13 && t == 1);
}

// Feeds keys and clicks at the input polls, one at a time once the last has been taken; when
// nothing is queued and it is playing, it chooses the next move from the table.
class Player {
  public:
    explicit Player(long max_polls = 3000000) : max_polls_(max_polls) {
        pc::set_poll_hook([this] { poll(); });
    }
    ~Player() { pc::set_poll_hook(nullptr); }

    void key(int code) { queue_.push_back({0, code, 0}); }
    void click(int x, int y) { queue_.push_back({1, x, y}); }
    // Plays the table until it is empty, then quits with Q and goes on with `after`.
    void play(std::vector<int> after) {
        playing_ = true;
        after_ = std::move(after);
    }

    int expected[4] = {0, 0, 0, 0}; // the totals the moves made should give, as score[]
    bool done() const { return queue_.empty() && !playing_; }

  private:
    struct Action {
        int kind, a, b;
    };

    void poll() {
        if (++polls_ > max_polls_) throw Stuck{};
        if (held_ > 0) {
            if (--held_ == 0) pc::set_mouse(hx_, hy_, false);
            return;
        }
        if (!keyboard_empty()) return;
        if (queue_.empty() && playing_) plan();
        if (queue_.empty()) return;
        Action a = queue_.front();
        queue_.pop_front();
        if (a.kind == 0) {
            pc::push_key(a.a);
        } else {
            hx_ = a.a, hy_ = a.b;
            pc::set_mouse(a.a, a.b, true);
            held_ = 2; // down through the game's look at it, up at the poll after
        }
    }

    static int stacktop(int stack) {
        int next = stack == 1 ? top : count;
        int first = stack == 1 ? 56 : 69;
        return next == first ? 0 : place[next - 1].cardnum;
    }
    static int takeable_fitting(int stack) {
        for (int p = 1; p <= 55; p++)
            if (place[p].cardnum && place[p].quality <= 0 &&
                fits(place[p].cardnum, stacktop(stack)))
                return p;
        return 0;
    }
    // The arrow keys that bring the pointer from `from` to `to`, by a breadth-first search.
    static std::vector<int> path(int from, int to) {
        const int keys[4] = {pc::key::up, pc::key::down, pc::key::left, pc::key::right};
        std::vector<int> prev(56, -1), how(56, 0);
        std::deque<int> q = {from};
        prev[from] = from;
        while (!q.empty()) {
            int p = q.front();
            q.pop_front();
            for (int k : keys) {
                int n = movepointer52(p, k);
                if (prev[n] >= 0) continue;
                prev[n] = p, how[n] = k;
                q.push_back(n);
            }
        }
        std::vector<int> keysout;
        for (int p = to; p != from; p = prev[p]) keysout.insert(keysout.begin(), how[p]);
        return keysout;
    }

    void plan() {
        if (++moves_ > 400) throw Stuck{};
        bool empty = true;
        for (int p = 1; p <= 55; p++)
            if (place[p].cardnum) empty = false;
        if (empty) {
            playing_ = false;
            key('Q');
            for (int k : after_) key(k);
            return;
        }
        int p = takeable_fitting(pan);
        if (!p && player == 1 && takeable_fitting(3 - pan)) {
            key(pan == 1 ? pc::key::pgup : pc::key::home);
            return;
        }
        if (!p) {
            key(0x2E63); // c, with its scan code
            return;
        }
        int t = stacktop(pan);
        int owner = player == 2 && pan == 2 ? 3 : 0;
        if (t) expected[owner] += 19 + (cards[t].suit == cards[place[p].cardnum].suit ? 27 : 0);
        for (int k : path(pointerplace, p)) key(k);
        key(pc::key::space);
    }

    std::deque<Action> queue_;
    std::vector<int> after_;
    bool playing_ = false;
    long polls_ = 0, max_polls_;
    int moves_ = 0, held_ = 0, hx_ = 0, hy_ = 0;
};

// The six-line panel now on the screen, as pixels.
std::vector<int> panel() {
    std::vector<int> v;
    for (int y = 105; y <= 375; y++)
        for (int x = 190; x <= 460; x++) v.push_back(pc::get_pixel(x, y));
    return v;
}

std::vector<int> expected_panel(const char* a, const char* b, const char* c, const char* d,
                                const char* e, const char* f) {
    outtro(a, b, c, d, e, f);
    return panel();
}

class Play : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::start_for_test();
        old_ = fs::current_path();
        fs::current_path(dir_.path());
        // The card images are loaded once and kept, as the program does.
        static bool loaded = false;
        pc::open_graphics();
        if (!loaded) {
            loadicons(0);
            loadicons(1);
            loadcrds();
            loaded = true;
        }
        mouseon = 0;
        data[3] = 1;
        data[4] = 1;
        setscreencolor(3);
        player = 0;
        highscores[3] = -1;
    }
    void TearDown() override {
        releasebuf();
        fs::current_path(old_);
    }
    void write(const std::string& file, const std::string& text) { dir_.write(file, text); }
    std::string read(const std::string& file) { return dir_.read(file); }
    // Plays one seeded game to its end; the players question is answered when player is 0.
    static void game(Player& pl, unsigned seed) {
        pc::seed_random(seed);
        (void)pl;
        pickup52();
    }
    static void expect_cleared() {
        for (int p = 1; p <= 81; p++) EXPECT_EQ(place[p].cardnum, 0) << p;
        EXPECT_EQ(source, 134);
    }
    kwtest::GameDir dir_;
    fs::path old_;
};

std::vector<int> thankyou() {
    return expected_panel("   Thank you for", "       playing", " ", "    Would you like",
                          "    to play again?", " ");
}

TEST_F(Play, FiftyGamesAreClearedAndScoredRight) {
    int wins[2] = {0, 0};
    for (unsigned seed = 1; seed <= 50; seed++) {
        player = seed % 3 == 0 ? 2 : 1;
        Player pl;
        // After Q: the GAME OVER banner, then a key that stops the winner animation.
        if (player == 1)
            pl.play({pc::key::space});
        else
            pl.play({pc::key::space, 'x'});
        ASSERT_NO_THROW(game(pl, seed)) << "seed " << seed;
        expect_cleared();
        EXPECT_EQ(score[0], pl.expected[0]) << "seed " << seed;
        EXPECT_EQ(score[3], pl.expected[3]) << "seed " << seed;
        EXPECT_EQ(score[1], 0);
        EXPECT_EQ(score[2], 0);
        std::vector<int> shown = panel();
        if (player == 1) {
            EXPECT_TRUE(pl.done());
            EXPECT_EQ(shown, thankyou()) << "seed " << seed;
        } else if (score[0] == score[3]) {
            EXPECT_FALSE(pl.done()); // no winner animation waited for the key
            EXPECT_EQ(shown, expected_panel("  You have played", "  to a tie game.", " ",
                                            "   Would you like", "  another match?", " "));
        } else {
            EXPECT_TRUE(pl.done());
            const char* who = score[0] > score[3] ? "       Player 1" : "       Player 2";
            wins[score[0] > score[3] ? 0 : 1]++;
            EXPECT_EQ(shown, expected_panel("  Congratulations!!!", who, " ", " ", "Would you like",
                                            "to play again?"))
                << "seed " << seed;
            EXPECT_FALSE(pc::key_waiting()); // the key that stopped the animation was taken
        }
        releasebuf();
    }
    EXPECT_GT(wins[0], 0); // both panels were seen
    EXPECT_GT(wins[1], 0);
}

TEST_F(Play, TheQuestionIsAskedOnceAndATieHasNoWinner) {
    Player pl;
    // "3" is no answer; "2" is. Then quit at once: 0 to 0.
    for (int k : {(int)'3', (int)'2', (int)'q', pc::key::space}) pl.key(k);
    game(pl, 5);
    EXPECT_EQ(player, 2);
    EXPECT_EQ(panel(), expected_panel("  You have played", "  to a tie game.", " ",
                                      "   Would you like", "  another match?", " "));
    // The next game of the series keeps the number of players and starts from 0.
    score[0] = 99;
    for (int k : {(int)'q', pc::key::space}) pl.key(k);
    game(pl, 6);
    EXPECT_EQ(player, 2);
    EXPECT_EQ(score[0], 0);
}

std::string ladder_board(int first, int step, std::string prefix = "N") {
    std::string s;
    for (int k = 0; k < 20; k++)
        s += prefix + std::to_string(k + 1) + "\n" + std::to_string(first + step * k) + "\n";
    return s;
}

TEST_F(Play, AOnePlayerHighScoreIsEnteredAndSaved) {
    // Learn the total of seed 21 first, with no board to enter it into.
    player = 1;
    int total;
    {
        Player pl;
        pl.play({pc::key::space});
        game(pl, 21);
        total = score[0];
    }
    ASSERT_GT(total, 120);
    releasebuf();

    // A board whose entries step down by 10 from total + 55: the total ranks 7th.
    write("data5.cgs", ladder_board(total + 55, -10));
    getlowhighs();
    ASSERT_LT(highscores[3], total);
    {
        Player pl;
        // GAME OVER; Space stops the winner and is no part of the name; then the board.
        pl.play({pc::key::space, pc::key::space, 'Z', 'o', 'e', pc::key::enter, pc::key::space});
        game(pl, 21);
    }
    EXPECT_EQ(score[0], total);
    std::string want = ladder_board(total + 55, -10);
    std::string lines[40];
    std::istringstream in(read("data5.cgs"));
    for (auto& l : lines) std::getline(in, l);
    EXPECT_EQ(lines[12], "Zoe");
    EXPECT_EQ(lines[13], std::to_string(total));
    EXPECT_EQ(lines[10], "N6");
    EXPECT_EQ(lines[14], "N7");
    EXPECT_EQ(lines[38], "N19"); // the old 20th is gone
    EXPECT_EQ(panel(),
              expected_panel("  Congratulations!!!", " ", " You made the high", "      score list.",
                             " Would you like to ", "     play again?"));
    releasebuf();

    // The same total again, now equal to the new lowest entry: not entered.
    write("data5.cgs", ladder_board(total + 190, -10));
    getlowhighs();
    ASSERT_EQ(highscores[3], total);
    std::string before = read("data5.cgs");
    {
        Player pl;
        pl.play({pc::key::space}); // a winner animation or a name prompt would wait for more
        ASSERT_NO_THROW(game(pl, 21));
    }
    EXPECT_EQ(read("data5.cgs"), before);
    EXPECT_EQ(panel(), thankyou());
}

TEST_F(Play, AMissingBoardOffersNoEntry) {
    dir_.remove("data5.cgs");
    getlowhighs();
    ASSERT_EQ(highscores[3], -1);
    player = 1;
    Player pl;
    pl.play({pc::key::space});
    ASSERT_NO_THROW(game(pl, 8));
    EXPECT_GT(score[0], 100);
    EXPECT_FALSE(fs::exists("data5.cgs"));
    EXPECT_EQ(panel(), thankyou());
}

TEST_F(Play, MouseClicksTakeCallSwitchAndQuit) {
    mouseon = 1;
    player = 1;
    Player pl;
    pc::seed_random(30);
    initcards();
    begin52(); // to know where the last card of seed 30 lies
    int last = pile[52];
    // A spot of that card in its own row's band, where no other row's card can answer.
    static const int bandy[5] = {140, 198, 233, 273, 320};
    int row = place[last].yposit == 125   ? 0
              : place[last].yposit == 160 ? 1
              : place[last].yposit == 200 ? 2
              : place[last].yposit == 235 ? 3
                                          : 4;
    pl.click(place[last].xposit + 25, bandy[row]); // takes a card onto the left stack
    pl.click(130, 200);                            // the other stack: switch to it
    pl.click(50, 200);                             // the left stack again: switch back
    pl.click(50, 200);                             // the active stack: call
    pl.click(550, 20);                             // Quit
    pl.click(300, 300);                            // ends the GAME OVER banner
    ASSERT_NO_THROW(game(pl, 30));
    EXPECT_TRUE(pl.done());
    int left = 0;
    for (int p = 1; p <= 55; p++) left += place[p].cardnum != 0;
    EXPECT_EQ(left, 51);
    EXPECT_EQ(source, 83); // the taken card went to the Tricks row by the call
    EXPECT_NE(place[82].cardnum, 0);
    EXPECT_EQ(panel(), thankyou());
}

TEST_F(Play, OptionsRedrawTheTableFromTheState) {
    player = 1;
    initcards();
    pc::seed_random(12);
    begin52();
    pointerplace = 40;
    reservebuf(40);
    drawpointer();
    pc::set_fill_color(14);
    pc::bar(0, 0, 639, 200); // whatever the options leave on the screen
    // O, then Esc until the loop ends: the first leaves the options pages, the last the game.
    pc::push_key(0x186F);
    pc::set_poll_hook([] {
        if (keyboard_empty()) pc::push_key(pc::key::esc);
    });
    main52();
    pc::set_poll_hook(nullptr);
    std::vector<int> shown;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 620; x++) shown.push_back(pc::get_pixel(x, y));
    drawpickup();
    drawpointer();
    std::vector<int> redrawn;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 620; x++) redrawn.push_back(pc::get_pixel(x, y));
    EXPECT_TRUE(shown == redrawn);
    while (pc::key_waiting()) pc::read_key();
}

} // namespace
