// Solitaire: the mode question, the deal of seven columns and the table; play follows the deal.
#include <cstdio>
#include <string>

#include "games/solitaire/rules.h"
#include "games/solitaire/solitaire.h"
#include "games/solitaire/solver.h"
#include "platform/pc.h"
#include "settings/settings.h"
#include "table/prompt.h"
#include "table/table.h"

int dealnumber, dealwanted, dealproved;
const char* const solconf = "solitaire.conf";

int soldrawchoice() {
    return pc::recall(solconf, "draw", 1, 3, 1) == 3 ? 3 : 1;
}
int solwinnableonly() {
    return pc::recall(solconf, "winnable", 0, 1, 0);
}

// The words of "Continue your last deal? (Y)es or (N)o" that answer a click.
static const char* const continuequestion = "Continue your last deal? (Y)es or (N)o";
static int continuemouse() {
    pc::set_text_style(pc::sansserif_font, 4);
    const std::string line = continuequestion;
    const std::size_t yes = line.find("(Y)es"), no = line.find("(N)o");
    const int ys = 10 + pc::text_width(line.substr(0, yes).c_str()),
              ns = 10 + pc::text_width(line.substr(0, no).c_str());
    const hitbox boxes[] = {
        {ys, ys + pc::text_width("(Y)es"), 381, 424, pc::key::y},
        {ns, ns + pc::text_width("(N)o"), 381, 424, pc::key::n},
    };
    mouseshow();
    return clickedbox(boxes, 2);
}

// Chosen from the menu, Solitaire first offers the deal last left unfinished; the answer, or a
// deal played again after the last one, forgets it. A kept deal that is not continued has met
// its fate: it counts as lost. One continued is counted at its own end.
static bool continuekept(solkept& kept) {
    const bool chosen = player == 0;
    const bool held = solreadkept(kept);
    bool back = false;
    if (chosen && held) {
        highlight(3, 430, 230, "5) Solitaire");
        askon(3, 10, 10, continuequestion);
        back = askchoice("YN", continuemouse) == 'Y';
    }
    // Counted by the one copy of the game that forgets it, should two answer at once.
    const bool forgot = solforgetkept();
    if (held && !back && forgot) solcount(kept.mode, kept.draw, 0, kept.points, kept.money, 0);
    return back;
}

// The program ended from outside (the window closed, SIGTERM, SIGHUP) or the web page hidden
// keeps the deal in play.
static void keepatend(bool) {
    if (solinplay() && !solwon()) solkeep();
}

void solitare() {
    pc::at_end(keepatend);
    dealwanted = 0;
    solkept kept;
    const solkept* back = continuekept(kept) ? &kept : nullptr;
    for (;;) {
        mark = 0;
        initcards();
        score[0] = 0; // each deal's points start afresh
        solbegin(back);
        carddown2(place[solstock].xposit, place[solstock].yposit);
        place[solstock].quality = 2;
        if (!solplay(back)) break;
        back = nullptr; // a deal asked for by its number after it is a new one
    }
    pc::at_end(nullptr);
}

// A deal's number gives its shuffle through a generator of its own, so that the same number
// always deals the same cards, whatever the PC's random numbers are doing.
static unsigned dealseed;
static int dealrandom() {
    dealseed = dealseed * 214013u + 2531011u;
    return int((dealseed >> 16) & 0x7FFF);
}

// Lays deal `number` out: the tableau grid, the seven columns, the foundations and the stock.
void laydeal(int number) {
    int order[52], deck[52];
    count = 52;
    dealseed = unsigned(number);
    shufflewith(order, deck, dealrandom);

    // The tableau grid: 7 columns of 19 rows, each row 15 pixels below the last.
    for (int row = 1; row <= 19; row++)
        for (int column = 1; column <= 7; column++) {
            placerec& p = place[(row - 1) * 7 + column];
            p.xposit = 135 + 72 * (column - 1);
            p.yposit = 5 + 15 * (row - 1);
            p.quality = 0;
            p.cardnum = 0;
        }
    for (int f = 0; f < 4; f++) place[solfirstfoundation + f] = {7, 24 + 114 * f, 0, 3};
    place[solstock] = {245, 384, 0, 0};
    place[solwaste] = {355, 384, 0, 3};

    // Row r turns up column r's card and covers the columns to its right.
    for (int row = 1; row <= 7; row++)
        for (int column = row; column <= 7; column++) {
            placerec& p = place[(row - 1) * 7 + column];
            p.cardnum = select(order);
            p.quality = column == row ? 1 : 2;
        }
    for (int f = solfirstfoundation; f <= sollastfoundation; f++) {
        place[f].quality = 3;
        place[f].cardnum = 0;
    }
    place[solwaste].quality = 3;

    pile[0] = 0;
    for (int i = 1; i <= 24; i++) pile[i] = select(order);
    count = 24;
    top = 0;
}

// The most deals tried for one that is proved winnable; past it the last one is dealt.
static const int winnabletries = 60;

int laynewdeal(int draw, int winnable) {
    for (int tries = 1;; tries++) {
        dealnumber = pc::next_random() % lastdeal + 1;
        laydeal(dealnumber);
        if (!winnable) return 0;
        solposition p = soltable(draw, solbetting() ? (draw == 1 ? 0 : 2) : -1);
        if (solve(p, solbudget).verdict == solresult::won) return 1;
        if (tries == winnabletries) return 0;
    }
}

int optionwmouse() {
    static const hitbox boxes[] = {
        {11, 199, 381, 424, pc::key::n},  // (N)o scoring
        {211, 384, 381, 424, pc::key::s}, // (S)coring
        {411, 634, 381, 424, pc::key::b}, // (B)etting
    };
    mouseshow();
    return clickedbox(boxes, 3);
}

void solbegin(const solkept* back) {
    if (back) {
        player = back->mode;
    } else if (player != solbettingmode && player != solscoringmode && player != solnoscoringmode) {
        highlight(3, 430, 230, "5) Solitaire");
        askon(3, 10, 10, "(N)o scoring, (S)coring, or (B)etting?");
        int c = askchoice("NSB", optionwmouse);
        player = c == 'N' ? solnoscoringmode : c == 'S' ? solscoringmode : solbettingmode;
    }
    // Every betting deal costs its 52, the first of a visit as well (winnings may go below 0).
    // A deal laid back paid its 52 when it was first dealt.
    if (solbetting() && !back) score[1] -= 52;

    disgard = solwaste;
    source = solstock;
    if (back) {
        dealnumber = back->deal;
        laydeal(dealnumber);
        dealproved = back->proved;
    } else if (dealwanted != 0) {
        dealnumber = dealwanted;
        laydeal(dealnumber);
        dealproved = 0;
    } else {
        dealproved = laynewdeal(soldrawchoice(), solwinnableonly());
    }
    dealwanted = 0;
    drawsol();
}

// A slot of the foundations or the waste: its card when it holds one, else an empty outline.
static void drawslot(int p) {
    if (place[p].cardnum == 0)
        drawempty2(place[p].xposit, place[p].yposit);
    else
        cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
}

void drawsol() {
    cleartable();
    for (int p = 1; p <= soltableaulast; p++) {
        if (place[p].quality == 1)
            cardup2(place[p].xposit, place[p].yposit, place[p].cardnum);
        else if (place[p].quality == 2)
            carddown2(place[p].xposit, place[p].yposit);
    }
    for (int p = solfirstfoundation; p <= sollastfoundation; p++) drawslot(p);
    drawslot(solwaste);
    if (place[solstock].quality == 0)
        drawempty2(place[solstock].xposit, place[solstock].yposit);
    else
        carddown2(place[solstock].xposit, place[solstock].yposit);

    pc::set_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::out_text_xy(90, 385, "(Q)uit");
    pc::out_text_xy(90, 415, "(O)ptions");

    char text[16];
    pc::set_color(4);
    if (solscoring()) {
        pc::out_text_xy(440, 365, "Score:");
        std::snprintf(text, sizeof text, "%d", score[0]);
        pc::out_text_xy(470, 395, text);
    } else if (solbetting()) {
        pc::out_text_xy(440, 365, "Winnings:");
        std::snprintf(text, sizeof text, "$ %d", score[1]);
        pc::out_text_xy(470, 395, text);
    }
}
