// The Matching Game for one or two players: the deal, the table, the rules of a turn and the
// play loop with its mouse hit-test.
#pragma once

// `disgard` holds the number of players and `player` the one to move. score[0] counts the turns
// taken (the one-player score, fewer is better), score[1] and score[2] the pairs of players 1
// and 2. The cards face up (`quality` 1) are those turned in the turn under way.
void matchgame();
void matchbegin();
int matchplayers(); // 1 or 2, as disgard holds it
int mgoptmouse();
void drawmatch();

// The rules, apart from the screen.
int upmatch();                 // how many cards are face up: 0, 1 or 2
int choosematch(int p);        // turns up the card at place p when it may be chosen; 1 if it did
int pairmatch();               // 1 when the two cards face up are of one rank
int endturnmatch();            // ends a turn of two cards; 1 when they were a pair
int pairsleftmatch();          // the pairs still on the table
int winnermatch();             // the player ahead, 0 for a tie
void countmatch();             // the game's end in the statistics, quit or played out
int movematch(int p, int key); // where the keyboard pointer at p goes for an arrow key

// The screen and the play.
void marksmatch(); // the side to move, the scores or the turns
void drawplacematch(int p);
int matchhit(int x, int y); // the key a click at (x, y) stands for, 0 for none
int matchmouse();
int pausematch(); // shows two cards until a key, a click or about 1.5 s
void playmatch();
void endmatch();
