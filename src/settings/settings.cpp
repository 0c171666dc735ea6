// The player's settings: the 14 choices with their defaults, the table colour they give, and
// the settings file "kwcards.ini" that keeps them between runs.
#include "settings/settings.h"

#include <cctype>
#include <cstdio>

#include "platform/pc.h"

// Backs 2 and 5, a green table, music, sound and mouse on, pieces 1 to 8 for the eight parts.
int data[14] = {2, 5, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
int screencolor; // 0 until fillarray; choice 3 of the defaults makes it green (2)

static const char settingsfile[] = "kwcards.ini";

void setscreencolor(int choice) {
    static const int colors[9] = {0, 0, 5, 2, 3, 6, 7, 9, 15};
    if (choice >= 1 && choice <= 8) screencolor = colors[choice];
}

// Reads one decimal integer the way the file has always been read: blanks and line breaks
// before it are skipped, a sign may lead. Returns 1 with the value, 0 when the field is not a
// number (its offending character is then already taken), EOF at the end of the file.
static int readnumber(pc::file* f, int* value) {
    int c = std::fgetc(f);
    while (c != EOF && std::isspace(c)) c = std::fgetc(f);
    if (c == EOF) return EOF;
    int sign = 1;
    if (c == '-' || c == '+') {
        if (c == '-') sign = -1;
        c = std::fgetc(f);
    }
    if (c == EOF) return EOF;
    if (!std::isdigit(c)) return 0;
    long n = 0;
    while (c != EOF && std::isdigit(c)) {
        // A 16-bit setting cannot hold more; longer digit strings stay at the limit.
        if (n < 32768) n = n * 10 + (c - '0');
        c = std::fgetc(f);
    }
    if (c != EOF) std::ungetc(c, f);
    n *= sign;
    if (n > 32767) n = 32767;
    if (n < -32768) n = -32768;
    *value = (int)n;
    return 1;
}

void fillarray() {
    pc::file* f = pc::open_data_file(settingsfile, 4096); // 14 numbers fit many times over
    if (f) {
        for (int i = 0; i <= 13; i++) {
            int r = readnumber(f, &data[i]);
            if (r == EOF) break;
            // The separator after a number; after a field that is not a number this very
            // character has already been taken as the offending one.
            if (r == 1 && std::fgetc(f) == EOF) break;
        }
        std::fclose(f);
    }
    setscreencolor(data[2]);
}

// The file is written beside the old one and renamed over it, so a full disk or a crash while
// writing never leaves a truncated settings file; a failed write keeps the old file. Two copies
// of the game take turns under the file's lock.
void savechanges() {
    int lock = pc::lock_beside(settingsfile);
    if (lock < 0) return;
    pc::file* f = pc::open_replacement(settingsfile);
    if (f) {
        int bad = 0;
        for (int i = 0; i <= 13; i++)
            if (std::fprintf(f, "%d,", data[i]) < 0) bad = 1;
        pc::finish_replacement(f, settingsfile, bad);
    }
    pc::unlock_beside(settingsfile, lock);
}
