// The installer: when it is offered, its keys, the copy and its checks, and the installed program
// finding its files on a desktop.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"

namespace fs = std::filesystem;
using kwtest::GameDir;
using kwtest::run;

namespace {

const char* const offer = "INSTALLATION PROGRAM FOR KETTLEWICK CARD GAMES";
const char* const loading = "Loading data.  One moment please...";

// Each test gets its own player's game directory and plenty of free space there.
class InstallTest : public ::testing::Test {
  protected:
    fs::path home;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kwinstall-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        home = fs::path(tmpl) / "kwcards";
        setenv("KWCARDS_INSTALL_DIR", home.c_str(), 1);
        free_space("1000000000");
    }
    void TearDown() override {
        unsetenv("KWCARDS_INSTALL_DIR");
        unsetenv("KWCARDS_FREE_BYTES");
        std::error_code ec;
        fs::remove_all(home.parent_path(), ec);
    }
    static void free_space(const char* bytes) { setenv("KWCARDS_FREE_BYTES", bytes, 1); }
    // A start from a place the player cannot write to stands for a start from a floppy drive.
    static void make_read_only(const GameDir& dir) {
        fs::permissions(dir.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    bool installed() const { return installed(home); }
    static bool installed(const fs::path& at) {
        for (const char* f :
             {"kwplay", "source0.dat", "source1.dat", "source2.dat", "source3.dat", "source4.dat",
              "source5.dat", "source6.dat", "data1.cgs", "data2.cgs", "data4.cgs", "data5.cgs",
              "instruct.tex", "readme.doc", "vendor.doc", "file_id.diz"})
            if (!fs::is_regular_file(at / f)) return false;
        return true;
    }
};

// Quits from the title screen and leaves the exit screen.
const std::string quit = "key q\nkey Space\n";

TEST_F(InstallTest, NotOfferedFromAWritableDirectory) {
    GameDir dir;
    auto r = run(dir, quit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find(offer), std::string::npos);
    EXPECT_NE(r.out.find(loading), std::string::npos);
    EXPECT_FALSE(fs::exists(home));
}

TEST_F(InstallTest, OfferedFromAReadOnlyDirectoryBeforeLoading) {
    GameDir dir;
    make_read_only(dir);
    auto r = run(dir, "key I\nkey Space\n" + quit);
    EXPECT_EQ(r.status, 0) << r.err;
    size_t at = r.out.find(offer);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_LT(at, r.out.find(loading));
    EXPECT_NE(
        r.out.find("You are currently running this program from\n  " + dir.path().string() + "\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Installation complete.  Next time you play this you may"),
              std::string::npos);
    EXPECT_TRUE(installed());
    // The copied programs still run.
    EXPECT_TRUE((fs::status(home / "kwplay").permissions() & fs::perms::owner_exec) !=
                fs::perms::none);
    EXPECT_TRUE((fs::status(home / "source4.dat").permissions() & fs::perms::owner_exec) !=
                fs::perms::none);
}

TEST_F(InstallTest, EscInstallsLikeIAndNSkips) {
    const struct {
        const char* key;
        bool installs;
    } cases[] = {{"i", true}, {"I", true}, {"Esc", true}, {"n", false}, {"N", false}};
    for (const auto& c : cases) {
        std::error_code ec;
        fs::remove_all(home, ec);
        GameDir dir;
        make_read_only(dir);
        // Keys other than I, N and Esc are ignored at the question.
        std::string keys = std::string("key x\nkey Enter\nkey ") + c.key + "\n";
        if (c.installs) keys += "key Space\n";
        auto r = run(dir, keys + quit);
        EXPECT_EQ(r.status, 0) << c.key << r.err;
        EXPECT_EQ(installed(), c.installs) << c.key;
        EXPECT_NE(r.out.find(loading), std::string::npos) << c.key;
    }
}

TEST_F(InstallTest, NeedsMoreThan410000BytesFree) {
    for (auto [bytes, offered] : {std::pair{"410000", false}, {"410001", true}, {"0", false}}) {
        free_space(bytes);
        GameDir dir;
        make_read_only(dir);
        auto r = run(dir, std::string(offered ? "key n\n" : "") + quit);
        EXPECT_EQ(r.status, 0) << bytes << r.err;
        EXPECT_EQ(r.out.find(offer) != std::string::npos, offered) << bytes;
    }
}

// The lines of what the installer printed, up to the start-up's own text.
std::vector<std::string> screenlines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out.substr(0, out.find(loading)));
    for (std::string l; std::getline(in, l);) {
        std::string cells; // tabs as the text screen sets them, every 8 columns
        for (char ch : l)
            if (ch == '\t') do
                    cells += ' ';
                while (cells.size() % 8);
            else
                cells += ch;
        lines.push_back(cells);
    }
    return lines;
}

// The directory printed on its own lines after the line `before`, read back.
std::string pathafter(const std::vector<std::string>& lines, const std::string& before) {
    std::string path;
    size_t i = 0;
    while (i < lines.size() && lines[i] != before) i++;
    for (i++; i < lines.size() && lines[i].rfind("  ", 0) == 0; i++) path += lines[i].substr(2);
    return path;
}

// An install directory of 200 characters, one of its parts longer than a line: the offer and the
// report stay within the 80 columns of the text screen, each directory on lines of its own,
// and 'I' and 'N' stand in one column.
TEST_F(InstallTest, ALongDirectoryNeverWrapsTheText) {
    std::string target = home.parent_path().string() + "/" + std::string(90, 'd') + "/games/";
    target += std::string(200 - target.size(), 'k');
    ASSERT_EQ(target.size(), 200u);
    setenv("KWCARDS_INSTALL_DIR", target.c_str(), 1);
    GameDir dir;
    make_read_only(dir);
    auto r = run(dir, "key i\nkey Space\n" + quit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(installed(target));
    std::vector<std::string> lines = screenlines(r.out);
    ASSERT_GT(lines.size(), 10u) << r.out;
    size_t icol = 0, ncol = 0;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 80u) << l;
        if (l.rfind("If you would like", 0) == 0) icol = l.find("'I'");
        if (l.rfind("on with the game press", 0) == 0) ncol = l.find("'N'");
    }
    EXPECT_EQ(icol, 57u);
    EXPECT_EQ(ncol, 57u);
    EXPECT_EQ(pathafter(lines, "The option to install this program into"), target);
    EXPECT_EQ(pathafter(lines, "from"), target);
    EXPECT_EQ(pathafter(lines, "You are currently running this program from"), dir.path().string());
}

TEST_F(InstallTest, InstallingTwiceSucceeds) {
    for (int i = 0; i < 2; i++) {
        GameDir dir;
        make_read_only(dir);
        auto r = run(dir, "key i\nkey Space\n" + quit);
        EXPECT_NE(r.out.find("Installation complete."), std::string::npos) << i << r.out;
    }
    EXPECT_TRUE(installed());
}

// Without KWCARDS_INSTALL_DIR the game goes to $XDG_DATA_HOME/kwcards, made with any missing
// parents (a new account may have no ~/.local/share yet).
TEST_F(InstallTest, InstallsIntoTheDataHomeMadeWithItsParents) {
    unsetenv("KWCARDS_INSTALL_DIR");
    fs::path data = home / "new" / "share";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    GameDir dir;
    make_read_only(dir);
    auto r = run(dir, "key i\nkey Space\n" + quit);
    unsetenv("XDG_DATA_HOME");
    const std::string target = (data / "kwcards").string();
    EXPECT_NE(r.out.find("install this program into\n  " + target + "\nis avaibable."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("run it\nfrom\n  " + target + "\nHit any key to play."), std::string::npos)
        << r.out;
    EXPECT_TRUE(installed(data / "kwcards"));
}

// A relative XDG_DATA_HOME is ignored: the game goes to ~/.local/share/kwcards, not to a
// directory that depends on where the game was started.
TEST_F(InstallTest, RelativeDataHomeFallsBackToTheHomeDirectory) {
    unsetenv("KWCARDS_INSTALL_DIR");
    const std::string oldhome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", "share", 1);
    GameDir dir;
    make_read_only(dir);
    auto r = run(dir, "key i\nkey Space\n" + quit);
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", oldhome.c_str(), 1);
    EXPECT_NE(r.out.find("Installation complete."), std::string::npos) << r.out;
    EXPECT_TRUE(installed(home / ".local" / "share" / "kwcards"));
}

TEST_F(InstallTest, MissingImageFilesMakeTheInstallationUnsuccessful) {
    GameDir dir;
    for (const char* f : {"source0.dat", "source3.dat", "source5.dat", "source6.dat"})
        dir.remove(f);
    make_read_only(dir);
    // The game then cannot load its card backs and ends with its own message.
    auto r = run(dir, "key i\nkey Space\n");
    EXPECT_NE(r.out.find("Unsuccessful installation.  Attempt manual installation."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Files should include 0-6 source*.dat files."), std::string::npos);
    EXPECT_NE(r.out.find(" AND THE FOUR DATA*.CGS FILES. READ README.DOC FOR MORE INFO."),
              std::string::npos);
    EXPECT_EQ(r.out.find("Installation complete."), std::string::npos);
}

// The installed program, started from a directory without the game's files, plays from the
// system data directory and offers to install, taking the saver from the programs' directory;
// once installed it plays from the player's copy.
TEST_F(InstallTest, InstalledProgramFindsItsFiles) {
    fs::path build = fs::path(KW_GAME_DIR).parent_path();
    fs::path prefix = home.parent_path() / "prefix";
    std::string cmd =
        "cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::path exe = prefix / "games" / "kwplay";
    fs::path shared = prefix / "share" / "kwcards";
    ASSERT_TRUE(fs::exists(exe));
    ASSERT_TRUE(fs::exists(shared / "source1.dat"));
    ASSERT_FALSE(fs::exists(shared / "source4.dat"));
    ASSERT_TRUE(fs::exists(prefix / "lib" / "games" / "kwcards" / "source4.dat"));

    fs::path empty = home.parent_path() / "elsewhere";
    fs::create_directories(empty);
    auto r = kwtest::run_at(empty, exe.string(), "key i\nkey Space\n" + quit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("You are currently running this program from\n  " + shared.string()),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Installation complete."), std::string::npos);
    EXPECT_TRUE(installed());

    r = kwtest::run_at(empty, exe.string(), quit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find(offer), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(loading), std::string::npos);
}

} // namespace
