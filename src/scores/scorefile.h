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
// 0 when the whole board was written; otherwise the old file is left as it was.
int writescorefile(const char* file, const scoreentry board[20]);
