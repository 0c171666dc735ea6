// Blackjack: one to three players against the dealer, one deck. The betting table and its
// screen (blackjack.cpp), the rules of a round (rulesbj.cpp) and the strategy hint worked out by
// expected values (strategybj.cpp).
#pragma once

// `player` holds the number of players, `score`[1..3] their money, `pile`[1..player] the first
// place of each seat, `pan` the player whose money is shown or whose turn it is.
void blackjack();
int bjseat(); // pan: the player whose turn it is or whose money is shown, 0 for none
void BJbegin();
void BJmoney();
int bjmouseopts();
void drawbj();

// The rules. The deck is `hand`[1..count], dealt from `hand`[count] down.
// A hand: player pl (1..3), h 0 (the seat's first column) or 1 (the second, after a split).
enum {
    bjempty = 0, // no hand here
    bjplaying,   // still to be played
    bjstood,     // waits for the dealer
    bjbusted,    // over 21, lost at once
    bjnatural,   // blackjack, paid 3 to 2
    bjwon,
    bjlost,
    bjpushed,
};

// What a round asks of the players and tells the table.
enum {
    bjaskbet = 1, // pl's bet: 2 to 100 in steps of 2, or 0 to quit
    bjaskins,     // pl's insurance: 0 to half the bet, or -1 to quit
    bjaskplay,    // pl's play of hand h: 'H', 'S', 'D' or 'P'; 'Q' quits; others ask again
};
enum {
    bjshowshuffle = 1, // the deck is shuffled anew
    bjshowclear,       // the table's cards are gathered in
    bjshowcard,        // a card came to place arg
    bjshowhole,        // the dealer's hole card is turned up
    bjshowmoney,       // player arg's money changed
    bjshowhand,        // player arg's hands changed state or stake
    bjshowturn,        // the turn passed (pan, bjhandnow)
};

extern int bjbet[4];      // each player's bet for the round, kept for the next
extern int bjstake[4][2]; // what each hand has at stake (the bet, doubled after a double)
extern int bjstate[4][2]; // each hand's state, above
extern int bjins[4];      // each player's insurance
extern int bjhands[4];    // 1, or 2 after a split
extern int bjhandnow;     // the hand of player `pan` being played, 0 or 1
extern int bjphase;       // what the round waits for: one of bjask*, 0 between rounds

int bjvalue(int card);                  // 1 for an ace, 10 for the ten-cards
int bjtotal(const int c[], int n);      // the best total, an ace counting 11 when it fits
int bjsoft(const int c[], int n);       // 1 when an ace counts 11 in bjtotal
int bjplace(int pl, int h, int i);      // the place of card i (0..4) of a hand
int bjcardsof(int pl, int h, int c[5]); // the hand's cards; returns how many
int bjdealerplace(int i);               // the place of the dealer's card i (0..9)
int bjdealercards(int c[10]);           // the dealer's cards; returns how many
int bjcandouble(int pl, int h);
int bjcansplit(int pl, int h);
void bjshuffle(); // the whole deck shuffled into `hand`
int bjround(int (*ask)(int what, int pl, int h), void (*show)(int what, int arg));
// The money on the table not yet won or lost in the round: the stakes of the hands still played
// or waiting for the dealer (a double's doubled), and insurance not yet paid or lost.
int bjatstake();
// The players leave in the middle of a round: all that is on the table (bjatstake) is lost.
void bjforfeit();
// The table's end in the statistics, a game for each seat; `leftinround` when it was left with
// bets on it (bjatstake before bjforfeit).
void bjcount(int leftinround);

// The hint: the play of best expected value for the hand against the dealer's up card, from a
// full deck less the cards in view of that hand, under this table's rules.
int bjhint(int pl, int h); // 'H', 'S', 'D' or 'P'
int bjinshint(int pl);     // 'I' to insure, 'N' not
// The expected values behind it, per unit bet, for a hand of ranks (1 ace .. 10) against the up
// card, with `gone` one more card out of the deck (the other half of a split pair, else 0).
double bjevstand(const int r[], int n, int up, int gone);
double bjevhit(const int r[], int n, int up, int gone);
double bjevdouble(const int r[], int n, int up);
double bjevsplit(int rank, int up);
