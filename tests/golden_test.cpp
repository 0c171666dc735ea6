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
    // A: the solver's line played halfway through its stock; where no line is known, the message
    {"solitaire_autoplay", play(title + "key 5\nwait 3\nkey n\nwait 3\nkey g\ntype 14769\n"
                                "key Enter\nwait 3\nkey a\nwait 300\n")},
    {"solitaire_noline", play(title + "key 5\nwait 3\nkey n\nwait 3\nkey g\ntype 8\n"
                              "key Enter\nwait 3\nkey a\nwait 2\n")},
    {"blackjack_bet",   play(title + "key 6\nwait 3\nkey 1\nwait 3\n")},
    {"winner",          play("key Enter\nkey a\nkey Space\nwait 400\n", "7", "endscreens",
                             "0 -1 -1 -1 1 0")},
    {"options_page1",   play(title + "key o\nwait 3\n")},
    {"options_page2",   play(title + "key o\nwait 3\nkey PgUp\nwait 3\n")},
    {"instructions_page1", play(title + "key i\nwait 2\nkey v\nwait 2\n")},
    {"scoreboard",      play(title + "key s\nwait 3\nkey 1\nwait 3\n")},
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
