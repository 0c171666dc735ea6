// The game's data files as the build writes them: every image data file against its block
// count, the size each picture may have where the game draws it, and the looks the game relies
// on (white around pips for AND mode, red card edges, art inside the opening's circle); the
// texts against the pager's and the description file's limits; the fresh score files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "instructions/instructions.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "table/table.h"

namespace fs = std::filesystem;

namespace {

struct Block {
    int w, h;
    std::vector<unsigned char> bytes;
};

// Reads a whole image data file block by block as the game does; `ends_cleanly` tells whether
// the file ends exactly after its last block.
std::vector<Block> read_file(const std::string& name, bool* ends_cleanly) {
    std::vector<Block> out;
    const fs::path path = fs::path(KW_GAME_DIR) / name;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    unsigned char* b = nullptr;
    int r;
    while ((r = pc::read_block(f, &b)) == pc::block_ok) {
        int w = (b[0] | b[1] << 8) + 1, h = (b[2] | b[3] << 8) + 1;
        out.push_back({w, h, std::vector<unsigned char>(b, b + pc::block_length(w - 1, h - 1))});
        std::free(b);
    }
    *ends_cleanly = r == pc::block_end && std::ftell(f) == static_cast<long>(fs::file_size(path));
    std::fclose(f);
    return out;
}

// One block's pixels, through the screen: put at the top-left corner in copy mode.
struct Pixels {
    int w, h;
    std::vector<int> px;
    int at(int x, int y) const { return px[y * w + x]; }
};

Pixels pixels_of(const Block& b) {
    pc::set_fill_color(0);
    pc::bar(0, 0, 639, 479);
    pc::put_image(0, 0, b.bytes.data(), pc::copy_put);
    Pixels p{b.w, b.h, {}};
    for (int y = 0; y < b.h; y++)
        for (int x = 0; x < b.w; x++) p.px.push_back(pc::get_pixel(x, y));
    return p;
}

class Assets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        pc::start_for_test();
        // A loader that gives up (a missing or damaged file) must fail the test, not end it.
        pc::set_exit_handler(
            [](int status) { throw std::runtime_error("exit " + std::to_string(status)); });
        pc::open_graphics();
    }
};

const char* const suit_names[4] = {"clubs", "diamonds", "hearts", "spades"};

// The largest size of every picture, from where the game draws it (assets/README.md).
struct Limit {
    int first, last; // block numbers, from 1
    int w, h;
    bool exact;
    const char* what;
};

struct FileLimits {
    const char* name;
    int blocks;
    std::vector<Limit> limits;
};

const std::vector<FileLimits> all_limits = {
    {"source0.dat",
     12,
     {{1, 6, 66, 91, true, "large card backs"}, {7, 12, 51, 71, true, "small card backs"}}},
    {"source1.dat",
     19,
     {{1, 1, 32, 28, false, "club symbol"},
      {2, 2, 39, 36, false, "diamond symbol"},
      {3, 3, 37, 36, false, "heart symbol"},
      {4, 4, 29, 36, false, "spade symbol"},
      {5, 8, 16, 20, false, "large pips"},
      {9, 9, 12, 13, false, "small club"},
      {10, 10, 10, 13, false, "small diamond"},
      {11, 12, 11, 13, false, "small heart and spade"},
      {13, 16, 6, 8, false, "tiny pips"},
      {17, 18, 41, 34, false, "arrows"},
      {19, 19, 40, 31, false, "exit icon"}}},
    {"source2.dat",
     24,
     {{1, 12, 38, 63, true, "large faces"}, {13, 24, 32, 47, false, "small faces"}}},
    {"source3.dat", 1, {{1, 1, 186, 176, false, "opening picture"}}},
    {"source5.dat", 8, {{1, 8, 71, 71, false, "first saver figure"}}},
    {"source6.dat", 8, {{1, 8, 71, 71, false, "second saver figure"}}},
};

TEST_F(Assets, EveryImageFileHasItsBlocksAtTheirSizesAndNothingElse) {
    for (const auto& file : all_limits) {
        SCOPED_TRACE(file.name);
        bool clean = false;
        std::vector<Block> blocks = read_file(file.name, &clean);
        ASSERT_EQ(static_cast<int>(blocks.size()), file.blocks);
        EXPECT_TRUE(clean) << "bytes after the last block";
        for (const auto& l : file.limits)
            for (int i = l.first; i <= l.last; i++) {
                const Block& b = blocks[i - 1];
                SCOPED_TRACE(std::string(l.what) + " block " + std::to_string(i));
                if (l.exact) {
                    EXPECT_EQ(b.w, l.w);
                    EXPECT_EQ(b.h, l.h);
                } else {
                    EXPECT_LE(b.w, l.w);
                    EXPECT_LE(b.h, l.h);
                }
            }
    }
}

// Suit images are ink of the suit's colour on white, and mirror-symmetric around their ink.
// White matters: nines, tens and the larger eights put pips in AND mode on the white card, and
// AND with white keeps the card as it is.
TEST_F(Assets, SuitImagesAreSymmetricInkOnWhiteAndLookTheSameInAndMode) {
    bool clean = false;
    std::vector<Block> icons = read_file("source1.dat", &clean);
    ASSERT_EQ(icons.size(), 19u);
    for (int i = 0; i < 16; i++) {
        const int suit = i % 4 + 1, ink = suit == 2 || suit == 3 ? 4 : 0;
        SCOPED_TRACE("icon " + std::to_string(i) + ", " + suit_names[suit - 1]);
        Pixels p = pixels_of(icons[i]);
        int x0 = p.w, x1 = -1, inked = 0;
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++) {
                int c = p.at(x, y);
                ASSERT_TRUE(c == 15 || c == ink) << "colour " << c << " at " << x << "," << y;
                if (c == ink) x0 = std::min(x0, x), x1 = std::max(x1, x), inked++;
            }
        ASSERT_GT(inked, p.w * p.h / 4);
        for (int y = 0; y < p.h; y++)
            for (int x = x0; x <= x1; x++)
                EXPECT_EQ(p.at(x, y), p.at(x0 + x1 - x, y)) << "not symmetric at " << x << "," << y;

        pc::set_fill_color(15);
        pc::bar(100, 100, 160, 160);
        pc::put_image(100, 100, icons[i].bytes.data(), pc::and_put);
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++) ASSERT_EQ(pc::get_pixel(100 + x, 100 + y), p.at(x, y));
    }
}

// The arrows and the exit icon stand on white, so that their background vanishes both on the
// white instructions pages (copy) and on the black options pages (inverted); the right arrow
// is the left one turned round.
TEST_F(Assets, ControlIconsStandOnWhiteAndTheArrowsMatch) {
    bool clean = false;
    std::vector<Block> icons = read_file("source1.dat", &clean);
    ASSERT_EQ(icons.size(), 19u);
    for (int i = 16; i <= 18; i++) {
        Pixels p = pixels_of(icons[i]);
        for (auto [x, y] : {std::pair{0, 0}, {p.w - 1, 0}, {0, p.h - 1}, {p.w - 1, p.h - 1}})
            EXPECT_EQ(p.at(x, y), 15) << "icon " << i;
        int coloured = 0;
        for (int c : p.px) coloured += c != 15 && c != 0;
        EXPECT_GT(coloured, p.w * p.h / 5) << "icon " << i << " shows as a bare outline";
    }
    Pixels left = pixels_of(icons[16]), right = pixels_of(icons[17]);
    ASSERT_EQ(left.w, right.w);
    ASSERT_EQ(left.h, right.h);
    for (int y = 0; y < left.h; y++)
        for (int x = 0; x < left.w; x++) ASSERT_EQ(left.at(x, y), right.at(left.w - 1 - x, y));
}

TEST_F(Assets, BacksHaveTheRedCardEdgeAndSixDifferentDesigns) {
    bool clean = false;
    std::vector<Block> backs = read_file("source0.dat", &clean);
    ASSERT_EQ(backs.size(), 12u);
    for (int i = 0; i < 12; i++) {
        Pixels p = pixels_of(backs[i]);
        for (int x = 0; x < p.w; x++) EXPECT_TRUE(p.at(x, 0) == 4 && p.at(x, p.h - 1) == 4) << i;
        for (int y = 0; y < p.h; y++) EXPECT_TRUE(p.at(0, y) == 4 && p.at(p.w - 1, y) == 4) << i;
        for (int j = 0; j < i; j++)
            if (i / 6 == j / 6) {
                EXPECT_NE(backs[i].bytes, backs[j].bytes) << i << " and " << j;
            }
    }
}

// The opening shows the picture with white turned green, so nothing of it may be white, and all
// but the background lies inside the red circle of radius 100 around (320, 245).
TEST_F(Assets, OpeningPictureStaysInsideTheCircleAndUsesNoWhite) {
    bool clean = false;
    std::vector<Block> pic = read_file("source3.dat", &clean);
    ASSERT_EQ(pic.size(), 1u);
    Pixels p = pixels_of(pic[0]);
    int art = 0;
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) {
            int c = p.at(x, y);
            EXPECT_NE(c, 15) << x << "," << y;
            const double dx = 235 + x - 320, dy = 170 + y - 245;
            // outside the circle, and on the picture's own edge (where a card would be cut off
            // straight), there is only the green
            const bool edge = x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1;
            if (edge || dx * dx + dy * dy >= 99.0 * 99.0) {
                EXPECT_EQ(c, 2) << x << "," << y;
            }
            art += c != 2;
        }
    EXPECT_GT(art, 4000);
}

// The last four frames of each saver file walk the other way: they are the first four mirrored.
TEST_F(Assets, SaverFiguresWalkLeftAsTheMirrorOfWalkingRight) {
    for (const char* name : {"source5.dat", "source6.dat"}) {
        bool clean = false;
        std::vector<Block> frames = read_file(name, &clean);
        ASSERT_EQ(frames.size(), 8u) << name;
        for (int i = 0; i < 4; i++) {
            Pixels r = pixels_of(frames[i]), l = pixels_of(frames[i + 4]);
            ASSERT_EQ(r.w, l.w);
            for (int y = 0; y < r.h; y++)
                for (int x = 0; x < r.w; x++) ASSERT_EQ(r.at(x, y), l.at(r.w - 1 - x, y)) << name;
            if (i > 0) {
                EXPECT_NE(frames[i].bytes, frames[i - 1].bytes) << name << " frame " << i;
            }
        }
    }
}

// All 104 cards drawn by the game itself from the generated files, written as PNGs for a look.
// Nothing an image puts down may break the card's red edge, and a large court card keeps its
// black frame. The labels are text and may touch the edge: the large card's top edge and the
// edges beside its bottom label are left out.
TEST_F(Assets, TheGameDrawsEveryCardWithItsEdgeAndFrameWhole) {
    const fs::path old = fs::current_path();
    fs::current_path(KW_GAME_DIR);
    data[0] = 2;
    data[1] = 5;
    bool loaded = true;
    try {
        loadicons(0);
        loadicons(1);
        loadcrds();
    } catch (const std::runtime_error&) {
        loaded = false;
    }
    fs::current_path(old);
    ASSERT_TRUE(loaded) << "the game could not load its images";
    initcards();
    auto edge_ok = [](int x, int y, int w, int h, bool large) {
        for (int i = 0; i <= w; i++) {
            if (!large && pc::get_pixel(x + i, y) != 4) return false;
            if ((!large || i < 40) && pc::get_pixel(x + i, y + h) != 4) return false;
        }
        for (int j = 0; j <= h; j++) {
            if (pc::get_pixel(x, y + j) != 4) return false;
            if ((!large || j < 69) && pc::get_pixel(x + w, y + j) != 4) return false;
        }
        return true;
    };
    pc::set_fill_color(2);
    pc::bar(0, 0, 639, 479);
    for (int k = 1; k <= 52; k++) {
        const int x = 4 + (k - 1) % 12 * 53, y = 4 + (k - 1) / 12 * 76;
        cardup(x, y, k);
        EXPECT_TRUE(edge_ok(x, y, 50, 70, false)) << "small card " << k;
    }
    carddown(4 + 4 * 53, 4 + 4 * 76);
    for (int half = 0; half < 2; half++) {
        pc::bar(0, 0, 639, 479);
        for (int i = 0; i < 26; i++) {
            const int k = 26 * half + i + 1, x = 4 + i % 9 * 70, y = 10 + i / 9 * 100;
            cardup2(x, y, k);
            EXPECT_TRUE(edge_ok(x, y, 65, 90, true)) << "large card " << k;
            if (cards[k].number >= 11) {
                for (int j = 13; j <= 77; j++)
                    ASSERT_TRUE(pc::get_pixel(x + 13, y + j) == 0 &&
                                pc::get_pixel(x + 52, y + j) == 0)
                        << "large card " << k;
            }
        }
        carddown2(4 + 8 * 70, 10 + 2 * 100);
    }
}

std::vector<std::string> lines_of(const std::string& name, bool* ends_with_newline) {
    std::ifstream in(fs::path(KW_GAME_DIR) / name, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    *ends_with_newline = !all.empty() && all.back() == '\n';
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < all.size()) {
        size_t nl = all.find('\n', start);
        if (nl == std::string::npos) nl = all.size();
        lines.push_back(all.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// The pager shows up to twenty pages of 19 lines of up to 53 characters; a longer line would
// spill into the next page line, and a line past 380 is never shown.
TEST_F(Assets, TextsKeepToThePagerAndDescriptionLimits) {
    struct TextLimit {
        const char* name;
        size_t lines, width, min_lines;
    };
    for (const TextLimit t :
         {TextLimit{"instruct.tex", maxinstructs, 53, 100}, TextLimit{"file_id.diz", 10, 45, 3},
          TextLimit{"readme.doc", 10000, 79, 40}, TextLimit{"vendor.doc", 10000, 79, 5}}) {
        SCOPED_TRACE(t.name);
        bool newline = false;
        std::vector<std::string> lines = lines_of(t.name, &newline);
        EXPECT_TRUE(newline);
        EXPECT_LE(lines.size(), t.lines);
        EXPECT_GE(lines.size(), t.min_lines);
        for (size_t i = 0; i < lines.size(); i++) {
            EXPECT_LE(lines[i].size(), t.width) << "line " << i + 1;
            for (unsigned char c : lines[i]) EXPECT_TRUE(c >= 32 && c <= 126) << "line " << i + 1;
        }
    }
}

// In a window the mouse is always there, so the arrow keys move the pointer in a game only with
// the Mouse switch off or --no-mouse. The instructions say so on the page of the switch and the
// games' key pages point there; the README says so in its keys table's row for the games.
TEST_F(Assets, TheTextsSayWhenTheArrowKeysMoveThePointer) {
    bool newline = false;
    std::vector<std::string> lines = lines_of("instruct.tex", &newline);
    ASSERT_EQ(lines.size() % 19, 0u); // whole pages
    int switchpage = 0, keypages = 0;
    for (size_t first = 0; first < lines.size(); first += 19) {
        std::string page;
        for (size_t i = first; i < first + 19; i++) page += lines[i] + " ";
        SCOPED_TRACE(lines[first]);
        if (page.find("The Mouse switch counts") != std::string::npos) {
            switchpage++;
            EXPECT_NE(page.find("arrow keys move the pointer"), std::string::npos);
            EXPECT_NE(page.find("--no-mouse"), std::string::npos);
        }
        if (lines[first].find("KEYS AND MOUSE") != std::string::npos) {
            keypages++;
            EXPECT_NE(page.find("only with the Mouse switch off"), std::string::npos);
        }
    }
    EXPECT_EQ(switchpage, 1);
    EXPECT_EQ(keypages, 6); // every game's
    std::ifstream in(fs::path(KW_SOURCE_DIR) / "README.md");
    std::string row;
    for (std::string l; std::getline(in, l);)
        if (l.rfind("| in a game |", 0) == 0) row = l;
    EXPECT_NE(row.find("Mouse switch (options page 2) is off or `--no-mouse`"), std::string::npos)
        << row;
}

TEST_F(Assets, ScoreFilesAreFreshBoards) {
    for (const char* name : {"data1.cgs", "data2.cgs", "data4.cgs", "data5.cgs"}) {
        std::ifstream in(fs::path(KW_SOURCE_DIR) / "data" / name, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string fresh;
        for (int i = 0; i < 20; i++) fresh += "X\n100\n";
        EXPECT_EQ(all, fresh) << name;
    }
}

} // namespace
