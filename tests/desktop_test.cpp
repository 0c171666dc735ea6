// The game installed on a desktop: what `cmake --install` lays out, that the desktop's own
// validators accept it, and the Debian package, unpacked and started.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "support/run.h"

namespace fs = std::filesystem;

namespace {

const fs::path build = fs::path(KW_GAME_DIR).parent_path();

std::string temp_dir(const char* name) {
    std::string tmpl = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

int sh(const std::string& cmd) {
    return std::system((cmd + " > /dev/null 2>&1").c_str());
}

std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Desktop, InstallLaysOutProgramDataMenuEntryIconsAndManual) {
    fs::path prefix = temp_dir("kwprefix");
    ASSERT_EQ(sh("cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "'"), 0);
    EXPECT_TRUE(fs::is_regular_file(prefix / "games/kwplay"));
    for (const char* f : {"source0.dat", "source1.dat", "source2.dat", "source3.dat", "source5.dat",
                          "source6.dat", "data1.cgs", "data2.cgs", "data4.cgs", "data5.cgs",
                          "instruct.tex", "readme.doc", "vendor.doc", "file_id.diz"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/kwcards" / f)) << f;
    // The saver is a program: it lives with the programs, not with the data.
    EXPECT_FALSE(fs::exists(prefix / "share/kwcards/source4.dat"));
    const fs::path saver = prefix / "lib/games/kwcards/source4.dat";
    ASSERT_TRUE(fs::is_regular_file(saver));
    EXPECT_NE(fs::status(saver).permissions() & fs::perms::owner_exec, fs::perms::none);
    for (const char* doc : {"copyright", "changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/kwcards" / doc)) << doc;
    EXPECT_FALSE(fs::exists(prefix / "share/kwcards/kwcards.ini"));
    for (const char* size : {"48x48", "128x128", "256x256"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor" / size / "apps/kwplay.png"))
            << size;
    fs::path desktop = prefix / "share/applications/kwplay.desktop";
    fs::path metainfo = prefix / "share/metainfo/io.github.kettlewick.kwcards.metainfo.xml";
    ASSERT_TRUE(fs::is_regular_file(desktop));
    EXPECT_NE(read(desktop).find("Categories=Game;CardGame;"), std::string::npos);
    EXPECT_EQ(sh("desktop-file-validate '" + desktop.string() + "'"), 0);
    EXPECT_EQ(sh("appstreamcli validate --no-net '" + metainfo.string() + "'"), 0);
    fs::path man = prefix / "share/man/man6/kwplay.6.gz";
    ASSERT_TRUE(fs::is_regular_file(man));
    EXPECT_EQ(sh("gzip -t '" + man.string() + "'"), 0);
    EXPECT_EQ(sh("zcat '" + man.string() + "' | grep -q '^.TH KWPLAY 6'"), 0);
    fs::remove_all(prefix);
}

TEST(Desktop, DebianPackageInstallsAndRuns) {
    fs::path work = temp_dir("kwdeb");
    ASSERT_EQ(sh("cd '" + work.string() + "' && cpack -G DEB --config '" +
                 (build / "CPackConfig.cmake").string() + "'"),
              0);
    fs::path deb;
    for (const auto& e : fs::directory_iterator(work))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty());
    std::string info = work.string() + "/info.txt";
    ASSERT_EQ(std::system(("dpkg-deb -f '" + deb.string() + "' > '" + info + "'").c_str()), 0);
    std::string control = read(info);
    EXPECT_NE(control.find("Section: games"), std::string::npos) << control;
    EXPECT_NE(control.find("Maintainer: "), std::string::npos);
    EXPECT_NE(control.find("libsdl2"), std::string::npos) << control; // worked out from the program
    EXPECT_NE(control.find("libpng"), std::string::npos) << control;
    // Debian's package checker finds no error and no warning.
    std::string lint = work.string() + "/lintian.txt";
    EXPECT_EQ(
        std::system(("lintian --fail-on error,warning '" + deb.string() + "' > '" + lint + "' 2>&1")
                        .c_str()),
        0)
        << read(lint);

    // Unpacked, the program finds its data beside it and offers to install into the player's
    // directory; the files it would install are all there.
    fs::path root = work / "root";
    ASSERT_EQ(sh("dpkg-deb -x '" + deb.string() + "' '" + root.string() + "'"), 0);
    ASSERT_TRUE(fs::is_regular_file(root / "usr/games/kwplay"));
    fs::path empty = work / "elsewhere";
    fs::create_directories(empty);
    setenv("KWCARDS_INSTALL_DIR", (work / "home").c_str(), 1);
    setenv("KWCARDS_FREE_BYTES", "100000000", 1);
    // It runs from the data directory, and the saver, idle time later, starts from the programs'
    // directory and ends on a key.
    auto r = kwtest::run_at(
        empty, (root / "usr/games/kwplay").string(),
        "key n\nkey Space\nwait 3\nwait 2600\nkey Space\nwait 20\nkey q\nkey Space\n");
    EXPECT_EQ(r.status, 0) << r.err;
    auto child = kwtest::trace_lines(r.trace, "child");
    ASSERT_EQ(child.size(), 1u) << r.trace;
    EXPECT_NE(child[0].find("child 0"), std::string::npos) << child[0];
    EXPECT_NE(r.out.find("You are currently running this program from\n  " +
                         (root / "usr/share/kwcards").string() + "\n"),
              std::string::npos)
        << r.out;
    fs::remove_all(work);
}

} // namespace
