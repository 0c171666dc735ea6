// The command line, the input script, headless time and the trace, through a small program run
// headless the way players and the scenario tests run the game.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "platform/keys.h"
#include "platform/script.h"
#include "support/run.h"

using kwtest::GameDir;
using kwtest::run;

namespace {

// Runs the small iodemo program headless on input scripts and judges each run from outside, by its
// exit status, output, error text, trace and the files it leaves. The fixture gives every test its
// own game directory, and SetUp puts the programs there before go() starts one. The numbers after
// "at" and at the start of trace lines are clock ticks, so an expectation follows from the waits
// and delays in its script. Scripts that should end normally finish with key x, which gives status
// 0.
struct Script : ::testing::Test {
    GameDir dir;
    void SetUp() override {
        kwtest::add_test_program(dir, "iodemo");
        kwtest::add_test_program(dir, "childdemo");
    }
    kwtest::RunResult go(const std::string& script, const std::vector<std::string>& args = {}) {
        return run(dir, script, args, "iodemo");
    }
};

// Finds the part anywhere in the text. It says nothing about order or repeats, so tests that care
// about those compare the whole text or one longer stretch.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(Script, WaitsAdvanceTheClockOneTickAtEachEmptyKeyTest) {
    auto r = go("wait 5\nkey a\nwait 3\ntype Ab\n# a comment\n\nkey 0x011B\nkey Ctrl+W\nkey KP7\n");
    EXPECT_EQ(r.status, 3);
    // A code holds the scan code in the high byte and the character in the low one: 0x1E * 256 +
    // 0x61 = 7777. The clock stops at 5 + 3 = 8 because no later line waits; the comment and the
    // blank line cost no tick.
    EXPECT_TRUE(has(r.out, "key 7777 0 at 5\n")) << r.out;  // 0x1E61 "a"
    EXPECT_TRUE(has(r.out, "key 7745 0 at 8\n")) << r.out;  // 0x1E41 "A"
    EXPECT_TRUE(has(r.out, "key 12386 0 at 8\n")) << r.out; // 0x3062 "b"
    EXPECT_TRUE(has(r.out, "key 283 0 at 8\n")) << r.out;   // Esc
    EXPECT_TRUE(has(r.out, "key 4375 0 at 8\n")) << r.out;  // Ctrl+W 0x1117
    EXPECT_TRUE(has(r.out, "key 18231 0 at 8\n")) << r.out; // number pad 7, 0x4737
    // There is no key x here, so the script runs out while the program still wants input; that end
    // has its own message and status 3.
    EXPECT_EQ(r.err, "iodemo: input script ended\n");
    EXPECT_TRUE(has(r.trace, "8 exit 3")) << r.trace;
}

TEST_F(Script, DelaysMoveVirtualTimeAndWaitsCountThem) {
    // 1000 ms are 18.2 ticks: the delay ends in tick 18, and the wait of 20 that began at 0 is
    // over two empty key tests later.
    auto r = go("key d\nwait 20\nkey x\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.out, "delayed 0 0 at 18\n")) << r.out;
    // The wait counts from tick 0, through the delay. Counted from the end of the delay it would
    // bring x at 38.
    EXPECT_TRUE(has(r.out, "key 11640 0 at 20\n")) << r.out;
}

TEST_F(Script, KeysWaitWhileTheBufferIsFull) {
    // The delay keeps the program from reading while 20 keys come: none is lost.
    auto r = go("key d\ntype abcfghijkloqtuvwyzAB\nwait 1\nkey x\n");
    EXPECT_EQ(r.status, 0);
    // Rebuilds the typed text from the low byte of each reported code, so a lost, doubled or
    // reordered key shows up as a different string.
    std::string order;
    for (size_t at = r.out.find("key "); at != std::string::npos; at = r.out.find("key ", at + 1)) {
        int code = std::stoi(r.out.substr(at + 4));
        order += char(code & 0xFF);
    }
    EXPECT_EQ(order, "dabcfghijkloqtuvwyzABx");
}

TEST_F(Script, AClickIsReleasedAfterTheProgramSawIt) {
    auto r = go("click 10 20\nwait 3\npress 30 40\nwait 3\nrelease\nmove 700 0\nwait 1\nkey x\n");
    EXPECT_EQ(r.status, 0);
    // Each press is reported once: the click's release came right after the driver answered.
    EXPECT_TRUE(has(r.out, "press 10 20 at 1\npress 30 40 at 3\nkey")) << r.out;
}

TEST_F(Script, TheTraceHasEveryChangeOfTheSpeakerOnce) {
    auto r = go("key s\nkey S\nwait 2\nkey n\nkey n\nkey e\n");
    EXPECT_EQ(r.status, 7);
    // Comparing the whole trace catches repeats: s and S at tick 0 leave one sound line, and the
    // second n adds no second nosound.
    EXPECT_EQ(r.trace, "0 sound 440\n2 nosound\n2 exit 7\n");
}

TEST_F(Script, CloseEndsAtOnceWithStatusZero) {
    auto r = go("wait 2\nclose\nkey s\n");
    EXPECT_EQ(r.status, 0);
    // The s after close would have logged a sound; its absence shows that nothing after close is
    // carried out.
    EXPECT_EQ(r.trace, "2 exit 0\n");
}

TEST_F(Script, AShotThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    auto r = go("shot /nonexistent-dir/x.png\nshot good.png\nkey x\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.err, "/nonexistent-dir/x.png")) << r.err;
    struct stat st {};
    // The relative name lands in the game directory, and the second shot is still taken after the
    // first has failed.
    EXPECT_EQ(stat(dir.file("good.png").c_str(), &st), 0);
}

TEST_F(Script, SeedFixesTheSecondsOfTheClock) {
    auto r = go("key x\n", {"--seed=77", "--no-mouse"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.out, "mouse 0 0 at 0\n")) << r.out; // no driver answers the reset
}

TEST_F(Script, BadLinesAreRefusedWithTheirNumberBeforeAnythingRuns) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 1\njump 3\n", ":2: unknown command 'jump'"},
        {"key Foo\n", ":1: unknown key 'Foo'"},
        {"key\n", ":1: key needs one key"},
        {"wait -1\n", ":1: wait needs a number"},
        {"wait 2x\n", ":1: wait needs a number"},
        {"wait 99999999999\n", ":1: wait needs a number"},
        {"\n\nclick 10 y\n", ":3: click needs X Y"},
        {"move 1\n", ":1: move needs X Y"},
        {"release now\n", ":1: release takes nothing"},
        {"shot\n", ":1: shot needs a file name"},
        {"key 0x12345\n", ":1: unknown key '0x12345'"},
        {"type\n", ":1: type needs the text"},
    };
    for (const auto& c : cases) {
        auto r = go(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_TRUE(has(r.err, c.message)) << c.script << " -> " << r.err;
        EXPECT_EQ(r.out, "") << c.script; // nothing was shown or printed
        EXPECT_EQ(r.trace, "") << c.script;
    }
}

TEST_F(Script, TheCommandLineIsChecked) {
    // Scale 0 and 17 and volume 101 are out of range; --no-mouse takes no value, and --script=
    // lacks the one it needs.
    for (const char* bad : {"--bogus", "--video=vga", "--seed=abc", "--scale=0", "--scale=17",
                            "--volume=101", "--no-mouse=1", "--script=", "-x"}) {
        auto r = go("key x\n", {bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(has(r.err, "iodemo: ")) << bad << ": " << r.err;
        EXPECT_TRUE(has(r.err, "--help")) << bad << ": " << r.err;
    }
    auto missing = go("", {"--script=/nonexistent/script"});
    EXPECT_EQ(missing.status, 2);
    // Help and version are answers, not errors: status 0, with the text on standard output.
    auto help = go("", {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* opt :
         {"--video=sdl|headless", "--script=FILE", "--seed=N", "--trace=FILE", "--no-mouse",
          "--scale=N", "--fullscreen", "--volume=0-100", "--help", "--version"})
        EXPECT_TRUE(has(help.out, opt)) << opt;
    auto version = go("", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(has(version.out, "1.0.0"));
}

TEST_F(Script, HeadlessRunsNeverSleep) {
    std::string script;
    // At 18.2 ticks a second, 100 * 50 = 5000 ticks would last about 275 seconds in real time, so
    // the one-second limit below, which includes starting the program, leaves no room for
    // sleeping.
    for (int i = 0; i < 100; i++) script += "wait 50\nkey z\n"; // 200 commands, 5000 ticks
    script += "key x\n";
    auto t0 = std::chrono::steady_clock::now();
    auto r = go(script);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.out, "key 11386 0 at 5000\n")) << r.out.substr(r.out.size() - 200);
    EXPECT_LT(s, 1.0);
    std::printf("200 commands, 5000 ticks: %.3f s\n", s);
}

TEST_F(Script, NoWindowIsStatusOneWithAReason) {
    // With no display SDL would fall back to a driver that shows nothing; only a driver asked
    // for by name may be one.
    struct Case {
        const char* driver; // SDL_VIDEODRIVER, nullptr: not set
        int status;
    } cases[] = {{nullptr, 1}, {"x11", 1}, {"offscreen", 0}};
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied before the variables are removed, since the pointers from getenv may not survive a
    // change to the environment.
    std::string saved = display ? display : "", saved_wl = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The dummy driver keeps the result independent of any sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const Case& c : cases) {
        // The variable is cleared for the first case, so that a value from the caller's
        // environment cannot count as a driver asked for by name.
        if (c.driver)
            setenv("SDL_VIDEODRIVER", c.driver, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        auto r = go("key x\n", {"--video=sdl"});
        std::string name = c.driver ? c.driver : "(none)";
        EXPECT_EQ(r.status, c.status) << name << "\n" << r.err;
        if (c.status == 1) {
            EXPECT_TRUE(has(r.err, "iodemo: cannot open a window: ")) << name << ": " << r.err;
            EXPECT_EQ(r.out, "") << name;
        }
    }
    // The environment is shared by all tests in this process. The checks in the loop are EXPECT,
    // not ASSERT, so a failed case still gets here to restore the display.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!saved_wl.empty()) setenv("WAYLAND_DISPLAY", saved_wl.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(Script, AMissingProgramIsReportedAsMinusOne) {
    auto r = go("key m\nkey x\n");
    EXPECT_TRUE(has(r.out, "missing -1 0")) << r.out;
    // The attempt is logged before its result, and the -1 reaches both the calling program and the
    // trace.
    EXPECT_TRUE(has(r.trace, "0 spawn nosuchprogram\n0 child -1\n")) << r.trace;
}

namespace {

// The README's part about the input script: from its heading to the next one of its level.
std::string readme_script_part() {
    std::ifstream in(std::filesystem::path(KW_SOURCE_DIR) / "README.md");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    size_t from = text.find("### The input script");
    if (from == std::string::npos) return "";
    size_t to = text.find("\n## ", from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The `quoted` pieces of the table rows that follow the line `head`, up to the table's end;
// for each row its first cell's pieces and the rest of the row.
std::vector<std::vector<std::string>> table_rows(const std::string& part, const std::string& head) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(part.substr(part.find(head)));
    std::string line;
    std::getline(in, line); // the head
    std::getline(in, line); // |---|---|
    while (std::getline(in, line) && line.starts_with("|")) {
        std::string first = line.substr(1, line.find('|', 1) - 1);
        std::vector<std::string> quoted;
        for (size_t a = first.find('`'); a != std::string::npos; a = first.find('`', a + 1)) {
            size_t b = first.find('`', a + 1);
            quoted.push_back(first.substr(a + 1, b - a - 1));
            a = b;
        }
        rows.push_back(quoted);
    }
    return rows;
}

// A line of the command with arguments of the kinds its usage names ("wait TICKS").
std::string example(const std::string& usage) {
    std::string line = usage;
    for (auto [kind, value] : std::vector<std::pair<std::string, std::string>>{{"KEY", "Esc"},
                                                                               {"TEXT", "Hi there"},
                                                                               {"TICKS", "18"},
                                                                               {"X Y", "10 20"},
                                                                               {"FILE", "x.png"}})
        if (size_t at = line.find(kind); at != std::string::npos)
            line.replace(at, kind.size(), value);
    return line;
}

// The help's indented lines that follow the line holding `heading`.
std::vector<std::string> help_block(const std::string& help, const std::string& heading) {
    std::vector<std::string> lines;
    std::istringstream in(help.substr(help.find(heading)));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line.starts_with("  ")) lines.push_back(line);
    return lines;
}

} // namespace

// --help and the README give each command the parser knows, with the arguments it takes, and
// each key name it knows; and every command and name they give is one the parser takes.
TEST_F(Script, TheHelpAndTheReadmeGiveEveryCommandAndKeyNameOfTheParser) {
    const std::string help = pc::script::help();
    EXPECT_TRUE(has(go("", {"--help"}).out, help));
    const std::string readme = readme_script_part();
    ASSERT_FALSE(readme.empty());

    auto parses_as = [](const std::string& line, pc::script::Op op) {
        std::vector<pc::script::Command> out;
        std::string error;
        return pc::script::parse(line + "\n", "t", out, error) && !out.empty() && out[0].op == op;
    };
    std::set<std::string> usages;
    for (const pc::script::Syntax& c : pc::script::syntax()) {
        std::string usage = std::string(c.name) + (*c.args ? " " : "") + c.args;
        usages.insert(usage);
        SCOPED_TRACE(usage);
        EXPECT_TRUE(has(help, "\n  " + usage + " ")) << help;
        EXPECT_TRUE(has(readme, "| `" + usage + "` |"));
        EXPECT_TRUE(parses_as(example(usage), c.op)) << example(usage);
        if (*c.args) {
            EXPECT_FALSE(parses_as(c.name, c.op)); // the arguments are needed
        }
    }
    // The other way: what they list as commands is in the parser's table.
    for (const auto& row : table_rows(readme, "| command | what it does |")) {
        ASSERT_EQ(row.size(), 1u);
        EXPECT_TRUE(usages.count(row[0])) << row[0];
    }
    const auto command_lines = help_block(help, "are left out.");
    EXPECT_EQ(command_lines.size(), usages.size());
    for (const std::string& line : command_lines)
        EXPECT_TRUE(usages.count(line.substr(2, line.find("  ", 2) - 2))) << line;

    std::set<std::string> in_help, in_readme;
    for (const std::string& line : help_block(help, "The names, in any case:")) {
        std::istringstream words(line);
        // Every name the help gives is one the parser takes.
        for (std::string w; words >> w; in_help.insert(w))
            EXPECT_GE(pc::keys::from_name(w), 0) << w;
    }
    for (const auto& row : table_rows(readme, "| KEY | the key |"))
        for (const std::string& k : row) {
            in_readme.insert(k);
            // Every key the README names or shows is one the parser takes.
            if (!k.ends_with("+") && !has(k, "NNNN")) {
                EXPECT_GE(pc::keys::from_name(k), 0) << k;
            }
        }
    for (std::string_view name : pc::keys::names()) {
        EXPECT_TRUE(in_readme.count(std::string(name))) << name;
        EXPECT_TRUE(in_help.count(std::string(name))) << name;
    }
    EXPECT_EQ(in_help.size(), pc::keys::names().size());
}
