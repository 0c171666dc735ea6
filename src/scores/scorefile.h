// The score file: 20 entries of a name line and a score line, best first. Reading accepts any
// file; writing replaces the board whole or not at all.
#pragma once

struct scoreentry {
    char name[9]; // up to 8 characters
    int score;
};

// A fresh entry: "X" with 100.
void freshscores(scoreentry board[20]);
// 0 when the file could be opened; what it lacks is filled with fresh entries.
int readscorefile(const char* file, scoreentry board[20]);
// What the two saves below give when another copy of the game has held the board's lock for a
// moment (as one stopped while saving does): nothing was written, and the save may be tried again.
const int board_busy = 1;
// 0 when the whole board was written; otherwise the old file is left as it was.
int writescorefile(const char* file, const scoreentry board[20]);
// Where a new score goes on the board (0 the top), 20 when it does not rank: on a board where
// lower is better (`lowbest` 1) above the first entry it equals or beats, likewise otherwise.
int rankof(const scoreentry board[20], int lowbest, int score);
// Puts the entry in at its rank, the entries below it moving down one and the 20th dropping
// off; its row, or -1 when it does not rank (the board stays as it was).
int insertentry(scoreentry board[20], int lowbest, const char* name, int score);
// Saves a new entry into the board file as it is at that moment: the board is read again under
// the file's lock (`board`, the board as shown without the entry, serves when it cannot be), the
// entry put in, and the file replaced. `board` becomes the board as saved. 0 when saved, or when
// the entry no longer ranks there and nothing needed writing.
int addscore(const char* file, int lowbest, const char* name, int score, scoreentry board[20]);
