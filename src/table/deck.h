// The shared table state of every game: the card table, the table places, the two card arrays,
// the counters and the scores, and the deck functions that build, shuffle and deal.
#pragma once

struct cardrec {
    int suit;   // clubs ... spades
    int number; // ace ... king
};

// The suits and the ranks with names. Card k of the deck (1 to 52) is of suit (k - 1) / 13 + 1
// and rank (k - 1) % 13 + 1: the clubs are 1 to 13, the spades 40 to 52.
inline constexpr int clubs = 1, diamonds = 2, hearts = 3, spades = 4;
inline constexpr int ace = 1, jack = 11, queen = 12, king = 13;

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
