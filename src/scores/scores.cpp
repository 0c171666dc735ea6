// The scoreboards: score files, the lowest qualifying score of each board, the scoreboard screen
// with the entry of a new name, the board menu and the reset of the 52 Pickup board.
#include "scores/scores.h"

#include <cstdio>

#include "platform/pc.h"
#include "scores/scorefile.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/wait.h"

int highscores[5];

struct boardrec {
    char x;
    const char* file;
    const char* title;
    int lowbest; // 1 when a lower score is better
};

static const boardrec boards[5] = {
    {'1', "data1.cgs", "   Solitaire", 0}, {'2', "data2.cgs", "Matching Game", 1},
    {'4', "data4.cgs", "     31", 0},      {'5', "data5.cgs", "   52 Pickup", 0},
    {'6', "data6.cgs", "   Blackjack", 0},
};
static const int boardcount = 5;

static int boardindex(char x) {
    for (int i = 0; i < boardcount; i++)
        if (boards[i].x == x) return i;
    return -1;
}

// The scoreboard's own music, "Game end", played once through.
static void keepmusic(unsigned* flag) {
    if (*flag == 0) *flag = tunes(data[13]);
}

// Draws one character of the name being typed at (x, y) in colour c.
static void namechar(int x, int y, char ch, int c) {
    char s[2] = {ch, 0};
    pc::set_color(c);
    pc::out_text_xy(x, y, s);
}

static void namecursor(int x, int y, int c) {
    pc::set_color(c);
    pc::line(x, y + 25, x + 15, y + 25);
}

// Takes the player's name for the new entry at row y into name (up to 8 characters).
static void entername(int y, char name[9], unsigned* music) {
    pc::set_color(0);
    pc::set_text_style(pc::triplex_font, 2);
    pc::out_text_xy(30, y + 2, "Name-->");
    pc::set_text_style(pc::triplex_font, 3);

    int x = 188;
    int n = 0;
    char s[2] = {0, 0};
    for (;;) {
        namecursor(x, y, 14);
        while (!pc::key_waiting()) keepmusic(music);
        int c = pc::read_key() & 0xFF;
        if (c != 13 && c != 8 && (c < 32 || c > 126)) continue;
        namecursor(x, y, 4);
        if (c == 13) break;
        if (c == 8) {
            if (n == 0) continue;
            // The 8th character was drawn where the position had stopped, so only the
            // characters before it move the position back.
            if (n < 8) {
                s[0] = name[n - 1];
                x -= pc::text_width(s);
            }
            namechar(x, y, name[n - 1], 3);
            n--;
            continue;
        }
        if (n == 8) {
            namechar(x, y, name[7], 3);
            n = 7;
        }
        name[n] = (char)c;
        n++;
        namechar(x, y, (char)c, 4);
        if (n < 8) {
            s[0] = (char)c;
            x += pc::text_width(s);
        }
    }
    name[n] = 0;
}

// Mended: a board whose lock another copy of the game holds (one stopped while saving holds it
// for as long as it stays stopped) no longer keeps this copy waiting without end and without a
// word. Each save waits a moment for the lock; while the board stays busy the bottom line says so
// and the save is tried again, the window and the clock going on between the tries; the line is
// put back as it was once saved. No entry is lost.
struct busyline {
    unsigned char under[4500]; // 640 x 14 pixels as a block
    int shown;
};

static void sayboardbusy(busyline* b) {
    pc::key_waiting(); // an input poll: the window answers, the time of a script passes
    if (b->shown) return;
    b->shown = 1;
    pc::get_image(0, 466, 639, 479, b->under);
    const int color = pc::get_color(), fill = pc::get_fill_color();
    pc::set_fill_color(0);
    pc::bar(0, 466, 639, 479);
    pc::set_color(15);
    pc::set_text_style(pc::bitmap_font, 1);
    pc::out_text_xy(12, 469, "The board is busy in another copy of the game. Trying again...");
    pc::set_color(color);
    pc::set_fill_color(fill);
}

static void endboardbusy(busyline* b) {
    if (b->shown) pc::put_image(0, 466, b->under, pc::copy_put);
}

static int addtried(const char* file, int lowbest, const char* name, int score,
                    scoreentry board[20]) {
    busyline b;
    b.shown = 0;
    int r;
    while ((r = addscore(file, lowbest, name, score, board)) == board_busy) sayboardbusy(&b);
    endboardbusy(&b);
    return r;
}

static int writetried(const char* file, const scoreentry board[20]) {
    busyline b;
    b.shown = 0;
    int r;
    while ((r = writescorefile(file, board)) == board_busy) sayboardbusy(&b);
    endboardbusy(&b);
    return r;
}

void scoreboards(char x, int cs) {
    int b = boardindex(x);
    scoreentry board[20];
    if (b < 0 || readscorefile(boards[b].file, board) != 0) {
        tunes(0);
        return;
    }

    // The board as read, without the new entry, for the save.
    scoreentry read[20];
    for (int k = 0; k < 20; k++) read[k] = board[k];
    int newrow = cs == -1 ? -1 : insertentry(board, boards[b].lowbest, " ", cs);

    unsigned music = 0;
    pc::clear_device();
    pc::set_fill_color(3);
    pc::bar(0, 0, 639, 479);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 4);
    pc::out_text_xy(210, 0, "Scoreboard for");
    pc::out_text_xy(210, 27, boards[b].title);
    pc::set_text_style(pc::triplex_font, 3);
    char text[16];
    for (int r = 0; r < 20; r++) {
        int y = 60 + 20 * r;
        keepmusic(&music);
        std::snprintf(text, sizeof text, r < 9 ? " %d)" : "%d)", r + 1);
        pc::out_text_xy(140, y, text);
        pc::out_text_xy(188, y, board[r].name);
        std::snprintf(text, sizeof text, "%d", board[r].score);
        pc::out_text_xy(415, y, text);
        pc::set_color(4);
        pc::line(30, y + 5, 610, y + 5);
        pc::set_color(1);
    }

    if (newrow >= 0) {
        entername(60 + 20 * newrow, board[newrow].name, &music);
        if (addtried(boards[b].file, boards[b].lowbest, board[newrow].name, cs, read) != 0)
            pc::con_print("Error opening score file\n");
        else
            // Decided: the threshold follows the saved board, so a later game of this run is
            // never told it made a list that it did not make.
            highscores[b] = read[19].score;
    }

    music = wait4click(music, data[13], donothing, 0);
    tunes(0);
}

void getlowhighs() {
    scoreentry board[20];
    for (int b = 0; b < boardcount; b++)
        highscores[b] = readscorefile(boards[b].file, board) == 0 ? board[19].score : -1;
}

void newboards() {
    int c;
    do c = pc::con_getch();
    while (c != '1' && c != 27);
    if (c == 27) return;

    scoreentry board[20];
    freshscores(board);
    if (writetried("data5.cgs", board) != 0) {
        pc::con_print("Error openg score file\n");
        return;
    }
    getlowhighs();
}

// The board menu keeps the title's entries of the five games that have a board, each key and
// each entry's box standing for its game's board; the other entry and the title's help lines are
// blanked, and the statistics take the other entry's place and key.
struct boardchoice {
    int key;            // the title's menu key of the game
    char x;             // its board
    int x1, x2, y1, y2; // the entry's box on the title screen
};
static const boardchoice boardchoices[5] = {
    {'1', '5', 11, 199, 231, 274},  // "1) 52 Pickup"
    {'3', '4', 221, 409, 231, 274}, // "3) 31"
    {'4', '2', 221, 409, 281, 344}, // "4) Matching" "   Game"
    {'5', '1', 431, 629, 231, 274}, // "5) Solitaire"
    {'6', '6', 431, 629, 281, 344}, // "6) Blackjack"
};

// The statistics' entry, in the place of the title's "2) Crazy" "   Eights", and its key.
const char statschoice = 'S';
static const boardchoice statsentry = {'2', statschoice, 11, 215, 281, 324};

static int inbox(const boardchoice& b) {
    return out.x.cx >= b.x1 && out.x.cx <= b.x2 && out.x.dx >= b.y1 && out.x.dx <= b.y2;
}

void boardhandle() {
    pc::set_fill_color(0);
    pc::bar(110, 170, 600, 229);
    pc::bar(10, 280, 215, 344);
    pc::bar(10, 345, 635, 475);
    pc::set_color(15);
    pc::set_text_style(pc::sansserif_font, 4);
    pc::out_text_xy(10, 280, "2) Statistics");
    pc::out_text_xy(220, 380, "Which scoreboard?");
    mouseshow();

    char board = 0;
    int c = 0;
    while (board == 0 && c != 23) {
        if (pc::key_waiting()) {
            c = keychar(pc::read_key());
            for (const boardchoice& b : boardchoices)
                if (c == b.key) board = b.x;
            if (c == statsentry.key) board = statsentry.x;
        } else {
            if (mousepress()) {
                for (const boardchoice& b : boardchoices)
                    if (inbox(b)) board = b.x;
                if (inbox(statsentry)) board = statsentry.x;
            }
        }
    }
    mousehide();

    if (c == 23)
        newboards();
    else if (board == statschoice)
        statistics();
    else
        scoreboards(board, -1);
}
