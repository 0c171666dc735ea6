// The screens that close a game: the GAME OVER banner, the winner animation with its bouncing
// card and fanfare, and the six-line message panel.
#include "table/endgame.h"

#include <cstdint>
#include <cstdio>

#include "platform/pc.h"
#include "settings/settings.h"
#include "table/draw.h"

static void banner() {
    pc::set_color(14);
    pc::set_fill_color(1);
    pc::set_text_style(pc::triplex_font, 3);
    pc::bar(244, 190, 388, 226);
    pc::out_text_xy(250, 193, "GAME OVER");
}

static redrawfcn gameovertable; // the game's redraw while the banner waits

// After the saver the game's table comes back with the banner over it, as it was left.
static void gameoverredraw() {
    gameovertable();
    banner();
}

void gameover(redrawfcn fcn) {
    banner();
    gameovertable = fcn;
    wait4click(1, 0, gameoverredraw, 1);
}

void outtro(const char* string1, const char* string2, const char* string3, const char* string4,
            const char* string5, const char* string6) {
    pc::set_fill_color(7);
    pc::bar(190, 105, 460, 375);
    pc::set_color(0);
    pc::rectangle(190, 105, 460, 375);
    pc::set_text_style(pc::triplex_font, 3);
    const char* lines[6] = {string1, string2, string3, string4, string5, string6};
    for (int i = 0; i < 6; i++) pc::out_text_xy(195, 110 + 30 * i, lines[i]);
}

// The winner's fanfare: frequency in Hz and length in clock ticks, 236 ticks in all.
static const int fanfare[56][2] = {
    {740, 4}, {740, 4}, {784, 4}, {880, 4}, {880, 4}, {784, 4}, {740, 4}, {659, 4},
    {587, 4}, {587, 4}, {659, 4}, {740, 4}, {740, 6}, {659, 2}, {659, 4}, {740, 4},
    {740, 4}, {784, 4}, {880, 4}, {880, 4}, {784, 4}, {740, 4}, {659, 4}, {587, 4},
    {587, 4}, {659, 4}, {740, 4}, {659, 6}, {587, 2}, {587, 8}, {659, 4}, {659, 4},
    {740, 4}, {587, 4}, {659, 4}, {740, 2}, {784, 2}, {740, 4}, {587, 4}, {659, 4},
    {740, 2}, {784, 2}, {740, 4}, {659, 4}, {587, 4}, {659, 4}, {440, 8}, {740, 4},
    {740, 4}, {784, 4}, {880, 4}, {880, 4}, {784, 4}, {740, 4}, {659, 4}, {587, 16},
};

// Where the fanfare stands during one winner screen.
struct fanfareplace {
    int sounding; // the pair that sounds now, -1 before the first step
    std::int32_t notestart;
};

// Keeps time by the clock, not by the animation, so the melody's tempo does not depend on how
// fast the cards are drawn.
static void fanfarestep(fanfareplace& f) {
    std::int32_t now = pc::ticks();
    if (f.sounding >= 0 && now - f.notestart <= fanfare[f.sounding][1]) return;
    pc::nosound();
    f.sounding = (f.sounding + 1) % 56;
    if (data[4] == 1) pc::sound(fanfare[f.sounding][0]);
    f.notestart = now;
}

static void putnumber(int x, int y, int n) {
    char s[12];
    std::snprintf(s, sizeof s, "%d", n);
    pc::out_text_xy(x, y, s);
}

// The key that stops the animation is taken, as the click is: it was meant for the animation,
// and left waiting it would become the first letter of a name on the scoreboard. The button
// counts only once it has been seen up: the click that ended GAME OVER is still held when the
// first card lands, and would otherwise end the animation before it is seen.
static int stopwanted(int& buttonwasup) {
    if (pc::key_waiting()) {
        pc::read_key();
        return 1;
    }
    if (!mouserelease()) {
        buttonwasup = 1;
        return 0;
    }
    return buttonwasup;
}

void winner(int who, int pn, int po, int pt) {
    pc::seed_random(pc::seconds());
    pc::clear_device();
    pc::set_fill_color(pc::next_random() * 15 / 32768);
    pc::bar(0, 0, 639, 479);

    pc::set_color(1);
    pc::set_fill_color(7);
    pc::bar(0, 453, 639, 478);
    pc::set_text_style(pc::bitmap_font, 0);
    if (who == 0 && pn != -1) {
        pc::out_text_xy(20, 460, "Your score is ");
        putnumber(132, 460, pn);
    } else if (who == 1 || who == 2) {
        pc::out_text_xy(20, 460, "Player 1 scored ");
        putnumber(148, 460, po);
        pc::out_text_xy(300, 460, "Player 2 scored ");
        putnumber(428, 460, pt);
    } else if (who == 3) {
        pc::out_text_xy(20, 460, "Your score is ");
        putnumber(132, 460, po);
        pc::out_text_xy(224, 460, "The computer scored ");
        putnumber(384, 460, pt);
    }

    const char* banner = "YOU WON";
    if (who == 1) banner = "PLAYER 1 WON";
    if (who == 2) banner = "PLAYER 2 WON";

    pc::seed_random(pc::seconds());
    int dirx = 1, diry = 1;
    fanfareplace f = {-1, 0};
    int stopped = 0, buttonwasup = 0;
    while (!stopped) {
        pc::set_text_style(pc::sansserif_font, 8);
        int textplacex = (who == 1 || who == 2) ? 50 : 125;
        int textplacey = 130;
        for (int c = 0; c < 16; c++) {
            pc::set_color(c);
            pc::out_text_xy(textplacex, textplacey, banner);
            textplacex += 2 * dirx;
            textplacey += 2 * diry;
            fanfarestep(f);
        }
        dirx = -dirx;
        diry = -diry;

        int stx = pc::next_random() * 580 / 32768;
        int sty = pc::next_random() * 300 / 32768 + 30;
        int card = pc::next_random() * 51 / 32768 + 1;
        for (int i = 0; i < 100; i++) {
            cardup(stx, sty, card);
            stx += 10 * dirx;
            sty += 10 * diry;
            if (stx > 589) dirx = -1;
            if (stx < 1) dirx = 1;
            if (sty > 373) diry = -1;
            if (sty < 30) diry = 1;
            if (stopwanted(buttonwasup)) {
                stopped = 1;
                break;
            }
            fanfarestep(f);
        }
    }
    pc::nosound();
}
