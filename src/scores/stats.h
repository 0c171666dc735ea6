// The statistics of Solitaire (each mode and draw), the Matching Game, Thirty-one and Blackjack:
// the counting of a game's end, and the file in the game's folder that keeps them.
#pragma once

#include <climits>
#include <string>

// The rows: Solitaire's six (statsolrow), then one for each other game.
const int statmatching = 6, statthirtyone = 7, statblackjack = 8, statrows = 9;
// Solitaire's row for its mode (`player`: 1 betting, 2 scoring, 3 no scoring) and draw (1 or 3).
int statsolrow(int mode, int draw);

// What a game's end brings that it has none of: no best figure, no time.
const int statnone = INT_MIN;
// Counts stop at statcap rather than overflow, figures at statfigurecap and -statlow, times at
// 999:59; the screen shows the large ones shortened (statshort).
const int statcap = 999999999, statfigurecap = 999999999, statlow = 999999999,
          stattimecap = 999 * 60 + 59;

struct statline {
    int won = 0, lost = 0;
    int streak = 0, longest = 0; // the current and the longest run of wins
    int best = statnone;         // the best figure: score, money or (Matching) fewest turns
    int fastest = statnone;      // the shortest winning time in seconds
};

// The row's title on the screen, its name in the file, and whether its best is the lowest.
const char* stattitle(int row);
const char* statname(int row);
int statlowbest(int row);
const char* statunit(int row); // the best figure's unit: "$" for money, else ""

// One game's end counted into `s`: won or lost (a game left unfinished is lost), its figure for
// the best (statnone for none) and, for a win, its time (statnone when the game times none).
void statcount(statline& s, int row, int won, int figure, int seconds);
int statplayed(const statline& s); // won + lost, at most statcap
// A count or a figure in at most `width` characters, as the screen's columns have room for: as
// it is when it fits, else in whole thousands ("12k"), else in whole millions ("123M"); `unit`
// ("$") after the sign.
std::string statshort(int n, const char* unit = "", std::size_t width = 4);
// A time of `seconds` as m:ss, from 100 minutes on in whole minutes ("123m").
std::string stattime(int seconds);
// The share of games won as a whole per cent, rounded down (100 only when every game was won);
// -1 when none was played.
int statrate(const statline& s);

extern const char* const statsfile;
// The rows as the file keeps them; fresh ones when it is missing, damaged, of another version,
// not a regular file of its own or too long. 1 when the file was read.
int statsread(statline rows[statrows]);
// One game's end counted in the file: read again under its lock, counted, written whole (another
// copy of the game counting meanwhile keeps its count). 0 when written.
int statsadd(int row, int won, int figure, int seconds);
// Every row fresh. 0 when written.
int statsclear();
