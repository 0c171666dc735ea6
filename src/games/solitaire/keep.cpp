// The unfinished deal kept between runs: a small text file in the game's folder, a version line
// first, then "key=number" lines and the moves, one "from to" a line. Read through the data-file
// opener, written whole under its lock; a file that is not all it should be holds no deal.
#include <cstdio>
#include <string>

#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "platform/pc.h"
#include "scores/stats.h"
#include "table/table.h"

const char* const solkeptfile = "solitaire.sav";

namespace {

const char* const keptversion = "kwplay solitaire deal 1";
// The most moves a kept deal holds: far more than any deal is played in, and the file's bound.
constexpr int keptmoves = 20000;
constexpr std::size_t keptlimit = 64 + 16 * keptmoves + 256;

} // namespace

int solkeep() {
    const int lock = pc::lock_beside(solkeptfile);
    if (lock < 0) return -1;
    int r = -1;
    if (pc::file* f = pc::open_replacement(solkeptfile)) {
        const std::vector<solmove> moves = solmovelist();
        int bad = std::fprintf(f,
                               "%s\ndeal=%d\ndraw=%d\nmode=%d\nproved=%d\npoints=%d\nmoney=%d\n"
                               "charged=%d\nelapsed=%ld\nmoves=%d\n",
                               keptversion, dealnumber, soldraw(), player, dealproved, score[0],
                               score[1], solcharged(), long(solelapsed()), int(moves.size())) < 0;
        for (const solmove& m : moves)
            if (std::fprintf(f, "%d %d\n", m.from, m.to) < 0) bad = 1;
        r = pc::finish_replacement(f, solkeptfile, bad);
    }
    pc::unlock_beside(solkeptfile, lock);
    return r;
}

bool solreadkept(solkept& k) {
    std::string text;
    if (pc::read_data_file(solkeptfile, keptlimit, text, pc::links::refuse) != pc::read_status::ok)
        return false;
    std::vector<std::string> lines;
    if (!pc::file_lines(text, lines)) return false;
    struct field {
        const char* key;
        long lo, hi;
        long value;
    };
    field fields[] = {
        {"deal", 1, lastdeal, 0},
        {"draw", 1, 3, 0},
        {"mode", 1, 3, 0},
        {"proved", 0, 1, 0},
        {"points", 0, 2147483647L, 0},
        {"money", -2147483647L, 2147483647L, 0},
        {"charged", 0, 2147483647L, 0},
        {"elapsed", 0, 2147483647L, 0},
        {"moves", 0, keptmoves, 0},
    };
    const std::size_t nfields = sizeof fields / sizeof fields[0];
    if (lines.size() < 1 + nfields || lines[0] != keptversion) return false;
    for (std::size_t i = 0; i < nfields; i++) {
        const std::string& line = lines[1 + i];
        const std::string key = std::string(fields[i].key) + "=";
        if (line.compare(0, key.size(), key) != 0 ||
            !pc::file_number(line.substr(key.size()), fields[i].lo, fields[i].hi, fields[i].value))
            return false;
    }
    if (fields[1].value == 2 || lines.size() != 1 + nfields + std::size_t(fields[8].value))
        return false;
    solkept got;
    got.deal = int(fields[0].value);
    got.draw = int(fields[1].value);
    got.mode = int(fields[2].value);
    got.proved = int(fields[3].value);
    got.points = int(fields[4].value);
    got.money = int(fields[5].value);
    got.charged = int(fields[6].value);
    got.elapsed = std::int32_t(fields[7].value);
    for (std::size_t i = 1 + nfields; i < lines.size(); i++) {
        const std::string& line = lines[i];
        const std::size_t space = line.find(' ');
        long from = 0, to = 0;
        if (space == std::string::npos ||
            !pc::file_number(line.substr(0, space), 1, solwaste, from) ||
            !pc::file_number(line.substr(space + 1), 1, solwaste, to))
            return false;
        got.moves.push_back({int(from), int(to)});
    }
    // The moves must all be legal on their deal, in their draw and mode: laid and made here on
    // the table, which the caller lays afresh in any case.
    const int mode = player, points = score[0], money = score[1];
    player = got.mode;
    initcards();
    laydeal(got.deal);
    solstart(got.draw);
    bool legal = true;
    for (const solmove& m : got.moves) legal = legal && solapply(m);
    player = mode;
    score[0] = points;
    score[1] = money;
    if (!legal) return false;
    k = std::move(got);
    return true;
}

// Whether the kept file holds anything (a deal, or what is left of one).
static bool holdsdeal() {
    std::string text;
    return pc::read_data_file(solkeptfile, 1, text, pc::links::refuse) !=
               pc::read_status::missing &&
           !text.empty();
}

bool solforgetkept() {
    if (!holdsdeal()) return false;
    const int lock = pc::lock_beside(solkeptfile);
    if (lock < 0) return false;
    // Looked at again under the lock: another copy may have forgotten it (and counted it) since.
    bool emptied = holdsdeal();
    if (emptied) {
        pc::file* f = pc::open_replacement(solkeptfile);
        emptied = f && pc::finish_replacement(f, solkeptfile) == 0;
    }
    pc::unlock_beside(solkeptfile, lock);
    return emptied;
}

void solcount(int mode, int draw, int won, int points, int money, long seconds) {
    const int figure = mode == solscoringmode ? points : mode == solbettingmode ? money : statnone;
    // Only scoring mode keeps a clock, the one the player plays against.
    const int time = won && mode == solscoringmode ? int(seconds) : statnone;
    statsadd(statsolrow(mode, draw), won, figure, time);
}
