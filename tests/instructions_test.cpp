// The instructions: how "instruct.tex" is cut into page lines, the pager's pages, keys and
// clicks, the print-or-view prompt and the printer notice, in process and as whole headless runs.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "instructions/instructions.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "support/run.h"
#include "support/screen_suite.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

const int white = 15;
const int pagebottom = 400; // the page's nineteen lines end above here, the exit icon below

std::string numbered(int lines) {
    std::string text;
    for (int i = 1; i <= lines; i++) text += "Line " + std::to_string(i) + " of the text\n";
    return text;
}

// What the pager showed when it waited for input.
struct Seen {
    int tp;
    bool redrawn; // the page was filled white and written again since the last wait
    bool left, right, exit;
    std::vector<std::uint8_t> page; // pixels of (0, 0)-(639, pagebottom)
};

bool inkin(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (pc::get_pixel(x, y) != white) return true;
    return false;
}

int pixels(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) n += pc::get_pixel(x, y) == c;
    return n;
}

// Runs the instructions in process on a copy of the game directory. Each input is given when
// the program waits (a key test or mouse poll of a new clock tick); what the screen shows
// then is noted first.
class Instructions : public kwtest::ScreenSuite {
  protected:
    std::deque<std::function<void()>> inputs;
    std::vector<Seen> seen;
    std::int32_t acted = -1;
    int holding = 0; // polls until the held button goes up
    int mx = 0, my = 0;

    void SetUp() override {
        pc::set_poll_hook(nullptr);
        while (pc::key_waiting()) pc::read_key();
        pc::set_mouse(0, 0, false);
        mouseon = 0;
        screencolor = 2;
        std::memset(strings, 'x', sizeof strings); // nothing may survive from another visit
        pc::set_poll_hook([this] { poll(); });
    }
    void TearDown() override { pc::set_poll_hook(nullptr); }

    void poll() {
        if (holding > 0 && --holding == 0) pc::set_mouse(mx, my, false);
        if (pc::ticks() == acted) return;
        acted = pc::ticks();
        if (inputs.empty()) throw std::runtime_error("still waiting for input");
        look();
        auto give = inputs.front();
        inputs.pop_front();
        give();
    }
    void look() {
        Seen s;
        s.tp = tp;
        s.redrawn = pc::get_pixel(0, 0) == white;
        s.left = inkin(12, 445, 45, 465);
        s.right = inkin(595, 445, 625, 465);
        s.exit = inkin(300, 410, 330, 430);
        for (int y = 0; y <= pagebottom; y++)
            for (int x = 0; x < 640; x++) s.page.push_back(std::uint8_t(pc::get_pixel(x, y)));
        s.page[0] = white;
        pc::put_pixel(0, 0, 4); // gone when the page is drawn again
        seen.push_back(std::move(s));
    }

    void keys(std::initializer_list<int> codes) {
        for (int k : codes) inputs.push_back([k] { pc::push_key(k); });
    }
    // Mouse mode as the start-up sets it, with the mouse switch on.
    static void mousemode() {
        data[5] = 1;
        mouse();
        ASSERT_EQ(mouseon, 1);
    }
    // The left button goes down at (x, y) and comes up `polls` polls later.
    void click(int x, int y, int polls = 2) {
        inputs.push_back([this, x, y, polls] {
            mx = x;
            my = y;
            holding = polls;
            pc::set_mouse(x, y, true);
        });
    }
    // The pager as the prompt calls it: the screen white, triplex font at size 2, black.
    static void pager() {
        pc::set_fill_color(white);
        pc::bar(0, 0, 639, 479);
        pc::set_text_style(pc::triplex_font, 2);
        pc::set_color(0);
        doinstructs();
    }
    void run(void (*screen)()) {
        EXPECT_NO_THROW(screen());
        EXPECT_TRUE(inputs.empty()) << inputs.size() << " inputs left";
    }

    // The page as it should look: `lines` written at (45, 15 + 20 i) on white.
    static void expectpage(const Seen& s, const std::vector<std::string>& lines) {
        pc::set_fill_color(white);
        pc::bar(0, 0, 639, 479);
        pc::set_text_style(pc::triplex_font, 2);
        pc::set_color(0);
        for (size_t i = 0; i < lines.size(); i++)
            pc::out_text_xy(45, 15 + 20 * int(i), lines[i].c_str());
        int wrong = 0;
        for (int y = 0; y <= pagebottom; y++)
            for (int x = 0; x < 640; x++) wrong += s.page[y * 640 + x] != pc::get_pixel(x, y);
        EXPECT_EQ(wrong, 0) << "page at tp " << s.tp << " starting " << lines[0];
        if (wrong) { // the page as seen, to look at
            for (int y = 0; y <= pagebottom; y++)
                for (int x = 0; x < 640; x++) pc::put_pixel(x, y, s.page[y * 640 + x]);
            std::string name = "/tmp/instructions-wrong-" + std::to_string(s.tp) + ".png";
            pc::save_png(name.c_str());
        }
    }
    static std::vector<std::string> filelines(int first, int last) {
        std::vector<std::string> v;
        for (int i = first; i <= last; i++)
            v.push_back("Line " + std::to_string(i) + " of the text");
        return v;
    }
};

} // namespace

TEST_F(Instructions, TheFileIsCutIntoEntriesOfAtMost53Characters) {
    const std::string a53(53, 'a'), b7 = "BCDEFGH", c53(53, 'c');
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> entries;
    } cases[] = {
        {"short lines and an empty one", "one\n\nthree\n", {"one", "", "three"}},
        {"no line break at the end", "one\ntwo", {"one", "two"}},
        {"exactly 53 characters leave no empty entry", a53 + "\nnext\n", {a53, "next"}},
        {"60 characters go on in the next entry", a53 + b7 + "\nnext\n", {a53, b7, "next"}},
        {"106 characters fill two entries", a53 + c53 + "\nnext\n", {a53, c53, "next"}},
        {"DOS line ends", "one\r\n" + a53 + "\r\ntwo\r\n", {"one", a53, "two"}},
        {"bytes the font lacks are blanks",
         "a\tb\x01"
         "c\xff"
         "d\re\n",
         {"a b c d e"}},
        {"an empty file", "", {}},
    };
    for (const auto& c : cases) {
        dir->write("instruct.tex", c.file);
        ASSERT_EQ(readinstructs(), int(c.entries.size())) << c.what;
        for (size_t i = 0; i < c.entries.size(); i++) EXPECT_EQ(strings[i], c.entries[i]) << c.what;
        EXPECT_EQ(strings[c.entries.size()][0], 0) << c.what;
    }

    dir->write("instruct.tex", numbered(400));
    EXPECT_EQ(readinstructs(), maxinstructs);
    EXPECT_STREQ(strings[maxinstructs - 1], "Line 380 of the text");
    dir->remove("instruct.tex");
    EXPECT_EQ(readinstructs(), -1);
}

TEST_F(Instructions, SevenPagesTurnedByTheArrowKeysAndLeftByQ) {
    dir->write("instruct.tex", numbered(133));
    keys({pc::key::left, pc::key::right});
    for (int i = 0; i < 6; i++) keys({pc::key::right});
    keys({'x', pc::key::up, pc::key::enter, pc::key::pgdn, pc::key::left, 'q'});
    run(pager);
    ASSERT_EQ(seen.size(), 14u);
    const int tps[14] = {0, 0, 19, 38, 57, 76, 95, 114, 114, 114, 114, 114, 114, 95};
    const bool redrawn[14] = {1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 14; i++) {
        EXPECT_EQ(seen[i].tp, tps[i]) << "wait " << i;
        EXPECT_EQ(seen[i].redrawn, redrawn[i]) << "wait " << i;
        EXPECT_EQ(seen[i].left, tps[i] > 0) << "wait " << i;
        EXPECT_EQ(seen[i].right, tps[i] < 114) << "wait " << i;
        EXPECT_TRUE(seen[i].exit) << "wait " << i;
    }
    expectpage(seen[0], filelines(1, 19));
    expectpage(seen[2], filelines(20, 38));
    expectpage(seen[7], filelines(115, 133));
}

// A longer text gets the pages it needs, and no empty page after its last line.
TEST_F(Instructions, ALongTextHasAsManyPagesAsItNeeds) {
    for (int lines : {134, 200, 380}) {
        dir->write("instruct.tex", numbered(lines));
        seen.clear();
        for (int i = 0; i < 25; i++) keys({pc::key::right});
        keys({pc::key::esc});
        run(pager);
        const int last = (lines - 1) / 19 * 19;
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().tp, last) << lines;
        EXPECT_FALSE(seen.back().right) << lines;
        expectpage(seen.back(), filelines(last + 1, lines));
    }
}

TEST_F(Instructions, EscHomeQAndShiftQLeaveAtOnce) {
    dir->write("instruct.tex", numbered(30));
    for (int k : {pc::key::esc, pc::key::home, int('q'), int('Q')}) {
        seen.clear();
        keys({pc::key::right, k});
        run(pager);
        EXPECT_EQ(seen.size(), 2u) << k;
    }
}

TEST_F(Instructions, AShortFileLeavesBlankLinesAndEmptyPagesThatCanStillBeReached) {
    dir->write("instruct.tex", numbered(10));
    for (int i = 0; i < 6; i++) keys({pc::key::right});
    keys({pc::key::esc});
    run(pager);
    ASSERT_EQ(seen.size(), 7u);
    expectpage(seen[0], filelines(1, 10));
    for (int i = 1; i < 7; i++) {
        EXPECT_EQ(seen[i].tp, 19 * i);
        expectpage(seen[i], {""});
    }
    EXPECT_FALSE(seen[6].right);
}

TEST_F(Instructions, ClicksOnTheArrowsAndTheExitIcon) {
    dir->write("instruct.tex", numbered(140));
    mousemode();
    click(20, 450);      // the left arrow's place on page 1: nothing
    click(300, 200);     // on the text: nothing
    click(600, 450);     // right
    click(600, 450, 12); // held for many polls: still one page
    click(20, 450);      // left
    click(310, 420);     // the exit icon
    run(pager);
    ASSERT_EQ(seen.size(), 6u);
    const int tps[6] = {0, 0, 0, 19, 38, 19};
    const bool redrawn[6] = {1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(seen[i].tp, tps[i]) << "wait " << i;
        EXPECT_EQ(seen[i].redrawn, redrawn[i]) << "wait " << i;
    }
    pc::set_mouse(0, 0, false);
}

TEST_F(Instructions, ThePromptTakesOnlyPOrVByKeyOrClick) {
    dir->write("instruct.tex", numbered(30));
    setenv("KWCARDS_LP", (fs::path(KW_TEST_BIN) / "fakelp").c_str(), 1);
    // The prompt over a screen of colour 3: only its black band changes.
    pc::set_fill_color(3);
    pc::bar(0, 0, 639, 479);
    inputs.push_back([] {
        EXPECT_EQ(pixels(50, 380, 575, 479, 0) + pixels(50, 380, 575, 479, 12), 526 * 100);
        EXPECT_GT(pixels(150, 380, 470, 425, 12), 300);
        EXPECT_EQ(pc::get_pixel(49, 400), 3);
        EXPECT_EQ(pc::get_pixel(576, 400), 3);
        EXPECT_EQ(pc::get_pixel(300, 379), 3);
        pc::push_key(pc::key::esc);
    });
    keys({'x', 'v', pc::key::esc});
    run(instructions);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[3].redrawn);
    expectpage(seen[3], filelines(1, 19));

    // A click on "(P)rint file" opens the printer notice; Esc there prints nothing.
    seen.clear();
    mousemode();
    click(400, 440); // below both words
    click(200, 400);
    inputs.push_back([] {
        EXPECT_GT(pixels(20, 30, 420, 90, 0), 500);
        EXPECT_EQ(pixels(0, 100, 639, 479, white), 640 * 380);
        pc::push_key('v'); // not an answer at the notice
    });
    keys({pc::key::esc});
    run(instructions);
    EXPECT_FALSE(fs::exists("printed.log"));

    // A click on "(V)iew?" opens the pager.
    seen.clear();
    click(400, 400);
    keys({'q'});
    run(instructions);
    ASSERT_EQ(seen.size(), 2u);
    expectpage(seen[1], filelines(1, 19));
    unsetenv("KWCARDS_LP");
    pc::set_mouse(0, 0, false);
}

namespace {

struct Written {
    int x, y;
    std::string text;
    int colour;
};

// Rows y1 to y2 of the screen show exactly `lines` on white, in the current text style.
bool shows(int y1, int y2, const std::vector<Written>& lines) {
    std::vector<int> was;
    for (int y = y1; y <= y2; y++)
        for (int x = 0; x < 640; x++) was.push_back(pc::get_pixel(x, y));
    const int colour = pc::get_color();
    pc::set_fill_color(white);
    pc::bar(0, y1, 639, y2);
    for (const Written& w : lines) {
        pc::set_color(w.colour);
        pc::out_text_xy(w.x, w.y, w.text.c_str());
    }
    int wrong = 0;
    size_t i = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = 0; x < 640; x++, i++) {
            wrong += pc::get_pixel(x, y) != was[i];
            pc::put_pixel(x, y, was[i]);
        }
    pc::set_color(colour);
    return wrong == 0;
}

// Waits (in real time) until the print command has ended.
void waitforprint() {
    for (int i = 0; i < 20000 && pc::printing(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// The printer notice names the file and the command that prints it, and says how the print
// ended: sent, failed or not found; then a key goes back.
TEST_F(Instructions, ThePrinterNoticeNamesTheCommandAndSaysHowThePrintEnded) {
    const std::string fakelp = (fs::path(KW_TEST_BIN) / "fakelp").string();
    struct Case {
        const char* lp; // KWCARDS_LP, unset when null
        const char* named;
        std::vector<Written> told; // what the notice says of the print's end; none: left with Esc
    } cases[] = {
        {nullptr, "lp", {}},
        {fakelp.c_str(), "fakelp", {{20, 110, "readme.doc was sent to fakelp.", 0}}},
        {"false",
         "false",
         {{20, 110, "Unable to print:", 4}, {20, 130, "false did not print the file.", 4}}},
        {"/nonexistent/lpr -P desk",
         "lpr",
         {{20, 110, "Unable to print:", 4}, {20, 130, "lpr was not found.", 4}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.named);
        if (c.lp)
            setenv("KWCARDS_LP", c.lp, 1);
        else
            unsetenv("KWCARDS_LP");
        fs::remove("printed.log");
        keys({'P'});
        inputs.push_back([&c] {
            EXPECT_TRUE(shows(1, 100, // (0, 0) is the fixture's mark
                              {{20, 30, "Please have printer turned on and online,", 0},
                               {20, 50, "then press 'P' to start printing. Prints", 0},
                               {20, 70, std::string("readme.doc with ") + c.named + ".", 0}}));
            pc::push_key(c.told.empty() ? pc::key::esc : 'p');
        });
        if (!c.told.empty()) {
            c.told.push_back({20, 170, "Hit any key.", 0});
            inputs.push_back(waitforprint);
            inputs.push_back([&c] {
                EXPECT_TRUE(shows(100, 200, c.told));
                pc::push_key(pc::key::space);
            });
        }
        run(instructions);
        EXPECT_EQ(fs::exists("printed.log"), c.told.size() == 2);
        EXPECT_TRUE(shows(100, 479, {})); // said until the key came
    }
    unsetenv("KWCARDS_LP");
}

// The game goes on while the print runs: the notice says that it prints, Esc stops it and any
// other key goes back, leaving it printing; a later visit of the notice shows it still printing.
// Its end is said at once on the notice, else at the next visit of the pager or of the notice.
TEST_F(Instructions, TheGameGoesOnWhileThePrintRuns) {
    // A print command that prints once the test lets it.
    dir->write("gatelp",
               "#!/bin/sh\nwhile [ ! -e go ]; do sleep 0.01; done\necho \"$1\" >> printed.log\n");
    fs::permissions(dir->file("gatelp"), fs::perms::owner_all);
    setenv("KWCARDS_LP", dir->file("gatelp").c_str(), 1);
    dir->write("instruct.tex", numbered(30));
    fs::remove("printed.log");
    fs::remove("go");
    const std::vector<Written> printing = {{20, 110, "Printing...  Esc stops it; any other key", 0},
                                           {20, 130, "goes on with the game while it prints.", 0}},
                               sent = {{20, 110, "readme.doc was sent to gatelp.", 0},
                                       {20, 170, "Hit any key.", 0}},
                               stopped = {{20, 110, "Unable to print:", 4},
                                          {20, 130, "stopped with Esc.", 4},
                                          {20, 170, "Hit any key.", 0}};
    auto expect = [this](const std::vector<Written>& lines, int key) {
        inputs.push_back([lines, key] {
            EXPECT_TRUE(shows(100, 200, lines));
            if (key) pc::push_key(key);
        });
    };
    auto opengate = [this] {
        inputs.push_back([] {
            std::ofstream("go").flush();
            waitforprint();
        });
    };

    // Printed while the notice is shown: said at once.
    keys({'P', 'p'});
    expect(printing, 0);
    opengate();
    expect(sent, pc::key::space);
    run(instructions);
    EXPECT_EQ(dir->read("printed.log"), "readme.doc\n");

    // Left printing with a key; the next visit shows it printing, without a 'P', and Esc there
    // stops it.
    fs::remove("go");
    keys({'P', 'p'});
    expect(printing, 'x');
    run(instructions);
    EXPECT_TRUE(pc::printing());
    keys({'P'});
    expect(printing, pc::key::esc);
    expect(stopped, pc::key::space);
    run(instructions);
    EXPECT_FALSE(pc::printing());

    // Printed while the player pages: the pager says it over a white page at its next wait,
    // then shows the page again.
    fs::remove("go");
    keys({'P', 'p', 'x'});
    run(instructions);
    seen.clear();
    keys({'V'});
    opengate();
    expect(sent, pc::key::space);
    keys({'q'});
    run(instructions);
    ASSERT_EQ(seen.size(), 4u);
    expectpage(seen[3], filelines(1, 19));

    // Printed after the player left: said at the next visit of the notice, which then waits
    // for its 'P' again.
    fs::remove("go");
    keys({'P', 'p', 'x'});
    run(instructions);
    std::ofstream("go").flush();
    waitforprint();
    keys({'P'});
    expect(sent, pc::key::space);
    expect({}, pc::key::esc);
    run(instructions);
    EXPECT_EQ(dir->read("printed.log"), "readme.doc\nreadme.doc\nreadme.doc\n");
    EXPECT_EQ(pc::print_result(), pc::print_none); // each end is said once
    unsetenv("KWCARDS_LP");
}

TEST_F(Instructions, WithoutTheFileTheScreenTurnsWhiteAndTheViewerReturns) {
    dir->remove("instruct.tex");
    keys({'V'});
    run(instructions);
    EXPECT_EQ(pixels(0, 0, 639, 479, white), 640 * 480);
}

namespace {

const std::string toprompt = "key Space\nwait 3\nkey i\nwait 2\n";
const std::string quit = "wait 3\nkey q\nwait 2\nkey Space\n";

} // namespace

TEST(InstructionsRun, PrintingAtTheNoticeWithPOrNotWithEsc) {
    const struct {
        const char* keys;
        bool printed;
    } cases[] = {
        // The notice says that the file was sent once the command ends (a second or two of
        // real time at most, as headless time waits for it), and then waits for a key.
        {"key p\nwait 2\nkey x\nkey V\nkey P\nwait 1000\nkey Space\n", true},
        {"key Esc\nkey P\nwait 2\nkey p\nwait 1000\nkey Space\n", true},
        {"key P\nwait 2\nkey Esc\n", false},
    };
    for (const auto& c : cases) {
        kwtest::GameDir dir;
        kwtest::add_test_program(dir, "fakelp");
        setenv("KWCARDS_LP", dir.file("fakelp").c_str(), 1);
        auto r = kwtest::run(dir, toprompt + "shot prompt.png\n" + c.keys + quit);
        unsetenv("KWCARDS_LP");
        EXPECT_EQ(r.status, 0) << c.keys << r.err;
        EXPECT_EQ(dir.read("printed.log"), c.printed ? "readme.doc\n" : "") << c.keys;
        EXPECT_EQ(kwtest::trace_lines(r.trace, "print readme.doc").size(), c.printed ? 1u : 0u)
            << c.keys;
        EXPECT_EQ(kwtest::trace_lines(r.trace, "print end 0").size(), c.printed ? 1u : 0u)
            << c.keys;
        kwtest::keep_shot(dir, "prompt.png", "instructions-prompt.png");
    }
    kwtest::GameDir dir;
    auto r = kwtest::run(dir, toprompt + "key p\nwait 2\nshot notice.png\nkey Esc\n" + quit);
    EXPECT_EQ(r.status, 0) << r.err;
    kwtest::keep_shot(dir, "notice.png", "instructions-notice.png");
}

TEST(InstructionsRun, AllSevenPagesAndTheSamePageAfterTheSaver) {
    kwtest::GameDir dir;
    std::string script = toprompt + "key v\nwait 2\nshot page1.png\n";
    for (int p = 2; p <= 7; p++)
        script += "key Right\nwait 2\nshot page" + std::to_string(p) + ".png\n";
    script += "key Left\nwait 2\nwait 2450\nkey x\nwait 3\nshot aftersaver.png\nkey Esc\n" + quit;
    auto r = kwtest::run(dir, script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn source4.dat").size(), 1u);
    std::vector<std::string> shots;
    for (int p = 1; p <= 7; p++) {
        shots.push_back(dir.read("page" + std::to_string(p) + ".png"));
        ASSERT_FALSE(shots.back().empty()) << p;
        if (p > 1) {
            EXPECT_NE(shots[p - 1], shots[p - 2]) << "page " << p;
        }
        const std::string page = "page" + std::to_string(p) + ".png";
        kwtest::keep_shot(dir, page, "instructions-" + page);
    }
    EXPECT_EQ(dir.read("aftersaver.png"), shots[5]); // page 6, drawn again as it was
}
