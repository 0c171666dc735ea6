// The shared table state of every game: the card table, the table places, the two card arrays,
// the counters and the scores, and the deck functions that build, shuffle and deal.
#pragma once

struct cardrec {
    int suit;   // 1 clubs, 2 diamonds, 3 hearts, 4 spades
    int number; // 1 ace ... 13 King
};

struct placerec {
    int xposit, yposit; // top-left pixel of the card drawn here
    int cardnum;        // 0 for none
    int quality;        // 0 nothing, 1 face up, 2 face down, 3 empty outline; games add their own
};

extern cardrec cards[53];
extern placerec place[140];
extern int pile[53];
extern int hand[53];
extern int count, source, disgard, top, suit, player, pan, mark, pointerplace;
extern int score[4];

void initcards();
void shuffle(int card_order[], int deck[]);
// The same shuffle with numbers 0 to 32767 from `next` in place of the PC's random numbers, so
// that a game can deal a numbered deal again.
void shufflewith(int card_order[], int deck[], int (*next)());
int select(int card_order[]);
int value(int x);
