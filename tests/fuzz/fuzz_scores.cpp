// Fuzzes the score file reader: any file gives 20 entries of at most 8 printable characters,
// a board written back reads the same, and the lowest qualifying score is its 20th entry.
#include <cstring>

#include "fuzz.h"
#include "scores/scorefile.h"
#include "scores/scores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    kwfuzz::setup();
    for (const char* f : {"data1.cgs", "data2.cgs", "data4.cgs", "data5.cgs", "data6.cgs"})
        kwfuzz::write_file(f, bytes, size);
    scoreentry board[20];
    std::memset(board, 0x55, sizeof board);
    if (readscorefile("data5.cgs", board) != 0)
        kwfuzz::fail("a score file that is there was not read");
    for (const scoreentry& e : board) {
        if (std::memchr(e.name, 0, sizeof e.name) == nullptr)
            kwfuzz::fail("a name without its end");
        for (const char* p = e.name; *p; p++)
            if (*p < 32 || *p > 126) kwfuzz::fail("a name with a character that cannot be shown");
    }

    getlowhighs();
    for (int h : highscores)
        if (h != board[19].score) kwfuzz::fail("the lowest qualifying score is not the 20th entry");

    if (writescorefile("data5.cgs", board) != 0) kwfuzz::fail("the board could not be written");
    scoreentry again[20];
    if (readscorefile("data5.cgs", again) != 0) kwfuzz::fail("the written board is not there");
    for (int k = 0; k < 20; k++)
        if (std::strcmp(board[k].name, again[k].name) != 0 || board[k].score != again[k].score)
            kwfuzz::fail("entry " + std::to_string(k + 1) + " reads back otherwise");
    return 0;
}
