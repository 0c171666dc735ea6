// Solitaire: the deal, the table and its play.
#pragma once
#include <cstdint>
#include <vector>

#include "games/solitaire/rules.h"

// A deal the player left unfinished, kept in the game's folder (keep.cpp) until Solitaire is
// chosen again: laid back, its moves are made again on it, so that undo takes them back.
struct solkept {
    int deal = 0, draw = 1, mode = 0, proved = 0;
    int points = 0, money = 0; // score[0] and score[1] as they were
    int charged = 0;           // the clock's tens of seconds already taken (solcharged)
    std::int32_t elapsed = 0;  // the ticks played
    std::vector<solmove> moves;
};

// `player` holds the mode (1 betting, 2 scoring, 3 no scoring).
void solitare();
// Lays the deal: a new one in the mode asked for, the one asked for by its number, or `back`.
void solbegin(const solkept* back = nullptr);
int optionwmouse();
void drawsol();

// The play of one deal, from the table just dealt to its end (play.cpp), and the full redraw of
// the table as the player last saw it: marks, labels, question and pointer. 1 when the player
// asked for a deal by its number (dealwanted) instead of ending the deal.
int solplay(const solkept* back = nullptr);
void drawsolitaire();

extern const char* const solkeptfile;
// The deal on the table as solplay plays it, written whole; 0 when written.
int solkeep();
// The kept deal; false when there is none, or it is damaged or from another version.
bool solreadkept(solkept& k);
// The kept deal forgotten (the file left empty, which holds no deal).
bool solforgetkept(); // true when this call emptied a file that held a deal
// A deal's end counted in the statistics of its mode and draw, once, when its fate is settled:
// won, or lost (ended, or left and not continued), with its points, money and seconds played.
void solcount(int mode, int draw, int won, int points, int money, long seconds);
// The deal in play and its clock, for solkeep: false between deals.
bool solinplay();
std::int32_t solelapsed();

// Every deal has a number, 1 to 32000, which deals it again: drawn from the PC's random numbers
// for a new deal, or asked for by the player. With "winnable deals" on, a new deal is one the
// solver has proved can be won in the chosen draw and mode.
extern int dealnumber; // the deal on the table
extern int dealwanted; // the deal asked for by its number, 0 for a new one
extern int dealproved; // 1 when the solver proved the deal winnable as it was laid
const int lastdeal = 32000;
// The player's choices kept between runs in a small file of their own beside kwcards.ini.
extern const char* const solconf;
int soldrawchoice();   // 1 or 3
int solwinnableonly(); // 1 when new deals are proved winnable first
// Lays deal `number` out on the table (places 1-139, the stock in `pile`), drawing nothing.
void laydeal(int number);
// Lays a new deal out (its number in dealnumber), drawing nothing: with `winnable`, one the
// solver proves can be won drawing `draw` cards in the mode of `player`. 1 when it was proved so
// (after the most tries it gives up and lays the last deal tried).
int laynewdeal(int draw, int winnable);
