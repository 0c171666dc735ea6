// The Matching Game through the whole program: seeded headless runs with an input script,
// checked on their screenshots and the board file (a mismatch shown and turned back, whole games
// by mouse and by keyboard to the scoreboard, two players to the winner screen, the options and
// the saver in the middle of a turn).
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "matching_player.h"
#include "platform/testing.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "support/deal.h"
#include "support/run.h"
#include "support/shot.h"

namespace {

using kwtest::Shot;
const int table = 2; // the default table colour, green

// From the opening and the title (where `titleshot` is taken) to the table; `players` answers
// the question.
std::string intro(int players, const std::string& titleshot = "") {
    std::string shot = titleshot.empty() ? "" : "shot " + titleshot + "\n";
    return "key Space\nwait 3\n" + shot + "key 4\nwait 3\nkey " + std::to_string(players) +
           "\nwait 3\n";
}

// The test process's own PC with the card images, in a copy of the game directory (an
// in-process game may write its board there).
void inprocess() {
    static kwtest::GameDir* home = nullptr;
    if (home == nullptr) {
        home = new kwtest::GameDir;
        std::filesystem::current_path(home->path());
    }
    pc::set_poll_hook(nullptr);
    pc::start_for_test();
    pc::open_graphics();
    loadicons(0);
    loadicons(1);
    loadcrds();
    initcards();
}

// The card a shot shows face up at place p, found by drawing every card there (right of where
// the keyboard pointer may stand); 0 for none.
int cardat(const Shot& s, int p) {
    int x = place[p].xposit, y = place[p].yposit;
    for (int k = 1; k <= 52; k++) {
        cardup(x, y, k);
        bool same = true;
        for (int j = y; j <= y + 70 && same; j++)
            for (int i = x + 14; i <= x + 50 && same; i++) same = pc::get_pixel(i, j) == s.at(i, j);
        if (same) return k;
    }
    return 0;
}

std::string click(int p) {
    return "click " + std::to_string(place[p].xposit + 25) + " " +
           std::to_string(place[p].yposit + 35) + "\nwait 2\n";
}

// How many random numbers the program draws before the deal (the opening uses some): found by
// turning up the first four cards of seed 1 and shuffling until they come.
int before() {
    static int n = -1;
    if (n >= 0) return n;
    inprocess();
    player = 1;
    matchbegin(); // lays out the places
    kwtest::GameDir dir;
    kwtest::run(dir,
                intro(1) + click(1) + click(2) + "shot a.png\nwait 30\n" + click(3) + click(4) +
                    "shot b.png\n",
                {"--seed=1"});
    Shot a(dir, "a.png"), b(dir, "b.png");
    if (!a.ok() || !b.ok()) return -1;
    n = kwtest::draws_before(1, {cardat(a, 1), cardat(a, 2), cardat(b, 3), cardat(b, 4)});
    return n;
}

// The deal the program makes for `seed` with `players`, laid out in process as it is there.
void deal(unsigned seed, int players) {
    int k = before();
    inprocess();
    pc::seed_random(seed);
    for (int i = 0; i < k; i++) pc::next_random();
    disgard = players;
    player = 1;
    for (int& s : score) s = 0;
    matchbegin();
}

// A whole game played in process by the test player, for the program to play again.
std::vector<matchtest::Act> playinprocess(unsigned seed, int players, bool withmouse, bool dismiss,
                                          int* turns = nullptr) {
    deal(seed, players);
    mouse(); // the driver set up as the program does
    mouseon = withmouse ? 1 : 0;
    highscores[1] = 100; // the game directory's fresh board
    matchtest::Player p(withmouse, dismiss);
    if (players == 2) p.ending = {pc::key::space, 'T'};
    pc::set_poll_hook([&p] { p.poll(); });
    pointerplace = 23;
    playmatch();
    endmatch();
    pc::set_poll_hook(nullptr);
    if (turns) *turns = p.turns();
    return p.log;
}

std::string keyname(int k) {
    switch (k) {
    case pc::key::up:
        return "Up";
    case pc::key::down:
        return "Down";
    case pc::key::left:
        return "Left";
    case pc::key::right:
        return "Right";
    case pc::key::space:
        return "Space";
    case pc::key::enter:
        return "Enter";
    default:
        return std::string(1, char(k));
    }
}

// The player's acts as script lines, leaving out the last `keep` (the keys of the end screens).
std::string script(const std::vector<matchtest::Act>& log, size_t keep) {
    std::string s;
    for (size_t i = 0; i + keep < log.size(); i++) {
        const matchtest::Act& a = log[i];
        if (a.what == matchtest::Act::pause)
            s += "wait 30\n";
        else if (a.what == matchtest::Act::click)
            s += "click " + std::to_string(a.a) + " " + std::to_string(a.b) + "\nwait 2\n";
        else
            s += "key " + keyname(a.a) + "\nwait 1\n";
    }
    return s;
}

bool faceup(const Shot& s, int p) {
    return s.at(place[p].xposit + 48, place[p].yposit + 68) == 15;
}
bool facedown(const Shot& s, int p) {
    return s.count(place[p].xposit, place[p].yposit, place[p].xposit + 50, place[p].yposit + 70,
                   1) > 1000; // the back's blue
}
bool emptyslot(const Shot& s, int p) {
    int x = place[p].xposit, y = place[p].yposit;
    return s.at(x, y + 10) == 4 && s.at(x + 25, y + 10) == table; // above the GAME OVER banner
}
// The "Player" label of a side is yellow when that side is to move.
int sidecolour(const Shot& s, int side) {
    int x = side == 1 ? 0 : 571;
    for (int c : {14, 4})
        if (s.count(x, 20, x + 68, 45, c) > 30) return c;
    return -1;
}

int number(int p) {
    return cards[place[p].cardnum].number;
}

// A seed whose deal holds no pair at places 23 and 24, nor at 23 and 25.
unsigned mismatchseed() {
    static unsigned seed = 0;
    for (unsigned s = 1; s < 50 && seed == 0; s++) {
        deal(s, 2);
        if (number(23) != number(24) && number(23) != number(25)) seed = s;
    }
    return seed;
}

TEST(MatchingRun, AMismatchShowsUntilAKeyOrAboutOneAndAHalfSecondsThenTheTurnPasses) {
    ASSERT_GE(before(), 0) << "the first cards of seed 1 were not found in any shuffle";
    unsigned seed = mismatchseed();
    ASSERT_NE(seed, 0u);
    // Place 23 twice (the second click does nothing), the gap beside place 19, then place 24.
    kwtest::GameDir dir;
    std::string s = intro(2, "title.png") + "shot deal.png\n" + click(23) + click(23) +
                    "click 127 200\nwait 2\nshot one.png\n" + click(24) +
                    "wait 22\nshot shown.png\nwait 6\nshot back.png\n" + click(23) + click(25) +
                    "key x\nwait 2\nshot early.png\n" +
                    "click 30 448\nwait 3\nshot opts.png\nkey Home\nwait 3\nclick 30 418\nwait 3\n"
                    "shot quit.png\nkey Space\nwait 3\nshot again.png\n";
    auto r = kwtest::run(dir, s, {"--seed=" + std::to_string(seed)});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot d(dir, "deal.png"), one(dir, "one.png"), shown(dir, "shown.png"), back(dir, "back.png"),
        early(dir, "early.png");
    ASSERT_TRUE(d.ok() && one.ok() && shown.ok() && back.ok() && early.ok());
    deal(seed, 2);

    for (int p = 1; p <= 52; p++) ASSERT_TRUE(facedown(d, p)) << p;
    EXPECT_EQ(sidecolour(d, 1), 14);
    EXPECT_EQ(sidecolour(d, 2), 4);
    EXPECT_TRUE(faceup(one, 23));
    EXPECT_EQ(cardat(one, 23), place[23].cardnum);
    for (int p = 1; p <= 52; p++)
        if (p != 23) {
            EXPECT_TRUE(facedown(one, p)) << p;
        }

    // Both stay up for more than 24 ticks and are down again by 30; then player 2 is to move.
    EXPECT_EQ(cardat(shown, 24), place[24].cardnum);
    EXPECT_TRUE(faceup(shown, 23));
    EXPECT_EQ(sidecolour(shown, 1), 14);
    EXPECT_TRUE(facedown(back, 23) && facedown(back, 24));
    EXPECT_EQ(sidecolour(back, 1), 4);
    EXPECT_EQ(sidecolour(back, 2), 14);
    // A key turns them back at once, and the turn passes back to player 1.
    EXPECT_TRUE(facedown(early, 23) && facedown(early, 25));
    EXPECT_EQ(sidecolour(early, 1), 14);
    EXPECT_TRUE(early.same(d, 0, 0, 639, 460));

    // A click on (O)pts opens the options (black below their last line); one on (Q)uit ends the
    // game with the closing panel over the table.
    Shot opts(dir, "opts.png"), quit(dir, "quit.png");
    ASSERT_TRUE(opts.ok() && quit.ok());
    EXPECT_EQ(opts.count(0, 380, 560, 420, 0), 561 * 41);
    EXPECT_EQ(quit.at(192, 107), 7);
    EXPECT_TRUE(quit.same(early, 0, 0, 185, 460));
    // The space bar then brings the title back as it was.
    EXPECT_EQ(dir.read("again.png"), dir.read("title.png"));
}

// The scoreboard's file as a list of (name, score).
std::vector<std::pair<std::string, int>> board(const kwtest::GameDir& dir) {
    std::vector<std::pair<std::string, int>> b;
    std::string text = dir.read("data2.cgs");
    size_t at = 0;
    while (at < text.size()) {
        size_t n = text.find('\n', at), m = text.find('\n', n + 1);
        if (n == std::string::npos || m == std::string::npos) break;
        b.push_back({text.substr(at, n - at), std::stoi(text.substr(n + 1, m - n - 1))});
        at = m + 1;
    }
    return b;
}

TEST(MatchingRun, WholeOnePlayerGamesByMouseAndByKeyboardToTheBoard) {
    ASSERT_GE(before(), 0);
    for (bool withmouse : {true, false}) {
        SCOPED_TRACE(withmouse ? "mouse" : "keyboard");
        unsigned seed = withmouse ? 2 : 3;
        int turns = 0;
        auto log = playinprocess(seed, 1, withmouse, false, &turns);
        ASSERT_LT(turns, 100);
        // The end screens are given their keys here, with a look at each.
        std::string s = intro(1) + script(log, 5) +
                        "wait 2\nshot over.png\nkey Space\nwait 3\nshot won.png\nkey Up\nwait "
                        "3\ntype T\nwait 1\n"
                        "key Enter\nwait 3\nshot board.png\nkey Space\nwait 3\nshot end.png\n";
        kwtest::GameDir dir;
        std::vector<std::string> args = {"--seed=" + std::to_string(seed)};
        if (!withmouse) args.push_back("--no-mouse");
        auto r = kwtest::run(dir, s, args);
        EXPECT_EQ(r.status, 3) << r.err; // the script ends at the menu's prompt
        auto b = board(dir);
        ASSERT_EQ(b.size(), 20u);
        EXPECT_EQ(b[0], (std::pair<std::string, int>{"T", turns}));
        EXPECT_EQ(b[1], (std::pair<std::string, int>{"X", 100}));
        EXPECT_EQ(b[19], (std::pair<std::string, int>{"X", 100}));

        Shot over(dir, "over.png"), won(dir, "won.png"), shown(dir, "board.png"),
            end(dir, "end.png");
        ASSERT_TRUE(over.ok() && won.ok() && shown.ok() && end.ok());
        for (int p = 1; p <= 52; p++) EXPECT_TRUE(emptyslot(over, p)) << p;
        EXPECT_GT(over.count(244, 190, 388, 226, 14), 100); // GAME OVER
        EXPECT_EQ(won.at(5, 470), 7);                       // the winner screen's strip
        EXPECT_GT(won.count(20, 456, 250, 470, 1), 50);     // "Your score is" and the turns
        EXPECT_EQ(shown.at(5, 470), 3);                     // the scoreboard
        EXPECT_GT(shown.count(188, 60, 300, 85, 4), 10);    // the name on the first row
        EXPECT_EQ(end.at(192, 107), 7);                     // the closing panel
        EXPECT_GT(end.count(195, 110, 455, 290, 0), 300);
    }
}

TEST(MatchingRun, TwoPlayersToTheWinnerScreen) {
    ASSERT_GE(before(), 0);
    // Keyboard play that ends every showing with its next move; a seed with a winner.
    unsigned seed = 0;
    std::vector<matchtest::Act> log;
    int won = 0, one = 0, two = 0;
    for (unsigned s = 1; s <= 20 && seed == 0; s++) {
        log = playinprocess(s, 2, false, true);
        if (winnermatch() != 0) seed = s, won = winnermatch(), one = score[1], two = score[2];
    }
    ASSERT_NE(seed, 0u);
    EXPECT_EQ(one + two, 26);
    std::string s = intro(2) + script(log, 2) +
                    "wait 2\nshot over.png\nkey Space\nwait 5\nshot winner.png\nkey T\nwait 3\n"
                    "shot end.png\n";
    kwtest::GameDir dir;
    auto r = kwtest::run(dir, s, {"--seed=" + std::to_string(seed), "--no-mouse"});
    EXPECT_EQ(r.status, 3) << r.err;
    Shot over(dir, "over.png"), winner(dir, "winner.png"), end(dir, "end.png");
    ASSERT_TRUE(over.ok() && winner.ok() && end.ok());
    for (int p = 1; p <= 52; p++) EXPECT_TRUE(emptyslot(over, p)) << p;
    EXPECT_GT(over.count(244, 190, 388, 226, 14), 100);
    EXPECT_EQ(winner.at(5, 470), 7);
    EXPECT_GT(winner.count(20, 456, 170, 470, 1), 50);  // "Player 1 scored" ...
    EXPECT_GT(winner.count(300, 456, 450, 470, 1), 50); // ... "Player 2 scored"
    EXPECT_EQ(end.at(192, 107), 7);
    EXPECT_GT(end.count(195, 110, 455, 290, 0), 300);
    EXPECT_EQ(board(dir)[0], (std::pair<std::string, int>{"X", 100})) << "two players on the board";
    (void)won;
}

// The keyboard pointer's light blue at place p.
int pointerat(const Shot& s, int p) {
    int x = place[p].xposit, y = place[p].yposit;
    return s.count(x - 7, y + 3, x + 13, y + 13, 9);
}

TEST(MatchingRun, TheOptionsAndTheSaverInTheMiddleOfATurnComeBackToTheSameTable) {
    ASSERT_GE(before(), 0);
    unsigned seed = mismatchseed();
    const struct {
        const char* what;
        int players;
        const char* turn; // the keys up to a turn with one card up, at place `up`
        int up, side;     // the side marked to move, 0 for one player
        const char* away; // the keys there and back
        size_t spawns;
    } cases[] = {
        {"the options", 1, "key Space\nwait 2\n", 23, 0, "key o\nwait 3\nkey Home\nwait 3\n", 0},
        // A miss by player 1, then player 2 turns up a card and leaves the game alone.
        {"the saver", 2,
         "key Space\nwait 1\nkey Right\nwait 1\nkey Space\nwait 30\nkey Space\nwait 2\n", 24, 2,
         "wait 2450\nkey x\nwait 3\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kwtest::GameDir dir;
        auto r = kwtest::run(dir,
                             intro(c.players) + c.turn + "shot before.png\n" + c.away +
                                 "shot after.png\nkey Right\nwait 1\nkey Space\nwait 2\n"
                                 "shot two.png\n",
                             {"--seed=" + std::to_string(seed), "--no-mouse"});
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn").size(), c.spawns);
        Shot b(dir, "before.png"), a(dir, "after.png"), two(dir, "two.png");
        ASSERT_TRUE(b.ok() && a.ok() && two.ok());
        deal(seed, c.players);
        EXPECT_EQ(cardat(b, c.up), place[c.up].cardnum);
        EXPECT_GT(pointerat(b, c.up), 10);
        if (c.side) {
            EXPECT_EQ(sidecolour(b, c.side), 14);
        }
        EXPECT_TRUE(a.same(b, 0, 0, 639, 479));
        // The turn goes on: the second card comes up beside the first.
        EXPECT_TRUE(faceup(two, c.up));
        EXPECT_EQ(cardat(two, c.up + 1), place[c.up + 1].cardnum);
    }
}

TEST(MatchingRun, ItsPiecePlaysOnceAndTheCardClickOnlyAfterIt) {
    // The title silent and piece 7 for the game: a card turned while the piece plays makes no
    // click, one turned after its 74 notes (294 ticks and a tick more for each note) does.
    ASSERT_GE(before(), 0);
    inprocess();
    player = 1;
    matchbegin();
    kwtest::GameDir dir;
    dir.write("kwcards.ini", "2,5,3,1,1,1,0,2,7,4,5,6,7,8,");
    auto r =
        kwtest::run(dir, intro(1) + click(1) + "wait 400\n" + click(2) + "wait 2\n", {"--seed=1"});
    EXPECT_EQ(r.status, 3) << r.err;
    std::vector<int> heard;
    for (const std::string& l : kwtest::trace_lines(r.trace, "sound"))
        if (l.find("nosound") == std::string::npos)
            heard.push_back(std::stoi(l.substr(l.rfind(' ') + 1)));
    std::vector<int> piece(notes7 + 1, notes7 + 1 + notes7[0]);
    piece.push_back(523);
    EXPECT_EQ(heard, piece);
}

} // namespace
