// The four table games: their questions, deals and tables, played in-process on a headless PC.
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <unistd.h>

#include "games/blackjack/blackjack.h"
#include "games/matching/matching.h"
#include "games/solitaire/solitaire.h"
#include "games/thirtyone/thirtyone.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "support/run.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

// Feeds the game keys and mouse states one poll at a time; stops a game that keeps waiting.
class TablesTest : public ::testing::Test {
  protected:
    struct Step {
        int key = 0;        // pushed when not 0
        int x = -1, y = -1; // mouse position when x >= 0
        bool down = false;
    };
    std::deque<Step> steps;
    int polls = 0;

    kwtest::GameDir dir{true}; // a Solitaire deal left by Q is kept in it

    void SetUp() override {
        ASSERT_EQ(chdir(dir.path().c_str()), 0); // the loaders read the image files from here
        pc::start_for_test();
        pc::open_graphics();
        loadicons(0);
        loadicons(1);
        loadcrds();
        screencolor = 3;
        mouseon = 0;
        player = 0;
        for (int& s : score) s = 0;
        pc::set_poll_hook([this] {
            if (++polls > 20000) throw std::runtime_error("the game kept waiting");
            if (steps.empty()) return;
            Step s = steps.front();
            steps.pop_front();
            if (s.x >= 0) pc::set_mouse(s.x, s.y, s.down);
            if (s.key) pc::push_key(s.key);
        });
    }
    void TearDown() override { pc::set_poll_hook(nullptr); }

    void keys(std::initializer_list<int> codes) {
        for (int k : codes) steps.push_back({k});
    }
    // Holds the left button at (x, y) for a few polls, then lets go.
    void click(int x, int y) {
        for (int i = 0; i < 4; i++) steps.push_back({0, x, y, true});
        steps.push_back({0, x, y, false});
    }
    // Forgets what was not used and lets go of the button.
    void letgo() {
        steps.clear();
        pc::set_mouse(0, 0, false);
    }
    void mousemode() {
        mouseon = 1;
        pc::Regs r{}, o{};
        r.x.ax = 0;
        pc::mouse_service(r, o);
    }
    // True when some pixel of the area has colour c.
    static bool has_colour(int x1, int y1, int x2, int y2, int c) {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if (pc::get_pixel(x, y) == c) return true;
        return false;
    }
};

TEST_F(TablesTest, SolitaireQuestionTakesNSBInEitherCaseAndIgnoresOtherKeys) {
    const struct {
        int key;
        int mode;
    } cases[] = {{'n', 3}, {'N', 3}, {'s', 2}, {'S', 2}, {'b', 1}, {'B', 1}};
    for (const auto& c : cases) {
        dir.remove(solkeptfile); // the deal the last case left
        player = 0;
        keys({'x', pc::key::enter, '1', pc::key::up, c.key, 'q'}); // 'q' ends the deal
        solitare();
        EXPECT_EQ(player, c.mode) << char(c.key);
        EXPECT_FALSE(pc::key_waiting());
    }
}

TEST_F(TablesTest, SolitaireDealsSevenColumnsAndKeepsTheStockInPile) {
    player = 2;
    keys({'q'});
    solitare();
    std::set<int> seen;
    for (int column = 1; column <= 7; column++) {
        for (int row = 1; row <= 19; row++) {
            const placerec& p = place[(row - 1) * 7 + column];
            EXPECT_EQ(p.xposit, 135 + 72 * (column - 1));
            EXPECT_EQ(p.yposit, 5 + 15 * (row - 1));
            int want = row < column ? 2 : row == column ? 1 : 0;
            EXPECT_EQ(p.quality, want) << "column " << column << " row " << row;
            if (want)
                seen.insert(p.cardnum);
            else
                EXPECT_EQ(p.cardnum, 0);
        }
    }
    EXPECT_EQ(seen.size(), 28u);
    for (int i = 1; i <= 24; i++) seen.insert(pile[i]);
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 52);
    EXPECT_EQ(pile[0], 0);
    EXPECT_EQ(count, 24);
    EXPECT_EQ(source, 138);
    EXPECT_EQ(disgard, 139);
    EXPECT_EQ(mark, 0);
    for (int f = 0; f < 4; f++) {
        EXPECT_EQ(place[134 + f].xposit, 7);
        EXPECT_EQ(place[134 + f].yposit, 24 + 114 * f);
        EXPECT_EQ(place[134 + f].quality, 3);
        EXPECT_EQ(place[134 + f].cardnum, 0);
    }
    EXPECT_EQ(place[138].quality, 2); // covered by the back after the table is drawn
    EXPECT_EQ(place[139].quality, 3);
}

TEST_F(TablesTest, SolitaireShowsScoreOrWinningsByMode) {
    // Mode 3 shows neither text in the red score area; the other two do.
    for (int mode : {1, 2, 3}) {
        player = mode;
        score[1] = 0;
        keys({'q'});
        solitare();
        EXPECT_EQ(has_colour(440, 365, 639, 440, 4), mode != 3) << "mode " << mode;
    }
    // Every betting deal costs 52 of the winnings, the first one too.
    for (auto [before, after] : {std::pair{100, 48}, {0, -52}, {-52, -104}}) {
        player = 1;
        score[1] = before;
        keys({'q'});
        solitare();
        EXPECT_EQ(score[1], after);
    }
}

TEST_F(TablesTest, SolitaireQuestionAnswersClicksOnItsWords) {
    mousemode();
    const struct {
        int x, y, mode;
    } hits[] = {{11, 381, 3},  {199, 424, 3}, {211, 400, 2},
                {384, 400, 2}, {411, 381, 1}, {634, 424, 1}};
    for (const auto& h : hits) {
        dir.remove(solkeptfile);
        player = 0;
        click(h.x, h.y);
        keys({'q'});
        solitare();
        EXPECT_EQ(player, h.mode) << h.x << "," << h.y;
        letgo();
    }
    // Clicks beside the words do nothing; the key then answers.
    for (auto [x, y] : {std::pair{10, 400}, {200, 400}, {400, 400}, {300, 380}, {300, 425}}) {
        dir.remove(solkeptfile);
        player = 0;
        click(x, y);
        keys({'s', 'q'});
        solitare();
        EXPECT_EQ(player, 2) << x << "," << y;
        letgo();
    }
}

TEST_F(TablesTest, MatchingTakesOnlyOneOrTwoAndDealsSixRowsFaceDown) {
    keys({'3', '0', 'a', '2', 'q'}); // q leaves the game at its dealt table
    matchgame();
    EXPECT_EQ(disgard, 2);
    EXPECT_EQ(player, 1);
    EXPECT_EQ(pointerplace, 23);
    EXPECT_EQ(count, 52);
    EXPECT_EQ(score[0] + score[1] + score[2], 0);
    std::set<int> seen;
    for (int p = 1; p <= 52; p++) {
        EXPECT_EQ(place[p].quality, 2);
        seen.insert(place[p].cardnum);
    }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(*seen.begin(), 1);
    const struct {
        int p, x, y;
    } corners[] = {{1, 70, 4},   {8, 518, 4},    {9, 7, 84},    {18, 583, 84}, {19, 70, 164},
                   {27, 7, 244}, {36, 583, 244}, {37, 70, 324}, {45, 70, 404}, {52, 518, 404}};
    for (const auto& c : corners) {
        EXPECT_EQ(place[c.p].xposit, c.x) << c.p;
        EXPECT_EQ(place[c.p].yposit, c.y) << c.p;
    }
    // Two players: both sides are labelled.
    EXPECT_TRUE(has_colour(571, 20, 639, 50, 4));
    player = 0;
    keys({'1', 'q'});
    matchgame();
    EXPECT_EQ(disgard, 1);
    EXPECT_FALSE(has_colour(571, 20, 639, 50, 4));
}

TEST_F(TablesTest, MatchingClickBetweenTheWordsDoesNothing) {
    mousemode();
    click(270, 400);
    click(306, 424);
    keys({'q'});
    matchgame();
    EXPECT_EQ(disgard, 2);
}

TEST_F(TablesTest, ThirtyOneDealsThreeEachAndTurnsUpTheDiscard) {
    for (int& s : score) s = 0;
    initcards(); // the deal as t31 makes it before the play starts
    begin31();
    deal31();
    EXPECT_EQ(count, 42);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(source, 9);
    EXPECT_EQ(disgard, 10);
    EXPECT_EQ(place[10].cardnum, pile[1]);
    std::set<int> seen = {pile[1]};
    for (int p = 1; p <= 6; p++) seen.insert(place[p].cardnum);
    EXPECT_EQ(seen.size(), 7u);
    for (int i = 2; i <= 46; i++) {
        EXPECT_NE(pile[i], 0) << i;
        seen.insert(pile[i]);
    }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(pile[47], 0);
    EXPECT_EQ(place[7].cardnum, 0);
    EXPECT_EQ(place[8].cardnum, 0);
    EXPECT_EQ(pointerplace, 10);
    EXPECT_NE(buf, nullptr); // the pointer saved the area under it
    // The pointer is blue on the discard.
    EXPECT_TRUE(has_colour(place[10].xposit - 7, place[10].yposit + 3, place[10].xposit + 13,
                           place[10].yposit + 13, 1));
    releasebuf();
}

TEST_F(TablesTest, ThirtyOneShowsNoPointerInMouseMode) {
    mousemode();
    releasebuf();
    initcards();
    begin31();
    deal31();
    EXPECT_EQ(pointerplace, 0);
    EXPECT_EQ(buf, nullptr);
}

TEST_F(TablesTest, BlackjackSeatsOneTwoOrThreePlayers) {
    const struct {
        int key;
        int players;
        int seats[3];
    } cases[] = {{'1', 1, {16}}, {'2', 2, {6, 26}}, {'3', 3, {6, 16, 26}}};
    for (const auto& c : cases) {
        player = 0;
        keys({'4', '0', 'q', c.key, 'q'}); // the last q leaves the table
        blackjack();
        EXPECT_EQ(player, c.players);
        for (int i = 0; i < c.players; i++) EXPECT_EQ(pile[i + 1], c.seats[i]);
        EXPECT_EQ(pan, 0);
        for (int s : score) EXPECT_EQ(s, 0);
    }
    for (int p = 1; p <= 5; p++) EXPECT_EQ(place[p].yposit, 10);
    EXPECT_EQ(place[5].xposit, 475);
    EXPECT_EQ(place[6].xposit, 5);
    EXPECT_EQ(place[10].yposit, 348);
    EXPECT_EQ(place[15].xposit, 65);
    EXPECT_EQ(place[26].xposit, 431);
    EXPECT_EQ(place[35].xposit, 491);
    EXPECT_EQ(place[35].yposit, 348);
}

TEST_F(TablesTest, BlackjackClickBetweenTheWordsDoesNothing) {
    mousemode();
    for (int x : {130, 200, 300, 450}) click(x, 400);
    click(351, 381);
    keys({'q'});
    blackjack();
    EXPECT_EQ(player, 3);
}

} // namespace

TEST(TablesMenu, ClickModeTablesAnswerTheMouse) {
    kwtest::GameDir dir;
    // Blackjack for two by a click on "TWO", a click on "(Q)uit", then a click for "(Click)".
    auto r = kwtest::run(
        dir, "key Space\nwait 2\nshot before.png\nkey 6\nwait 2\nclick 250 400\nwait 2\n"
             "shot table.png\nclick 40 25\nwait 2\nclick 300 300\nwait 2\n"
             "shot after.png\nkey q\nkey Space\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dir.read("before.png"), dir.read("table.png"));
    EXPECT_EQ(dir.read("before.png"), dir.read("after.png"));
}

// The whole menu in process: Solitaire's winnings outlive the game only in the betting mode,
// and the mode is forgotten when the title comes back.
TEST(TablesMain, SolitaireWinningsStayOnlyAfterBetting) {
    const struct { int key, winnings; } modes[] = {{'b', 48}, {'s', 0}, {'n', 0}};
    for (const auto& m : modes) {
        kwtest::GameDir dir;
        const fs::path old = fs::current_path();
        fs::current_path(dir.path());
        pc::start_for_test();
        int n = 0, seen_winnings = -1, seen_player = -1;
        pc::set_poll_hook([&] {
            n++;
            if (n == 1) pc::push_key(pc::key::space); // ends the opening; the title ignores it
            if (n == 100) pc::push_key('5');
            // Winnings from an earlier deal, while the mode question waits: a betting deal
            // takes its 52 from them.
            if (n == 150) score[1] = 100;
            if (n == 160) pc::push_key(m.key);
            if (n == 300) pc::push_key('q'); // the deal ends
            if (n == 350) pc::push_key('n'); // and no other follows
            if (n == 450) {
                seen_winnings = score[1];
                seen_player = player;
                pc::push_key('q');
            }
            if (n == 600) pc::push_key(pc::key::space);
        });
        EXPECT_EQ(kwmain(), 0);
        pc::set_poll_hook(nullptr);
        EXPECT_EQ(seen_winnings, m.winnings) << char(m.key);
        EXPECT_EQ(seen_player, 0) << char(m.key);
        fs::current_path(old);
    }
}
