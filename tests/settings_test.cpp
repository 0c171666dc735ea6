// The settings file: what fillarray makes of missing, short, odd and damaged files, and that
// savechanges writes the file it reads back, never leaving a broken one.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "settings/settings.h"

namespace fs = std::filesystem;

static const std::vector<int> defaults = {2, 5, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};

// Each test runs in an empty directory of its own, starting from the built-in settings.
class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "kwsettings-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir_ = tmpl;
        fs::current_path(dir_);
        for (int i = 0; i < 14; i++) data[i] = defaults[i];
        screencolor = 0;
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void write(const std::string& text) { std::ofstream("kwcards.ini") << text; }
    static std::string read() {
        std::ifstream in("kwcards.ini", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<int> now() { return std::vector<int>(data, data + 14); }

    fs::path old_, dir_;
};

// Default choice 3 is "3) GREEN" of the colour table: a green table.
TEST_F(Settings, NoFileKeepsTheDefaultsAndAGreenTable) {
    fillarray();
    EXPECT_EQ(now(), defaults);
    EXPECT_EQ(screencolor, 2);
    EXPECT_FALSE(fs::exists("kwcards.ini")); // only the options create it
}

TEST_F(Settings, FilesAreReadLikeTheGameAlwaysReadThem) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<int> want;
        int color;
    };
    const Case cases[] = {
        {"the default file", "2,5,3,1,1,1,1,2,3,4,5,6,7,8,", defaults, 2},
        {"blanks as separators", "2 5 3 1 1 1 1 2 3 4 5 6 7 8 ", defaults, 2},
        {"one value a line", "2\n5\n3\n1\n1\n1\n1\n2\n3\n4\n5\n6\n7\n8\n", defaults, 2},
        {"CRLF lines and leading blanks",
         "  2\r\n 5\r\n3\r\n1\r\n1\r\n1\r\n1\r\n2\r\n3\r\n4\r\n"
         "5\r\n6\r\n7\r\n8\r\n",
         defaults, 2},
        {"no separator after the last", "2,5,3,1,1,1,1,2,3,4,5,6,7,8", defaults, 2},
        {"everything off, white table",
         "1,1,8,0,0,0,0,0,0,0,0,0,0,0,",
         {1, 1, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         15},
        {"a short file", "6,1,7,", {6, 1, 7, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 9},
        {"a short file without its last separator",
         "4,4",
         {4, 4, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8},
         2},
        {"an empty file", "", defaults, 2},
        // "x" fails element 1 and is skipped; 8 then goes to element 2.
        {"a field that is not a number", "9,x8,7,", {9, 5, 8, 7, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 15},
        // A failed field takes one character: "," of ",," costs element 1, the next "," element 2.
        {"two separators", "1,,,6,", {1, 5, 3, 6, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 2},
        // "-x" is one failed field; its "," fails element 1, and 4 goes to element 2.
        {"a sign without digits", "-x,4,", {2, 5, 4, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 3},
        {"out of range is kept as read",
         "-3,77,9,",
         {-3, 77, 9, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8},
         0},
        {"huge numbers stop at the 16-bit limits",
         "99999999999999999999,-99999999999,",
         {32767, -32768, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8},
         2},
        {"more than fourteen values",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         2},
        // Four characters that are no numbers cost elements 0 to 3.
        {"binary garbage",
         std::string("\x01\xff\0,3", 5),
         {2, 5, 3, 1, 3, 1, 1, 2, 3, 4, 5, 6, 7, 8},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 14; i++) data[i] = defaults[i];
        screencolor = 0;
        write(c.file);
        fillarray();
        EXPECT_EQ(now(), c.want);
        EXPECT_EQ(screencolor, c.color);
    }
}

TEST_F(Settings, EveryColourChoiceAndNoOther) {
    const int want[] = {0, 5, 2, 3, 6, 7, 9, 15};
    for (int choice = 1; choice <= 8; choice++) {
        setscreencolor(choice);
        EXPECT_EQ(screencolor, want[choice - 1]) << choice;
    }
    for (int bad : {0, 9, -1, 100}) {
        screencolor = 6;
        setscreencolor(bad);
        EXPECT_EQ(screencolor, 6) << bad;
    }
}

// Nothing but the settings file may be left in the directory after a save, failed or not.
static std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
    return names;
}

TEST_F(Settings, TheDefaultsMakeTheTwentyEightCharacterFile) {
    savechanges();
    EXPECT_EQ(read(), "2,5,3,1,1,1,1,2,3,4,5,6,7,8,");
    EXPECT_EQ(entries(), std::vector<std::string>{"kwcards.ini"});
}

TEST_F(Settings, WhatIsSavedIsReadBack) {
    const std::vector<int> mine = {6, 1, 7, 0, 1, 0, 8, 0, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 14; i++) data[i] = mine[i];
    write("junk that is much longer than the settings themselves, to be replaced entirely");
    savechanges();
    EXPECT_EQ(read(), "6,1,7,0,1,0,8,0,2,3,4,5,6,7,");
    for (int i = 0; i < 14; i++) data[i] = defaults[i];
    fillarray();
    EXPECT_EQ(now(), mine);
    EXPECT_EQ(screencolor, 9);
}

TEST_F(Settings, AWriteThatFailsLeavesNothingBehind) {
    // A disk that fills up after 10 bytes: the old file stays whole.
    write("3,3,3,1,1,1,1,2,3,4,5,6,7,8,");
    data[0] = 6;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{}, small{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    small = old;
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    savechanges();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_EQ(read(), "3,3,3,1,1,1,1,2,3,4,5,6,7,8,");
    EXPECT_EQ(entries(), std::vector<std::string>{"kwcards.ini"});

    // The new file cannot replace a directory of its name: the directory stays as it was.
    fs::remove("kwcards.ini");
    fs::create_directory("kwcards.ini");
    fs::create_directory("kwcards.ini/keep");
    savechanges();
    EXPECT_TRUE(fs::is_directory("kwcards.ini/keep"));
    EXPECT_EQ(entries(), std::vector<std::string>{"kwcards.ini"});
}
