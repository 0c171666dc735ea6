// Golden pictures: key screens made with a fixed seed, compared pixel for pixel with the
// expected pictures in tests/golden/NAME.png. A screen is one row of the table below and one
// PNG file. On a difference the actual picture and a difference picture (differing pixels in
// magenta over a dimmed expected picture) are written to BUILD/tests/golden/, and the message
// names the first differing pixel. After an intended change to a screen, renew the pictures
// with `KW_UPDATE_GOLDEN=1 ctest -R Golden` and look at every changed one before committing it.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/pc.h"
#include "settings/settings.h"
#include "support/picture.h"
#include "support/run.h"
#include "table/table.h"

// The saver's own code, for its figures.
#include "platform/png.h"
#include "platform/testing.h"
#include "saver/source4_saver.cpp"

namespace fs = std::filesystem;

namespace {

// Makes the screen's picture as the PNG file `png`; "" when it did, else what went wrong.
using Maker = std::function<std::string(const fs::path& png)>;

struct Screen {
    const char* name;
    Maker make;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

// A headless run of `program` with the script, ended by a shot of the screen it reached.
// `endscreens` (a test program) takes its figures from endscreens.txt.
Maker play(const std::string& script, const std::string& seed = "1",
           const std::string& program = "kwplay", const std::string& figures = "") {
    return [=](const fs::path& png) -> std::string {
        kwtest::GameDir dir;
        dir.remove("kwcards.ini");
        if (program != "kwplay" && program != "source4.dat") kwtest::add_test_program(dir, program);
        if (!figures.empty()) dir.write("endscreens.txt", figures);
        auto r = kwtest::run(dir, script + "shot golden.png\n", {"--seed=" + seed}, program, 120);
        std::error_code ec;
        fs::copy_file(dir.file("golden.png"), png, fs::copy_options::overwrite_existing, ec);
        if (ec) return "no shot (status " + std::to_string(r.status) + "): " + r.err;
        return "";
    };
}

struct Exited {
    int status;
};

// A drawing made in this process on the headless PC in graphics mode, in a copy of the game
// directory with the icons, both backs and the deck loaded, on the default settings.
Maker draw(void (*paint)()) {
    return [=](const fs::path& png) -> std::string {
        kwtest::GameDir dir;
        fs::path old = fs::current_path();
        fs::current_path(dir.path());
        pc::start_for_test();
        pc::set_exit_handler([](int status) { throw Exited{status}; });
        const int defaults[14] = {2, 5, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
        std::memcpy(data, defaults, sizeof data);
        screencolor = 2;
        std::string error;
        try {
            pc::open_graphics();
            loadicons(0);
            loadicons(1);
            loadcrds();
            initcards();
            paint();
            if (pc::save_png(png.c_str()) != 0) error = "the picture could not be saved";
        } catch (const Exited& e) {
            error = "the program ended with status " + std::to_string(e.status);
        }
        pc::close_graphics();
        fs::current_path(old);
        return error;
    };
}

void table() {
    pc::set_fill_color(screencolor);
    pc::bar(0, 0, 639, 479);
}

void smallcards() {
    table();
    for (int k = 1; k <= 52; k++) cardup(8 + (k - 1) % 10 * 62, 8 + (k - 1) / 10 * 78, k);
}

void largecards(int sheet) {
    table();
    for (int i = 0; i < 26; i++) cardup2(10 + i % 8 * 78, 10 + i / 8 * 116, sheet * 26 + i + 1);
}

// Every back of both sizes, each as a game shows it when it is the chosen one.
void backs() {
    table();
    for (int b = 1; b <= 6; b++) {
        data[0] = data[1] = b;
        loadcrds();
        carddown2(20 + (b - 1) * 100, 20);
        carddown(30 + (b - 1) * 100, 160);
    }
    drawempty2(20, 300);
    drawempty(130, 300);
}

// The saver's sixteen figures, as its walks put them down.
void saverfigures() {
    ASSERT_EQ(loadmovers("source5.dat", 0), 0);
    ASSERT_EQ(loadmovers("source6.dat", 8), 0);
    for (int i = 0; i < 16; i++)
        pc::put_image(10 + i % 8 * 78, 40 + i / 8 * 200, movers[i], pc::copy_put);
    freemovers();
}

const std::string title = "key Space\nwait 3\n";

// From the title into a game: Crazy Eights, Thirty-one, one-player Blackjack.
const std::string crazy8s = title + "key 2\nwait 3\n";
const std::string thirtyone = title + "key 3\nwait 3\n";
const std::string blackjack = title + "key 6\nwait 3\nkey 1\nwait 3\n";
// Two-player Matching and 52 Pickup; three-player Blackjack with the first bet raised, and the
// first turn after the three bets.
const std::string matching2 = title + "key 4\nwait 3\nkey 2\nwait 3\n";
const std::string pickup1 = title + "key 1\nwait 3\nkey 1\nwait 3\n";
const std::string pickup2 = title + "key 1\nwait 3\nkey 2\nwait 3\n";
const std::string blackjack3 = title + "key 6\nwait 3\nkey 3\nwait 3\nkey Up\nwait 2\n";
const std::string blackjack3_turn = blackjack3 + "key b\nwait 3\nkey b\nwait 3\nkey b\nwait 40\n";

// A Solitaire deal by its number, in the mode `mode` (n no scoring, s scoring, b betting).
std::string soldeal(char mode, int number) {
    return title + "key 5\nwait 3\nkey " + mode + "\nwait 3\nkey g\ntype " +
           std::to_string(number) + "\nkey Enter\nwait 3\n";
}
// Deal 14769 (draw one): its queen of clubs onto the king of diamonds, the hint's first move.
const std::string solmove = "click 380 60\nwait 2\nclick 520 100\nwait 2\n";

// Deal 257 (draw one) played by its hints, 50 moves, to a table where none is left: the clicks
// of each move (the stock at (277, 390), the waste at (387, 390)); {0, 0} answers No to "This
// deal is lost." after the first card from the stock.
std::string sol257() {
    static const int clicks[][2] = {
        {277, 390}, {0, 0},     {277, 390}, {387, 390}, {383, 95},  {277, 390}, {277, 390},
        {277, 390}, {387, 390}, {239, 65},  {277, 390}, {277, 390}, {387, 390}, {311, 80},
        {277, 390}, {277, 390}, {277, 390}, {277, 390}, {277, 390}, {387, 390}, {455, 110},
        {277, 390}, {387, 390}, {455, 125}, {277, 390}, {277, 390}, {277, 390}, {277, 390},
        {277, 390}, {387, 429}, {277, 390}, {277, 390}, {387, 390}, {39, 69},   {311, 56},
        {39, 69},   {277, 390}, {277, 390}, {277, 390}, {277, 390}, {387, 429}, {277, 390},
        {277, 390}, {277, 390}, {277, 390}, {277, 390}, {277, 390}, {277, 390}, {277, 390},
        {277, 390}, {277, 390}, {277, 390}, {277, 390}, {277, 390}, {277, 390}, {387, 429},
        {277, 390}, {277, 390}, {277, 390}, {277, 390}, {277, 390}, {387, 429}};
    std::string s = soldeal('n', 257);
    for (const auto& c : clicks)
        s += c[0] == 0
                 ? "key n\nwait 3\n"
                 : "click " + std::to_string(c[0]) + " " + std::to_string(c[1]) + "\nwait 2\n";
    return s;
}
// Deal 14769 scoring, won by the autoplay; past the winner screen a name typed on the scoreboard.
const std::string solhigh = soldeal('s', 14769) + "key a\nwait 4000\nkey Space\nwait 5\n"
                                                  "type Ann\nkey Enter\nwait 5\n";

// Crazy Eights, seed 1: the four of hearts played, the computer's eight and its suit, the ten
// and the ace of diamonds played until the computer's queen of spades asks for five cards.
const std::string crazy8s_five =
    crazy8s + "click 57 275\nwait 3\nkey Space\nwait 20\nclick 278 150\nwait 3\n"
              "click 432 275\nwait 3\nkey Space\nwait 20\nclick 357 275\nwait 3\n"
              "key Space\nwait 20\n";

// Thirty-one, seed 1: a card drawn from the stock and the first card of the hand laid; then
// the player knocks (and loses two lives) and the next round is dealt.
const std::string thirtyone_laid = thirtyone + "click 285 235\nwait 3\nclick 255 430\nwait 30\n";
const std::string thirtyone_next = thirtyone_laid + "key k\nwait 30\nkey Space\nwait 5\n";
const std::string thirtyone_over = thirtyone_next + "key k\nwait 30\nkey Space\nwait 5\n";

// The five cards taken, the second into row 2 under the queen of hearts, which is played on the
// queen of spades; after the computer's queen of clubs, the three of clubs under it.
const std::string crazy8s_taken = crazy8s_five + "click 278 150\nwait 3\nclick 278 150\nwait 3\n"
                                                 "click 278 150\nwait 3\nclick 278 150\nwait 3\n"
                                                 "click 278 150\nwait 3\n";
const std::string crazy8s_queen = crazy8s_taken + "click 130 245\nwait 3\n";

// Thirty-one, seed 1: four turns of a card from the stock laid in place of the first of the
// hand, until the computer knocks.
std::string thirtyone_turns(int n) {
    std::string s = thirtyone;
    for (int i = 0; i < n; i++) s += "click 285 235\nwait 3\nclick 255 430\nwait 30\n";
    return s;
}

// Crazy Eights played by one fixed round of clicks whatever the deal: the stock, then the 32
// hand places row by row, each click followed by one at (70, 140), which answers a prompt or
// names clubs in the suit chooser and lands on bare table otherwise. `clicks` of the round's
// places are clicked; the seeds below are those whose games reach a screen by then.
std::string crazy8s_rounds(int clicks) {
    std::string s = crazy8s;
    for (int i = 0; i < clicks; i++) {
        const int p = i % 33;
        const int x = p == 0 ? 270 : 55 + 75 * ((p - 1) % 8);
        const int y = p == 0 ? 150 : 240 + 45 * ((p - 1) / 8);
        s += "click " + std::to_string(x) + " " + std::to_string(y) +
             "\nwait 3\nclick 70 140\nwait 20\n";
    }
    return s;
}
// Seed 11: the computer draws the last card of the stock and the flip is asked for.
const std::string crazy8s_flip = crazy8s_rounds(642);

// Thirty-one: the player knocks at once in every round, and takes the stock's card and lays it
// at once where the computer knocked first.
std::string thirtyone_knocks(int rounds) {
    std::string s = thirtyone;
    for (int i = 0; i < rounds; i++)
        s += "key k\nwait 30\nkey Space\nwait 5\nclick 285 235\nwait 3\nclick 330 330\nwait 30\n";
    return s;
}

// The Matching Game's deal of seed 1, the same for one or two players: its 26 pairs by place.
const int matchpairs[26][2] = {{1, 46},  {2, 10},  {3, 6},   {4, 23},  {5, 7},   {8, 11},  {9, 12},
                               {13, 27}, {14, 16}, {15, 20}, {17, 24}, {18, 38}, {19, 40}, {21, 34},
                               {22, 32}, {25, 30}, {26, 29}, {28, 31}, {33, 44}, {35, 37}, {36, 51},
                               {39, 48}, {41, 49}, {42, 52}, {43, 45}, {47, 50}};

// A click in the middle of Matching place p (1 to 52), on the deal's six rows.
std::string matchclick(int p) {
    struct Row {
        int first, last, y, x;
    };
    static const Row rows[] = {{1, 8, 4, 70},    {9, 18, 84, 7},    {19, 26, 164, 70},
                               {27, 36, 244, 7}, {37, 44, 324, 70}, {45, 52, 404, 70}};
    for (const Row& r : rows)
        if (p >= r.first && p <= r.last)
            return "click " + std::to_string(r.x + 64 * (p - r.first) + 25) + " " +
                   std::to_string(r.y + 35) + "\n";
    return "";
}

// A turn of two places, left to end by itself; then the pairs from..to-1 of the deal found.
std::string matchturn(int a, int b) {
    return matchclick(a) + "wait 2\n" + matchclick(b) + "wait 30\n";
}
std::string matchfound(int from, int to) {
    std::string s;
    for (int i = from; i < to; i++) s += matchturn(matchpairs[i][0], matchpairs[i][1]);
    return s;
}

const std::string matching1 = title + "key 4\nwait 3\nkey 1\nwait 3\n";
// The first pair found, then the first card of the next turn up.
const std::string matching_next = matching1 + matchfound(0, 1) + matchclick(2) + "wait 2\n";
// One player, all pairs found: past GAME OVER and the winner, a name typed on the scoreboard.
const std::string matching1_high = matching1 + matchfound(0, 26) +
                                   "key Space\nwait 400\nkey Space\nwait 5\ntype Ann\nkey Enter\n"
                                   "wait 5\n";
// Two players: the first takes 13 pairs and misses; the second takes the other 13.
const std::string matching2_tie =
    matching2 + matchfound(0, 13) + matchturn(25, 26) + matchfound(13, 26);

// A win and a loss of each of the four games with statistics, each a run of its own (with the
// seed it needs) in one folder: Thirty-one lost, then won, by knocks, and quit; Matching played out
// and quit; Solitaire scoring won by the autoplay, no scoring lost at the question, and no scoring
// left by Q, continued, left again, continued and won; each Solitaire deal by its number replaces
// the random deal laid first, which counts as lost. Blackjack left ahead after a natural, and left
// in a round.
struct Run {
    const char* seed;
    std::string script;
};
const std::string solkept = soldeal('n', 14769) + solmove + "key q\nwait 2\nkey n\nwait 3\n";
const std::string solagain = "key 5\nwait 3\nkey y\nwait 3\n";
const Run statsgames[] = {
    {"6", thirtyone_knocks(8)},
    {"1", thirtyone + "key q\nwait 60\nkey Space\nwait 5\nkey Space\nwait 5\n"},
    {"1", matching1_high},
    {"1", matching1 + "key q\nwait 60\nkey Space\nwait 5\nkey Space\nwait 5\n"},
    {"1", soldeal('s', 14769) + "key a\nwait 4000\n"},
    {"1", soldeal('n', 4) + "click 270 420\nwait 5\nkey y\nwait 3\n"},
    {"1", solkept + solagain + "key q\nwait 2\nkey n\nwait 3\n" + solagain + "key a\nwait 4000\n"},
    {"13", blackjack + "key b\nwait 60\nkey q\nwait 5\n"},
    {"1", blackjack + "key b\nwait 30\nkey q\nwait 3\nkey y\nwait 5\n"},
};
void playstatsgames(const kwtest::GameDir& dir) {
    for (const Run& r : statsgames) kwtest::run(dir, r.script, {"--seed=" + std::string(r.seed)});
}
const std::string statsscreen = title + "key s\nwait 3\nkey 2\nwait 3\n";

// The statistics screen after those games, with `script` after it.
Maker afterstatsgames(const std::string& script) {
    return [=](const fs::path& png) -> std::string {
        kwtest::GameDir dir;
        dir.remove("kwcards.ini");
        playstatsgames(dir);
        auto r = kwtest::run(dir, statsscreen + script + "shot golden.png\n", {"--seed=1"});
        std::error_code ec;
        fs::copy_file(dir.file("golden.png"), png, fs::copy_options::overwrite_existing, ec);
        if (ec) return "no shot (status " + std::to_string(r.status) + "): " + r.err;
        return "";
    };
}

// clang-format off
const Screen screens[] = {
    {"opening_phase1",  play("wait 2\n")}, // the opening turns its colours in four phases
    {"opening_phase2",  play("wait 3\n")},
    {"opening_phase3",  play("wait 4\n")},
    {"title",           play(title)},
    {"pickup52_deal",   play(title + "key 1\nwait 3\nkey 1\nwait 3\n")},
    {"crazy8s_deal",    play(title + "key 2\nwait 3\n")},
    {"thirtyone_deal",  play(title + "key 3\nwait 3\n")},
    {"matching_deal",   play(title + "key 4\nwait 3\nkey 1\nwait 3\n")},
    {"solitaire_deal",  play(title + "key 5\nwait 3\nkey n\nwait 3\n")},
    // A deal left by Q, no other after it: Solitaire chosen again asks to continue it.
    {"solitaire_continue", play(soldeal('n', 14769) + solmove + "key q\nwait 2\nkey n\nwait 3\n"
                                "key 5\nwait 3\n")},
    // A: the solver's line played halfway through its stock; where no line is known, the message
    {"solitaire_autoplay", play(soldeal('n', 14769) + "key a\nwait 300\n")},
    {"solitaire_noline", play(soldeal('n', 8) + "key a\nwait 2\n")},
    // The hint's two frames; a move made and its run chosen; a second move taken back
    {"solitaire_hint",  play(soldeal('n', 14769) + "key h\nwait 3\n")},
    {"solitaire_chosen", play(soldeal('n', 14769) + solmove + "click 520 90\nwait 2\n")},
    {"solitaire_undo",  play(soldeal('n', 14769) + solmove + "click 270 420\nwait 2\n"
                             "key u\nwait 2\n")},
    {"solitaire_dealnumber", play(soldeal('n', 14769) + "key g\ntype 123\nwait 2\n")},
    // Deal 4 is lost from the start: the question after the first card from the stock; yes
    {"solitaire_lost",  play(soldeal('n', 4) + "click 270 420\nwait 5\n")},
    {"solitaire_lost_thanks", play(soldeal('n', 4) + "click 270 420\nwait 5\nkey y\nwait 3\n")},
    // The hint asked where no move is left
    {"solitaire_no_moves", play(sol257() + "key h\nwait 3\n")},
    // The autoplay with the stock gone and every card up: (F)inish in place of the draw label
    {"solitaire_finish", play(soldeal('s', 14769) + "key a\nwait 2700\n")},
    // A scoring total that makes the scoreboard: the name typed, then the panel
    {"solitaire_high_score", play(solhigh)},
    {"solitaire_high_panel", play(solhigh + "key Space\nwait 5\n")},
    {"solitaire_scoring", play(soldeal('s', 14769) + solmove)},
    {"solitaire_betting", play(soldeal('b', 14769))},
    // Scoring mode's clock at 1:11 after a card turned; drawing three, the fan of the second turn
    {"solitaire_clock", play(soldeal('s', 14769) + "click 270 420\nwait 1300\n")},
    // The queen of clubs held by the pointer over the table, the face-down card it lay on showing
    {"solitaire_drag",  play(soldeal('n', 14769) + "press 380 60\nwait 1\nmove 400 150\nwait 1\n")},
    {"solitaire_fan",   play(soldeal('n', 14769) + "key d\nwait 1\nclick 270 420\nwait 2\n"
                             "click 270 420\nwait 2\n")},
    // The autoplay to the win: the winner screen with the score, and the panel after it
    {"solitaire_winner", play(soldeal('s', 14769) + "key a\nwait 4000\n")},
    {"solitaire_won",   play(soldeal('n', 14769) + "key a\nwait 4000\nkey Space\nwait 3\n")},
    {"crazy8s_computer_go", play(crazy8s + "click 57 275\nwait 3\n")},
    {"crazy8s_computer_suit", play(crazy8s + "click 57 275\nwait 3\nkey Space\nwait 20\n")},
    {"crazy8s_pickup_five", play(crazy8s_five)},
    // Seed 2: the eight of clubs played from the hand, the suit chooser up
    {"crazy8s_suit_chooser", play(crazy8s + "click 130 275\nwait 3\n", "2")},
    // The table drawn again after the options: an empty place, the demand line
    {"crazy8s_options_back", play(crazy8s_five + "key o\nwait 3\nkey Esc\nwait 3\n")},
    // Q: GAME OVER over the table, then the panel
    {"crazy8s_over",    play(crazy8s + "key q\nwait 5\n")},
    {"crazy8s_thanks",  play(crazy8s + "key q\nwait 5\nkey Space\nwait 5\n")},
    {"crazy8s_pickup_one", play(crazy8s_five + "click 278 150\nwait 3\nclick 278 150\nwait 3\n"
                                "click 278 150\nwait 3\nclick 278 150\nwait 3\n")},
    // A card played from above a card of row 2, which is drawn again; then that card played
    {"crazy8s_row1_played", play(crazy8s_queen)},
    {"crazy8s_row2_played", play(crazy8s_queen + "key Space\nwait 20\nclick 130 320\nwait 3\n")},
    // The stock run out: the flip asked for over its empty place, and the same after the saver's
    // redraw during the question; the stock turned over and shuffled, the computer's turn going on
    {"crazy8s_flip",    play(crazy8s_flip, "11")},
    {"crazy8s_flip_saved", play(crazy8s_flip + "wait 2500\nkey F1\nwait 3\n", "11")},
    {"crazy8s_stock_turned", play(crazy8s_flip + "key Space\nwait 5\n", "11")},
    // Whole games: seed 1 the computer goes out; seed 4 the player does
    {"crazy8s_computer_won", play(crazy8s_rounds(177), "1")},
    {"crazy8s_player_won", play(crazy8s_rounds(572), "4")},
    {"thirtyone_lay",   play(thirtyone + "click 285 235\nwait 3\n")},
    {"thirtyone_options_back", play(thirtyone + "click 285 235\nwait 3\nkey o\nwait 3\nkey Esc\n"
                                    "wait 3\n")},
    // The discard taken first: its empty place, and again on the table drawn after the options
    {"thirtyone_discard_taken", play(thirtyone + "click 365 235\nwait 3\nkey o\nwait 3\n"
                                     "key Esc\nwait 3\n")},
    {"thirtyone_computer_knocks", play(thirtyone_turns(4))},
    {"thirtyone_drew",  play(thirtyone_laid)},
    {"thirtyone_showdown", play(thirtyone_laid + "key k\nwait 30\n")},
    {"thirtyone_took",  play(thirtyone_next)},
    // The last life lost to a second knock: GAME OVER, then the panel
    {"thirtyone_over",  play(thirtyone_over)},
    {"thirtyone_thanks", play(thirtyone_over + "key Space\nwait 5\n")},
    // Seed 6: the computer's third life lost; the panel over the winner screen with the score
    {"thirtyone_won",   play(thirtyone_knocks(8), "6")},
    {"blackjack_bet",   play(blackjack)},
    {"blackjack_turn",  play(blackjack + "key b\nwait 30\n")},
    // Seed 13 deals the player a blackjack; seed 20 the dealer an ace: insurance offered
    {"blackjack_natural", play(blackjack + "key b\nwait 30\n", "13")},
    {"blackjack_insurance", play(blackjack + "key b\nwait 30\n", "20")},
    {"blackjack_hint",  play(blackjack + "key b\nwait 30\nkey ?\nwait 3\n")},
    {"blackjack_dealer", play(blackjack + "key b\nwait 30\nkey s\nwait 40\n")},
    {"blackjack_money", play(blackjack + "key b\nwait 30\nkey s\nwait 40\nkey q\nwait 5\n")},
    // Q with the bet on the table asks first; yes loses it before the final money.
    {"blackjack_quitasked", play(blackjack + "key b\nwait 30\nkey q\nwait 3\n")},
    {"blackjack_quitlost", play(blackjack + "key b\nwait 30\nkey q\nwait 3\nkey y\nwait 5\n")},
    // Three players: the first bet raised; after the three bets the first turn; all stand
    {"blackjack_three_bet", play(blackjack3)},
    {"blackjack_three_turn", play(blackjack3_turn)},
    // The third player's pair of fours: the split offered, then its first hand
    {"blackjack_three_pair", play(blackjack3_turn + "key s\nwait 20\nkey s\nwait 20\n")},
    {"blackjack_three_split", play(blackjack3_turn + "key s\nwait 20\nkey s\nwait 20\n"
                                   "key p\nwait 20\n")},
    {"blackjack_three_busts", play(blackjack3_turn + "key s\nwait 20\nkey s\nwait 20\n"
                                   "key s\nwait 60\n")},
    // Two players: two cards turned, turned back, and the panel after Q
    // One player: a pair's empty places and the next card up; the table drawn again after the
    // options; Q after the first pair; all pairs found: GAME OVER, and the panel after the high
    // score's name
    {"matching_pair_found", play(matching_next)},
    {"matching_options_back", play(matching_next + "key o\nwait 3\nkey Esc\nwait 3\n")},
    {"matching_one_thanks", play(matching1 + matchfound(0, 1) + "key q\nwait 5\n")},
    {"matching_one_over", play(matching1 + matchfound(0, 26) + "wait 2\n")},
    {"matching_one_high_score", play(matching1_high)},
    {"matching_one_high_panel", play(matching1_high + "key Space\nwait 5\n")},
    // Two players: 13 pairs each, a tie; the first player takes all: the panel after the winner
    {"matching_two_tie", play(matching2_tie + "key Space\nwait 5\n")},
    {"matching_two_won", play(matching2 + matchfound(0, 26) + "key Space\nwait 400\n"
                              "key Space\nwait 5\n")},
    {"matching_two_shown", play(matching2 + "click 95 39\nwait 2\nclick 159 39\nwait 2\n")},
    {"matching_two_back", play(matching2 + "click 95 39\nwait 2\nclick 159 39\nwait 40\n")},
    {"matching_two_thanks", play(matching2 + "key q\nwait 5\n")},
    // One player: the eight of clubs taken onto the stack, then the trick called
    {"pickup52_taken",  play(pickup1 + "click 425 260\nwait 3\n")},
    {"pickup52_trick",  play(pickup1 + "click 425 260\nwait 3\nkey c\nwait 3\n")},
    // Two players: the table with both scores and the first player's frames; quit: a tie
    {"pickup52_two",    play(pickup2)},
    {"pickup52_two_over", play(pickup2 + "key Esc\nwait 5\n")},
    {"pickup52_two_tie", play(pickup2 + "key Esc\nwait 5\nkey Space\nwait 5\n")},
    {"winner",          play("key Enter\nkey a\nkey Space\nwait 400\n", "7", "endscreens",
                             "0 -1 -1 -1 1 0")},
    {"options_page1",   play(title + "key o\nwait 3\n")},
    {"options_page2",   play(title + "key o\nwait 3\nkey PgUp\nwait 3\n")},
    {"instructions_page1", play(title + "key i\nwait 2\nkey v\nwait 2\n")},
    {"scoreboard",      play(title + "key s\nwait 3\nkey 1\nwait 3\n")},
    {"scoreboard_menu", play(title + "key s\nwait 3\n")},
    {"statistics",      afterstatsgames("")},
    {"statistics_clear", afterstatsgames("key c\nwait 3\n")},
    {"scoreboard_blackjack", play(title + "key s\nwait 3\nkey 6\nwait 3\n")},
    {"saver_figures",   draw(saverfigures)},
    {"cards_small",     draw(smallcards)},
    {"cards_large1",    draw([] { largecards(0); })},
    {"cards_large2",    draw([] { largecards(1); })},
    {"card_backs",      draw(backs)},
};
// clang-format on

std::string colour(std::uint32_t c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%06X", unsigned(c & 0xFFFFFF));
    return s;
}

// "" when the pictures are the same; else the first differing pixel and how many differ, and
// the difference picture in `diff`.
std::string compare(const kwtest::Picture& want, const kwtest::Picture& got,
                    kwtest::Picture& diff) {
    if (want.width != got.width || want.height != got.height)
        return "the picture is " + std::to_string(got.width) + " x " + std::to_string(got.height) +
               ", expected " + std::to_string(want.width) + " x " + std::to_string(want.height);
    diff = want;
    long differ = 0;
    std::string first;
    for (int y = 0; y < want.height; y++)
        for (int x = 0; x < want.width; x++) {
            std::uint32_t w = want.at(x, y), g = got.at(x, y);
            std::uint32_t& d = diff.pixels[std::size_t(y) * want.width + x];
            if (w == g) {
                d = 0xFF000000u | (w & 0xFCFCFC) >> 2;
                continue;
            }
            d = 0xFFFF00FFu;
            if (differ++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + colour(g) +
                        ", expected " + colour(w);
        }
    if (differ == 0) return "";
    return std::to_string(differ) + " pixels differ; the first at " + first;
}

class Golden : public ::testing::TestWithParam<Screen> {};

} // namespace

TEST_P(Golden, LooksAsExpected) {
    const Screen& s = GetParam();
    const fs::path outdir = fs::path(KW_TEST_BIN) / "golden";
    fs::create_directories(outdir);
    const fs::path actual = outdir / (std::string(s.name) + ".png");
    const fs::path expected =
        fs::path(KW_SOURCE_DIR) / "tests" / "golden" / (std::string(s.name) + ".png");
    fs::remove(actual);
    fs::remove(outdir / (std::string(s.name) + "-diff.png"));
    std::string error = s.make(actual);
    ASSERT_EQ(error, "");

    const char* update = std::getenv("KW_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        fs::copy_file(actual, expected, fs::copy_options::overwrite_existing);
        std::cout << "rewrote " << expected << "\n";
        return;
    }
    kwtest::Picture want, got, diff;
    ASSERT_TRUE(kwtest::read_png(expected, want))
        << "no expected picture " << expected << " (make it with KW_UPDATE_GOLDEN=1)";
    ASSERT_TRUE(kwtest::read_png(actual, got)) << actual;
    std::string difference = compare(want, got, diff);
    if (!difference.empty() && diff.width > 0)
        kwtest::write_png(outdir / (std::string(s.name) + "-diff.png"), diff);
    EXPECT_EQ(difference, "") << "actual picture: " << actual.string() << "\ndifference: "
                              << (outdir / (std::string(s.name) + "-diff.png")).string();
}

INSTANTIATE_TEST_SUITE_P(Screens, Golden, ::testing::ValuesIn(screens),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::string(i.param.name);
                         });

// The comparison itself: one pixel off is found and named, and the same picture passes.
TEST(GoldenCompare, NamesTheFirstDifferingPixel) {
    kwtest::Picture a;
    a.width = 4, a.height = 3;
    a.pixels.assign(12, 0xFF00AA00u);
    kwtest::Picture b = a, diff;
    EXPECT_EQ(compare(a, b, diff), "");
    b.pixels[2 * 4 + 1] = 0xFFAA0000u;
    b.pixels[2 * 4 + 3] = 0xFFAA0000u;
    EXPECT_EQ(compare(a, b, diff),
              "2 pixels differ; the first at (1, 2) is #AA0000, expected #00AA00");
    EXPECT_EQ(diff.at(1, 2), 0xFFFF00FFu);
    EXPECT_EQ(diff.at(0, 0), 0xFF002A00u);
    b.height = 2;
    EXPECT_NE(compare(a, b, diff), "");
}

// The games' ends read back from the statistics file, then cleared from the screen (C, then N
// keeps them, C and Y clears them).
TEST(Statistics, ScriptedWinsAndLossesAreCounted) {
    kwtest::GameDir dir;
    dir.remove("kwcards.ini");
    playstatsgames(dir);
    const std::string counted = dir.read("statistics.dat");
    EXPECT_EQ(counted, "kwplay statistics 1\n"
                       "solitaire-betting-1 0 0 0 0 - -\n"
                       "solitaire-betting-3 0 0 0 0 - -\n"
                       "solitaire-scoring-1 1 0 1 1 4933 155\n"
                       "solitaire-scoring-3 0 0 0 0 - -\n"
                       "solitaire-noscoring-1 1 1 1 1 - -\n"
                       "solitaire-noscoring-3 0 0 0 0 - -\n"
                       "matching 1 1 0 1 26 -\n"
                       "thirtyone 1 2 0 1 98 -\n"
                       "blackjack 1 1 0 1 15 -\n");
    kwtest::run(dir, statsscreen + "key c\nwait 3\nkey n\nwait 3\nkey Space\nwait 3\n");
    EXPECT_EQ(dir.read("statistics.dat"), counted);
    kwtest::run(dir, statsscreen + "key c\nwait 3\nkey y\nwait 3\nkey Space\nwait 3\n");
    EXPECT_EQ(dir.read("statistics.dat").find(" 1 "), std::string::npos);
}
