// Solitaire through the whole program: seeded headless runs with input scripts, checked on their
// screenshots and files. Whole won deals by the keyboard and by the mouse to the winner screen
// and a name on the board; a card up and taken back; the hint; the options and back; the saver
// during play and the table drawn again as it was.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "solitaire_table.h"
#include "support/crazy8s_player.h"
#include "support/run.h"
#include "support/shot.h"
#include "table/table.h"

namespace {

namespace fs = std::filesystem;
using crazy8test::keys_empty;
using kwtest::Shot;

// From the title into a deal in the mode `mode` (n, s or b); the same from the opening.
// `left`: the deal before was left unfinished, and N declines it.
std::string deal(char mode, bool left = false) {
    return std::string("key 5\nwait 2\n") + (left ? "key n\nwait 2\n" : "") + "key " + mode +
           "\nwait 2\n";
}
std::string intro(char mode) {
    return "key Space\nwait 3\n" + deal(mode);
}
// The opening draws this many random numbers before the deal; the shuffle follows them.
const int opening_randoms = 110;

// A test player in process: it follows the hint, walks the keyboard pointer there and presses
// Space or Enter, or clicks the cards; every key and click is written down for a script. Once
// the deal is won it only presses Space (the winner screen), without writing it down.
class Player {
  public:
    explicit Player(bool mouse) : mouse_(mouse) {}
    static int click(int x, int y) { return 0x40000000 | x << 12 | y; }
    std::vector<int> log;

    void poll() {
        if (++polls_ > 100000) throw std::runtime_error("the deal never ended");
        if (held_ > 0) {
            if (++held_ > 2) {
                pc::set_mouse(hx_, hy_, false);
                held_ = 0;
                rest_ = 3; // a hand takes a moment before the next press, as the game expects
            }
            return;
        }
        if (rest_ > 0) {
            rest_--;
            return;
        }
        if (!keys_empty()) return;
        if (solwon()) {
            pc::push_key(pc::key::space);
            return;
        }
        if (step_ == 0) {
            if (solfinishable()) {
                if (mouse_)
                    press(535, 455);
                else
                    press(0x2166); // f
                return;
            }
            if (!solhint(&m_)) {
                press(0x1071); // q: nothing left to do
                return;
            }
            step_ = 1;
        }
        mouse_ ? clickstep() : keystep();
    }

  private:
    void press(int key) {
        pc::push_key(key);
        log.push_back(key);
    }
    void press(int x, int y) {
        hx_ = x;
        hy_ = y;
        held_ = 1;
        pc::set_mouse(x, y, true);
        log.push_back(click(x, y));
    }
    static bool tableau(int p) { return p >= 1 && p <= 133; }
    static bool foundation(int p) { return p >= 134 && p <= 137; }
    // Where a click takes the card at p: the top strip of a covered card, the middle otherwise.
    static void spot(int p, int& x, int& y) {
        x = place[p].xposit + 30;
        y = place[p].yposit + (tableau(p) && solrow(p) < 19 && place[p + 7].quality == 1 ? 6 : 40);
    }
    void clickstep() {
        int x, y;
        if (m_.from == solstock) {
            spot(solstock, x, y);
            step_ = 0;
        } else if (step_ == 1) {
            spot(m_.from, x, y);
            step_ = 2;
        } else {
            // A card for a foundation: a second click on it; else a click where it goes.
            int to = foundation(m_.to) ? m_.from : m_.to;
            if (tableau(to) && solrow(to) > 1 && to != m_.from) to -= 7;
            spot(to, x, y);
            step_ = 0;
        }
        press(x, y);
    }
    // The arrow that brings the pointer nearer to place t (any place of t's column when `column`).
    static int toward(int t, bool column) {
        int p = pointerplace;
        if (tableau(t)) {
            if (tableau(p)) {
                if (solcolumn(p) != solcolumn(t))
                    return solcolumn(p) < solcolumn(t) ? pc::key::right : pc::key::left;
                if (column || p == t) return 0;
                return p > t ? pc::key::up : pc::key::down;
            }
            return foundation(p) ? pc::key::right : pc::key::up;
        }
        if (p == t) return 0;
        if (foundation(t)) {
            if (foundation(p)) return p > t ? pc::key::up : pc::key::down;
            return pc::key::left;
        }
        if (t == solstock) return p == solwaste ? pc::key::left : pc::key::down;
        return p == solstock ? pc::key::right : pc::key::down; // the waste
    }
    void keystep() {
        bool there = step_ == 2;
        int target = there ? m_.to : m_.from;
        int k = toward(target, there);
        if (there && foundation(m_.to)) k = 0; // Enter sends it up from where it lies
        if (k != 0) {
            press(k);
            return;
        }
        if (m_.from == solstock) {
            press(pc::key::space);
            step_ = 0;
        } else if (!there && foundation(m_.to)) {
            press(pc::key::enter);
            step_ = 0;
        } else {
            press(pc::key::space);
            step_ = there ? 0 : 2;
        }
    }

    bool mouse_;
    solmove m_{0, 0};
    int step_ = 0, polls_ = 0, held_ = 0, rest_ = 0, hx_ = 0, hy_ = 0;
};

// A board whose lowest entry is below 0, so that any total makes the list.
void writelowboard(const kwtest::GameDir& dir) {
    std::string board;
    for (int k = 1; k <= 19; k++)
        board += "P" + std::to_string(k) + "\n" + std::to_string(100 - k) + "\n";
    board += "LOW\n-5\n";
    dir.write("data1.cgs", board);
}

// Whole won deals in scoring mode, by the keyboard and by the mouse. Each is first played in
// process from the deal the program makes for its seed; the keys and clicks then go to kwplay,
// which must reach the winner screen and put the player's name on the Solitaire board. An arrow
// stops the winner screen: the key stays for the name entry, which ignores it.
TEST(SolitaireRun, WonDealsToTheWinnerScreenAndTheBoard) {
    kwtest::GameDir work;
    fs::current_path(work.path());
    for (bool withmouse : {false, true}) {
        SCOPED_TRACE(withmouse ? "mouse" : "keyboard");
        std::vector<int> log;
        unsigned seed = 0;
        for (unsigned s = 1; s <= 40 && seed == 0; s++) {
            pc::start_for_test();
            pc::open_graphics();
            loadicons(0);
            loadicons(1);
            loadcrds();
            mouse();
            mouseon = withmouse ? 1 : 0;
            highscores[0] = -1; // no board in process: the run below has one
            Player p(withmouse);
            pc::set_poll_hook([&p] { p.poll(); });
            pc::seed_random(s);
            for (int i = 0; i < opening_randoms; i++) pc::next_random();
            player = 2;
            score[1] = 0;
            solitare();
            releasebuf();
            pc::set_poll_hook(nullptr);
            if (solwon()) {
                seed = s;
                log = p.log;
            }
        }
        ASSERT_NE(seed, 0u);

        kwtest::GameDir dir;
        writelowboard(dir);
        std::string script = intro('s') + kwtest::script_of(log) +
                             "wait 3\nshot winner.png\nkey Up\nwait 5\nkey A\ntype NN\n"
                             "key Enter\nwait 2\nshot board.png\nkey Space\nwait 3\n"
                             "shot thanks.png\n";
        std::vector<std::string> args = {"--seed=" + std::to_string(seed)};
        if (!withmouse) args.push_back("--no-mouse");
        auto r = kwtest::run(dir, script, args);
        EXPECT_EQ(r.status, 3) << r.err; // the script ends at the play-again question
        Shot winner(dir, "winner.png");
        ASSERT_TRUE(winner.ok());
        EXPECT_EQ(winner.at(5, 470), 7) << "seed " << seed << ": not the winner screen's strip";
        std::string saved = dir.read("data1.cgs");
        int rank = 0;
        for (int k = 1; k <= 20 && rank == 0; k++)
            if (kwtest::line(saved, 2 * k - 1) == "ANN") rank = k;
        ASSERT_GT(rank, 0) << saved;
        EXPECT_GT(std::atoi(kwtest::line(saved, 2 * rank).c_str()), 0) << saved;
    }
    fs::current_path(KW_SOURCE_DIR);
}

// The table shown, a card sent up with Enter for its 10 points, 2 of them taken by the clock,
// and the card taken back with U: the table is again the one dealt, points (never below 0) and
// labels as they were. The deal is asked for by its number (G), the first with an Ace face up
// in column 1.
TEST(SolitaireRun, ACardUpAndTakenBack) {
    kwtest::GameDir dir;
    initcards();
    int number = 1;
    for (laydeal(number); cards[place[1].cardnum].number != 1; laydeal(number)) number++;
    std::string script = intro('s') + "key g\ntype " + std::to_string(number) +
                         "\nkey Enter\nwait 2\n" +
                         "shot dealt.png\nkey Enter\nwait 1\nshot up.png\nwait 190\n"
                         "shot later.png\nkey u\n"
                         "wait 1\nshot undone.png\n";
    auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot dealt(dir, "dealt.png"), up(dir, "up.png");
    ASSERT_TRUE(dealt.ok() && up.ok());
    EXPECT_EQ(dealt.at(140, 85), 15) << "deal " << number << " shows no card in column 1";
    EXPECT_EQ(up.at(140, 85), 2) << "the Ace did not go up";
    EXPECT_EQ(up.at(12, 108), 15) << "no card on the first foundation";
    EXPECT_FALSE(dealt.same(up, 440, 395, 520, 425)) << "the score did not change";
    // Ten seconds later the clock has taken 2 points (the score shows 8), drawn at once.
    Shot later(dir, "later.png");
    ASSERT_TRUE(later.ok());
    EXPECT_FALSE(later.same(up, 440, 395, 520, 425)) << "the clock's points are not shown";
    EXPECT_TRUE(later.same(up, 0, 0, 639, 364));
    EXPECT_TRUE(later.same(up, 0, 365, 550, 390));
    EXPECT_FALSE(later.same(up, 560, 365, 639, 390)) << "the clock shows no time";
    // Taken back, the table is the one dealt, all but the clock's ten seconds and the (R)edo word,
    // lit now.
    Shot undone(dir, "undone.png");
    ASSERT_TRUE(undone.ok());
    EXPECT_TRUE(dealt.same(undone, 0, 0, 639, 364));
    EXPECT_TRUE(dealt.same(undone, 0, 365, 550, 479));
    EXPECT_TRUE(dealt.same(undone, 551, 406, 639, 479));
    EXPECT_FALSE(dealt.same(undone, 584, 396, 639, 405));
}

// The hint marks a card in light magenta and where it goes in light cyan; the next key clears
// the marks. The options pages open over the deal and give it back as it was. Q ends the deal,
// and "N" to another brings the title screen back as it was.
TEST(SolitaireRun, HintAndOptionsAndBack) {
    kwtest::GameDir dir;
    std::string script = "key Space\nwait 3\nshot title.png\n" + deal('n') +
                         "shot dealt.png\nkey h\nwait 1\nshot hint.png\nkey x\n"
                         "wait 1\nshot cleared.png\nkey o\nwait 3\nshot options.png\n"
                         "key Esc\nwait 3\nshot back.png\nkey q\nwait 2\nkey n\nwait 3\n"
                         "shot title2.png\n";
    auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot dealt(dir, "dealt.png"), hint(dir, "hint.png");
    ASSERT_TRUE(dealt.ok() && hint.ok());
    EXPECT_EQ(dealt.count(0, 0, 639, 479, 13), 0);
    EXPECT_GT(hint.count(0, 0, 639, 479, 13), 100);
    EXPECT_GT(hint.count(0, 0, 639, 479, 11), 100);
    EXPECT_TRUE(dir.read("dealt.png") == dir.read("cleared.png"));
    EXPECT_FALSE(dir.read("dealt.png") == dir.read("options.png"));
    EXPECT_TRUE(dir.read("dealt.png") == dir.read("back.png"));
    EXPECT_TRUE(dir.read("title.png") == dir.read("title2.png"));
}

// D switches to draw three before the first move, and the choice outlives the deal and the
// visit: it is kept in a small file of its own in the game's folder, and kwcards.ini stays as
// it was.
TEST(SolitaireRun, DrawThreeIsRememberedOutsideTheSettings) {
    kwtest::GameDir dir;
    const std::string settings = dir.read("kwcards.ini");
    std::string script = intro('n') +
                         "shot one.png\nkey d\nwait 1\nshot three.png\nkey q\n"
                         "wait 2\nkey n\nwait 3\n" +
                         deal('n', true) +
                         "shot again.png\nkey Space\nkey Down\nkey Space\nwait 1\n"
                         "shot turned.png\nkey d\nwait 1\nshot still.png\n";
    auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot one(dir, "one.png"), three(dir, "three.png"), again(dir, "again.png");
    ASSERT_TRUE(one.ok() && three.ok() && again.ok());
    EXPECT_FALSE(one.same(three, 525, 445, 639, 479));
    EXPECT_TRUE(one.same(three, 0, 0, 639, 440));
    EXPECT_TRUE(three.same(again, 525, 445, 639, 479)) << "the next deal forgot draw three";
    EXPECT_EQ(dir.read("solitaire.conf"), "draw=3\n");
    EXPECT_EQ(dir.read("kwcards.ini"), settings);
    // After a move the draw stays: D changes nothing.
    EXPECT_TRUE(dir.read("turned.png") == dir.read("still.png"));
}

// The saver starts during play; the key that ends it finds the table drawn again exactly as
// it was, with the chosen card's mark and the pointer.
TEST(SolitaireRun, TheSaverDuringPlayAndTheSameTableAfter) {
    kwtest::GameDir dir;
    std::string script = intro('n') + "key Space\nwait 1\nshot chosen.png\nwait 2600\nkey x\n"
                                      "wait 2\nshot after.png\n";
    auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn").size(), 1u) << r.trace;
    Shot chosen(dir, "chosen.png");
    ASSERT_TRUE(chosen.ok());
    EXPECT_GT(chosen.count(130, 0, 210, 100, 14), 100) << "no mark on the chosen card";
    EXPECT_TRUE(dir.read("chosen.png") == dir.read("after.png"));
}

// A: the solver plays its line from where the player stands, a move every half second. Deal 14769
// (draw one, no scoring) is played to the winner screen. A key stops it mid-way and does nothing
// else (q would end the deal): the table stays, and U takes back the last move it made. Where the
// solver knows no way to win (deal 8, undecided in its budget) a message says so until a key, and
// the table is as it was.
TEST(SolitaireRun, AutoplayToTheWinStoppedByAKeyAndNoLine) {
    kwtest::GameDir dir;
    const std::string deal14769 = intro('n') + "key g\ntype 14769\nkey Enter\nwait 3\n";
    auto won = kwtest::run(dir, deal14769 + "key a\nwait 4000\nshot winner.png\n",
                           {"--seed=3", "--no-mouse"});
    EXPECT_EQ(won.status, 3) << won.err;
    Shot winner(dir, "winner.png");
    ASSERT_TRUE(winner.ok());
    EXPECT_EQ(winner.at(5, 470), 7) << "not the winner screen";

    auto stopped =
        kwtest::run(dir,
                    deal14769 + "shot dealt.png\nkey a\nwait 300\nkey q\nwait 2\n"
                                "shot stopped.png\nwait 40\nshot later.png\nkey u\nwait 2\n"
                                "shot undone.png\n",
                    {"--seed=3", "--no-mouse"});
    EXPECT_EQ(stopped.status, 3) << stopped.err;
    Shot dealt(dir, "dealt.png"), stop(dir, "stopped.png"), undone(dir, "undone.png");
    ASSERT_TRUE(dealt.ok() && stop.ok() && undone.ok());
    EXPECT_FALSE(dealt.same(stop, 0, 0, 639, 479)) << "the autoplay made no move";
    EXPECT_TRUE(dir.read("stopped.png") == dir.read("later.png")) << "the autoplay went on";
    EXPECT_FALSE(undone.same(stop, 0, 0, 639, 479)) << "U took nothing back";
    EXPECT_FALSE(undone.same(dealt, 0, 0, 639, 479)) << "U took back more than one move";

    auto noline = kwtest::run(dir,
                              intro('n') + "key g\ntype 8\nkey Enter\nwait 3\nshot dealt.png\n"
                                           "key a\nwait 2\nshot told.png\nkey x\nwait 2\n"
                                           "shot after.png\n",
                              {"--seed=1", "--no-mouse"});
    EXPECT_EQ(noline.status, 3) << noline.err;
    Shot told(dir, "told.png");
    ASSERT_TRUE(told.ok());
    EXPECT_EQ(told.at(320, 250), 1) << "no message over the table";
    EXPECT_TRUE(dir.read("dealt.png") == dir.read("after.png"));
}

// A table where nothing can move: the hint says so over the table and offers the end of the
// deal; "N" goes on with the deal as it was, "Y" ends it.
TEST(SolitaireRun, NoMovesLeftOffersTheEndOfTheDeal) {
    kwtest::GameDir work;
    fs::current_path(work.path());
    for (int answer : {'n', 'y'}) {
        pc::start_for_test();
        pc::open_graphics();
        loadicons(0);
        loadicons(1);
        loadcrds();
        screencolor = 2;
        mouseon = 0;
        highscores[0] = -1;
        soltest::cleartable(3, 1);
        for (int c = 1; c <= 7; c++)
            place[c] = {135 + 72 * (c - 1), 5, kwtest::card(kwtest::Suit::clubs, c + 1), 1};
        int polls = 0, asked = 0, after = -1;
        const int keys[] = {'h', answer, 'q'};
        std::vector<int> asking;
        pc::set_poll_hook([&] {
            if (++polls > 5000) throw std::runtime_error("the deal went on waiting");
            if (!keys_empty() || polls % 20 != 0) return;
            if (asked < 3) {
                if (asked == 1) asking.push_back(pc::get_pixel(320, 230));
                if (asked == 2) after = pc::get_pixel(320, 230);
                pc::push_key(keys[asked++]);
            }
        });
        solplay();
        pc::set_poll_hook(nullptr);
        EXPECT_EQ(asking, std::vector<int>{1}) << "no question over the table";
        if (answer == 'n') {
            EXPECT_EQ(asked, 3); // the deal went on until "q"
            EXPECT_EQ(after, 2); // and the question left the table
        } else {
            EXPECT_EQ(asked, 2); // the deal ended at "Y"
        }
    }
    fs::current_path(KW_SOURCE_DIR);
}

// U takes a move back and R makes it again: the table, the score and the words are exactly as
// after the move (deal 14769 in scoring mode, its queen of clubs onto the king of diamonds); a
// new move after an undo leaves nothing to redo, and R then changes nothing.
TEST(SolitaireRun, RedoAfterUndoGivesTheSameTable) {
    kwtest::GameDir dir;
    std::string script = intro('s') + "key g\ntype 14769\nkey Enter\nwait 3\n" +
                         "click 380 60\nwait 2\nclick 520 100\nwait 2\nshot moved.png\n"
                         "key u\nwait 2\nshot undone.png\nkey r\nwait 2\nshot redone.png\n"
                         "key u\nwait 2\nclick 270 420\nwait 2\nshot turned.png\nkey r\n"
                         "wait 2\nshot still.png\n";
    auto r = kwtest::run(dir, script, {"--seed=3"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_FALSE(dir.read("moved.png") == dir.read("undone.png"));
    EXPECT_TRUE(dir.read("moved.png") == dir.read("redone.png"));
    EXPECT_TRUE(dir.read("turned.png") == dir.read("still.png"));
}

// W before the first move: switched on, the deal on the table (deal 4, lost from the start) is
// changed at once for one the solver proves; switched off and on again that deal stays, as it
// does when W comes after a move.
TEST(SolitaireRun, WinnableBeforeTheFirstMoveDealsAProvedDeal) {
    kwtest::GameDir dir;
    std::string script = intro('n') + "key g\ntype 4\nkey Enter\nwait 3\nshot four.png\n" +
                         "key w\nwait 3\nshot proved.png\nkey w\nwait 2\nkey w\nwait 2\n"
                         "shot again.png\nkey g\ntype 4\nkey Enter\nwait 3\nkey Space\n"
                         "key Down\nkey Space\nwait 2\nshot turned.png\nkey w\nwait 2\n"
                         "key w\nwait 2\nshot still.png\n";
    auto r = kwtest::run(dir, script, {"--seed=3", "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot four(dir, "four.png"), proved(dir, "proved.png"), again(dir, "again.png");
    Shot turned(dir, "turned.png"), still(dir, "still.png");
    ASSERT_TRUE(four.ok() && proved.ok() && again.ok() && turned.ok() && still.ok());
    EXPECT_FALSE(four.same(proved, 130, 0, 639, 360)) << "the deal was not changed";
    EXPECT_TRUE(proved.same(again, 0, 0, 639, 479));
    EXPECT_TRUE(turned.same(still, 0, 0, 639, 479));
    EXPECT_EQ(dir.read("solitaire.conf"), "winnable=1\n");
}

// Drag and drop with the mouse on a table laid by hand, scoring mode. Column 1: the King of clubs
// face down under the 9 of hearts and the 8 of spades; column 2 the 10 of spades; column 3 the 10
// of hearts. Each row: the pointer's steps (x, y, button held), then what the table must be.
TEST(SolitaireRun, DragAndDropMovesRunsAndAPressWithoutMovingChooses) {
    kwtest::GameDir work;
    fs::current_path(work.path());
    pc::start_for_test();
    pc::open_graphics();
    loadicons(0);
    loadicons(1);
    loadcrds();
    screencolor = 2;
    data[5] = 1;
    mouse();
    ASSERT_EQ(mouseon, 1);
    highscores[0] = -1;
    soltest::cleartable(2, 1);
    laydeal(1); // the places' positions
    for (int p = 1; p <= 133; p++) place[p].cardnum = place[p].quality = 0;
    for (int f = 134; f <= 137; f++) place[f].cardnum = 0;
    count = top = 0;
    using kwtest::card, kwtest::Suit;
    auto lay = [](int p, int c, int q) { place[p].cardnum = c, place[p].quality = q; };
    // The other cards up to the 7 of clubs, the King of diamonds, the 8 of hearts and the 7 of
    // spades on the foundations, the rest in the stock: a whole deck for the solver's looks.
    const int tops[4] = {card(Suit::clubs, 7), card(Suit::diamonds, 13), card(Suit::hearts, 8),
                         card(Suit::spades, 7)};
    for (int f = 0; f < 4; f++) place[134 + f].cardnum = tops[f];
    for (int c : {card(Suit::clubs, 8), card(Suit::clubs, 9), card(Suit::clubs, 10),
                  card(Suit::clubs, 11), card(Suit::clubs, 12), card(Suit::hearts, 11),
                  card(Suit::hearts, 12), card(Suit::hearts, 13), card(Suit::spades, 9),
                  card(Suit::spades, 11), card(Suit::spades, 12), card(Suit::spades, 13)})
        pile[++count] = c;
    lay(solplace(1, 1), card(Suit::clubs, 13), 2);
    lay(solplace(1, 2), card(Suit::hearts, 9), 1);
    lay(solplace(1, 3), card(Suit::spades, 8), 1);
    lay(solplace(2, 1), card(Suit::spades, 10), 1);
    lay(solplace(3, 1), card(Suit::hearts, 10), 1);
    struct Step {
        int x, y;
        bool down;
    };
    const std::vector<Step> steps = {
        {160, 25, true}, {180, 40, true}, {240, 60, true},  {240, 60, false}, // run to the 10
        {230, 25, true}, {260, 40, true}, {300, 50, true},  {300, 50, false}, // red on red
        {230, 25, true}, {231, 26, true}, {231, 26, false},                   // a click: chosen
    };
    std::vector<soltest::Snapshot> after; // the table after each release
    std::vector<int> framed;              // the chosen card's frame colour then
    int polls = 0;
    size_t next = 0;
    pc::set_poll_hook([&] {
        if (++polls > 20000) throw std::runtime_error("the deal went on waiting");
        if (polls % 10 != 0 || !keys_empty()) return;
        if (next > 0 && !steps[next - 1].down) {
            after.push_back(soltest::snapshot());
            framed.push_back(pc::get_pixel(205, 30));
        }
        if (next < steps.size()) {
            pc::set_mouse(steps[next].x, steps[next].y, steps[next].down);
            next++;
        } else if (next == steps.size()) {
            pc::push_key(pc::key::q);
            next++;
        }
    });
    solplay();
    pc::set_poll_hook(nullptr);
    mouseon = 0;
    fs::current_path(KW_SOURCE_DIR);
    ASSERT_EQ(after.size(), 3u);
    const soltest::Snapshot& moved = after[0];
    EXPECT_EQ(moved.card[solplace(2, 2)], card(Suit::hearts, 9));
    EXPECT_EQ(moved.card[solplace(2, 3)], card(Suit::spades, 8));
    EXPECT_EQ(moved.quality[solplace(1, 2)], 0);
    EXPECT_EQ(moved.quality[solplace(1, 1)], 1) << "the card under the run is not turned up";
    EXPECT_EQ(moved.points, 5);
    EXPECT_EQ(after[1], moved) << "a drop where the run may not go changed the table";
    EXPECT_EQ(after[2], moved);
    EXPECT_NE(framed[1], 14);
    EXPECT_EQ(framed[2], 14) << "a press and a release without moving did not choose the run";
}

// The same move by a drag in the input script (press, move, release) and by two clicks: deal
// 14769 in scoring mode, the queen of clubs onto the king of diamonds for the 5 points of the card
// it turns up; the same screen to the pixel. While held the queen follows the pointer over the
// table, and the card it lay on shows.
TEST(SolitaireRun, AScriptedDragMakesTheMoveAsTwoClicksDo) {
    kwtest::GameDir dir;
    const std::string dealt = intro('s') + "key g\ntype 14769\nkey Enter\nwait 3\n";
    auto dragged = kwtest::run(dir,
                               dealt + "press 380 60\nwait 1\nmove 400 150\nwait 1\n"
                                       "shot held.png\nmove 520 110\nwait 1\nrelease\n"
                                       "wait 2\nshot dragged.png\n",
                               {"--seed=3"});
    EXPECT_EQ(dragged.status, 3) << dragged.err;
    auto clicked =
        kwtest::run(dir, dealt + "click 380 60\nwait 2\nclick 520 100\nwait 2\nshot clicked.png\n",
                    {"--seed=3"});
    EXPECT_EQ(clicked.status, 3) << clicked.err;
    EXPECT_TRUE(dir.read("dragged.png") == dir.read("clicked.png"));
    Shot held(dir, "held.png");
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(kwtest::cardat(held, 371, 140), card(kwtest::Suit::clubs, 12))
        << "the queen does not follow the pointer";
}

// A deal left unfinished comes back when Solitaire is chosen again: deal 14769 with the queen
// of clubs moved onto the king of diamonds, left by Q (no other deal after it) or by the
// window's close; the next run
// asks, and Y by its key or its word lays the same table to the pixel, its move still taken back
// by undo; N by its key or word forgets it. The pointer waits in a corner for every shot.
const std::string corner = "move 10 470\nwait 2\n";
std::string leftdeal(char mode) {
    return intro(mode) + "key g\ntype 14769\nkey Enter\nwait 3\n" + corner + "shot before.png\n" +
           "click 380 60\nwait 2\nclick 520 100\nwait 2\n" + corner + "shot left.png\n";
}
const std::string leftbyq = "key q\nwait 2\nkey n\nwait 3\n";

TEST(SolitaireRun, ALeftDealComesBackWhenAskedForAndIsForgottenOtherwise) {
    const struct {
        const char* answer;
        bool back;
    } answers[] = {
        {"key y", true}, {"click 420 400", true}, {"key n", false}, {"click 545 400", false}};
    const struct {
        std::string way;
        int status;
    } leaves[] = {{leftbyq, 3}, {"close\n", 0}}; // Q then no replay; the window's close
    for (const auto& l : leaves)
        for (const auto& a : answers) {
            SCOPED_TRACE(l.way + a.answer);
            kwtest::GameDir dir;
            auto left = kwtest::run(dir, leftdeal('n') + l.way, {"--seed=3"});
            EXPECT_EQ(left.status, l.status) << left.err;
            EXPECT_NE(dir.read("solitaire.sav"), "") << "nothing kept";
            auto r = kwtest::run(dir,
                                 "key Space\nwait 3\nkey 5\nwait 2\nshot asked.png\n" +
                                     std::string(a.answer) + "\nwait 2\n" + corner +
                                     "shot back.png\nkey u\nwait 2\nshot undone.png\n",
                                 {"--seed=5"});
            EXPECT_EQ(r.status, 3) << r.err;
            Shot asked(dir, "asked.png"), before(dir, "before.png"), undone(dir, "undone.png");
            ASSERT_TRUE(asked.ok() && before.ok() && undone.ok());
            EXPECT_GT(asked.count(10, 380, 600, 420, 3), 0) << "no question";
            EXPECT_EQ(dir.read("back.png") == dir.read("left.png"), a.back) << a.answer;
            if (a.back) {
                EXPECT_TRUE(undone.same(before, 0, 0, 639, 390)) << "undo lost its move";
            } else {
                EXPECT_EQ(dir.read("solitaire.sav"), "") << "N kept the deal";
            }
        }
}

// The web page keeps the deal in play each time it is hidden (the script's `hide`) and goes on:
// the deal comes back after a page left for good, a deal that ends another way after a hiding
// is not offered (here another deal by its number, and a deal won by autoplay), and one left by
// Q after a hiding is kept as it was at the Q.
TEST(SolitaireRun, ADealKeptAsThePageHidesIsForgottenWhenItEndsAnotherWay) {
    const std::string hidden = leftdeal('n') + "hide\n";
    const struct {
        const char* name;
        std::string after;
        bool kept;
    } cases[] = {
        {"hidden and left", "", true},
        {"another deal", "key g\ntype 5\nkey Enter\nwait 3\n", false},
        {"won", "key a\nwait 4000\nkey Space\nwait 3\nkey n\nwait 3\n", false},
        {"Q after", "click 270 420\nwait 2\n" + leftbyq, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::GameDir dir;
        auto left = kwtest::run(dir, hidden + c.after, {"--seed=3"});
        EXPECT_EQ(left.status, 3) << left.err;
        const std::string kept = dir.read("solitaire.sav");
        EXPECT_EQ(kept != "", c.kept) << kept;
        if (c.kept) {
            const char* moves = c.after.empty() ? "\nmoves=1\n" : "\nmoves=2\n";
            EXPECT_NE(kept.find(moves), std::string::npos) << kept;
        }
    }
}

// A kept file that is damaged or from another version is passed over without a word: the mode
// question comes at once. Each case changes the file a deal left behind.
TEST(SolitaireRun, ADamagedKeptDealIsPassedOver) {
    kwtest::GameDir made;
    EXPECT_EQ(kwtest::run(made, leftdeal('n') + leftbyq, {"--seed=3"}).status, 3);
    const std::string good = made.read("solitaire.sav");
    ASSERT_NE(good.find("\nmoves=1\n"), std::string::npos) << good;
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        return at == std::string::npos ? "" : t.replace(at, from.size(), to);
    };
    const struct {
        std::string file;
        bool asks;
    } cases[] = {
        {good, true},
        {changed("deal 1\n", "deal 2\n"), false},      // another version
        {good.substr(0, good.size() - 1), false},      // cut short
        {changed("moves=1\n", "moves=2\n"), false},    // a move missing
        {changed("mode=3", "mode=4"), false},          // no such mode
        {changed("draw=1", "draw=2"), false},          // no such draw
        {changed("deal=14769", "deal=x14769"), false}, // no number
        {good.substr(0, good.rfind('\n', good.size() - 2) + 1) + "1 134\n", false}, // illegal
        {"\x01\xff garbage\n", false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.file, "");
        kwtest::GameDir dir;
        dir.write("solitaire.sav", c.file);
        auto r = kwtest::run(dir, "key Space\nwait 3\nkey 5\nwait 2\nshot asked.png\n", {});
        EXPECT_EQ(r.status, 3) << r.err;
        Shot asked(dir, "asked.png");
        ASSERT_TRUE(asked.ok());
        // The continue question is longer than the mode question, to the right of its end.
        EXPECT_EQ(asked.count(562, 380, 600, 420, 3) > 0, c.asks) << c.file;
    }
}

// A betting deal left keeps its money as it was, its 52 paid once.
TEST(SolitaireRun, ALeftBettingDealKeepsItsMoney) {
    kwtest::GameDir dir;
    EXPECT_EQ(kwtest::run(dir, leftdeal('b') + leftbyq, {"--seed=3"}).status, 3);
    EXPECT_NE(dir.read("solitaire.sav").find("\nmode=1\n"), std::string::npos);
    auto r = kwtest::run(
        dir, "key Space\nwait 3\nkey 5\nwait 2\nkey y\nwait 2\n" + corner + "shot back.png\n",
        {"--seed=5"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(dir.read("back.png") == dir.read("left.png")) << "the winnings changed";
}

} // namespace
