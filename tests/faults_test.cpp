// Faults from outside, on the built programs run headless: a read-only game directory, a full
// disk while a file is saved, missing and damaged data files, a saver that hangs, and the window
// closed or SIGTERM at every screen of a tour. No crash, no file lost, both programs end.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "games/solitaire/solitaire.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "scores/scores.h"
#include "scores/stats.h"
#include "settings/settings.h"
#include "solitaire_table.h"
#include "support/run.h"
#include "support/shot.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every regular file of the game directory with its contents.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = slurp(e.path());
    return files;
}

// What differs between two snapshots, for the failure message; "" when nothing.
std::string changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
    std::string d;
    for (const auto& [name, text] : before)
        if (!after.count(name))
            d += name + " gone; ";
        else if (after.at(name) != text)
            d += name + " changed; ";
    for (const auto& [name, text] : after)
        if (!before.count(name)) d += name + " added; ";
    return d;
}

struct Limits {
    bool unprivileged = false; // as a user who may not write the game directory
    long file_size = -1;       // RLIMIT_FSIZE in bytes: a disk that is full
    bool ignore_xfsz = true;   // with SIGXFSZ ignored from the start (else kwplay must do it)
    bool trace = true;
    int timeout_s = 90;
    // Runs in the test while the program runs (given its process id and the side directory).
    std::function<void(pid_t, const fs::path&)> during;
};

struct Outcome {
    int status = -1; // exit status, 128 + signal when killed
    std::string out, err, trace;
    bool left_running = false; // a process of the run (kwplay or its saver) outlived it
};

// The side directory: the script, trace and output files, apart from the game directory so
// that they are neither in the way of a read-only directory nor counted as its changes.
class Side {
  public:
    Side() {
        std::string t = (fs::temp_directory_path() / "kwfault-XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
        dir = t;
        fs::permissions(dir, fs::perms::all);
    }
    ~Side() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// The process group of a run has no member left (waiting up to 5 s for it to go).
bool group_gone(pid_t pgid) {
    for (int i = 0; i < 250; i++) {
        if (kill(-pgid, 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Runs kwplay in `dir` headless with the script, in a process group of its own.
Outcome launch(const fs::path& dir, const std::string& script, const Limits& lim,
               const std::vector<std::string>& extra = {"--seed=3"}) {
    Side side;
    Outcome o;
    const fs::path script_file = side.dir / "script", trace_file = side.dir / "trace";
    // "@SIDE@" in the script stands for the side directory (for shots kept out of the game's).
    std::string text = script;
    for (size_t at; (at = text.find("@SIDE@")) != std::string::npos;)
        text.replace(at, 6, side.dir.string());
    std::ofstream(script_file) << text;
    std::ofstream(trace_file).flush();
    fs::permissions(trace_file, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                    ~fs::perms::others_exec);
    int out = ::open((side.dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = ::open((side.dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    std::vector<std::string> args = {"./kwplay", "--video=headless",
                                     "--script=" + script_file.string()};
    if (lim.trace) args.push_back("--trace=" + trace_file.string());
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        int in = ::open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(dir.c_str()) != 0) _exit(120);
        if (lim.unprivileged && getuid() == 0) {
            // Root may write anywhere: the run drops to the user "nobody" instead.
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(121);
            prctl(PR_SET_DUMPABLE, 1); // the leak checker at exit needs it after setuid
        }
        if (lim.file_size >= 0) {
            signal(SIGXFSZ, lim.ignore_xfsz ? SIG_IGN : SIG_DFL);
            rlimit r{rlim_t(lim.file_size), rlim_t(lim.file_size)};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        execv("./kwplay", argv.data());
        _exit(122);
    }
    ::close(out);
    ::close(err);
    setpgid(pid, pid); // either side may be first
    if (lim.during) lim.during(pid, side.dir);
    int ws = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lim.timeout_s);
    while (waitpid(pid, &ws, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &ws, 0);
            ADD_FAILURE() << "the run did not end in " << lim.timeout_s << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    o.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    o.left_running = !group_gone(pid);
    if (o.left_running) kill(-pid, SIGKILL);
    o.out = slurp(side.dir / "out");
    o.err = slurp(side.dir / "err");
    o.trace = slurp(trace_file);
    return o;
}

const char* const title = "key Space\nwait 50\n"; // the opening ended, the title screen shown
const char* const quit = "key q\nkey Space\n";    // the title's Q, the exit screen's key
const char* const loading = "Loading data.  One moment please...";

void make_read_only(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        fs::permissions(e.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
}

// A game of Thirty-one quit at once (counted in the statistics), a Solitaire deal left by Q (kept
// in solitaire.sav, not counted), options with a new table colour, left with Esc (which saves the
// settings), then the board menu's reset of the 52 Pickup board (Ctrl+W, 1), then the end.
std::string save_both() {
    return std::string(title) +
           "key 3\nwait 5\nkey q\nwait 60\nkey Space\nwait 5\nkey Space\nwait 5\n" +
           "key 5\nwait 5\nkey n\nwait 5\nkey q\nwait 5\nkey n\nwait 5\n" +
           "key o\nwait 10\nkey 3\nwait 5\nkey Esc\nwait 20\n" +
           "key s\nwait 5\nkey Ctrl+W\nkey 1\nwait 20\n" + quit;
}
// The statistics as save_both leaves them in a folder without any: one game of Thirty-one lost.
const char* const one_lost =
    "kwplay statistics 1\nsolitaire-betting-1 0 0 0 0 - -\nsolitaire-betting-3 0 0 0 0 - -\n"
    "solitaire-scoring-1 0 0 0 0 - -\nsolitaire-scoring-3 0 0 0 0 - -\n"
    "solitaire-noscoring-1 0 0 0 0 - -\nsolitaire-noscoring-3 0 0 0 0 - -\n"
    "matching 0 0 0 0 - -\nthirtyone 0 1 0 0 - -\nblackjack 0 0 0 0 - -\n";

const char* const old_settings = "1,1,8,0,0,0,0,0,0,0,0,0,0,0,";

std::string old_board() {
    std::string b;
    for (int k = 0; k < 20; k++)
        b += "ACE" + std::to_string(k) + "\n" + std::to_string(900 - k) + "\n";
    return b;
}

} // namespace

// Nothing can be saved: the game plays on, says no more than its own message about the score
// file, and leaves every file as it was.
TEST(Faults, ReadOnlyGameDirectory) {
    kwtest::GameDir dir;
    dir.write("kwcards.ini", old_settings);
    dir.write("data5.cgs", old_board());
    make_read_only(dir.path());
    auto before = snapshot(dir.path());
    Limits lim;
    lim.unprivileged = true;
    // A directory the player cannot write to is the floppy the game came on: the installer is
    // offered first, and N goes on with the game.
    auto r = launch(dir.path(), "key n\n" + save_both(), lim);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(changes(before, snapshot(dir.path())), "");
    const std::string tail = std::string(loading) + "Error openg score file\n";
    EXPECT_TRUE(r.out.ends_with(tail)) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(r.left_running);
}

// The disk fills while the settings and the score file are written: both old files stay whole,
// no temporary file is left, and the game goes on to its normal end.
TEST(Faults, DiskFullWhileSaving) {
    {
        // Without the fault the same run rewrites both files, so the checks below mean something.
        kwtest::GameDir dir;
        dir.write("kwcards.ini", old_settings);
        dir.write("data5.cgs", old_board());
        auto r = launch(dir.path(), save_both(), Limits{});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read("kwcards.ini"), "1,1,3,0,0,0,0,0,0,0,0,0,0,0,");
        EXPECT_EQ(dir.read("data5.cgs").substr(0, 6), "X\n100\n");
        EXPECT_EQ(dir.read("statistics.dat"), one_lost);
        EXPECT_TRUE(dir.read("solitaire.sav").starts_with("kwplay solitaire deal 1\n"));
    }
    kwtest::GameDir dir;
    dir.write("kwcards.ini", old_settings);
    dir.write("data5.cgs", old_board());
    dir.write("statistics.dat", one_lost);
    auto before = snapshot(dir.path());
    Limits lim;
    lim.file_size = 16; // less than either file
    lim.trace = false;  // the trace would hit the same limit
    auto r = launch(dir.path(), save_both(), lim);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(changes(before, snapshot(dir.path())), "");
    EXPECT_FALSE(r.left_running);
}

// Each data file missing in turn: the image files end the program with their message and
// status 0; the others are done without.
TEST(Faults, EachDataFileMissing) {
    struct Case {
        const char* file;
        const char* script;  // after the title
        const char* message; // what stdout ends with; "" for a run that goes on
    } cases[] = {
        {"source0.dat", "", "Unable to open files. Program terminating."},
        {"source1.dat", "", "Unable to open files. Program terminating."},
        {"source2.dat", "", "Unable to open files. Program terminating."},
        {"source3.dat", "", "Missing necessary files in opening"},
        {"source5.dat", "wait 2600\n", "Error in handling file.\n"},
        {"source6.dat", "wait 2600\n", "Error in handling file.\n"},
        {"instruct.tex", "key i\nkey v\nwait 10\n", ""},
        {"data1.cgs", "", ""},
        {"data5.cgs", "key s\nkey 1\nwait 10\n", ""},
        {"kwcards.ini", "key o\nwait 5\nkey Esc\nwait 5\n", ""},
        // The failed print is said on the screen, which waits for a key.
        {"readme.doc", "key i\nkey p\nwait 5\nkey p\nwait 5\nkey Space\nwait 5\n", ""},
    };
    // Printing runs `cat` in place of the print command: its own complaint about the missing
    // file is the only message.
    setenv("KWCARDS_LP", "cat", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        kwtest::GameDir dir;
        dir.remove(c.file);
        auto r = launch(dir.path(), std::string(title) + c.script + quit, Limits{});
        EXPECT_EQ(r.status, 0) << r.err;
        if (std::string(c.file) == "readme.doc") {
            EXPECT_NE(r.err.find("cat: readme.doc: No such file"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        const std::string m = c.message;
        EXPECT_TRUE(r.out.ends_with(m)) << r.out;
        EXPECT_FALSE(r.left_running);
    }
    unsetenv("KWCARDS_LP");
}

namespace {

// The byte offsets where the blocks of an image file end.
std::vector<size_t> block_ends(const std::string& f) {
    std::vector<size_t> ends;
    for (size_t at = 0; at + 4 <= f.size();) {
        unsigned w = (unsigned char)f[at] | (unsigned char)f[at + 1] << 8;
        unsigned h = (unsigned char)f[at + 2] | (unsigned char)f[at + 3] << 8;
        at += 6 + 4 * ((w + 8) / 8) * (h + 1);
        ends.push_back(at);
    }
    return ends;
}

} // namespace

// Each image file cut at a random byte, and with a block claiming 65535 x 65535: the program
// ends with its message when it needed what is lost, and plays on otherwise.
TEST(Faults, DamagedImageFiles) {
    struct Case {
        const char* file;
        size_t needed; // the blocks the program reads (backs 2 and 5: eleven of source0.dat)
        const char* script;
        const char* message;
    } cases[] = {
        {"source0.dat", 11, "", "Unable to open files. Program terminating."},
        {"source1.dat", 19, "", "Unable to open files. Program terminating."},
        {"source2.dat", 24, "", "Unable to open files. Program terminating."},
        {"source3.dat", 1, "", "Missing necessary files in opening"},
        {"source5.dat", 8, "wait 2600\n", "Error in handling file.\n"},
        {"source6.dat", 8, "wait 2600\n", "Error in handling file.\n"},
    };
    std::mt19937 random(20261221);
    for (const auto& c : cases) {
        kwtest::GameDir dir;
        const std::string whole = dir.read(c.file);
        const auto ends = block_ends(whole);
        ASSERT_GE(ends.size(), c.needed) << c.file;
        for (int damage = 0; damage < 3; damage++) {
            std::string f = whole;
            size_t block = 0, cut = 0;
            bool lost = true;
            if (damage < 2) {
                // One cut anywhere, one inside the blocks that are read.
                size_t limit = damage == 0 ? f.size() : ends[c.needed - 1];
                cut = std::uniform_int_distribution<size_t>(0, limit - 1)(random);
                f.resize(cut);
                lost = cut < ends[c.needed - 1];
            } else {
                block = std::uniform_int_distribution<size_t>(0, c.needed - 1)(random);
                size_t at = block == 0 ? 0 : ends[block - 1];
                f.replace(at, 4, "\xFF\xFF\xFF\xFF");
            }
            SCOPED_TRACE(std::string(c.file) + (damage < 2 ? " cut at " + std::to_string(cut)
                                                           : " block " + std::to_string(block + 1) +
                                                                 " claims 65535 x 65535"));
            dir.write(c.file, f);
            auto r = launch(dir.path(), std::string(title) + c.script + quit, Limits{});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            const std::string m = lost ? c.message : "";
            EXPECT_TRUE(r.out.ends_with(m)) << r.out;
            if (!lost) {
                EXPECT_EQ(kwtest::trace_lines(r.trace, "exit").size(), 1u) << r.trace;
            }
            EXPECT_FALSE(r.left_running);
        }
    }
}

// A saver that hangs, in two ways: one that never joins the machine (a script that sleeps), one
// that joins it and polls but ignores every key. The key after it has started ends it within
// 2 s and the title screen goes on to the normal end.
TEST(Faults, HangingSaverIsKilledAfterAKey) {
    for (const char* kind : {"never polls", "ignores keys"}) {
        SCOPED_TRACE(kind);
        kwtest::GameDir dir;
        dir.remove("source4.dat");
        if (kind[0] == 'n') {
            dir.write("source4.dat", "#!/bin/sh\nexec sleep 600\n");
            fs::permissions(dir.file("source4.dat"), fs::perms::owner_all);
        } else {
            kwtest::add_test_program(dir, "childdemo");
            fs::rename(dir.file("childdemo"), dir.file("source4.dat"));
            dir.write("childdemo.ignore", "");
        }
        auto start = std::chrono::steady_clock::now();
        auto r = launch(dir.path(), std::string(title) + "wait 2500\nkey Space\nwait 20\n" + quit,
                        Limits{});
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.status, 0) << r.err;
        auto child = kwtest::trace_lines(r.trace, "child");
        ASSERT_EQ(child.size(), 1u) << r.trace;
        EXPECT_NE(child[0].find("child 137"), std::string::npos) << child[0]; // SIGKILL
        EXPECT_LT(took, std::chrono::seconds(30));
        EXPECT_FALSE(r.left_running);
    }
}

namespace {

// A tour of the screens: the script that reaches each one.
struct Screen {
    const char* name;
    std::string script;
    const char* changes = ""; // the files ended from outside there changes: a game in play counted
};

std::vector<Screen> tour() {
    const std::string t = title;
    return {
        {"opening", "wait 5\n"},
        {"title", t},
        {"instructions prompt", t + "key i\nwait 5\n"},
        {"instructions pager", t + "key i\nkey v\nwait 5\n"},
        {"options page 1", t + "key o\nwait 5\n"},
        {"options page 2", t + "key o\nwait 5\nkey PgUp\nwait 5\n"},
        {"board menu", t + "key s\nwait 5\n"},
        {"scoreboard", t + "key s\nkey 1\nwait 10\n"},
        {"52 Pickup players", t + "key 1\nwait 5\n"},
        {"52 Pickup table", t + "key 1\nwait 5\nkey 1\nwait 30\n"},
        {"Crazy Eights", t + "key 2\nwait 30\n"},
        {"Thirty-one", t + "key 3\nwait 10\n", "statistics.dat added; "},
        {"Matching Game", t + "key 4\nwait 10\n"},
        {"Solitaire", t + "key 5\nwait 10\n"},
        {"Blackjack", t + "key 6\nwait 10\n"},
        {"saver", t + "wait 2600\n"},
    };
}

} // namespace

// The window closed at each screen: status 0, no file changed (but the statistics of a game in
// play), kwplay and any saver gone.
TEST(Faults, WindowClosedAtEveryScreen) {
    for (const auto& s : tour()) {
        SCOPED_TRACE(s.name);
        kwtest::GameDir dir;
        auto before = snapshot(dir.path());
        auto r = launch(dir.path(), s.script + "close\n", Limits{});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(changes(before, snapshot(dir.path())), s.changes);
        EXPECT_FALSE(r.left_running);
    }
}

// SIGTERM at each screen, sent once the screen has been shown: the program ends by the signal,
// no file changed (but the statistics of a game in play), and a saver that was running ends too.
TEST(Faults, TerminatedAtEveryScreen) {
    for (const auto& s : tour()) {
        SCOPED_TRACE(s.name);
        kwtest::GameDir dir;
        auto before = snapshot(dir.path());
        Limits lim;
        lim.during = [](pid_t pid, const fs::path& side) {
            for (int i = 0; i < 60000 && !fs::exists(side / "here.png"); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            kill(pid, SIGTERM);
        };
        auto r = launch(dir.path(), s.script + "shot @SIDE@/here.png\nwait 1000000\n", lim);
        EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
        EXPECT_EQ(changes(before, snapshot(dir.path())), s.changes);
        EXPECT_FALSE(r.left_running);
    }
}

// SIGTERM or SIGHUP during a Solitaire deal, at the table or while the saver runs over it: the
// program still ends by its status, the deal is kept, its move with it, and the saver ends too.
TEST(Faults, AnEndingSignalKeepsTheSolitaireDeal) {
    for (bool saver : {false, true})
        for (int sig : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (saver ? ", the saver" : ", the table"));
            kwtest::GameDir dir;
            Limits lim;
            lim.during = [sig](pid_t pid, const fs::path& side) {
                for (int i = 0; i < 60000 && !fs::exists(side / "here.png"); i++)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                kill(pid, sig);
            };
            auto r = launch(dir.path(),
                            std::string(title) + "key 5\nwait 3\nkey n\nwait 3\nclick 270 420\n" +
                                (saver ? "wait 2600\n" : "wait 3\n") +
                                "shot @SIDE@/here.png\nwait 1000000\n",
                            lim, {"--seed=3"});
            EXPECT_EQ(r.status, 128 + sig) << r.err;
            EXPECT_NE(dir.read("solitaire.sav").find("\nmoves=1\n138 139\n"), std::string::npos);
            EXPECT_FALSE(r.left_running);
        }
}

// --- Hostile files and processes: links planted at the temporary names, racing copies of the
// game, a file size limit, kill -9 while saving, buttons held in a script, print commands and
// savers that hang or leave children behind, and re-installations. ---

namespace {

// A process is gone once it has ended (a zombie that nobody reaps counts as gone), waiting up
// to 5 s for it.
bool process_gone(pid_t pid) {
    for (int i = 0; i < 250; i++) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        if (!std::getline(stat, text)) return true;
        size_t close = text.rfind(')');
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The process whose id a program of the run wrote into `file`; 0 when it wrote none.
pid_t written_pid(const fs::path& file) {
    std::ifstream in(file);
    long pid = 0;
    return in >> pid && pid > 1 ? pid_t(pid) : 0;
}

void make_program(const kwtest::GameDir& dir, const std::string& name, const std::string& text) {
    dir.write(name, text);
    fs::permissions(dir.file(name), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
}

// The files of the game directory that the program made and left: temporary and lock files.
std::string leftovers(const fs::path& dir) {
    std::string found;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.ends_with(".tmp") || name.ends_with(".lock") || name.ends_with(".kwtmp"))
            if (!fs::is_symlink(e.symlink_status())) found += name + " ";
    }
    return found;
}

std::string fresh_board() {
    std::string b;
    for (int k = 0; k < 20; k++) b += "X\n100\n";
    return b;
}

// Runs `body` in a child process of the test (a second copy of the game in process), in `dir`.
pid_t fork_game(const fs::path& dir, const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        pc::start_for_test();
        body();
        _exit(0);
    }
    return pid;
}

int wait_status(pid_t pid) {
    int ws = 0;
    waitpid(pid, &ws, 0);
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

// One new score shown and saved by the scoreboard, its name typed, the board left with Space.
void enter_score(const std::string& name, int score) {
    for (char c : name) pc::push_key(c);
    pc::push_key(pc::key::enter);
    pc::push_key(pc::key::space);
    scoreboards('5', score);
}

} // namespace

// A link planted at a temporary name of the settings, the board or a screenshot, or in place of
// the board itself, is never written through: its target outside the game stays as it was and
// the saved file is a file of its own. A link in place of the board's lock is taken away, not
// followed, and the board is saved.
TEST(FaultsWriting, PlantedLinksAreNeverWrittenThrough) {
    struct Case {
        const char* link; // planted in the game directory, pointing outside it
        bool board_saved; // the reset of the board takes effect
    } cases[] = {
        {"data5.cgs.tmp", true},      {"kwcards.ini.tmp", true}, {"shot.png.tmp", true},
        {"data5.cgs", true},          {"kwcards.ini", true},     {"data5.cgs.lock", true},
        {"statistics.dat.tmp", true}, {"statistics.dat", true},  {"statistics.dat.lock", true},
        {"solitaire.sav.tmp", true},  {"solitaire.sav", true},   {"solitaire.sav.lock", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        kwtest::GameDir dir;
        Side outside;
        const fs::path target = outside.dir / "precious";
        std::ofstream(target) << old_settings;
        dir.write("kwcards.ini", old_settings);
        dir.write("data5.cgs", old_board());
        if (std::string(c.link) == "data5.cgs" || std::string(c.link) == "kwcards.ini")
            dir.remove(c.link);
        fs::create_symlink(target, dir.file(c.link));
        const std::string script =
            std::string(title) + "shot shot.png\n" + save_both().substr(std::strlen(title));
        auto r = launch(dir.path(), script, Limits{});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(target), old_settings);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("kwcards.ini"))));
        EXPECT_EQ(dir.read("kwcards.ini"), "1,1,3,0,0,0,0,0,0,0,0,0,0,0,");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("shot.png"))));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("data5.cgs"))));
        EXPECT_EQ(dir.read("statistics.dat"), one_lost);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("solitaire.sav"))));
        EXPECT_TRUE(dir.read("solitaire.sav").starts_with("kwplay solitaire deal 1\n"));
        if (std::string(c.link) != "data5.cgs") {
            EXPECT_EQ(dir.read("data5.cgs"), c.board_saved ? fresh_board() : old_board());
        } else {
            EXPECT_EQ(dir.read("data5.cgs"), fresh_board());
        }
        EXPECT_EQ(r.out.find("Error openg score file") == std::string::npos, c.board_saved);
        EXPECT_EQ(leftovers(dir.path()), "");
    }
}

// A saved file keeps the mode it had; a new one gets what the umask allows.
TEST(FaultsWriting, ASavedFileKeepsItsMode) {
    kwtest::GameDir dir;
    dir.write("data5.cgs", old_board());
    dir.remove("kwcards.ini");
    fs::permissions(dir.file("data5.cgs"), fs::perms::owner_read | fs::perms::owner_write);
    const mode_t mask = umask(022);
    auto r = launch(dir.path(), save_both(), Limits{});
    umask(mask);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("data5.cgs"), fresh_board());
    EXPECT_EQ(fs::status(dir.file("data5.cgs")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir.file("kwcards.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

// Two copies of the game enter ten scores each into one board at the same time: every entry
// is on the board in the end, in order, and the board has its 40 lines. Two copies saving their
// settings over and over: the file is always one copy's settings or the other's, never a mix.
TEST(FaultsWriting, RacingCopiesKeepEveryEntryAndNeverMixTheSettings) {
    kwtest::GameDir dir;
    dir.write("data5.cgs", fresh_board());
    std::vector<pid_t> copies;
    for (int copy = 0; copy < 2; copy++)
        copies.push_back(fork_game(dir.path(), [copy] {
            for (int i = 0; i < 10; i++)
                enter_score(std::string(1, char('A' + copy)) + std::to_string(i),
                            1000 + 2 * i + copy);
        }));
    for (pid_t p : copies) EXPECT_EQ(wait_status(p), 0);
    std::string expect;
    for (int points = 1019; points >= 1000; points--)
        expect += std::string(1, char('A' + (points & 1))) + std::to_string((points - 1000) / 2) +
                  "\n" + std::to_string(points) + "\n";
    EXPECT_EQ(dir.read("data5.cgs"), expect);

    const std::string a = "2,5,3,1,1,1,1,2,3,4,5,6,7,8,", b = "6,6,8,0,0,0,8,8,8,8,8,8,8,8,";
    dir.write("kwcards.ini", a);
    copies.clear();
    for (const std::string* mine : {&a, &b})
        copies.push_back(fork_game(dir.path(), [mine] {
            int values[14];
            std::istringstream text(*mine);
            for (int& v : values) {
                text >> v;
                text.ignore(1);
            }
            for (int round = 0; round < 300; round++) {
                std::copy(values, values + 14, data);
                savechanges();
            }
        }));
    int mixed = 0, reads = 0;
    for (bool running = true; running;) {
        running = false;
        for (pid_t p : copies) running |= waitpid(p, nullptr, WNOHANG) == 0;
        const std::string now = dir.read("kwcards.ini");
        reads++;
        if (now != a && now != b && mixed++ == 0) ADD_FAILURE() << "the settings read " << now;
    }
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    EXPECT_EQ(leftovers(dir.path()), "");
}

// A file size limit makes every write fail like a full disk: kwplay runs to its normal end
// (it used to be killed by SIGXFSZ before it showed anything) and keeps the old files.
TEST(FaultsWriting, AFileSizeLimitIsAFullDisk) {
    kwtest::GameDir dir;
    dir.write("kwcards.ini", old_settings);
    dir.write("data5.cgs", old_board());
    auto before = snapshot(dir.path());
    Limits lim;
    lim.file_size = 16;
    lim.ignore_xfsz = false;
    lim.trace = false;
    auto r = launch(dir.path(), save_both(), lim);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Loading data.")) << r.out; // as far as the limit lets it
    EXPECT_EQ(changes(before, snapshot(dir.path())), "");
    EXPECT_EQ(leftovers(dir.path()), "");
}

// A copy of the game killed with SIGKILL at any moment of saving its board leaves one whole
// board or the other, and the next copy saves as usual (no lock is left held) and clears the
// temporary files the killed copies left.
TEST(FaultsWriting, KilledWhileSavingLeavesAWholeBoard) {
    kwtest::GameDir dir;
    dir.write("data5.cgs", fresh_board());
    std::mt19937 random(16);
    for (int round = 0; round < 25; round++) {
        pid_t p = fork_game(dir.path(), [round] {
            for (int i = 0;; i++) enter_score("K" + std::to_string(round), 200 + i % 50);
        });
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 20000)(random)));
        kill(p, SIGKILL);
        wait_status(p);
        const std::string board = dir.read("data5.cgs");
        int lines = 0;
        for (char ch : board) lines += ch == '\n';
        ASSERT_EQ(lines, 40) << "round " << round << ":\n" << board;
    }
    pid_t last = fork_game(dir.path(), [] { enter_score("LAST", 5000); });
    EXPECT_EQ(wait_status(last), 0);
    EXPECT_EQ(dir.read("data5.cgs").substr(0, 10), "LAST\n5000\n");
    EXPECT_EQ(leftovers(dir.path()), ""); // the next save clears what the killed ones left
}

// Two copies changing the remembered Solitaire choices at once, one the draw (D) and one the
// winnable deals (W): neither change is lost. A copy killed while saving them leaves its
// temporary file, which the next save clears.
TEST(FaultsWriting, RacingCopiesKeepBothRememberedChoices) {
    kwtest::GameDir dir;
    for (int round = 0; round < 20; round++) {
        dir.write("solitaire.conf", "draw=1\nwinnable=0\n");
        std::vector<pid_t> copies;
        for (const char* key : {"draw", "winnable"})
            copies.push_back(fork_game(dir.path(), [key] {
                // Ends at draw one and winnable deals on: the draw's last change is a no-op
                // unless the other copy's was lost.
                const bool draw = std::string(key) == "draw";
                for (int i = 1; i <= 20; i++)
                    pc::remember("solitaire.conf", key, draw ? (i % 2 ? 3 : 1) : i % 2 ? 0 : 1);
            }));
        for (pid_t p : copies) EXPECT_EQ(wait_status(p), 0);
        const std::string conf = dir.read("solitaire.conf");
        ASSERT_TRUE(conf == "draw=1\nwinnable=1\n" || conf == "winnable=1\ndraw=1\n")
            << "round " << round << ": " << conf;
    }
    std::mt19937 random(7);
    for (int round = 0; round < 10; round++) {
        pid_t p = fork_game(dir.path(), [] {
            for (int i = 0;; i++) pc::remember("solitaire.conf", "draw", 1 + 2 * (i & 1));
        });
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 20000)(random)));
        kill(p, SIGKILL);
        wait_status(p);
    }
    pid_t last = fork_game(dir.path(), [] { pc::remember("solitaire.conf", "winnable", 0); });
    EXPECT_EQ(wait_status(last), 0);
    EXPECT_EQ(leftovers(dir.path()), "");
}

// Two copies ending games at once, one winning Blackjack and one losing Thirty-one, 100 games
// each: every game stays counted, each in its row.
TEST(FaultsWriting, RacingCopiesKeepEveryCountedGame) {
    kwtest::GameDir dir;
    std::vector<pid_t> copies;
    for (int row : {statblackjack, statthirtyone})
        copies.push_back(fork_game(dir.path(), [row] {
            for (int i = 0; i < 100; i++)
                if (statsadd(row, row == statblackjack, i, statnone) != 0) _exit(1);
        }));
    for (pid_t p : copies) EXPECT_EQ(wait_status(p), 0);
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    statline rows[statrows];
    const int read = statsread(rows);
    fs::current_path(old);
    ASSERT_EQ(read, 1);
    EXPECT_EQ(rows[statblackjack].won, 100);
    EXPECT_EQ(rows[statblackjack].longest, 100);
    EXPECT_EQ(rows[statblackjack].best, 99);
    EXPECT_EQ(rows[statthirtyone].lost, 100);
    EXPECT_EQ(leftovers(dir.path()), "");
}

// Two copies keeping their deals at once, 100 times each, then one killed while it keeps its
// deal again and again: the kept file is always one whole deal of one copy or the other.
// Forgotten by two at once, it is forgotten by one.
TEST(FaultsWriting, RacingCopiesKeepOneWholeDeal) {
    kwtest::GameDir dir;
    auto keeping = [&](int deal, int times) {
        return fork_game(dir.path(), [deal, times] {
            soltest::laynumbered(deal, solnoscoringmode, 1);
            for (int i = 0; i != times; i++)
                if (solkeep() != 0) _exit(1);
        });
    };
    auto kept = [&] {
        const fs::path old = fs::current_path();
        fs::current_path(dir.path());
        solkept k;
        const bool read = solreadkept(k);
        fs::current_path(old);
        return read ? k.deal : 0;
    };
    const pid_t one = keeping(14769, 100), two = keeping(8564, 100);
    EXPECT_EQ(wait_status(one), 0);
    EXPECT_EQ(wait_status(two), 0);
    EXPECT_TRUE(kept() == 14769 || kept() == 8564) << dir.read("solitaire.sav");
    std::mt19937 random(11);
    for (int round = 0; round < 10; round++) {
        const pid_t p = keeping(257, -1);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 20000)(random)));
        kill(p, SIGKILL);
        wait_status(p);
        const int deal = kept();
        EXPECT_TRUE(deal == 257 || deal == 14769 || deal == 8564) << "round " << round;
    }
    EXPECT_EQ(wait_status(keeping(257, 1)), 0);
    // Two copies forgetting the deal at once (both answered N): only one of them forgets it, so
    // only one counts it.
    for (int round = 0; round < 20; round++) {
        EXPECT_EQ(wait_status(keeping(257, 1)), 0);
        std::vector<pid_t> forgetting;
        for (int copy = 0; copy < 2; copy++)
            forgetting.push_back(fork_game(dir.path(), [] { _exit(solforgetkept() ? 10 : 11); }));
        int forgot = 0;
        for (pid_t p : forgetting) forgot += wait_status(p) == 10;
        EXPECT_EQ(forgot, 1) << "round " << round;
        EXPECT_EQ(dir.read("solitaire.sav"), "");
    }
    EXPECT_EQ(leftovers(dir.path()), "");
}

// A copy of the game stopped (SIGSTOP) while it holds the board's lock: another copy's save
// does not wait without end. Its screen says that the board is busy and it tries again, and
// once the stopped copy goes on and lets go, the entry is saved; none is lost.
TEST(FaultsWriting, AStoppedCopyHoldingTheLockLosesNoEntry) {
    kwtest::GameDir dir;
    dir.write("data5.cgs", fresh_board());
    pid_t holder = fork_game(dir.path(), [] {
        int lock = pc::lock_beside("data5.cgs");
        if (lock < 0) _exit(1);
        raise(SIGSTOP);
        pc::unlock_beside("data5.cgs", lock);
    });
    int ws = 0;
    ASSERT_EQ(waitpid(holder, &ws, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(ws));
    const fs::path said = dir.file("busy-said");
    pid_t saver = fork_game(dir.path(), [said] {
        // The bottom line of the screen, looked at every poll: the notice is white on black.
        pc::set_poll_hook([said] {
            int white = 0;
            for (int x = 0; x < 640; x++)
                for (int y = 466; y <= 479; y++) white += pc::get_pixel(x, y) == 15;
            if (white > 100 && !fs::exists(said)) std::ofstream(said) << white;
        });
        enter_score("LATE", 4000);
    });
    for (int i = 0; i < 10000 && !fs::exists(said); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(fs::exists(said)) << "the board's busy line was not shown in 10 s";
    kill(holder, SIGCONT);
    EXPECT_EQ(wait_status(holder), 0);
    EXPECT_EQ(wait_status(saver), 0);
    EXPECT_EQ(dir.read("data5.cgs").substr(0, 10), "LATE\n4000\n");
    EXPECT_EQ(leftovers(dir.path()), "");
}

// A script that holds the button down while a screen waits for it to come up goes on: its
// time passes there too, also with a key given while the button is down (each used to hang at
// full speed in these waits, the key on every screen).
TEST(FaultsWaiting, AHeldButtonLetsTheScriptGoOn) {
    const std::string held = "wait 10\nrelease\nwait 5\nshot after.png\nclose\n";
    struct Case {
        const char* where;
        std::string script;
        const char* seed;
    } cases[] = {
        {"instructions pager", "key i\nkey v\nwait 5\npress 600 450\n", "--seed=3"},
        {"scoreboard (wait4click)", "key s\nwait 5\npress 100 250\n", "--seed=3"},
        {"52 Pickup", "key 1\nwait 5\nkey 1\nwait 30\npress 50 200\n", "--seed=3"},
        {"Crazy Eights", "key 2\nwait 30\npress 280 250\n", "--seed=13"}, // plays the 3 S
        {"Thirty-one", "key 3\nwait 30\npress 200 268\n", "--seed=3"},    // knocks
        {"Matching Game", "key 4\nkey 1\nwait 30\npress 100 100\n", "--seed=3"},
        {"Solitaire", "key 5\nkey n\nwait 30\npress 100 100\n", "--seed=3"},
        {"Blackjack", "key 6\nkey 1\nwait 30\npress 320 240\n", "--seed=3"},
    };
    for (const auto& c : cases)
        for (const char* between : {"", "wait 2\nkey x\n"}) {
            SCOPED_TRACE(std::string(c.where) + (*between ? ", a key while held" : ""));
            kwtest::GameDir dir;
            Limits lim;
            lim.timeout_s = 30;
            auto r =
                launch(dir.path(), std::string(title) + c.script + between + held, lim, {c.seed});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(fs::exists(dir.file("after.png")));
        }
}

namespace {

// Runs kwplay with a print command that hangs, with a child of its own; the command writes its
// process id into lp.pid, the child's into lp-child.pid.
Outcome launch_with_hanging_lp(const kwtest::GameDir& dir, const std::string& script, Limits lim) {
    make_program(dir, "hanglp",
                 "#!/bin/sh\necho $$ > lp.pid\nsleep 600 &\necho $! > lp-child.pid\nwait\n");
    setenv("KWCARDS_LP", dir.file("hanglp").c_str(), 1);
    lim.timeout_s = 40;
    auto r = launch(dir.path(), script, lim);
    unsetenv("KWCARDS_LP");
    return r;
}

} // namespace

// A print command that hangs, with a child of its own: the game goes on while it runs (the
// script shoots and closes), ends it with itself on the window's close and on SIGTERM, ends it
// at once on the player's Esc, and after a minute of the game's time, saying so. Nothing of it
// is left running.
TEST(FaultsWaiting, APrintCommandThatHangsNeverStopsTheGame) {
    const std::string toprint = std::string(title) + "key i\nkey p\nwait 5\nkey p\n";
    struct Case {
        const char* what;
        std::string script;
        bool terminate;
        int status;
        const char* end; // the trace's end of the print, "" when it had none
    } cases[] = {
        {"closed while printing", toprint + "wait 900\nshot during.png\nclose\n", false, 0, ""},
        {"SIGTERM while printing", toprint + "wait 100000\n", true, 128 + SIGTERM, ""},
        {"a minute passes", toprint + "wait 1200\nkey Space\nwait 5\n" + quit, false, 0,
         "print end 3"},
        {"Esc while printing", toprint + "wait 20\nkey Esc\nwait 5\nkey Space\nwait 5\n" + quit,
         false, 0, "print end 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kwtest::GameDir dir;
        Limits lim;
        if (c.terminate)
            lim.during = [&dir](pid_t pid, const fs::path&) {
                for (int i = 0; i < 20000 && !written_pid(dir.file("lp-child.pid")); i++)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                kill(pid, SIGTERM);
            };
        auto r = launch_with_hanging_lp(dir, c.script, lim);
        EXPECT_EQ(r.status, c.status) << r.err;
        const pid_t lp = written_pid(dir.file("lp.pid")),
                    child = written_pid(dir.file("lp-child.pid"));
        // Closed at once, the game may end the command before its first lines ran (on a busy
        // machine); whatever of it had started must be gone. The other cases wait for it.
        const bool closed = std::string(c.what).starts_with("closed");
        if (!closed) {
            ASSERT_TRUE(lp && child);
        }
        if (lp) {
            EXPECT_TRUE(process_gone(lp));
        }
        if (child) {
            EXPECT_TRUE(process_gone(child));
        }
        auto ends = kwtest::trace_lines(r.trace, "print end");
        EXPECT_EQ(ends.size(), *c.end ? 1u : 0u) << r.trace;
        if (*c.end && !ends.empty()) {
            EXPECT_NE(ends[0].find(c.end), std::string::npos) << ends[0];
        }
        if (std::string(c.what).starts_with("closed")) {
            EXPECT_TRUE(fs::exists(dir.file("during.png"))); // taken while the command ran
        }
    }
}

// The player goes on while a print command hangs: the notice is left with a key, the pager turns
// its pages and a game of Crazy Eights is dealt, each at once. The command is ended at its minute
// (during the game), which the pager says at its next visit, or with the game when it quits.
// Nothing of it is left running.
TEST(FaultsWaiting, ThePlayerGoesOnWhileAPrintCommandHangs) {
    const std::string going =
        std::string(title) + "key i\nkey p\nwait 5\nkey p\nwait 20\nshot notice.png\nkey x\n" +
        "wait 5\nkey i\nkey v\nwait 5\nshot page1.png\nkey Right\nwait 2\nshot page2.png\n" +
        "key Esc\nwait 5\nkey 2\nwait 30\nshot game.png\n";
    const std::string leavegame = "key q\nwait 5\nkey Space\nwait 5\nkey n\nwait 5\n";
    struct Case {
        const char* what;
        std::string script;
        bool limit; // ended at its minute, else with the game
    } cases[] = {
        {"a minute passes in the game",
         going + "wait 1200\n" + leavegame +
             "key i\nkey v\nwait 5\nshot told.png\nkey Space\nwait 5\nshot again.png\n" +
             "key Esc\nwait 5\n" + quit,
         true},
        {"the game quits while printing", going + leavegame + quit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kwtest::GameDir dir;
        auto r = launch_with_hanging_lp(dir, c.script, Limits{});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.left_running);
        const pid_t lp = written_pid(dir.file("lp.pid")),
                    child = written_pid(dir.file("lp-child.pid"));
        ASSERT_TRUE(lp && child);
        EXPECT_TRUE(process_gone(lp));
        EXPECT_TRUE(process_gone(child));

        // Each screen came at once, while the command ran: the notice says it prints, the
        // pages turn, the game's table is dealt.
        kwtest::Shot notice(dir, "notice.png", 15), page1(dir, "page1.png", 15),
            page2(dir, "page2.png", 15), game(dir, "game.png");
        ASSERT_TRUE(notice.ok() && page1.ok() && page2.ok() && game.ok());
        EXPECT_GT(notice.count(20, 110, 620, 150, 0), 300); // "Printing...  Esc stops it; ..."
        EXPECT_FALSE(page1.same(notice, 0, 0, 639, 479));
        EXPECT_FALSE(page2.same(page1, 0, 0, 639, 479));
        EXPECT_GT(game.count(0, 0, 639, 479, kwtest::Shot::table), 640 * 480 / 2);

        const auto starts = kwtest::trace_lines(r.trace, "print readme.doc"),
                   ends = kwtest::trace_lines(r.trace, "print end");
        ASSERT_EQ(starts.size(), 1u) << r.trace;
        ASSERT_EQ(ends.size(), c.limit ? 1u : 0u) << r.trace;
        if (!c.limit) continue;
        // Ended at its minute, long after the screens above (they all came within 150 ticks).
        EXPECT_NE(ends[0].find("print end 3"), std::string::npos) << ends[0];
        EXPECT_GE(std::stol(ends[0]) - std::stol(starts[0]), 1092) << r.trace;
        // The pager's next visit says so, in red, and then shows its page again.
        kwtest::Shot told(dir, "told.png", 15), again(dir, "again.png", 15);
        ASSERT_TRUE(told.ok() && again.ok());
        EXPECT_GT(told.count(20, 110, 620, 160, 4), 300); // "Unable to print: ... too long"
        EXPECT_TRUE(again.same(page1, 0, 0, 639, 479));
    }
}

// A saver that starts a child of its own: the child ends with the saver, whether the saver is
// ended after the key or ends by itself.
TEST(FaultsWaiting, TheSaversOwnChildrenEndWithIt) {
    for (const char* rest : {"exec sleep 600\n", "exit 0\n"}) {
        SCOPED_TRACE(rest);
        kwtest::GameDir dir;
        dir.remove("source4.dat");
        make_program(dir, "source4.dat",
                     std::string("#!/bin/sh\nsleep 600 &\necho $! > saver-child.pid\n") + rest);
        auto r = launch(dir.path(), std::string(title) + "wait 2500\nkey Space\nwait 20\n" + quit,
                        Limits{});
        EXPECT_EQ(r.status, 0) << r.err;
        const pid_t child = written_pid(dir.file("saver-child.pid"));
        ASSERT_NE(child, 0);
        EXPECT_TRUE(process_gone(child));
        EXPECT_FALSE(r.left_running);
    }
}

// kwplay ending by a signal it cannot catch (KILL) or does not handle while the saver or the
// print command runs: the child (the saver or the command itself) ends with it, and for every
// signal kwplay sees, what the child started of its own too.
TEST(FaultsWaiting, ChildrenEndWhenTheGameDiesBySignal) {
    const std::string saver = std::string(title) + "wait 2600\nwait 100000\n";
    const std::string printing = std::string(title) + "key i\nkey p\nwait 5\nkey p\nwait 100000\n";
    for (int sig : {SIGKILL, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGUSR1})
        for (bool print : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (print ? ", printing" : ", the saver"));
            kwtest::GameDir dir;
            const std::string body = "#!/bin/sh\nsleep 600 &\necho $! > grandchild.pid\n"
                                     "echo $$ > child.pid\nexec sleep 600\n";
            if (print) {
                make_program(dir, "hanglp", body);
                setenv("KWCARDS_LP", dir.file("hanglp").c_str(), 1);
            } else {
                dir.remove("source4.dat");
                make_program(dir, "source4.dat", body);
            }
            Limits lim;
            lim.timeout_s = 40;
            lim.during = [&dir, sig](pid_t pid, const fs::path&) {
                for (int i = 0; i < 20000 && !written_pid(dir.file("child.pid")); i++)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                kill(pid, sig);
            };
            auto r = launch(dir.path(), print ? printing : saver, lim);
            unsetenv("KWCARDS_LP");
            EXPECT_EQ(r.status, 128 + sig) << r.err;
            const pid_t child = written_pid(dir.file("child.pid")),
                        grandchild = written_pid(dir.file("grandchild.pid"));
            ASSERT_TRUE(child && grandchild);
            EXPECT_TRUE(process_gone(child));
            if (sig != SIGKILL) {
                EXPECT_TRUE(process_gone(grandchild));
            }
            kill(grandchild, SIGKILL);
        }
}

namespace {

// The player's game directory for the installer's runs, and a start from a read-only copy of
// the game (which stands for the floppy) that answers I.
class FaultsInstaller : public ::testing::Test {
  protected:
    Side home;
    fs::path target() const { return home.dir / "kwcards"; }
    void SetUp() override {
        setenv("KWCARDS_INSTALL_DIR", target().c_str(), 1);
        setenv("KWCARDS_FREE_BYTES", "1000000000", 1);
    }
    void TearDown() override {
        unsetenv("KWCARDS_INSTALL_DIR");
        unsetenv("KWCARDS_FREE_BYTES");
        unsetenv("XDG_DATA_HOME");
    }
    static Outcome install(const Limits& lim = Limits{}) {
        kwtest::GameDir dir;
        make_read_only(dir.path());
        return launch(dir.path(), "key i\nkey Space\n" + std::string(title) + quit, lim);
    }
};

const char* const complete = "Installation complete.";
const char* const unsuccessful = "Unsuccessful installation.  Attempt manual installation.";

} // namespace

// A new installation onto a disk that fills up: the files that could not be copied whole are
// reported, the installation is unsuccessful, and the older copies stay whole.
TEST_F(FaultsInstaller, AFailedCopyMakesTheInstallationUnsuccessful) {
    ASSERT_NE(install().out.find(complete), std::string::npos);
    const std::string program = slurp(target() / "kwplay");
    // A limit between the largest data file and the smaller program, from the sizes of this
    // build's files (a sanitizer build's programs are many times a Release build's).
    std::uintmax_t data_files = 0, programs = UINTMAX_MAX;
    for (const auto& e : fs::directory_iterator(KW_GAME_DIR)) {
        const std::string name = e.path().filename().string();
        if (name == "kwplay" || name == "source4.dat")
            programs = std::min(programs, e.file_size());
        else
            data_files = std::max(data_files, e.file_size());
    }
    ASSERT_LT(data_files, programs);
    Limits lim;
    lim.file_size = long(data_files + (programs - data_files) / 2);
    lim.trace = false;
    auto r = install(lim);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Unable to copy kwplay"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(unsuccessful), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(complete), std::string::npos) << r.out;
    EXPECT_TRUE(slurp(target() / "kwplay") == program);
    EXPECT_EQ(leftovers(target()), "");
}

// A new installation over the player's game directory replaces the programs and data files
// and keeps the player's scoreboards and settings; a link planted at a temporary name there
// is not written through.
TEST_F(FaultsInstaller, ANewInstallationKeepsThePlayersBoardsAndSettings) {
    ASSERT_NE(install().out.find(complete), std::string::npos);
    const std::string delivered = slurp(target() / "source1.dat");
    std::ofstream(target() / "data5.cgs") << old_board();
    std::ofstream(target() / "kwcards.ini") << old_settings;
    std::ofstream(target() / "source1.dat") << "stale";
    Side outside;
    std::ofstream(outside.dir / "precious") << "precious";
    for (const char* name : {"kwplay.kwtmp", "source1.dat.tmp", "source4.dat.kwtmp"})
        fs::create_symlink(outside.dir / "precious", target() / name);
    auto r = install();
    EXPECT_NE(r.out.find(complete), std::string::npos) << r.out;
    EXPECT_EQ(slurp(target() / "data5.cgs"), old_board());
    EXPECT_EQ(slurp(target() / "kwcards.ini"), old_settings);
    EXPECT_EQ(slurp(target() / "source1.dat"), delivered);
    EXPECT_EQ(slurp(outside.dir / "precious"), "precious");
    EXPECT_EQ(leftovers(target()), "");
}

// A relative KWCARDS_INSTALL_DIR is ignored as a relative XDG_DATA_HOME is: the game goes to
// the data home, not below the directory it was started from.
TEST_F(FaultsInstaller, ARelativeInstallDirectoryIsIgnored) {
    setenv("KWCARDS_INSTALL_DIR", "rel/kwcards", 1);
    setenv("XDG_DATA_HOME", (home.dir / "share").c_str(), 1);
    kwtest::GameDir dir;
    make_read_only(dir.path());
    auto r = launch(dir.path(), "key i\nkey Space\n" + std::string(title) + quit, Limits{});
    EXPECT_NE(r.out.find(complete), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_regular_file(home.dir / "share" / "kwcards" / "source4.dat"));
    EXPECT_FALSE(fs::exists(dir.file("rel")));
}
