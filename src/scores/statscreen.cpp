// The statistics screen of the board menu, in the scoreboards' colours and fonts: a row for each
// Solitaire mode and draw and for each other game, and the clearing of them all after a question.
#include <cstdio>
#include <string>

#include "platform/pc.h"
#include "scores/scores.h"
#include "scores/stats.h"
#include "table/prompt.h"
#include "table/wait.h"

namespace {

// The columns' right ends (the titles' left end) and their headings.
const int titlex = 16;
const int columnright[8] = {206, 260, 314, 366, 436, 514, 574, 634};
const char* const headings[8] = {"Played", "Won",     "Lost", "Win",
                                 "Streak", "Longest", "Best", "Time"};
const int firstrowy = 62, rowstep = 28;
const int bottomy = 440; // the line of the keys and of the question

void rightat(int right, int y, const char* text) {
    pc::out_text_xy(right - pc::text_width(text), y, text);
}

// The row's y: Solitaire's rows under a heading of their own, the other games after them.
int rowy(int row) {
    return firstrowy + rowstep * (row + 1) + (row < statmatching ? 0 : rowstep / 2);
}

void drawrow(int row, const statline& s) {
    const int y = rowy(row);
    pc::set_color(4);
    pc::line(10, y + 3, 630, y + 3);
    pc::set_color(1);
    pc::out_text_xy(row < statmatching ? titlex + 12 : titlex, y, stattitle(row));
    const int rate = statrate(s);
    const std::string text[8] = {
        statshort(statplayed(s)),
        statshort(s.won),
        statshort(s.lost),
        rate < 0 ? "-" : std::to_string(rate) + "%",
        statshort(s.streak),
        statshort(s.longest),
        s.best == statnone ? "-" : statshort(s.best, statunit(row), 5),
        s.fastest == statnone ? "-" : stattime(s.fastest),
    };
    for (int c = 0; c < 8; c++) rightat(columnright[c], y, text[c].c_str());
}

void drawstats() {
    statline rows[statrows];
    statsread(rows);
    pc::clear_device();
    pc::set_fill_color(3);
    pc::bar(0, 0, 639, 479);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 4);
    pc::out_text_xy(320 - pc::text_width("Statistics") / 2, 0, "Statistics");
    pc::set_text_style(pc::triplex_font, 2);
    for (int c = 0; c < 8; c++) rightat(columnright[c], firstrowy - rowstep, headings[c]);
    pc::out_text_xy(titlex, rowy(0) - rowstep, "Solitaire, draw 1 or 3");
    for (int r = 0; r < statrows; r++) drawrow(r, rows[r]);
}

// The bottom line: the keys, or the question.
void bottomline(const char* text) {
    pc::set_fill_color(3);
    pc::bar(0, bottomy - 2, 639, 479);
    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(30, bottomy, text);
}

const char* const keysline = "(C)lear        Space: back";
const char* const clearquestion = "Clear all the statistics? (Y)es or (N)o";

// The words of a line that answer a click, found by their text in the line.
int wordbox(const char* line, const char* word, int code, hitbox& box) {
    const std::string all = line;
    const std::size_t at = all.find(word);
    const int x = 30 + pc::text_width(all.substr(0, at).c_str());
    box = {x, x + pc::text_width(word), bottomy, bottomy + 36, code};
    return 1;
}

int clearmouse() {
    pc::set_text_style(pc::triplex_font, 3);
    hitbox boxes[2];
    wordbox(clearquestion, "(Y)es", pc::key::y, boxes[0]);
    wordbox(clearquestion, "(N)o", pc::key::n, boxes[1]);
    mouseshow();
    return clickedbox(boxes, 2);
}

} // namespace

void statistics() {
    drawstats();
    bottomline(keysline);
    mouseshow();
    pc::set_text_style(pc::triplex_font, 3);
    hitbox clearbox;
    wordbox(keysline, "(C)lear", pc::key::c, clearbox);
    for (;;) {
        int c = 0;
        if (pc::key_waiting()) {
            c = keychar(pc::read_key());
        } else if (mousepress()) {
            c = keychar(hitbox_code(&clearbox, 1));
            if (c == 0) c = ' ';
            buttonup(donothing);
        }
        if (c == 0) continue;
        if (c != 'C') break;
        mousehide();
        bottomline(clearquestion);
        if (askchoice("YN", clearmouse) == 'Y') statsclear();
        drawstats();
        bottomline(keysline);
        mouseshow();
    }
    mousehide();
}
