// The statistics: each game's end counted into its row, and the file that keeps the rows, a
// version line and then one line a row, read through the data-file opener and written whole
// under its lock. A file that is not all it should be holds no statistics.
#include "scores/stats.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pc.h"

// Counts each finished game into one of a fixed set of rows and keeps the rows as lines of text.
// statsadd and statsclear each take the lock, build a full set of rows and pass it to writerows;
// statsread takes no lock itself and checks the whole file before giving out any row. The order of
// rowrecs is both the row index used by callers and the order of lines in the file, so moving an
// entry makes files already written fail to read.
const char* const statsfile = "statistics.dat";

namespace {

// Compared exactly with the first line, so changing this text makes every file written before read
// as holding no statistics.
const char* const statsversion = "kwplay statistics 1";

struct statrowrec {
    const char* name;  // in the file
    const char* title; // on the screen
    // 1 when a smaller figure is the better one, 0 when a larger one is.
    int lowbest;
    const char* unit; // the best figure's, before its number: "$" for money
};
// Solitaire's rows in the order of statsolrow: betting, scoring, no scoring, each draw 1 and 3.
const statrowrec rowrecs[statrows] = {
    {"solitaire-betting-1", "Betting 1", 0, "$"},
    {"solitaire-betting-3", "Betting 3", 0, "$"},
    {"solitaire-scoring-1", "Scoring 1", 0, ""},
    {"solitaire-scoring-3", "Scoring 3", 0, ""},
    {"solitaire-noscoring-1", "No scoring 1", 0, ""},
    {"solitaire-noscoring-3", "No scoring 3", 0, ""},
    {"matching", "Matching", 1, ""},
    {"thirtyone", "31", 0, ""},
    {"blackjack", "Blackjack", 0, "$"},
};

// A line is a row's name and six numbers; the whole file well under this.
constexpr std::size_t statslimit = 64 + statrows * 128;

int upone(int n) {
    return n < statcap ? n + 1 : statcap;
}

void fresh(statline rows[statrows]) {
    for (int r = 0; r < statrows; r++) rows[r] = statline{};
}

// "-" for none, else the number.
void putfigure(std::string& line, int v) {
    line += ' ';
    line += v == statnone ? std::string("-") : std::to_string(v);
}

bool takefigure(const std::string& word, long lo, long hi, int& v) {
    if (word == "-") {
        // statnone is INT_MIN, below -statlow, so no figure accepted from the file can be mistaken
        // for it.
        v = statnone;
        return true;
    }
    long n = 0;
    if (!pc::file_number(word, lo, hi, n)) return false;
    v = int(n);
    return true;
}

// The row `r` from its line: its name, then won, lost, streak, longest, best and fastest.
bool readrow(const std::string& line, int r, statline& s) {
    std::vector<std::string> words;
    // The <= lets a trailing or doubled space yield an empty word, which spoils the count of seven
    // and rejects the line.
    for (std::size_t at = 0; at <= line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (words.size() != 7 || words[0] != rowrecs[r].name) return false;
    long n[4];
    for (int i = 0; i < 4; i++)
        if (!pc::file_number(words[1 + i], 0, statcap, n[i])) return false;
    statline got;
    got.won = int(n[0]);
    got.lost = int(n[1]);
    got.streak = int(n[2]);
    got.longest = int(n[3]);
    // statcount keeps streak <= longest <= won, so a line breaking that order was not produced by
    // counting. The row is built in got, and s changes only once everything has passed.
    if (got.streak > got.longest || got.longest > got.won ||
        !takefigure(words[5], -statlow, statfigurecap, got.best) ||
        !takefigure(words[6], 0, stattimecap, got.fastest))
        return false;
    s = got;
    return true;
}

int writerows(const statline rows[statrows]) {
    pc::file* f = pc::open_replacement(statsfile);
    if (!f) return -1;
    // A failed print is remembered rather than returned at once, so the open file always reaches
    // finish_replacement, which is told of the failure.
    int bad = std::fprintf(f, "%s\n", statsversion) < 0;
    for (int r = 0; r < statrows; r++) {
        const statline& s = rows[r];
        std::string line = rowrecs[r].name;
        for (int v : {s.won, s.lost, s.streak, s.longest}) line += ' ' + std::to_string(v);
        putfigure(line, s.best);
        putfigure(line, s.fastest);
        if (std::fprintf(f, "%s\n", line.c_str()) < 0) bad = 1;
    }
    return pc::finish_replacement(f, statsfile, bad);
}

} // namespace

int statsolrow(int mode, int draw) {
    // Mode 2 with draw 3 gives m = 1 and row 3, scoring-3; any mode other than 1 or 2 falls to the
    // no-scoring pair.
    const int m = mode == 1 ? 0 : mode == 2 ? 1 : 2;
    return 2 * m + (draw == 3 ? 1 : 0);
}

const char* stattitle(int row) {
    return rowrecs[row].title;
}
const char* statname(int row) {
    return rowrecs[row].name;
}
int statlowbest(int row) {
    return rowrecs[row].lowbest;
}
const char* statunit(int row) {
    return rowrecs[row].unit;
}

void statcount(statline& s, int row, int won, int figure, int seconds) {
    if (won) {
        s.won = upone(s.won);
        s.streak = upone(s.streak);
        // Updated on wins alone, so a loss resets the streak but leaves the longest run standing.
        if (s.streak > s.longest) s.longest = s.streak;
        if (seconds != statnone && seconds >= 0) {
            const int t = seconds < stattimecap ? seconds : stattimecap;
            if (s.fastest == statnone || t < s.fastest) s.fastest = t;
        }
    } else {
        s.lost = upone(s.lost);
        s.streak = 0;
    }
    if (figure != statnone) {
        // Clamped to the range takefigure accepts, so a figure stored here can be read back. Won
        // and lost games both compete for the best.
        const int f = figure < -statlow        ? -statlow
                      : figure > statfigurecap ? statfigurecap
                                               : figure;
        if (s.best == statnone || (statlowbest(row) ? f < s.best : f > s.best)) s.best = f;
    }
}

int statplayed(const statline& s) {
    return s.won < statcap - s.lost ? s.won + s.lost : statcap;
}

std::string statshort(int n, const char* unit, std::size_t width) {
    const long long v = n, size = v < 0 ? -v : v;
    const std::string front = (v < 0 ? "-" : "") + std::string(unit);
    std::string text = front + std::to_string(size);
    // Division drops the remainder: at width 4, 12999 becomes "12k", while 1234567 is still too
    // long as "1234k" and becomes "1M".
    if (text.size() > width) text = front + std::to_string(size / 1000) + "k";
    if (text.size() > width) text = front + std::to_string(size / 1000000) + "M";
    return text;
}

std::string stattime(int seconds) {
    // 5999 seconds still shows as "99:59"; 6000 shows as "100m".
    if (seconds >= 100 * 60) return std::to_string(seconds / 60) + "m";
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

int statrate(const statline& s) {
    const long long played = (long long)s.won + s.lost;
    // Widened before multiplying, since a count near statcap times 100 overflows an int. Two wins
    // in three games give 200 / 3 = 66.
    return played == 0 ? -1 : int((long long)s.won * 100 / played);
}

int statsread(statline rows[statrows]) {
    fresh(rows);
    std::string text;
    if (pc::read_data_file(statsfile, statslimit, text, pc::links::refuse) != pc::read_status::ok)
        return 0;
    std::vector<std::string> lines;
    if (!pc::file_lines(text, lines)) return 0;
    if (lines.size() != 1 + statrows || lines[0] != statsversion) return 0;
    // Filled completely before rows is touched, so one bad line leaves every row fresh instead of
    // a mixture.
    statline got[statrows];
    for (int r = 0; r < statrows; r++)
        if (!readrow(lines[1 + r], r, got[r])) return 0;
    for (int r = 0; r < statrows; r++) rows[r] = got[r];
    return 1;
}

int statsadd(int row, int won, int figure, int seconds) {
    if (row < 0 || row >= statrows) return -1;
    const int lock = pc::lock_beside(statsfile);
    if (lock < 0) return -1;
    statline rows[statrows];
    // The result is not checked: rows are fresh when nothing could be read, and the game is then
    // counted as the first.
    statsread(rows);
    statcount(rows[row], row, won, figure, seconds);
    const int r = writerows(rows);
    pc::unlock_beside(statsfile, lock);
    return r;
}

int statsclear() {
    const int lock = pc::lock_beside(statsfile);
    if (lock < 0) return -1;
    statline rows[statrows];
    fresh(rows);
    const int r = writerows(rows);
    pc::unlock_beside(statsfile, lock);
    return r;
}
