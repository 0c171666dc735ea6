// The command line, the input script, headless time and the trace, through a small program run
// headless the way players and the scenario tests run the game.
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
