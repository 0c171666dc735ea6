// The PC's disk, printing, random numbers and text console.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/fonts/fonts.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/present.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory that is the current directory while the test runs.
struct Disk : ::testing::Test {
    fs::path old, dir;
    void SetUp() override {
        pc::start_for_test();
        old = fs::current_path();
        // mkdtemp replaces the X's inside tmpl itself, so dir can be set only after the call
        // succeeds.
        std::string tmpl = (fs::temp_directory_path() / "kwdisk-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
        fs::current_path(dir);
    }
    void TearDown() override {
        // Step out of the directory before deleting it, and give back the owner's rights first: a
        // test may have removed write permission, without which the entries inside cannot be
        // deleted.
        fs::current_path(old);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
        // The environment belongs to the whole process, so a value left set would reach the tests
        // that follow.
        unsetenv("KWCARDS_FREE_BYTES");
        unsetenv("KWCARDS_LP");
    }
    void touch(const std::string& name, const std::string& text = "x") {
        std::ofstream(dir / name) << text;
    }
};

} // namespace

TEST_F(Disk, FileSearchTakesDosPatterns) {
    for (const char* f : {"source0.dat", "SOURCE1.DAT", "source12.dat", "sourcex.txt", "data1.cgs"})
        touch(f);
    fs::create_directory(dir / "source9.dat"); // directories are not files
    // Case is ignored, so SOURCE1.DAT counts along with source0.dat and source12.dat; the
    // directory source9.dat would have made it four.
    EXPECT_EQ(pc::count_matches(".", "source*.dat"), 3);
    // A question mark stands for exactly one character, which drops source12.dat.
    EXPECT_EQ(pc::count_matches(dir.string(), "source?.dat"), 2);
    EXPECT_EQ(pc::count_matches(".", "*.*"), 5);
    EXPECT_EQ(pc::count_matches(".", "data1.cgs"), 1);
    EXPECT_EQ(pc::count_matches(".", "nothing*"), 0);
    EXPECT_EQ(pc::count_matches("/nonexistent", "*"), 0);
}

TEST_F(Disk, DirectoriesAndCopies) {
    EXPECT_EQ(pc::make_dir("kw"), 0);
    EXPECT_EQ(pc::make_dir("kw"), 0); // already there
    EXPECT_TRUE(pc::dir_exists("kw"));
    EXPECT_NE(pc::make_dir("no/such/parent"), 0);
    EXPECT_EQ(pc::make_path("no/such/parent"), 0); // makes the parents too
    EXPECT_EQ(pc::make_path("no/such/parent"), 0);
    EXPECT_TRUE(pc::dir_exists("no/such/parent"));
    touch("plain", "x");
    EXPECT_NE(pc::make_path("plain/sub"), 0); // a file where a parent should be
    touch("a.txt", "hello");
    EXPECT_EQ(pc::copy_file("a.txt", "kw/b.txt"), 0);
    touch("c.txt", "other");
    EXPECT_EQ(pc::copy_file("c.txt", "kw/b.txt"), 0); // overwrites
    std::ifstream in(dir / "kw/b.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "other");
    EXPECT_NE(pc::copy_file("missing.txt", "kw/d.txt"), 0);
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(pc::file_exists("kw/d.txt"));
    // Relative names now resolve inside kw, so the copy made above is found as plain b.txt.
    EXPECT_EQ(pc::change_dir("kw"), 0);
    EXPECT_TRUE(pc::file_exists("b.txt"));
    EXPECT_EQ(pc::current_dir(), (dir / "kw").string());
    EXPECT_NE(pc::change_dir("nowhere"), 0);
}

TEST_F(Disk, DriveAndFreeSpace) {
    EXPECT_EQ(pc::current_drive(), 2);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(pc::current_drive(), 0); // a place the player cannot write to is the floppy
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_GT(pc::free_bytes("."), 0);
    // A path that does not exist yet still gets a figure, so space can be checked before the
    // directory is made.
    EXPECT_GT(pc::free_bytes((dir / "not/yet/made").string()), 0);
    // The variable takes precedence over the disk's real free space.
    setenv("KWCARDS_FREE_BYTES", "12345", 1);
    EXPECT_EQ(pc::free_bytes("."), 12345);
}

// Starts a print and waits for its end.
static int print_and_wait(const char* name) {
    const int r = pc::print_start(name);
    if (r != pc::print_running) return r;
    while (pc::printing()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return pc::print_result();
}

TEST_F(Disk, PrintingRunsTheCommandDirectlyWithTheFileLast) {
    touch("readme.doc", "text");
    // The file name is one argument whatever it holds: no shell ever sees it.
    touch("a;b.doc", "text");
    setenv("KWCARDS_LP", "cp --target-directory=out", 1);
    fs::create_directory(dir / "out");
    EXPECT_EQ(print_and_wait("readme.doc"), pc::print_done);
    EXPECT_EQ(print_and_wait("a;b.doc"), pc::print_done);
    EXPECT_TRUE(fs::exists(dir / "out/readme.doc"));
    EXPECT_TRUE(fs::exists(dir / "out/a;b.doc"));
    setenv("KWCARDS_LP", "false", 1);
    EXPECT_EQ(print_and_wait("readme.doc"), pc::print_failed);
    setenv("KWCARDS_LP", "/nonexistent/lp", 1);
    EXPECT_EQ(print_and_wait("readme.doc"), pc::print_missing);
}

TEST(Random, FifteenBitsAndRepeatableFromASeed) {
    pc::start_for_test();
    pc::seed_random(42);
    std::vector<int> a;
    std::set<int> seen;
    for (int i = 0; i < 5000; i++) {
        int v = pc::next_random();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        a.push_back(v);
        seen.insert(v);
    }
    // Even 5000 evenly spread draws from 32768 values repeat some, leaving about 4640 distinct, so
    // the limit sits below that.
    EXPECT_GT(seen.size(), 4000u); // spread, not a short cycle
    pc::seed_random(42);
    for (int v : a) ASSERT_EQ(pc::next_random(), v);
    pc::seed_random(43);
    EXPECT_NE(pc::next_random(), a[0]);
    // --seed replaces every seed and the seconds of the clock.
    pc::machine().has_seed = 1;
    pc::machine().seed = 42;
    // With has_seed set the 999 is ignored, and the sequence starts again as it did for 42.
    pc::seed_random(999);
    EXPECT_EQ(pc::next_random(), a[0]);
    EXPECT_EQ(pc::seconds(), 42);
}

TEST(Console, PrintsIntoTheTextScreenAndToStandardOutput) {
    pc::start_for_test();
    testing::internal::CaptureStdout();
    pc::con_print("Loading data.  One moment please...");
    // The screen expands the tab to the next multiple of eight, so x lands in column 8, while
    // standard output receives the tab character itself.
    pc::con_printf("\n%d\t%s\n", 7, "x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading data.  One moment please...\n7\tx\n");
    const pc::Machine& m = pc::machine();
    EXPECT_EQ(std::string(m.console[0], 35), "Loading data.  One moment please...");
    EXPECT_EQ(m.console[1][0], '7');
    EXPECT_EQ(m.console[1][8], 'x');
    testing::internal::CaptureStdout();
    for (int i = 0; i < 30; i++) pc::con_printf("line %d\n", i);
    pc::con_print(std::string(85, 'z').c_str()); // wraps at 80
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(m.console[22], 7), "line 29"); // scrolled up
    EXPECT_EQ(m.console[23][79], 'z');
    // The blank after the five z's shows that a row scrolled into view starts out cleared.
    EXPECT_EQ(std::string(m.console[24], 6), "zzzzz ");
    // As shown (the window, a screenshot): each cell in the 8 x 16 font, 40 pixels down.
    std::vector<std::uint32_t> px(640 * 480);
    pc::screen_to_rgb32(m, px.data());
    const std::uint8_t* z = pc::fonts::vga8x16['z'];
    int wrong = 0;
    // Checks the z in row 24, column 1: its cell starts at x = 8 and y = 40 + 24 * 16 = 424. The
    // high bit of each font byte is the leftmost pixel; set bits show light grey, the rest black.
    for (int y = 0; y < 16; y++)
        for (int b = 0; b < 8; b++)
            if (px[size_t(40 + 24 * 16 + y) * 640 + 8 + b] !=
                ((z[y] & (0x80 >> b)) ? 0xFFAAAAAAu : 0xFF000000u))
                wrong++;
    EXPECT_EQ(wrong, 0);
    // Clearing also sends the cursor back to the top row, not just the text.
    pc::con_clear();
    EXPECT_EQ(m.console[0][0], ' ');
    EXPECT_EQ(m.con_row, 0);
}

// The program's own messages (a screenshot's name, an error) begin on a line of their own on
// the terminal, whichever stream they go to, and add no empty line after text that ended one.
TEST(Console, TheProgramsMessagesBeginOnALineOfTheirOwn) {
    pc::start_for_test();
    struct Case {
        const char* before; // console text
        FILE* to;
        const char* out; // standard output then
        const char* err; // standard error then
    } cases[] = {
        {"Loading data.  One moment please...", stdout, "Loading data.  One moment please...\nM\n",
         ""},
        {"Loading data.  One moment please...", stderr, "Loading data.  One moment please...\n",
         "M\n"},
        {"a whole line\n", stdout, "a whole line\nM\n", ""},
        {"a whole line\n", stderr, "a whole line\n", "M\n"},
        {"", stderr, "", "M\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        pc::con_clear();
        pc::machine().con_line_open = 0;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        pc::con_print(c.before);
        pc::rt::message(c.to, "M\n");
        pc::rt::message(c.to, "%s", ""); // a second message: the line is already begun
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    }
}
