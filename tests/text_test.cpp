// Text on the graphics screen: every text of the games stays inside the box, hit box or cleared
// area the game gives it; widths add up glyph by glyph; blanks shift; the bitmap font scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/png.h"

namespace {

constexpr int B = pc::bitmap_font, T = pc::triplex_font, S = pc::sansserif_font;

struct Ink {
    int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
    bool empty() const { return x2 < 0; }
};

// The bounding box of every non-black pixel.
Ink ink() {
    Ink k;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pc::get_pixel(x, y)) {
                k.x1 = std::min(k.x1, x), k.y1 = std::min(k.y1, y);
                k.x2 = std::max(k.x2, x), k.y2 = std::max(k.y2, y);
            }
    return k;
}

Ink draw(int font, int size, int x, int y, const char* text) {
    pc::open_graphics();
    pc::set_text_style(font, size);
    pc::out_text_xy(x, y, text);
    return ink();
}

struct Fit {
    int font, size, x, y;
    const char* text;
    int x1, y1, x2, y2; // the box its pixels must stay inside, both corners included
    int below;          // pixels a parenthesis or descender may reach below y2
};

// Texts of the games' screens, placed where the games place them.
const Fit fits[] = {
    // Crazy Eights: the banner, the buttons (by their hit boxes) and the message line, which
    // the game clears with (10, 202)-(600, 225) or (10, 202)-(639, 225).
    {T, 3, 250, 193, "GAME OVER", 244, 190, 388, 226, 0},
    // The hit box of "(Q)uit" ends at x 506; the t's cross-stroke may reach 3 pixels past it.
    {T, 3, 450, 130, "(Q)uit", 448, 131, 509, 157, 4},
    {T, 3, 450, 163, "(O)ptions", 448, 164, 544, 209, 0},
    {S, 3, 10, 198, "HIT SPACE BAR OR CLICK FOR COMPUTER TO GO", 10, 202, 639, 225, 0},
    {S, 3, 10, 198, "HIT SPACE BAR OR CLICK TO FLIP DECK", 10, 202, 600, 225, 0},
    {S, 3, 10, 198, "COMPUTER TAKES FROM DECK", 10, 202, 600, 225, 0},
    {S, 3, 60, 198, "INDICATE NEW SUIT", 10, 202, 600, 225, 0},
    {T, 3, 10, 198, "YOU MUST PICK UP ", 10, 198, 241, 225, 0},
    {T, 3, 242, 198, "4", 230, 198, 255, 225, 0},
    {T, 3, 265, 198, "MORE CARDS", 256, 198, 420, 225, 0},
    {S, 3, 60, 158, "(C)", 60, 158, 97, 190, 0},
    {S, 3, 136, 158, "(H)", 136, 158, 168, 190, 0},
    // The end of a game: the panel's lines, the winner banners with their 30-pixel trail.
    {T, 3, 195, 110, "  Congratulations !!!", 191, 106, 459, 374, 0},
    {T, 3, 195, 140, "  Congratulations!!!", 191, 106, 459, 374, 0},
    {T, 3, 195, 170, " You made the high", 191, 106, 459, 374, 0},
    {T, 3, 195, 230, " Would you like to ", 191, 106, 459, 374, 0},
    {T, 3, 195, 260, "    to play again?", 191, 106, 459, 374, 0},
    {T, 3, 195, 200, "  You have played", 191, 106, 459, 374, 0},
    {S, 8, 50, 130, "PLAYER 1 WON", 0, 130, 609, 422, 0},
    {S, 8, 125, 130, "YOU WON", 0, 130, 609, 422, 0},
    // Title screen: the menu lines inside their hit boxes.
    {T, 4, 30, 32, "Kettlewick", 30, 32, 639, 76, 0},
    {T, 9, 40, 50, "CARD GAMES", 40, 50, 639, 149, 0},
    {S, 4, 10, 180, "Press  'I' for instructions or", 10, 179, 599, 224, 0},
    {S, 4, 10, 230, "1) 52 Pickup", 11, 231, 199, 274, 0},
    {S, 4, 10, 280, "2) Crazy8s", 11, 281, 199, 324, 0},
    {S, 4, 220, 230, "3) 31", 221, 231, 409, 274, 0},
    {S, 4, 220, 280, "4) Matching", 221, 281, 409, 354, 0},
    {S, 4, 220, 310, "   Game", 221, 281, 409, 354, 0},
    {S, 4, 430, 230, "5) Solitaire", 431, 231, 638, 274, 0},
    {S, 4, 430, 280, "6) Blackjack", 431, 281, 638, 324, 0},
    {S, 4, 150, 430, "or 'S' for scoreboards", 151, 431, 579, 478, 0},
    {S, 4, 130, 380, "ONE, TWO OR THREE PLAYERS?", 100, 380, 600, 479, 0},
    {T, 5, 195, 300, "(Y)es", 195, 300, 299, 349, 4},
    {S, 3, 50, 50, "THANK YOU FOR PLAYING", 50, 50, 639, 109, 0},
    // 52 Pickup: buttons, labels inside their frames, numbers inside the areas that clear them.
    {T, 3, 535, 10, "(Q)uit", 536, 11, 620, 34, 5},
    {T, 3, 535, 40, "(O)ptions", 536, 40, 638, 69, 0},
    {T, 5, 10, 20, "Tricks", 10, 20, 180, 69, 0},
    {T, 5, 225, 30, "Score:", 225, 30, 349, 80, 0},
    {T, 5, 350, 30, "1234", 350, 30, 530, 80, 0},
    {T, 4, 190, 20, "Player 1 score:", 187, 24, 426, 59, 0},
    {T, 4, 190, 65, "Player 2 score:", 187, 70, 426, 104, 0},
    {T, 5, 440, 15, "876", 440, 23, 530, 60, 0},
    {T, 5, 440, 60, "876", 440, 69, 530, 105, 0},
    {T, 5, 12, 339, "48", 10, 351, 94, 390, 0},
    {T, 5, 101, 339, "48", 96, 351, 180, 390, 0},
    {T, 5, 225, 345, "PLAYER 2 GO", 225, 355, 540, 390, 0},
    // Table-only games.
    {T, 3, 571, 20, "Player", 571, 20, 639, 60, 0},
    {T, 3, 571, 321, "SCORE", 571, 321, 639, 360, 0},
    // The Matching Game beside its rows: the turns, the scores inside the areas that clear them,
    // the words inside their hit boxes; the closing lines inside the panel.
    {T, 3, 1, 321, "TURNS", 0, 315, 69, 347, 0},
    {T, 4, 6, 350, "100", 0, 348, 62, 398, 0},
    {T, 4, 576, 350, "26", 570, 348, 632, 398, 0},
    {T, 3, 2, 405, "(Q)uit", 0, 404, 68, 434, 0},
    {T, 3, 2, 435, "(O)pts", 0, 435, 68, 464, 0},
    {T, 3, 195, 230, "  Player 1: 26 pairs", 191, 106, 459, 374, 0},
    {T, 3, 195, 200, " 26 pairs found", 191, 106, 459, 374, 0},
    {T, 3, 195, 230, "   in 100 turns.", 191, 106, 459, 374, 0},
    {S, 4, 551, 259, "Bet:", 551, 259, 639, 300, 0},
    {T, 3, 465, 416, "(O)ptions", 465, 416, 639, 479, 0},
    // Scoreboard: rank, name and score between the red rules 20 pixels apart.
    {T, 4, 210, 0, "Scoreboard for", 210, 0, 639, 35, 0},
    {T, 3, 140, 440, "20", 140, 446, 187, 464, 0},
    {T, 3, 188, 440, "WWWWWWWW", 188, 446, 414, 464, 0},
    {T, 2, 30, 442, "Name-->", 30, 446, 139, 464, 0},
    // Options: colour names inside their boxes, switch labels between their arrows, the music
    // rows inside their boxes and the piece number inside the area that clears it.
    {T, 3, 150, 210, "1) BLACK", 146, 206, 259, 244, 0},
    {T, 3, 380, 210, "5) BROWN", 376, 206, 489, 244, 0},
    {T, 3, 495, 250, "8) WHITE", 491, 246, 604, 284, 0},
    {T, 4, 10, 50, "Backs:", 10, 50, 154, 100, 0},
    {T, 4, 10, 245, "Colors:", 10, 245, 144, 300, 0},
    {T, 4, 400, 330, "(S)coreBoards", 400, 330, 639, 380, 0},
    {T, 4, 180, 5, "ON", 171, 11, 222, 41, 0},
    {T, 4, 240, 5, "OFF", 240, 11, 299, 41, 0},
    {T, 4, 20, 75, "Mouse", 20, 75, 144, 115, 0},
    {T, 1, 450, 230, "Beginning screens", 446, 231, 634, 253, 0},
    {T, 1, 450, 405, "Game end", 446, 406, 634, 428, 0},
    {T, 1, 420, 230, "8", 410, 230, 440, 250, 0},
    // Opening.
    {T, 9, 50, 30, "Kettlewick", 50, 30, 639, 339, 0},
    {T, 9, 50, 340, "Card Games", 50, 340, 639, 479, 0},
    {T, 2, 43, 200, "PRESS SPACE BAR", 43, 200, 429, 240, 0},
};

TEST(Text, EveryTextFitsWhereTheGamePutsIt) {
    for (const Fit& f : fits) {
        Ink k = draw(f.font, f.size, f.x, f.y, f.text);
        SCOPED_TRACE(std::string(f.font == T ? "triplex " : "sans-serif ") +
                     std::to_string(f.size) + " \"" + f.text + "\" at (" + std::to_string(f.x) +
                     ", " + std::to_string(f.y) + "): ink (" + std::to_string(k.x1) + ", " +
                     std::to_string(k.y1) + ")-(" + std::to_string(k.x2) + ", " +
                     std::to_string(k.y2) + ")");
        ASSERT_FALSE(k.empty());
        EXPECT_GE(k.x1, f.x1);
        EXPECT_GE(k.y1, f.y1);
        EXPECT_LE(k.x2, f.x2);
        EXPECT_LE(k.y2, f.y2 + f.below);
    }
}

// Where a text continues another one: the second part starts at the first's width.
Ink draw_after(int font, int size, int x, int y, const char* before, const char* text) {
    pc::set_text_style(font, size);
    return draw(font, size, x + pc::text_width(before), y, text);
}

TEST(Text, TextsThatTheGamesSplitLandInTheirParts) {
    // "YOU MUST PICK UP 2 MORE CARDS" becomes "... 1 MORE CARD": the game clears
    // (380, 198)-(420, 225) to take the S away, so the S must lie inside it.
    Ink s = draw_after(T, 3, 265, 198, "MORE CARD", "S");
    EXPECT_GE(s.x1, 380);
    EXPECT_LE(s.x2, 420);
    // The title's "'Q' to quit,  'O' for options" is two hit boxes.
    Ink q = draw(S, 4, 110, 380, "'Q' to quit");
    EXPECT_LE(q.x2, 269);
    Ink o = draw_after(S, 4, 110, 380, "'Q' to quit,  ", "'O' for options");
    EXPECT_GE(o.x1, 301);
    EXPECT_LE(o.x2, 589);
    // "ONE OR TWO PLAYERS?": the words ONE and TWO are the mouse's answers.
    Ink one = draw(S, 4, 180, 380, "ONE");
    EXPECT_GE(one.x1, 181);
    EXPECT_LE(one.x2, 239);
    Ink two = draw_after(S, 4, 180, 380, "ONE OR ", "TWO");
    EXPECT_GE(two.x1, 306);
    EXPECT_LE(two.x2, 374);
    // "(Y)es or (N)o": the N box is x 376-449 (the opening parenthesis may stand left of it).
    Ink n = draw_after(T, 5, 195, 300, "(Y)es or (", "N)o");
    EXPECT_GE(n.x1, 376);
    EXPECT_LE(n.x2, 449);
}

TEST(Text, WidthIsTheSumOfTheGlyphAdvancesAndMatchesLetterByLetterDrawing) {
    const char* word = "Kettlewick 52!";
    for (int font : {B, T, S})
        for (int size : {1, 2, 3, 4, 5, 9}) {
            SCOPED_TRACE("font " + std::to_string(font) + " size " + std::to_string(size));
            pc::open_graphics();
            pc::set_text_style(font, size);
            pc::set_color(15);
            int sum = 0;
            for (const char* c = word; *c; ++c) {
                const char one[2] = {*c, 0};
                pc::out_text_xy(20 + sum, 100, one);
                sum += pc::text_width(one);
            }
            EXPECT_EQ(pc::text_width(word), sum);
            std::vector<int> letters;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) letters.push_back(pc::get_pixel(x, y));
            pc::open_graphics();
            pc::set_text_style(font, size);
            pc::out_text_xy(20, 100, word);
            int diff = 0;
            for (int y = 0, i = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x, ++i) diff += letters[i] != pc::get_pixel(x, y);
            EXPECT_EQ(diff, 0);
        }
}

// A glyph that does not advance the pen has the next letter drawn over it (the triplex "J" of
// the stroke data had that fault): every visible character must be wider than nothing and as
// wide as its own strokes.
TEST(Text, EveryVisibleCharacterAdvancesPastItsStrokes) {
    for (int font : {B, T, S})
        for (char c = '!'; c <= '~'; ++c) {
            const char one[2] = {c, 0};
            pc::open_graphics();
            pc::set_text_style(font, 4);
            pc::set_color(15);
            pc::out_text_xy(100, 100, one);
            int right = -1;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    if (pc::get_pixel(x, y)) right = std::max(right, x);
            EXPECT_GT(pc::text_width(one), 0) << font << " '" << c << "'";
            EXPECT_LE(right, 100 + pc::text_width(one)) << font << " '" << c << "'";
        }
}

TEST(Text, LeadingBlanksShiftTheText) {
    for (int font : {B, T, S}) {
        pc::set_text_style(font, 3);
        const int blank = pc::text_width(" ");
        EXPECT_GT(blank, 0);
        Ink a = draw(font, 3, 100, 100, "   Game");
        Ink b = draw(font, 3, 100 + 3 * blank, 100, "Game");
        EXPECT_EQ(a.x1, b.x1);
        EXPECT_EQ(a.x2, b.x2);
        EXPECT_EQ(a.y1, b.y1);
    }
}

TEST(Text, BitmapFontIsEightByEightTimesTheSize) {
    pc::set_text_style(pc::bitmap_font, 0);
    EXPECT_EQ(pc::text_width("Page up"), 56);
    EXPECT_EQ(pc::text_height("Page up"), 8);
    pc::set_text_style(pc::bitmap_font, 1);
    EXPECT_EQ(pc::text_width("Page up"), 56);
    pc::set_text_style(pc::bitmap_font, 3);
    EXPECT_EQ(pc::text_width("ab"), 48);
    EXPECT_EQ(pc::text_height("ab"), 24);
    // An 'H' of the VGA font: two full-height uprights and a bar, inside its cell.
    Ink h1 = draw(pc::bitmap_font, 1, 40, 150, "H");
    EXPECT_GE(h1.x1, 40);
    EXPECT_LE(h1.x2, 47);
    EXPECT_GE(h1.y1, 150);
    EXPECT_LE(h1.y2, 157);
    Ink h2 = draw(pc::bitmap_font, 2, 40, 150, "H");
    EXPECT_EQ(h2.x1 - 40, 2 * (h1.x1 - 40));
    EXPECT_EQ(h2.y2 - 150 + 1, 2 * (h1.y2 - 150 + 1));
    EXPECT_EQ(pc::get_pixel(h2.x1 + 1, (h2.y1 + h2.y2) / 2), 15); // the upright, two wide
    // Only the glyph's pixels are drawn: the cell's background stays.
    pc::open_graphics();
    pc::set_fill_color(4);
    pc::bar(0, 0, 100, 20);
    pc::set_text_style(pc::bitmap_font, 0);
    pc::out_text_xy(10, 5, "H");
    EXPECT_EQ(pc::get_pixel(10 + 3, 5 + 1), 4);
}

TEST(Text, TextUsesTheColourAndClipsAtTheEdges) {
    pc::open_graphics();
    pc::set_color(12);
    pc::set_text_style(T, 9);
    pc::out_text_xy(600, 440, "CARD GAMES");
    pc::out_text_xy(-300, -60, "CARD GAMES");
    pc::set_text_style(pc::bitmap_font, 4);
    pc::out_text_xy(620, -10, "XY");
    Ink k = ink();
    EXPECT_FALSE(k.empty());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_TRUE(pc::get_pixel(x, y) == 0 || pc::get_pixel(x, y) == 12);
}

// One screen with every shape and every font, written as a PNG to look at.
TEST(Text, SamplerScreen) {
    pc::open_graphics();
    pc::set_fill_color(1);
    pc::bar(0, 0, 639, 479);
    pc::set_color(15);
    pc::rectangle(2, 2, 637, 477);
    pc::set_color(14);
    pc::line(420, 10, 630, 60);
    pc::circle(600, 120, 30);
    pc::set_color(15);
    pc::set_fill_color(12);
    pc::pie_slice(520, 120, 30, 300, 35);
    const int arrow[] = {430, 150, 450, 140, 450, 160};
    pc::set_fill_color(15);
    pc::fill_poly(3, arrow);
    pc::set_color(10);
    pc::rectangle(560, 170, 630, 220);
    pc::set_fill_color(3);
    pc::flood_fill(600, 200, 10);
    pc::set_color(1); // the keyboard pointer
    pc::pie_slice(480 + 13, 200 + 3, 180, 210, 20);
    pc::set_fill_color(9);
    pc::flood_fill(480 - 5, 200 + 4, 1);

    int y = 6;
    for (int font : {T, S}) {
        for (int size : {1, 3, 4, 5}) {
            pc::set_color(font == T ? 14 : 11);
            pc::set_text_style(font, size);
            pc::out_text_xy(8, y,
                            font == T ? "Triplex: (Q)uit GAME OVER Kettlewick 0123"
                                      : "Sans: 1) 52 Pickup HIT SPACE BAR gjpqy");
            y += pc::text_height("X") - (size > 3 ? 2 : 0);
        }
    }
    pc::set_color(10);
    pc::set_text_style(T, 9);
    pc::out_text_xy(10, 250, "CARD GAMES");
    pc::set_color(13);
    pc::set_text_style(S, 9);
    pc::out_text_xy(10, 350, "Sans 9");
    pc::set_color(15);
    pc::set_text_style(pc::bitmap_font, 0);
    pc::out_text_xy(330, 380, "8x8: The quick brown fox 0123");
    pc::set_text_style(pc::bitmap_font, 2);
    pc::out_text_xy(330, 400, "Size 2 {}");
    const std::string path = std::string(KW_TEST_BIN) + "/picture_sampler.png";
    EXPECT_EQ(pc::save_png(path.c_str()), 0) << path;
}

} // namespace
