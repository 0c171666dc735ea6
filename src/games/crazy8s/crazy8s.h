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
int crazymouse();

// The pieces the player and the computer share.
void music8();        // keeps the game's piece going while it plays once through
void demand8();       // the pick-up demand rule for the card now on top of the discard pile
void putdiscard8(int card); // puts a card on the discard pile, moving the stock up
void takestock8();    // takes the stock's next card off the pile
int stockready8();    // 1 when a card can be drawn, turning the discard pile over first if needed
void suitmark8();     // the suit named by an eight, marked on the discard pile
void clearmessage8(int x2); // clears the message line (10, 202)-(x2, 225)

// The music flag of the game: 0 while its piece is still to be stepped.
namespace crazy8 {
extern unsigned firsttime;
}
