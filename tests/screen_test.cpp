// The screen services pixel by pixel: corners, clipping, round shapes, closed outlines that a
// flood fill cannot leak through, palette and the change counter the frontends rely on.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "platform/present.h"

namespace {

class Screen : public ::testing::Test {
  protected:
    void SetUp() override { pc::open_graphics(); }
    static int px(int x, int y) { return pc::get_pixel(x, y); }
    // Number of pixels of colour c in the rectangle (x1, y1)-(x2, y2).
    static int count(int c, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 479) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += px(x, y) == c;
        return n;
    }
};

TEST_F(Screen, OpenGraphicsResetsScreenPaletteAndState) {
    pc::set_color(3);
    pc::set_fill_color(4);
    pc::set_bk_color(5);
    pc::put_pixel(10, 10, 9);
    pc::set_palette(2, 7);
    pc::open_graphics();
    EXPECT_TRUE(pc::in_graphics());
    EXPECT_EQ(px(10, 10), 0);
    EXPECT_EQ(pc::get_color(), 15);
    EXPECT_EQ(pc::get_fill_color(), 15);
    EXPECT_EQ(pc::get_bk_color(), 0);
    const std::uint8_t expect[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(std::memcmp(pc::current_palette(), expect, 16), 0);
    EXPECT_EQ(std::memcmp(pc::standard_palette(), expect, 16), 0);
    pc::close_graphics();
    EXPECT_FALSE(pc::in_graphics());
}

TEST_F(Screen, BarAndRectangleIncludeBothCornersAndAcceptSwappedCorners) {
    pc::set_fill_color(2);
    pc::bar(15, 25, 10, 20); // corners given the other way round
    EXPECT_EQ(count(2), 6 * 6);
    EXPECT_EQ(px(10, 20), 2);
    EXPECT_EQ(px(15, 25), 2);
    EXPECT_EQ(px(16, 25), 0);
    EXPECT_EQ(px(15, 26), 0);

    pc::set_color(4);
    pc::rectangle(100, 100, 104, 103);
    EXPECT_EQ(count(4), 2 * 5 + 2 * 2);
    EXPECT_EQ(px(104, 103), 4);
    EXPECT_EQ(px(102, 101), 0); // hollow
    pc::rectangle(200, 200, 200, 200);
    EXPECT_EQ(px(200, 200), 4);
}

TEST_F(Screen, EverythingClipsToTheScreen) {
    pc::set_fill_color(1);
    pc::bar(-50, -50, 700, 600);
    EXPECT_EQ(count(1), 640 * 480);
    pc::put_pixel(-1, 0, 5);
    pc::put_pixel(640, 479, 5);
    pc::put_pixel(0, 480, 5);
    EXPECT_EQ(count(5), 0);
    EXPECT_EQ(pc::get_pixel(-1, -1), 0);
    EXPECT_EQ(pc::get_pixel(640, 0), 0);
    pc::set_color(6);
    pc::line(-100, 10, 1000, 10);
    EXPECT_EQ(count(6), 640);
    pc::circle(0, 0, 30);
    pc::set_fill_color(7);
    pc::pie_slice(639, 479, 0, 360, 40);
    pc::flood_fill(700, 10, 6); // a seed off the screen does nothing
    EXPECT_EQ(px(639, 479), 7);
}

TEST_F(Screen, LinesIncludeBothEndsAndAreSymmetric) {
    pc::set_color(9);
    pc::line(10, 10, 20, 14);
    EXPECT_EQ(px(10, 10), 9);
    EXPECT_EQ(px(20, 14), 9);
    EXPECT_EQ(count(9), 11); // one pixel per column on a shallow line
    pc::set_color(10);
    pc::line(30, 40, 30, 30); // upwards
    EXPECT_EQ(count(10), 11);
}

TEST_F(Screen, CircleIsRound) {
    pc::set_color(14);
    pc::circle(320, 240, 50);
    for (int d : {0, 1}) { // the four extreme points lie on the radius, the same on every axis
        EXPECT_EQ(px(370, 240 + d), 14);
        EXPECT_EQ(px(270, 240 + d), 14);
        EXPECT_EQ(px(320 + d, 190), 14);
        EXPECT_EQ(px(320 + d, 290), 14);
    }
    EXPECT_EQ(px(371, 240), 0);
    EXPECT_EQ(px(320, 189), 0);
    EXPECT_EQ(px(320, 240), 0);
    // Round, not an ellipse: every pixel lies within half a pixel of the radius, and the
    // outline is the same when x and y are swapped.
    for (int y = 180; y <= 300; ++y)
        for (int x = 260; x <= 380; ++x) {
            if (px(x, y) != 14) continue;
            const int dx = x - 320, dy = y - 240;
            EXPECT_NEAR(std::sqrt(double(dx * dx + dy * dy)), 50.0, 0.75) << x << "," << y;
            EXPECT_EQ(px(320 + dy, 240 + dx), 14);
        }
}

TEST_F(Screen, PieSliceCoversItsAnglesCounterClockwiseFromThreeOClock) {
    pc::set_color(1);
    pc::set_fill_color(12);
    pc::pie_slice(300, 200, 0, 90, 40); // the upper right quarter
    EXPECT_EQ(px(320, 180), 12);
    EXPECT_EQ(px(280, 180), 0);
    EXPECT_EQ(px(320, 220), 0);
    EXPECT_EQ(px(340, 200), 1); // end of the 0 degree radius, on the outline
    EXPECT_EQ(px(300, 160), 1);
    EXPECT_EQ(px(341, 200), 0);
    // Angles that wrap through 3 o'clock.
    pc::open_graphics();
    pc::set_color(1);
    pc::set_fill_color(12);
    pc::pie_slice(300, 200, 270, 450, 40); // the right half
    EXPECT_EQ(px(320, 180), 12);
    EXPECT_EQ(px(320, 220), 12);
    EXPECT_EQ(px(280, 200), 0);
}

TEST_F(Screen, KeyboardPointerWedgeIsSealedForItsFloodFill) {
    // The keyboard pointer: a thin wedge 180 to 210 degrees, radius 20, then a flood fill from
    // inside it up to its outline colour. Nothing may leak out of the saved 21 x 11 area.
    const int X = 100, Y = 100;
    pc::set_color(1);
    pc::pie_slice(X + 13, Y + 3, 180, 210, 20);
    pc::set_fill_color(9);
    pc::flood_fill(X - 5, Y + 4, 1);
    const int inside = count(9, X - 7, Y + 3, X + 13, Y + 13);
    EXPECT_GT(inside, 10);
    EXPECT_EQ(count(9), inside);
    EXPECT_EQ(count(1), count(1, X - 7, Y + 3, X + 13, Y + 13));
    EXPECT_EQ(px(X - 7, Y + 3), 1);  // the point of the wedge's far end
    EXPECT_EQ(px(X + 13, Y + 3), 1); // its centre
}

TEST_F(Screen, FloodFillLeaksThroughAOnePixelGapButNotAcrossADiagonal) {
    pc::set_color(4);
    pc::rectangle(10, 10, 30, 30);
    pc::set_fill_color(2);
    pc::flood_fill(20, 20, 4);
    EXPECT_EQ(count(2), 19 * 19);
    EXPECT_EQ(px(9, 20), 0);

    pc::open_graphics();
    pc::set_color(4);
    pc::rectangle(10, 10, 30, 30);
    pc::put_pixel(30, 20, 0); // a gap in the right side
    pc::set_fill_color(2);
    pc::flood_fill(20, 20, 4);
    EXPECT_EQ(px(31, 20), 2);
    EXPECT_EQ(px(600, 400), 2);

    // A diagonal line seals a 4-connected fill.
    pc::open_graphics();
    pc::set_color(4);
    pc::line(0, 100, 100, 0);
    pc::set_fill_color(3);
    pc::flood_fill(10, 10, 4);
    EXPECT_EQ(px(60, 60), 0);
    EXPECT_EQ(px(49, 49), 3);
}

TEST_F(Screen, FloodFillStopsOnlyAtTheBorderColour) {
    pc::set_color(4);
    pc::rectangle(10, 10, 30, 30);
    pc::set_color(5);
    pc::line(10, 20, 30, 20); // another colour inside is filled over
    pc::set_fill_color(5);    // and the fill colour may already be there
    pc::flood_fill(20, 15, 4);
    EXPECT_EQ(count(5, 11, 11, 29, 29), 19 * 19);
    pc::flood_fill(10, 10, 4); // seed on the border: nothing
    EXPECT_EQ(px(10, 10), 4);
}

TEST_F(Screen, FillPolyFillsInsideAndOutlinesTheClosedShape) {
    const int tri[] = {100, 100, 140, 100, 100, 140};
    pc::set_color(15);
    pc::set_fill_color(6);
    pc::fill_poly(3, tri);
    EXPECT_EQ(px(110, 110), 6);
    EXPECT_EQ(px(130, 130), 0);
    EXPECT_EQ(px(100, 120), 15);
    EXPECT_EQ(px(120, 120), 15); // the closing edge from the last point to the first
    EXPECT_EQ(px(141, 100), 0);
    // A concave arrow: the notch stays empty.
    pc::open_graphics();
    const int arrow[] = {0, 0, 40, 20, 0, 40, 10, 20};
    pc::set_fill_color(6);
    pc::fill_poly(4, arrow);
    EXPECT_EQ(px(20, 20), 6);
    EXPECT_EQ(px(4, 20), 0);
}

TEST_F(Screen, ClearDeviceUsesTheBackgroundColour) {
    pc::put_pixel(5, 5, 3);
    pc::set_bk_color(1);
    pc::clear_device();
    EXPECT_EQ(count(1), 640 * 480);
}

TEST_F(Screen, ChangesCountsOnlyRealChanges) {
    pc::Machine& m = pc::machine();
    std::uint32_t before = m.changes;
    pc::put_pixel(3, 3, 0); // already 0
    pc::set_palette(1, 1);  // already 1
    EXPECT_EQ(m.changes, before);
    pc::put_pixel(3, 3, 7);
    EXPECT_NE(m.changes, before);
    before = m.changes;
    pc::set_palette(1, 9);
    EXPECT_NE(m.changes, before);
    EXPECT_EQ(pc::current_palette()[1], 9);
    before = m.changes;
    pc::set_fill_color(0);
    pc::bar(100, 100, 200, 200);
    EXPECT_EQ(m.changes, before);
}

// The window sends only what changed: every drawing call marks, row by row, the columns of
// the box around the pixels it changed, and a call that changes nothing marks nothing.
TEST_F(Screen, DrawingMarksTheBoxItChangedForTheWindow) {
    pc::Machine& m = pc::machine();
    const std::uint8_t was_headless = m.headless;
    m.headless = 0;
    static std::vector<unsigned char> block;
    struct Case {
        const char* what;
        void (*draw)();
        int x1, y1, x2, y2; // x1 > x2: nothing marked
    } cases[] = {
        {"bar", [] { pc::bar(10, 20, 30, 40); }, 10, 20, 30, 40},
        {"pixel", [] { pc::put_pixel(639, 479, 9); }, 639, 479, 639, 479},
        {"line", [] { pc::line(50, 110, 5, 100); }, 5, 100, 50, 110},
        {"clipped bar", [] { pc::bar(-20, 470, 15, 500); }, 0, 470, 15, 479},
        {"same colour", [] { pc::bar(0, 0, 639, 479); }, 1, 0, 0, 0}, // the screen is already 0
        {"image",
         [] {
             pc::bar(0, 0, 7, 3);
             block.resize(pc::image_size(0, 0, 7, 3));
             pc::get_image(0, 0, 7, 3, block.data());
             std::memset(pc::machine().dirty_rows, 0, sizeof pc::Machine::dirty_rows);
             pc::put_image(200, 300, block.data(), 0);
         },
         200, 300, 207, 303},
    };
    for (const Case& c : cases) {
        pc::open_graphics();
        pc::set_color(2);
        pc::set_fill_color(c.x1 > c.x2 ? 0 : 4);
        std::memset(m.dirty_rows, 0, sizeof m.dirty_rows);
        c.draw();
        for (int y = 0; y < 480; y++) {
            std::uint32_t want = c.x1 <= c.x2 && y >= c.y1 && y <= c.y2
                                     ? std::uint32_t(c.x1) | std::uint32_t(c.x2 + 1) << 16
                                     : 0;
            ASSERT_EQ(m.dirty_rows[y], want) << c.what << " row " << y;
        }
    }
    m.headless = was_headless;
}

TEST(Present, EgaValuesUseTheFourLevels) {
    EXPECT_EQ(pc::ega_to_rgb32(0), 0xFF000000u);
    EXPECT_EQ(pc::ega_to_rgb32(1), 0xFF0000AAu);
    EXPECT_EQ(pc::ega_to_rgb32(20), 0xFFAA5500u); // brown
    EXPECT_EQ(pc::ega_to_rgb32(7), 0xFFAAAAAAu);
    EXPECT_EQ(pc::ega_to_rgb32(56), 0xFF555555u);
    EXPECT_EQ(pc::ega_to_rgb32(62), 0xFFFFFF55u); // yellow
    EXPECT_EQ(pc::ega_to_rgb32(63), 0xFFFFFFFFu);
}

TEST(Present, FrameAppliesThePalette) {
    pc::open_graphics();
    pc::put_pixel(1, 0, 6);
    pc::put_pixel(639, 479, 2);
    pc::set_palette(2, 63);
    std::vector<std::uint32_t> rgb(640 * 480);
    pc::frame_to_rgb32(pc::machine(), rgb.data());
    EXPECT_EQ(rgb[0], 0xFF000000u);
    EXPECT_EQ(rgb[1], 0xFFAA5500u);
    EXPECT_EQ(rgb[640 * 480 - 1], 0xFFFFFFFFu);
}

TEST(Present, SavePngWritesThePictureAsShown) {
    pc::open_graphics();
    pc::set_fill_color(4);
    pc::bar(0, 0, 50, 50);
    pc::set_palette(4, 62); // entry 4 shown yellow
    const std::string path = testing::TempDir() + "kw_screen_test.png";
    ASSERT_EQ(pc::save_png(path.c_str()), 0);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
    EXPECT_EQ(img.width, 640u);
    EXPECT_EQ(img.height, 480u);
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
    auto at = [&](int x, int y) { return rgb.data() + 3 * (y * 640 + x); };
    EXPECT_EQ(at(50, 50)[0], 0xFF);
    EXPECT_EQ(at(50, 50)[1], 0xFF);
    EXPECT_EQ(at(50, 50)[2], 0x55);
    EXPECT_EQ(at(51, 50)[0], 0x00);
    std::remove(path.c_str());
    EXPECT_NE(pc::save_png("/nonexistent-dir/x.png"), 0);
}

} // namespace
