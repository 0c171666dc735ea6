// Card images and drawing: the loaders and their failure exits, every card of both sizes, the
// backs, empty places and the keyboard pointer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/pc.h"
#include "platform/png.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "support/run.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

struct Exited {
    int status;
};

// The blocks of an image data file, read the way the game reads them.
std::vector<std::vector<unsigned char>> blocks_of(const fs::path& file) {
    std::vector<std::vector<unsigned char>> all;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return all;
    unsigned char* b = nullptr;
    while (pc::read_block(f, &b) == pc::block_ok) {
        unsigned w1 = b[0] | b[1] << 8, h1 = b[2] | b[3] << 8;
        all.emplace_back(b, b + pc::block_length(w1, h1));
        std::free(b);
    }
    std::fclose(f);
    return all;
}

int width_of(const unsigned char* b) {
    return (b[0] | b[1] << 8) + 1;
}
int height_of(const unsigned char* b) {
    return (b[2] | b[3] << 8) + 1;
}

// The screen at (x, y) shows image block b exactly (its pixels, not its two spare bytes).
bool shows(int x, int y, const unsigned char* b) {
    int w = width_of(b), h = height_of(b);
    std::vector<unsigned char> got(pc::image_size(x, y, x + w - 1, y + h - 1));
    pc::get_image(x, y, x + w - 1, y + h - 1, got.data());
    return std::memcmp(got.data(), b, got.size() - 2) == 0;
}

// A headless machine in graphics mode, in the game directory with its image files; an exit
// of the program comes back as the exception Exited.
class Draw : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        pc::start_for_test();
        pc::set_exit_handler([](int status) { throw Exited{status}; });
        old_ = fs::current_path();
        fs::current_path(KW_GAME_DIR);
        const int defaults[14] = {2, 5, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
        std::memcpy(data, defaults, sizeof data);
        pc::open_graphics();
        loadicons(0);
        loadicons(1);
        loadcrds();
        initcards();
    }
    static void TearDownTestSuite() { fs::current_path(old_); }
    void SetUp() override {
        mouseon = 0;
        screencolor = 2;
        pc::set_bk_color(0);
        pc::clear_device();
    }
    static inline fs::path old_;
};

} // namespace

TEST_F(Draw, TheBacksAreTheChosenBlocks) {
    auto backs = blocks_of("source0.dat");
    ASSERT_EQ(backs.size(), 12u);
    struct {
        int large, small, block43, block44;
    } cases[] = {{2, 5, 2, 11}, {6, 1, 6, 7}, {1, 6, 1, 12}, {0, 9, 2, 11}, {7, -1, 2, 11}};
    for (auto c : cases) {
        data[0] = c.large, data[1] = c.small;
        loadcrds();
        loadcrds(); // twice in a row: the same two backs, the earlier ones released (LSan)
        const auto& want43 = backs[c.block43 - 1];
        const auto& want44 = backs[c.block44 - 1];
        EXPECT_EQ(std::memcmp(icons[43], want43.data(), want43.size()), 0) << c.large;
        EXPECT_EQ(std::memcmp(icons[44], want44.data(), want44.size()), 0) << c.small;
    }
    data[0] = 2, data[1] = 5;
    loadcrds();
    carddown(10, 10);
    carddown2(100, 10);
    EXPECT_TRUE(shows(10, 10, icons[44]));
    EXPECT_TRUE(shows(100, 10, icons[43]));
    EXPECT_EQ(width_of(icons[44]), 51);
    EXPECT_EQ(height_of(icons[43]), 91);
}

TEST_F(Draw, IconsAreTheFilesBlocksInOrder) {
    auto one = blocks_of("source1.dat"), two = blocks_of("source2.dat");
    ASSERT_EQ(one.size(), 19u);
    ASSERT_EQ(two.size(), 24u);
    for (int i = 0; i < 19; i++) EXPECT_EQ(std::memcmp(icons[i], one[i].data(), one[i].size()), 0);
    for (int i = 0; i < 24; i++)
        EXPECT_EQ(std::memcmp(icons[19 + i], two[i].data(), two[i].size()), 0);
}

// Every card of both sizes: the white face with its red edge (the sheets are golden pictures).
TEST_F(Draw, EveryCardOfBothSizes) {
    pc::set_fill_color(screencolor);
    pc::bar(0, 0, 639, 479);
    for (int k = 1; k <= 52; k++) {
        int x = 8 + (k - 1) % 10 * 62, y = 8 + (k - 1) / 10 * 78;
        cardup(x, y, k);
        EXPECT_EQ(pc::get_pixel(x, y), 4) << k;
        EXPECT_EQ(pc::get_pixel(x + 50, y + 70), 4) << k;
        EXPECT_EQ(pc::get_pixel(x + 51, y + 71), screencolor) << k;
        EXPECT_EQ(pc::get_pixel(x + 48, y + 2), 15) << k;
    }
    for (int sheet = 0; sheet < 2; sheet++) {
        pc::set_fill_color(screencolor);
        pc::bar(0, 0, 639, 479);
        for (int i = 0; i < 26; i++) {
            int k = sheet * 26 + i + 1;
            int x = 10 + i % 8 * 78, y = 10 + i / 8 * 116;
            cardup2(x, y, k);
            EXPECT_EQ(pc::get_pixel(x, y + 45), 4) << k;
            EXPECT_EQ(pc::get_pixel(x + 65, y + 90), 4) << k;
            EXPECT_EQ(pc::get_pixel(x + 66, y + 91), screencolor) << k;
        }
    }
}

// The pictures and aces are the images the table names, where it puts them.
TEST_F(Draw, PicturesAndAcesShowTheirImages) {
    struct {
        const char* what;
        int card, large, icon, dx, dy;
    } cases[] = {
        {"King of spades, small", 52, 0, 34, 11, 13},
        {"King of spades, large", 52, 1, 22, 14, 14},
        {"Jack of clubs, small", 11, 0, 39, 11, 13},
        {"Jack of clubs, large", 11, 1, 27, 14, 14},
        {"Queen of hearts, small", 38, 0, 37, 11, 13},
        {"Queen of hearts, large", 38, 1, 25, 14, 14},
        {"ace of spades, small", 40, 0, 3, 11, 15},
        {"ace of spades, large", 40, 1, 3, 18, 23},
        {"ace of hearts, small", 27, 0, 6, 20, 28},
        {"ace of diamonds, large", 14, 1, 5, 24, 38},
        {"two of clubs, small", 2, 0, 8, 21, 9},
        {"two of clubs, large", 2, 1, 4, 25, 9},
        {"corner of the 5 of hearts, small", 31, 0, 14, 4, 12},
        {"corner of the 5 of clubs, large", 5, 1, 8, 1, 19},
        {"right corner of the 5 of diamonds, large", 18, 1, 9, 55, 61},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        pc::clear_device();
        if (c.large)
            cardup2(100, 100, c.card);
        else
            cardup(100, 100, c.card);
        EXPECT_TRUE(shows(100 + c.dx, 100 + c.dy, icons[c.icon]));
    }
    pc::clear_device();
    cardup2(100, 100, 52);
    EXPECT_EQ(pc::get_pixel(113, 150), 0); // the black frame round the picture
    EXPECT_EQ(pc::get_pixel(152, 113), 0);
}

// Black suits have black labels, red suits red ones; the small card's labels use the 8 x 8 cell.
TEST_F(Draw, LabelsTakeTheColourOfTheSuit) {
    for (int k : {1, 10, 14, 23, 27, 36, 40, 49}) {
        int s = cards[k].suit, want = s == 1 || s == 4 ? 0 : 4, other = want == 0 ? 4 : 0;
        pc::clear_device();
        cardup(100, 100, k);
        int inked = 0, wrong = 0;
        for (int y = 102; y < 111; y++)
            for (int x = 101; x < 117; x++) {
                inked += pc::get_pixel(x, y) == want;
                wrong += pc::get_pixel(x, y) == other;
            }
        EXPECT_GT(inked, 3) << k;
        EXPECT_EQ(wrong, 0) << k;
    }
}

TEST_F(Draw, EmptyPlacesAreTheTableColourInARedEdge) {
    screencolor = 9;
    drawempty(20, 20);
    drawempty2(100, 20);
    EXPECT_EQ(pc::get_pixel(20, 20), 4);
    EXPECT_EQ(pc::get_pixel(70, 90), 4);
    EXPECT_EQ(pc::get_pixel(45, 55), 9);
    EXPECT_EQ(pc::get_pixel(71, 91), 0);
    EXPECT_EQ(pc::get_pixel(165, 110), 4);
    EXPECT_EQ(pc::get_pixel(164, 109), 9);
    EXPECT_EQ(pc::get_pixel(166, 111), 0);
}

TEST_F(Draw, ThePointerInBothColoursAndItsSavedArea) {
    pc::set_fill_color(screencolor);
    pc::bar(0, 0, 639, 479);
    place[5] = {200, 200, 1, 1};
    place[6] = {300, 200, 14, 1};
    cardup(200, 200, 1);
    cardup(300, 200, 14);
    std::vector<unsigned char> before(pc::image_size(193, 203, 213, 213)), before6(before.size());
    pc::get_image(193, 203, 213, 213, before.data());
    pc::get_image(293, 203, 313, 213, before6.data());
    pointerplace = 5;
    mark = 0;
    drawpointer();
    EXPECT_EQ(pc::get_pixel(195, 204), 9);
    EXPECT_EQ(pc::get_pixel(213, 203), 1); // the wedge's point
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(std::memcmp(buf, before.data(), before.size() - 2), 0);
    pointerplace = 6;
    mark = 1;
    drawpointer();
    EXPECT_EQ(pc::get_pixel(295, 204), 11);
    EXPECT_EQ(pc::get_pixel(195, 204), 9); // the game erases the old pointer itself
    pc::save_png((kwtest::shot_dir() / "pointer.png").c_str());
    erasepointer(6);
    EXPECT_TRUE(shows(293, 203, before6.data()));

    // With the mouse the pointer is never drawn and buf stays as it is.
    mouseon = 1;
    unsigned char* held = buf;
    pc::clear_device();
    drawpointer();
    EXPECT_EQ(buf, held);
    EXPECT_EQ(pc::get_pixel(295, 204), 0);
    releasebuf();
    EXPECT_EQ(buf, nullptr);
    releasebuf(); // releasing the empty handle does nothing
    EXPECT_EQ(buf, nullptr);
}

// A missing or damaged image file ends the program with the loaders' message and status 0.
TEST_F(Draw, MissingOrShortFilesEndTheProgram) {
    fs::path tmp = fs::temp_directory_path() / ("kwdraw-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    fs::current_path(tmp);
    auto expect_exit = [](void (*load)(), const char* what) {
        pc::open_graphics();
        testing::internal::CaptureStdout();
        int status = -1;
        try {
            load();
        } catch (const Exited& e) {
            status = e.status;
        }
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << what;
        EXPECT_NE(said.find("Unable to open files. Program terminating."), std::string::npos)
            << what << ": " << said;
        EXPECT_FALSE(pc::in_graphics()) << what;
    };
    expect_exit([] { loadicons(0); }, "no source1.dat");
    expect_exit([] { loadicons(1); }, "no source2.dat");
    expect_exit([] { loadcrds(); }, "no source0.dat");

    // source0.dat with only the large backs and four small ones: the default small back,
    // block 11, is not there.
    auto backs = blocks_of(fs::path(KW_GAME_DIR) / "source0.dat");
    ASSERT_EQ(backs.size(), 12u);
    {
        std::FILE* f = std::fopen("source0.dat", "wb");
        for (int i = 0; i < 10; i++) std::fwrite(backs[i].data(), 1, backs[i].size(), f);
        std::fclose(f);
    }
    data[0] = 2, data[1] = 5;
    expect_exit([] { loadcrds(); }, "source0.dat with ten blocks");

    // A block cut short in source1.dat.
    auto one = blocks_of(fs::path(KW_GAME_DIR) / "source1.dat");
    {
        std::FILE* f = std::fopen("source1.dat", "wb");
        for (int i = 0; i < 5; i++) std::fwrite(one[i].data(), 1, one[i].size(), f);
        std::fwrite(one[5].data(), 1, one[5].size() / 2, f);
        std::fclose(f);
    }
    expect_exit([] { loadicons(0); }, "source1.dat cut in its sixth block");
    fs::current_path(KW_GAME_DIR);
    fs::remove_all(tmp);
    pc::open_graphics();
}
