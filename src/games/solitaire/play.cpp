// Solitaire's play: the player's loop with the keyboard pointer or the mouse, the chosen card and
// the hint marked on the table (the card to move in light magenta, where it goes in light cyan),
// the questions, the finish card by card, the clock of scoring mode, and the end of the deal with
// the winner screen and the scoreboard.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "games/solitaire/lookahead.h"
#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "options/options.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/table.h"

namespace {

unsigned firsttime;    // the music flag of the deal: 0 while its piece is still to be stepped
int chosen;            // the place of the chosen card or run, 0 for none
solmove hint;          // the move the hint marks; from 0 when none is shown
const char* asking[2]; // the question over the table, while one waits for its answer
bool entering;         // the box asks no (Y)es or (N)o: the deal number typed, or a message
bool saidlost;         // the solver has proved this deal lost and the table has said so
int solvedat = -1;     // the moves made when the solver last looked at the table
std::int32_t dealtime; // the tick count at the deal, moved on by the time in the options
bool inplay;           // a deal is in play (for its keeping when the program ends)

// The words of the table that answer a click, and the key each stands for.
struct label {
    int x, y;
    const char* text;
    int key;
};
const label undolabel = {90, 445, "(U)ndo", pc::key::u};
const label hintlabel = {440, 445, "(H)int", pc::key::h};
const label drawlabel = {525, 445, "(D)raw 1", pc::key::d};
const label finishlabel = {525, 445, "(F)inish", pc::key::f};
const label quitlabel = {90, 385, "(Q)uit", pc::key::q};
const label optionslabel = {90, 415, "(O)ptions", pc::key::o};
const label yeslabel = {200, 238, "(Y)es", pc::key::y};
const label nolabel = {350, 238, "(N)o", pc::key::n};

// The deal's number and the "winnable deals" switch, in the small bitmap font below the score.
const label deallabel = {440, 428, "Deal", pc::key::g};      // G asks for a deal by number
const label winlabel = {552, 428, "(W)innable", pc::key::w}; // W switches winnable deals
const label autolabel = {584, 412, "(A)uto", pc::key::a};    // A: the solver plays on
const label redolabel = {584, 396, "(R)edo", pc::key::r};    // R makes again what undo took back

bool onsmall(const label& l, const char* text, int x, int y) {
    pc::set_text_style(pc::bitmap_font, 1);
    return x >= l.x && x <= l.x + pc::text_width(text) && y >= l.y - 2 && y <= l.y + 9;
}

void writesmall(const label& l, int color, const char* text) {
    pc::set_color(color);
    pc::set_text_style(pc::bitmap_font, 1);
    pc::out_text_xy(l.x, l.y, text);
}

void dealtext(char* text, int n) {
    std::snprintf(text, std::size_t(n), "Deal %d", dealnumber);
}

bool onlabel(const label& l, int x, int y) {
    pc::set_text_style(pc::triplex_font, 3);
    return x >= l.x && x <= l.x + pc::text_width(l.text) && y >= l.y + 4 &&
           y <= l.y + pc::text_height(l.text);
}

void writelabel(const label& l, int color, const char* text = nullptr) {
    pc::set_color(color);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(l.x, l.y, text ? text : l.text);
}

// The seconds played in the deal. Each reading tells the PC the tick of the next whole second,
// the earliest the clock's figure or its points can change, so that a window left alone sleeps
// until then instead of waking at every tick.
long playseconds() {
    std::int32_t played = pc::ticks() - dealtime;
    long seconds = (long)(played / pc::ticks_per_second);
    // The first count of ticks that makes one second more, as the division above rounds it.
    auto next = (std::int32_t)std::ceil((double)(seconds + 1) * pc::ticks_per_second);
    while (next - 1 > played && (long)((next - 1) / pc::ticks_per_second) > seconds) next--;
    while ((long)(next / pc::ticks_per_second) <= seconds) next++;
    pc::due_at((std::int32_t)((std::uint32_t)dealtime + (std::uint32_t)next));
    return seconds;
}

// Drawing three, the waste's cards of the last turn lie fanned to the left of its top card, which
// stays in the waste's place: each shows its corner, and a click there finds no card.
const int fanstep = 14;

void drawfan() {
    int shown = solfanned(), x = place[solwaste].xposit, y = place[solwaste].yposit;
    if (shown < 2) return;
    for (int k = shown - 1; k >= 1; k--) cardup2(x - fanstep * k, y, pile[top - k]);
    cardup2(x, y, pile[top]);
}

// The cards left in the stock, in the small font above it.
void drawstockcount() {
    char text[8];
    std::snprintf(text, sizeof text, "%d", count - top);
    pc::set_color(1);
    pc::set_text_style(pc::bitmap_font, 1);
    pc::out_text_xy(place[solstock].xposit + 33 - pc::text_width(text) / 2,
                    place[solstock].yposit - 12, text);
}

// Scoring mode's clock, the time played as m:ss on the score's line: the time the clock's points
// are counted from. Drawn over its own patch of table, so that a new second changes only it.
const int clockx = 560, clocky = 365;
long clockshown = -1; // the seconds the clock shows

void drawclock() {
    if (player != 2) return;
    long t = playseconds();
    char text[48];
    std::snprintf(text, sizeof text, "%ld:%02ld", t / 60, t % 60);
    pc::set_text_style(pc::triplex_font, 3);
    pc::set_fill_color(screencolor);
    pc::bar(clockx, clocky, 639, clocky + pc::text_height(text) + 2);
    pc::set_color(4);
    pc::out_text_xy(clockx, clocky, text);
    clockshown = t;
}

// The clock drawn again when a new second has come.
void tickclock() {
    if (player == 2 && playseconds() != clockshown) drawclock();
}

// The bottom place of a run: the column's last card for a tableau place, else the place itself.
int runend(int p) {
    if (!soltableau(p)) return p;
    int last = sollast(solcolumn(p));
    return last == 0 ? p : solplace(solcolumn(p), last);
}

// A frame two pixels wide around the cards from place p down to place q.
void frame(int p, int q, int color) {
    pc::set_color(color);
    int x1 = place[p].xposit - 2, y1 = place[p].yposit - 2;
    int x2 = place[q].xposit + 67, y2 = place[q].yposit + 92;
    pc::rectangle(x1, y1, x2, y2);
    pc::rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

// What the hint's move lands on: the card it goes onto, or the empty column or foundation.
int hinttarget() {
    int to = hint.to;
    if (soltableau(to) && solrow(to) > 1) return to - 7;
    if (hint.from == solstock) return solstock;
    return to;
}

void musicsol() {
    if (firsttime == 0) firsttime = tunes(data[7]);
}

void clicksol() {
    if (firsttime == 1) cardclick();
}

// The places the keyboard pointer stands on in a column: its face-up cards, or row 1 when empty.
int columnspot(int column) {
    int last = sollast(column);
    return solplace(column, last == 0 ? 1 : last);
}

void movepointer(int k) {
    int p = pointerplace;
    if (soltableau(p)) {
        int c = solcolumn(p), r = solrow(p);
        if (k == pc::key::up && r > 1 && place[p - 7].quality == 1)
            p -= 7;
        else if (k == pc::key::down && r < sollast(c))
            p += 7;
        else if (k == pc::key::down)
            p = c <= 3 ? solstock : solwaste;
        else if (k == pc::key::left)
            p = c == 1 ? solfirstfoundation : columnspot(c - 1);
        else if (k == pc::key::right && c < 7)
            p = columnspot(c + 1);
    } else if (solfoundation(p)) {
        if (k == pc::key::up && p > solfirstfoundation)
            p--;
        else if (k == pc::key::down) // the next foundation; below the last one the stock
            p++;
        else if (k == pc::key::right)
            p = columnspot(1);
    } else if (p == solstock) {
        if (k == pc::key::left)
            p = sollastfoundation;
        else if (k == pc::key::right)
            p = solwaste;
        else if (k == pc::key::up)
            p = columnspot(3);
    } else if (p == solwaste) {
        if (k == pc::key::left)
            p = solstock;
        else if (k == pc::key::up)
            p = columnspot(4);
    }
    pointerplace = p;
}

// After a move the pointer may stand where no card is left: it goes to its column's last card.
void settlepointer() {
    int p = pointerplace;
    if (soltableau(p) && place[p].quality != 1) pointerplace = columnspot(solcolumn(p));
}

// The card at a place that can be chosen: a face-up tableau card, the waste's or a foundation's
// top card.
bool choosable(int p) {
    if (soltableau(p)) return place[p].quality == 1;
    if (solfoundation(p)) return place[p].cardnum != 0;
    return p == solwaste && place[solwaste].cardnum != 0;
}

bool play(solmove m) {
    if (!solapply(m)) return false;
    clicksol();
    return true;
}

// Sends a single card to the foundation it fits; false when it fits none.
bool tofoundation(int p) {
    if (solfoundation(p)) return false;
    int card = place[p].cardnum;
    if (card == 0 || runend(p) != p) return false;
    int f = solfoundationfor(card);
    return f != 0 && play({p, f});
}

// Where the card or run at `from` goes when the player points at place p: below the last card of
// p's column, or the foundation it fits when p is one of the foundations; else p itself.
int landingfor(int from, int p) {
    if (soltableau(p)) return sollanding(solcolumn(p));
    if (solfoundation(p)) {
        int f = solfoundationfor(place[from].cardnum);
        if (f != 0) return f;
    }
    return p;
}

// What the space bar, or a click, does at place p.
void spacesol(int p) {
    if (p == solstock) {
        chosen = 0;
        play({solstock, solwaste});
        return;
    }
    if (chosen == 0) {
        if (choosable(p)) chosen = p;
        return;
    }
    if (chosen == p) { // the chosen card again: up to its foundation when it fits
        tofoundation(p);
        chosen = 0;
        return;
    }
    if (play({chosen, landingfor(chosen, p)}))
        chosen = 0;
    else
        chosen = choosable(p) ? p : 0;
}

int answerat(int x, int y) {
    if (onlabel(yeslabel, x, y)) return yeslabel.key;
    if (onlabel(nolabel, x, y)) return nolabel.key;
    return 0;
}

// The table place under a click, 0 for none: the topmost card drawn there. The foundations,
// the stock and the waste first: the waste lies below the columns' x range.
int placeat(int x, int y) {
    for (int p = solfirstfoundation; p <= solwaste; p++)
        if (x >= place[p].xposit && x <= place[p].xposit + 65 && y >= place[p].yposit &&
            y <= place[p].yposit + 90)
            return p;
    if (x < 135 || (x - 135) % 72 > 65 || (x - 135) / 72 >= 7) return 0;
    int column = (x - 135) / 72 + 1;
    for (int row = sollast(column); row >= 1; row--) {
        const placerec& p = place[solplace(column, row)];
        if (y >= p.yposit && y <= p.yposit + 90) return solplace(column, row);
    }
    if (sollast(column) == 0 && y >= place[column].yposit && y <= place[column].yposit + 90)
        return column;
    return 0;
}

// --- Drag and drop: a press on a card that can be chosen, held while the pointer moves, takes
// the card (a column's card with the run on it) along with the pointer; the release over a place
// makes the move there when it is legal, and puts the cards back when it is not. A press and a
// release without moving are a click. The cards are drawn over the table as image blocks: the
// area under them is saved, and put back when they move on. ---

const int dragfrom = 4; // the pixels the pointer moves with the button held before a drag starts
const int dropped = 0xFFFF; // solmouse's code for a drag that ended: no key, the table changed

void redraw();

int lifted; // the place whose card or run the pointer carries, 0 for none
std::vector<unsigned char> carried, under; // their picture; the table under it

// The screen area of the card or run at place p.
void runarea(int p, int& x1, int& y1, int& x2, int& y2) {
    x1 = place[p].xposit;
    y1 = place[p].yposit;
    x2 = x1 + 65;
    y2 = place[runend(p)].yposit + 90;
}

// What lies under the lifted cards: the card they covered or the empty place, the waste's next
// card (the fan one shorter, as it will be after the move) or the foundation's card below.
void drawbeneath(int p) {
    int x = place[p].xposit, y = place[p].yposit, x1, y1, x2, y2;
    runarea(p, x1, y1, x2, y2);
    pc::set_fill_color(screencolor);
    if (p == solwaste) {
        pc::bar(x1 - 2 * fanstep, y1, x2, y2);
        int shown = solfanned() - 1 < 1 ? 1 : solfanned() - 1;
        for (int k = shown - 1; k >= 0 && top - 1 - k >= 1; k--)
            cardup2(x - fanstep * k, y, pile[top - 1 - k]);
        if (top == 1) drawempty2(x, y);
        return;
    }
    pc::bar(x1, y1, x2, y2);
    if (p >= solfirstfoundation && p < solstock) {
        int card = place[p].cardnum;
        if (cards[card].number == 1)
            drawempty2(x, y);
        else
            cardup2(x, y, card - 1);
    } else if (solrow(p) == 1) {
        drawempty2(x, y);
    } else if (place[p - 7].quality == 1) {
        cardup2(place[p - 7].xposit, place[p - 7].yposit, place[p - 7].cardnum);
    } else {
        carddown2(place[p - 7].xposit, place[p - 7].yposit);
    }
}

// The lifted cards drawn with their top-left corner at (x, y), the table under them saved first.
void putcarried(int x, int y) {
    pc::get_image(x, y, x + 65, y + place[runend(lifted)].yposit - place[lifted].yposit + 90,
                  under.data());
    pc::put_image(x, y, carried.data(), pc::copy_put);
}

// The place a drop at (x, y) goes to: the card or place under the pointer, or, in a column's
// width below its cards, that column; 0 for none.
int dropat(int x, int y) {
    if (int p = placeat(x, y); p != 0) return p;
    if (x < 135 || (x - 135) % 72 > 65 || (x - 135) / 72 >= 7 || y >= place[solstock].yposit)
        return 0;
    return columnspot((x - 135) / 72 + 1);
}

// The lifted cards follow the pointer until the button comes up; the move there is made when it
// is legal. The table is drawn again by the player's loop.
void carry(int x0, int y0) {
    int x1, y1, x2, y2;
    runarea(lifted, x1, y1, x2, y2);
    carried.resize(pc::image_size(x1, y1, x2, y2));
    under.resize(carried.size());
    pc::get_image(x1, y1, x2, y2, carried.data());
    int dx = x1 - x0, dy = y1 - y0, x = out.x.cx, y = out.x.dx;
    chosen = 0;
    redraw(); // the table without them
    putcarried(x + dx, y + dy);
    for (;;) {
        const int held = mousestate();
        musicsol();
        if (!held) break;
        if (out.x.cx == x && out.x.dx == y) continue;
        pc::put_image(x + dx, y + dy, under.data(), pc::copy_put);
        x = out.x.cx;
        y = out.x.dx;
        putcarried(x + dx, y + dy);
    }
    pc::put_image(x + dx, y + dy, under.data(), pc::copy_put);
    int from = lifted, to = dropat(x, y);
    lifted = 0;
    if (to != 0 && to != from) play({from, landingfor(from, to)});
}

// A press at (x, y) on place p, the button still held: true when it became a drag (carried out
// to its end), false when the button came up first, a click.
bool dragsol(int p, int x, int y) {
    if (asking[0] || p == solstock || !choosable(p)) return false;
    for (;;) {
        const int held = mousestate();
        musicsol();
        if (!held) return false;
        if (std::abs(out.x.cx - x) >= dragfrom || std::abs(out.x.dx - y) >= dragfrom) break;
    }
    hint.from = 0;
    lifted = p;
    carry(x, y);
    return true;
}

// One poll of the mouse: the key code the click stands for (the space bar for a place, which
// pointerplace then names), else 0. A click counts once: the loop waits for the button to go up.
int solmouse() {
    int x, y, k = 0;
    if (!clickpoll(drawsolitaire, x, y)) return 0;
    if (asking[0]) {
        k = answerat(x, y);
    } else if (int p = placeat(x, y); p != 0) {
        if (dragsol(p, x, y)) return dropped;
        pointerplace = p;
        k = pc::key::space;
    } else {
        const label* corner = solfinishable() ? &finishlabel : &drawlabel;
        for (const label* l : {&quitlabel, &optionslabel, &undolabel, &hintlabel, corner})
            if (onlabel(*l, x, y)) k = l->key;
        char text[16];
        dealtext(text, sizeof text);
        if (onsmall(deallabel, text, x, y)) k = deallabel.key;
        if (onsmall(winlabel, winlabel.text, x, y)) k = winlabel.key;
        if (onsmall(autolabel, autolabel.text, x, y)) k = autolabel.key;
        if (onsmall(redolabel, redolabel.text, x, y)) k = redolabel.key;
    }
    buttonup(musicsol);
    return k;
}

// The next key or click, with the music and the idle watch going; 0 when none came. In mouse
// mode the cards answer clicks only: the space bar and the arrows of the keyboard do nothing.
int pollsol() {
    musicsol();
    scrsaver(1, drawsolitaire);
    if (pc::key_waiting()) {
        int k = pc::read_key();
        scrsaver(0, drawsolitaire);
        if (mouseon == 1 && (k == pc::key::space || k == pc::key::up || k == pc::key::down ||
                             k == pc::key::left || k == pc::key::right))
            return 0;
        return k;
    }
    return mouseon == 1 ? solmouse() : 0;
}

void redraw() {
    hidecursor();
    drawsolitaire();
}

// A question over the table, answered by Y or N (a key or a click on the word).
int asksol(const char* line1, const char* line2) {
    asking[0] = line1;
    asking[1] = line2;
    redraw();
    int answer = 0;
    while (answer != 'Y' && answer != 'N') answer = keychar(pollsol());
    asking[0] = asking[1] = nullptr;
    redraw();
    return answer;
}

void finish() {
    solmove m;
    while (solnextfinish(&m)) {
        play(m);
        redraw();
        musicsol();
        pc::delay_ms(80);
    }
}

// The options' time is no time of play: the deal's clock leaves it out.
std::int32_t optionsopened;
void optionpages() {
    optionsopened = pc::ticks();
    optinterface();
}
void backfromoptions() {
    dealtime += pc::ticks() - optionsopened;
    redraw();
}

void options() {
    tableoptions(optionpages, backfromoptions);
}

void togglesol() {
    if (solmovesmade() != 0) return; // the draw changes only before the first move
    int draw = soldraw() == 1 ? 3 : 1;
    solstart(draw);
    pc::remember(solconf, "draw", draw);
    solforget();
    solvedat = -1; // another draw is another deal for the solver
}

// The deal number typed on the banner: digits, Backspace, Enter to deal it, Esc to go back.
// The number, or 0 when the player went back.
int asknumber() {
    char line[24];
    int n = 0;
    entering = true;
    asking[1] = "Enter deals, Esc back";
    for (;;) {
        std::snprintf(line, sizeof line, n ? "Deal number: %d" : "Deal number:", n);
        asking[0] = line;
        redraw();
        int k = 0;
        while (k == 0) k = pollsol();
        int c = k & 0xFF;
        if (c >= '0' && c <= '9' && n * 10 + (c - '0') <= lastdeal)
            n = n * 10 + (c - '0');
        else if (k == pc::key::backspace)
            n /= 10;
        else if (k == pc::key::esc)
            n = 0;
        if (k == pc::key::esc || (k == pc::key::enter && n >= 1)) break;
    }
    asking[0] = asking[1] = nullptr;
    entering = false;
    redraw();
    return n;
}

// The solver's look at the table as it stands, kept (solwatch): what the hint and the autoplay
// know of a way to win.
solresult::verdict_t lookat() {
    solvedat = solmovesmade();
    return solwatch();
}

// After each change the player makes to the table the solver, which knows the face-down cards,
// looks for a way to win within its budget. When it proves there is none, and no winning line is
// known from before, the table says so once and offers the end of the deal; while it cannot
// decide it says nothing. 1 when the player ends the deal.
int lostsol() {
    if (solmovesmade() == solvedat || solwon()) return 0;
    if (lookat() != solresult::lost || solknown() || saidlost) return 0;
    saidlost = true;
    return asksol("This deal is lost.", "End the deal?") == 'Y';
}

// A key waiting or the mouse button down: taken, the button waited for until it is up again.
bool interrupted() {
    musicsol();
    if (pc::key_waiting()) {
        pc::read_key();
        return true;
    }
    if (mouseon != 1) return false;
    mouseshow();
    if (!mousestate()) return false;
    buttonup(musicsol);
    return true;
}

// A message over the table in the questions' box, until a key or a click (which it takes).
void tellsol(const char* line1, const char* line2) {
    entering = true;
    asking[0] = line1;
    asking[1] = line2;
    redraw();
    while (!interrupted()) scrsaver(1, drawsolitaire);
    scrsaver(0, drawsolitaire);
    asking[0] = asking[1] = nullptr;
    entering = false;
    redraw();
}

// The time between two moves of the autoplay, in steps of 50 ms watched for a key or a click.
const int autosteps = 10;

// A: the solver plays its winning line from where the player stands, one move every half second
// with the table drawn again, to the win or until a key or a click stops it; the key or click that
// stops it does nothing else. Its moves are the player's own, as the finish's are: their points
// count and undo takes them back. With no line known it says so and the table stays as it was.
void autoplay() {
    if (!solknown()) lookat();
    if (!solknown()) {
        tellsol("No way to win is known.", "Press a key.");
        return;
    }
    while (solknown()) {
        if (!play(solgamemove(solknownline()[0]))) break; // the line is the rules' own: never so
        lookat();
        solclock(playseconds());
        settlepointer();
        redraw();
        scrsaver(0, drawsolitaire); // the table is busy: no saver over it
        if (solwon()) return;
        for (int step = 0; step < autosteps; step++) {
            if (interrupted()) return;
            pc::delay_ms(50);
        }
    }
}

// W: winnable deals on or off for the deals to come. Switched on before the first move of a deal
// the solver has not proved, it asks for that deal to be changed at once for one it proves: true.
bool winnablesol() {
    pc::remember(solconf, "winnable", 1 - solwinnableonly());
    return solwinnableonly() && solmovesmade() == 0 && !dealproved;
}

// The player's loop. Returns 1 when the deal is won, 0 when the player ends it, 2 when the
// player asked for another deal by its number, 3 when winnablesol asks for a proved deal, 4 when
// the player left it and it was kept.
int playsol() {
    for (;;) {
        if (lostsol()) return 0;
        // Only scoring mode has a clock: the other modes leave it unread while they wait.
        if (solscoring()) {
            int shown = score[0];
            solclock(playseconds());
            if (score[0] != shown) redraw(); // the clock took its points
        }
        tickclock();
        int k = pollsol();
        if (k == 0) continue;
        int c = keychar(k);
        hint.from = 0;
        if (c == 'Q' || k == pc::key::esc) {
            // Left unfinished: kept for the next visit, which settles its fate; a deal that
            // cannot be kept ends here.
            return solkeep() == 0 ? 4 : 0;
        }
        if (k == pc::key::up || k == pc::key::down || k == pc::key::left || k == pc::key::right) {
            movepointer(k);
        } else if (k == pc::key::space) {
            spacesol(pointerplace);
        } else if (k == pc::key::enter) {
            tofoundation(chosen != 0 ? chosen : pointerplace);
            chosen = 0;
        } else if (c == 'U') {
            chosen = 0;
            solundo();
        } else if (c == 'R') {
            chosen = 0;
            solredo();
        } else if (c == 'H') {
            chosen = 0;
            if (!solwinhint(&hint)) {
                hint.from = 0;
                if (asksol("No moves are left.", "End the deal?") == 'Y') return 0;
            }
        } else if (c == 'D') {
            togglesol();
        } else if (c == 'W') {
            if (winnablesol()) return 3;
        } else if (c == 'G') {
            chosen = 0;
            if (int n = asknumber(); n != 0) {
                dealwanted = n;
                return 2;
            }
        } else if (c == 'F' && solfinishable()) {
            chosen = 0;
            finish();
        } else if (c == 'O') {
            options();
        } else if (c == 'A') {
            chosen = 0;
            autoplay();
        }
        settlepointer();
        redraw();
        if (solwon()) return 1;
    }
}

// The end of the deal: the winner screen for a win, the scoreboard for a scoring total that
// beats its lowest entry, and the panel that asks whether to play again.
void endsol(int won, int kept) {
    firsttime = 0;
    tunes(0);
    hidecursor();
    if (won && solscoring()) score[0] += solbonus(playseconds());
    if (!kept) solcount(player, soldraw(), won, score[0], score[1], playseconds());
    int shown = solscoring() ? score[0] : solbetting() ? score[1] : -1;
    if (won) winner(0, shown, -1, -1);
    if (solscoring() && score[0] > highscores[0] && highscores[0] != -1) {
        if (!won) winner(0, shown, -1, -1);
        scoreboards('1', score[0]);
        outtro("  Congratulations!!!", " ", " You made the high", "      score list.",
               "    Would you like", "    to play again?");
    } else if (won) {
        outtro("  Congratulations !!!", " ", "      You won!!!", " ", "    Would you like",
               "    to play again?");
    } else {
        outtro("   Thank you for", "       playing", " ", "    Would you like",
               "    to play again?", " ");
    }
}

} // namespace

void drawsolitaire() {
    drawsol();
    // An empty column shows its slot, where a King may go.
    for (int column = 1; column <= 7; column++)
        if (sollast(column) == 0) drawempty2(place[column].xposit, place[column].yposit);
    writelabel(undolabel, solcanundo() ? 1 : 8);
    writelabel(hintlabel, 1);
    if (solfinishable()) {
        writelabel(finishlabel, 4);
    } else {
        writelabel(drawlabel, solmovesmade() == 0 ? 1 : 8,
                   soldraw() == 1 ? "(D)raw 1" : "(D)raw 3");
    }
    if (chosen != 0) frame(chosen, runend(chosen), 14);
    if (hint.from != 0) {
        int t = hinttarget();
        frame(t, t, 11);
        frame(hint.from, runend(hint.from), 13);
    }
    if (asking[0]) {
        pc::set_fill_color(1);
        pc::bar(180, 180, 460, 272);
        pc::set_color(14);
        pc::rectangle(180, 180, 460, 272);
        pc::set_text_style(pc::triplex_font, 3);
        pc::out_text_xy(190, 182, asking[0]);
        pc::out_text_xy(190, 208, asking[1]);
        if (!entering) {
            writelabel(yeslabel, 14);
            writelabel(nolabel, 14);
        }
    }
    char text[16];
    dealtext(text, sizeof text);
    writesmall(deallabel, 1, text);
    writesmall(winlabel, solwinnableonly() ? 1 : 8, winlabel.text);
    writesmall(autolabel, 1, autolabel.text);
    writesmall(redolabel, solcanredo() ? 1 : 8, redolabel.text);
    drawfan();
    if (lifted != 0) drawbeneath(lifted);
    drawstockcount();
    drawclock();
    mark = chosen != 0 ? 1 : 0;
    if (mouseon != 1) drawpointer();
}

namespace {

// The table of a deal just laid: nothing chosen or marked, the solver's knowledge put away, the
// clock started. A kept deal laid back has its moves made again, its points, money and clock
// as they were.
void startsol(const solkept* back) {
    solstart(back ? back->draw : soldrawchoice());
    chosen = 0;
    hint.from = 0;
    asking[0] = asking[1] = nullptr;
    entering = false;
    saidlost = false;
    std::int32_t played = 0;
    if (back) {
        for (const solmove& m : back->moves) solapply(m); // legal: solreadkept made them
        score[0] = back->points;
        score[1] = back->money;
        solsetcharged(back->charged);
        played = back->elapsed;
    }
    // The solver first looks after the player's first move, or at once at a deal it proved
    // winnable as it laid it, so that the hint knows its way from the start. A deal laid back
    // was looked at after its last move already.
    solforget();
    solvedat = back ? int(back->moves.size()) : dealproved ? -1 : 0;
    pointerplace = columnspot(1);
    if (mouseon != 1) reservebuf(pointerplace);
    dealtime = pc::ticks() - played;
    drawsolitaire();
    dealtime = pc::ticks() - played;
    inplay = true;
}

} // namespace

bool solinplay() {
    return inplay;
}
std::int32_t solelapsed() {
    return pc::ticks() - dealtime;
}

int solplay(const solkept* back) {
    firsttime = 0;
    startsol(back);
    centercursor();
    scrsaver(0, drawsolitaire);
    int won = playsol();
    while (won == 3) {
        // The same visit's deal laid again, proved: the bet stays paid, the points start afresh.
        if (player == 2) score[0] = 0;
        dealproved = laynewdeal(soldraw(), 1);
        startsol(nullptr);
        won = playsol();
    }
    inplay = false;
    // A deal that ended any other way is kept no more: the web page keeps the deal in play each
    // time it is hidden, and the player may have come back to it since.
    if (won != 4) solforgetkept();
    mark = 0;
    if (won == 2) {
        // The deal asked for by its number takes this one's place: this one is lost, once it was
        // played or paid for (a deal passed over at once for one by its number is no game). (A
        // proved deal laid for W before the first move is the same game: its bet stays paid.)
        if (solmovesmade() > 0 || solbetting())
            solcount(player, soldraw(), 0, score[0], score[1], playseconds());
        return 1;
    }
    endsol(won == 1, won == 4);
    return 0;
}
