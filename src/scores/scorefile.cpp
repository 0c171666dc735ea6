// Reading and writing the score files: a tolerant reader and an all-or-nothing writer.
#include "scores/scorefile.h"

#include <climits>
#include <cstdio>

#include <cstring>

#include "platform/pc.h"

void freshscores(scoreentry board[20]) {
    for (int k = 0; k < 20; k++) {
        std::strcpy(board[k].name, "X");
        board[k].score = 100;
    }
}

// One line without its end into s (at most size - 1 characters; the rest of a longer line is
// skipped). 0 at the end of the file.
static int readline(pc::file* f, char* s, int size) {
    int n = 0, c = 0, any = 0;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
        any = 1;
        if (n < size - 1) s[n++] = (char)c;
    }
    s[n] = 0;
    return any || c == '\n';
}

// Decided: a name keeps only its printable characters (32-126), at most 8 of them, so that a
// hand-edited file cannot overrun the board or put control codes on the screen.
static void takename(const char* line, char name[9]) {
    int n = 0;
    for (const char* p = line; *p && n < 8; p++)
        if (*p >= 32 && *p <= 126) name[n++] = *p;
    name[n] = 0;
}

// Decided: a score line that does not start with a number counts as 0; huge numbers stop at the
// limits of an int.
static int takescore(const char* line) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') p++;
    int sign = 1;
    if (*p == '-' || *p == '+') {
        if (*p == '-') sign = -1;
        p++;
    }
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        if (v < INT_MAX) v = v * 10 + (*p - '0');
    if (v > INT_MAX) v = INT_MAX;
    return (int)(sign * v);
}

// A board is 20 entries of two lines each; no more than 40 lines of 256 bytes (and their ends)
// are read, so a huge file or a device in its place cannot hold up the start.
constexpr std::size_t boardbytes = 40 * 257;

int readscorefile(const char* file, scoreentry board[20]) {
    pc::file* f = pc::open_data_file(file, boardbytes);
    if (!f) return -1;
    // Decided: a short file is read as far as it goes; the entries it lacks (an entry needs both
    // of its lines) are fresh ones, as on a new board.
    freshscores(board);
    char name[64], sc[64];
    for (int k = 0; k < 20; k++) {
        if (!readline(f, name, sizeof name) || !readline(f, sc, sizeof sc)) break;
        takename(name, board[k].name);
        board[k].score = takescore(sc);
    }
    std::fclose(f);
    return 0;
}

// The board written whole over the file, or not at all.
static int writeboard(const char* file, const scoreentry board[20]) {
    // Mended: the board is written to a temporary file beside it and renamed over it, so a
    // failed save keeps the old board instead of leaving none.
    pc::file* f = pc::open_replacement(file);
    if (!f) return -1;
    int bad = 0;
    for (int k = 0; k < 20; k++)
        if (std::fprintf(f, "%s\n%d\n", board[k].name, board[k].score) < 0) bad = 1;
    return pc::finish_replacement(f, file, bad);
}

// How long a save waits for another copy's lock before it says the board is busy.
static const int lockwait = 100; // milliseconds

int writescorefile(const char* file, const scoreentry board[20]) {
    int lock = pc::lock_beside(file, lockwait);
    if (lock == pc::lock_busy) return board_busy;
    if (lock < 0) return -1;
    int r = writeboard(file, board);
    pc::unlock_beside(file, lock);
    return r;
}

int rankof(const scoreentry board[20], int lowbest, int score) {
    int i = 0;
    while (i < 20 && !(lowbest ? board[i].score >= score : board[i].score <= score)) i++;
    return i;
}

int insertentry(scoreentry board[20], int lowbest, const char* name, int score) {
    int i = rankof(board, lowbest, score);
    if (i == 20) return -1;
    for (int k = 19; k > i; k--) board[k] = board[k - 1];
    takename(name, board[i].name);
    board[i].score = score;
    return i;
}

int addscore(const char* file, int lowbest, const char* name, int score, scoreentry board[20]) {
    // Mended: another copy of the game may have saved the board since it was shown. The board is
    // read again under the lock and the entry put in at its rank there, so that both copies'
    // entries stay, whichever saves first.
    int lock = pc::lock_beside(file, lockwait);
    if (lock == pc::lock_busy) return board_busy;
    if (lock < 0) return -1;
    scoreentry now[20];
    if (readscorefile(file, now) == 0)
        for (int k = 0; k < 20; k++) board[k] = now[k];
    int r = insertentry(board, lowbest, name, score) < 0 ? 0 : writeboard(file, board);
    pc::unlock_beside(file, lock);
    return r;
}
