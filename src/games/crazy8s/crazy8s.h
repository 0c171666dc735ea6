// Crazy Eights, one player against the computer: the deal and the player's loop, the discards and
// the computer's turn, the table's drawing and its mouse hit-test.
#pragma once

void crazy8s();
void drawcrazy();

// The deal, the player's loop and the player's actions.
void crazybegin();
void shandy();
void space8();
int playable8();
int playerwins8();
void draw8();
void pickup();
void flipdeck();
void recover8();

// The discards, the suit chooser and the computer's turn.
void disgard8();
void changesuit8();
void compgo8();

// The computer's face-down hand and the mouse hit-test.
void drawhand();
int handx8(int n, int i); // the x of the i-th card (from 0) of a computer's hand of n cards
int crazymouse();

// The pieces of the table that the redraw shows again as they were left.
void say8(int x, const char* text); // a message at (x, 198); kept until the line is cleared
void clearmessage8(int x2);         // clears the message line (10, 202)-(x2, 225)
void showdiscard8(int card);        // a card face up on the discard pile; an eight unmarked yet
void suitmark8();                   // the suit named by an eight, marked on the discard pile
void suitbox8(int up);              // the suit chooser: 1 draws it, 0 clears it
void drawplace8(int p);             // a hand place: its card, a row-1 slot, or bare table

// The pieces the player and the computer share.
void music8();              // keeps the game's piece going while it plays once through
void demand8();             // the pick-up demand rule for the card now on top of the discard pile
void putdiscard8(int card); // puts a card on the discard pile, moving the stock up
void takestock8();          // takes the stock's next card off the pile
int stockready8(); // 1 when a card can be drawn, turning the discard pile over first if needed

namespace crazy8 {
// The music flag of the game: 0 while its piece is still to be stepped.
extern unsigned firsttime;
// The message on the message line (nullptr when clear), and 1 while an eight on the discard pile
// waits for its suit.
extern const char* message;
extern int unmarked;
} // namespace crazy8
