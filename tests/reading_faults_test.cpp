// Data files that are not what they seem: a FIFO, a link to /dev/zero, a directory or a huge
// file in place of a settings file, board, text or image file, and input scripts of the same
// kinds. Nothing waits for a writer or reads on without end: what is no regular file counts as
// missing, and a huge file is read only as far as the game can use it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "games/solitaire/solitaire.h"
#include "instructions/instructions.h"
#include "platform/datafile.h"
#include "platform/remember.h"
#include "scores/scorefile.h"
#include "scores/stats.h"
#include "settings/settings.h"
#include "solitaire_table.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace {

enum class Kind { missing, fifo, zero, directory, huge, urandom, secret };
const char* kind_name(Kind k) {
    switch (k) {
    case Kind::missing:
        return "missing";
    case Kind::fifo:
        return "a FIFO";
    case Kind::zero:
        return "a link to /dev/zero";
    case Kind::directory:
        return "a directory";
    case Kind::huge:
        return "a 1 GiB file";
    case Kind::urandom:
        return "a link to /dev/urandom";
    case Kind::secret:
        return "a link to a private file";
    }
    return "";
}

// The private file that a link of Kind::secret in place of `p` points to: beside the game
// directory, outside it.
fs::path secret_of(const fs::path& p) {
    const fs::path at = fs::absolute(p);
    return at.parent_path().string() + "-" + at.filename().string() + ".secret";
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts `kind` in place of the file at `p` (a huge file is sparse: it costs no disk).
void replace_with(const fs::path& p, Kind kind) {
    fs::remove_all(p);
    switch (kind) {
    case Kind::missing:
        break;
    case Kind::fifo:
        ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
        break;
    case Kind::zero:
        fs::create_symlink("/dev/zero", p);
        break;
    case Kind::directory:
        fs::create_directory(p);
        break;
    case Kind::huge:
        std::ofstream(p).put('1');
        fs::resize_file(p, std::uintmax_t(1) << 30);
        break;
    case Kind::urandom:
        fs::create_symlink("/dev/urandom", p);
        break;
    case Kind::secret: {
        // A file of the player's that only they may read.
        const fs::path secret = secret_of(p);
        std::ofstream(secret) << "draw=3\nwinnable=1\nsecret=42\n";
        fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
        fs::create_symlink(secret, p);
        break;
    }
    }
}

const Kind hostile[] = {Kind::fifo, Kind::zero, Kind::directory};

} // namespace

// Each game file as a FIFO, a device or a directory is handled as if it were missing: the run
// ends the same way with the same words, and at once (a run that hung is killed at the timeout).
TEST(ReadingFaults, WhatIsNoRegularFileCountsAsMissing) {
    const std::string title = "key Space\nwait 3\n";
    struct Case {
        const char* file;
        std::string script; // reaches where the file is read
    } cases[] = {
        {"kwcards.ini", title + "key o\nwait 5\nkey Esc\nwait 5\n"},
        {"data1.cgs", title + "key s\nwait 3\nkey 1\nwait 5\n"},
        {"instruct.tex", title + "key i\nwait 2\nkey v\nwait 5\n"},
        {"source0.dat", title},
        {"source1.dat", title},
        {"source3.dat", title},
    };
    for (const Case& c : cases) {
        kwtest::GameDir dir;
        replace_with(dir.file(c.file), Kind::missing);
        auto missing = kwtest::run(dir, c.script + "close\n", {"--seed=1"}, "kwplay", 30);
        for (Kind k : hostile) {
            SCOPED_TRACE(std::string(c.file) + " as " + kind_name(k));
            kwtest::GameDir d;
            replace_with(d.file(c.file), k);
            auto r = kwtest::run(d, c.script + "close\n", {"--seed=1"}, "kwplay", 30);
            EXPECT_EQ(r.status, missing.status) << r.err;
            EXPECT_EQ(r.out, missing.out);
        }
    }
}

namespace {

// Bytes this process has read from files so far.
long long bytes_read() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long v = 0;
    while (io >> key >> v)
        if (key == "rchar:") return v;
    return -1;
}

} // namespace

// A huge board, settings file or text is read only as far as the game can use it: a board
// 40 lines of 256 bytes, the settings 4 KiB, the text what the pager can show.
TEST(ReadingFaults, HugeFilesAreReadOnlyAsFarAsTheyAreUsed) {
    kwtest::GameDir dir;
    fs::path old = fs::current_path();
    fs::current_path(dir.path());
    const struct {
        const char* file;
        std::function<void()> read;
        long long most;
    } cases[] = {
        {"data1.cgs",
         [] {
             scoreentry b[20];
             EXPECT_EQ(readscorefile("data1.cgs", b), 0);
         },
         40 * 257},
        {"kwcards.ini", [] { fillarray(); }, 4096},
        {"instruct.tex", [] { EXPECT_GE(readinstructs(), 0); }, maxinstructs * 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        replace_with(c.file, Kind::huge);
        long long before = bytes_read();
        c.read();
        long long n = bytes_read() - before;
        EXPECT_GT(n, 0);
        EXPECT_LE(n, c.most + 1024); // and the read of /proc/self/io itself
    }
    fs::current_path(old);
}

TEST(ReadingFaults, ScriptsThatCannotBeRead) {
    kwtest::GameDir dir;
    for (Kind k : {Kind::missing, Kind::fifo, Kind::zero, Kind::directory}) {
        SCOPED_TRACE(kind_name(k));
        replace_with(dir.file("odd.txt"), k);
        auto r = kwtest::run(dir, "", {"--script=odd.txt"}, "kwplay", 20);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("odd.txt: cannot read the script"), std::string::npos) << r.err;
    }
    // Longer than 16 MiB: refused with its reason; at 16 MiB it runs.
    std::string comments(16u << 20, '\n');
    dir.write("long.txt", comments + "close\n");
    auto r = kwtest::run(dir, "", {"--script=long.txt"}, "kwplay", 60);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("long.txt: the script is longer than 16 MiB"), std::string::npos) << r.err;
    comments.resize(comments.size() - 6);
    dir.write("long.txt", comments + "close\n");
    r = kwtest::run(dir, "", {"--script=long.txt"}, "kwplay", 60);
    EXPECT_EQ(r.status, 0) << r.err;
}

// The reader itself: its bound, and the three ways a file is refused.
TEST(ReadingFaults, TheReaderStopsAtItsLimit) {
    kwtest::GameDir dir;
    dir.write("ten", "0123456789");
    std::string text;
    const struct {
        std::size_t limit;
        pc::read_status status;
        const char* text;
    } cases[] = {
        {10, pc::read_status::ok, "0123456789"},
        {pc::whole_file, pc::read_status::ok, "0123456789"},
        {9, pc::read_status::too_long, "012345678"},
        {0, pc::read_status::too_long, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pc::read_data_file(dir.file("ten"), c.limit, text), c.status) << c.limit;
        EXPECT_EQ(text, c.text) << c.limit;
    }
    std::FILE* f = pc::open_data_file(dir.file("ten").c_str(), 4);
    ASSERT_NE(f, nullptr);
    char got[16] = {};
    EXPECT_EQ(std::fread(got, 1, sizeof got, f), 4u);
    EXPECT_STREQ(got, "0123");
    std::fclose(f);

    replace_with(dir.file("huge"), Kind::huge);
    EXPECT_EQ(pc::read_data_file(dir.file("huge"), 4096, text), pc::read_status::too_long);
    EXPECT_EQ(text.size(), 4096u);
    for (Kind k : {Kind::missing, Kind::fifo, Kind::zero, Kind::directory}) {
        replace_with(dir.file("odd"), k);
        EXPECT_EQ(pc::open_data_file(dir.file("odd").c_str()), nullptr) << kind_name(k);
        EXPECT_EQ(pc::read_data_file(dir.file("odd"), 4096, text), pc::read_status::missing);
    }
}

// The game's small files of its own in every kind of file that is not one: the remembered draw
// of Solitaire and the statistics. Each is read as missing (at once, reading no more than such a
// file can hold), and the next save replaces it with a file of its own that holds the new figure
// alone; only a directory stays, as any other file's does. They live beside kwcards.ini, never
// in the player's configuration folder.
TEST(ReadingFaults, TheRememberedDrawIsReadAsTheGamesOtherFiles) {
    static solkept kept; // the kept deal as last read
    struct OtherFile {
        const char* name;
        std::function<bool()> reads_missing;
        std::function<int()> save;
        std::function<bool()> reads_saved;
        const char* saved;     // the whole file after the save
        long long most = 4096; // the most bytes read of a file that is not one (its bound)
    };
    const auto thirtyone = [] {
        statline rows[statrows];
        return statsread(rows) ? rows[statthirtyone].won : -1;
    };
    const OtherFile files[] = {
        {solconf, [] { return soldrawchoice() == 1 && solwinnableonly() == 0; },
         [] { return pc::remember(solconf, "draw", 3); }, [] { return soldrawchoice() == 3; },
         "draw=3\n"},
        {statsfile, [&] { return thirtyone() == -1; },
         [] { return statsadd(statthirtyone, 1, 80, statnone); }, [&] { return thirtyone() == 1; },
         nullptr},
        {solkeptfile, [] { return !solreadkept(kept); },
         [] {
             soltest::laynumbered(14769, solnoscoringmode, 1);
             return solkeep();
         },
         [] { return solreadkept(kept) && kept.deal == 14769 && kept.moves.empty(); }, nullptr,
         400000}, // room for a deal's 20000 moves
    };
    const fs::path old = fs::current_path();
    for (const OtherFile& file : files)
        for (Kind k : {Kind::missing, Kind::fifo, Kind::zero, Kind::urandom, Kind::directory,
                       Kind::huge, Kind::secret}) {
            SCOPED_TRACE(std::string(file.name) + ", " + kind_name(k));
            kwtest::GameDir dir;
            fs::current_path(dir.path());
            const fs::path config = dir.path().string() + "-config";
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            replace_with(file.name, k);
            const fs::path secret = secret_of(file.name);
            const long long before = bytes_read();
            EXPECT_TRUE(file.reads_missing());
            EXPECT_LE(bytes_read() - before, file.most);
            const int saved = file.save();
            if (k == Kind::directory) {
                EXPECT_NE(saved, 0);
                EXPECT_TRUE(fs::is_directory(file.name));
            } else {
                EXPECT_EQ(saved, 0);
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file.name)));
                if (file.saved) {
                    EXPECT_EQ(dir.read(file.name), file.saved);
                }
                EXPECT_TRUE(file.reads_saved());
            }
            if (k == Kind::secret) {
                EXPECT_EQ(slurp(secret), "draw=3\nwinnable=1\nsecret=42\n");
                fs::remove(secret);
            }
            EXPECT_FALSE(fs::exists(config));
            fs::current_path(old);
            unsetenv("XDG_CONFIG_HOME");
        }
}
